// What a user expects to see after acting: a submitted post where they will look for it.
#include "JourneyFixture.h"

using testsupport::WaitUntil;

class FeedbackJourney : public JourneyTest
{
public:
    using JourneyTest::OpenFromMenu;
};

// A text post submitted from a subreddit's list: first in that list at once, and first among the
// account's posts on its profile.
TEST_F(FeedbackJourney, ASubmittedPostLeadsItsSubredditsListAndTheProfile)
{
    const QString title = QStringLiteral("Which file system for a home server");
    Open(1100);
    OpenFromMenu(QStringLiteral("linux"));
    Click(WaitShown(QStringLiteral("btnAddNewPost")));
    Click(WaitShown(QStringLiteral("btnSelfText")));
    QQuickItem *titleBox = WaitShown(QStringLiteral("txtTitle"));
    ASSERT_TRUE(titleBox);
    Click(titleBox);
    Type(title);
    Click(WaitShown(QStringLiteral("txtBody")));
    Type(QStringLiteral("Four disks mostly photos"));
    Click(WaitShown(QStringLiteral("btnSubmit")));
    ASSERT_TRUE(WaitUntil([&] { return dialogs->Count(QStringLiteral("Your post has been submitted.")) == 1; }))
        << dialogs->shown.join(u'|').toStdString();
    ASSERT_TRUE(WaitUntil([&] { return !Vm()->TappedLink()->IsPanelOpen(); }));

    QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(WaitUntil([&] { return Vm()->PostList()->Count() > 0 && Vm()->PostList()->At(0)->title() == title; }))
        << Vm()->PostList()->At(0)->title().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return list->property("contentY").toReal() <= list->property("originY").toReal() + 1; }))
        << "the list shows its top";
    QQuickItem *first = Row(list, 0);
    ASSERT_TRUE(first);
    QQuickItem *shownTitle = WaitShown(QStringLiteral("tbTitle"), first);
    ASSERT_TRUE(shownTitle);
    EXPECT_EQ(shownTitle->property("text").toString(), title);

    // The account's profile lists it first.
    OpenFromMenuButton(QStringLiteral("btnAccount"), QStringLiteral("ProfileView"));
    EXPECT_TRUE(WaitUntil([&] {
        const auto own = Vm()->UserSubmittedPosts();
        return own && own->Count() > 0 && own->At(0)->title() == title;
    }, std::chrono::seconds(10)));
    QQuickItem *profilePosts = WaitShown(QStringLiteral("lstPosts"), WaitShown(QStringLiteral("ProfileView")));
    ASSERT_TRUE(profilePosts);
    QQuickItem *firstOwn = Row(profilePosts, 0);
    ASSERT_TRUE(firstOwn);
    QQuickItem *ownTitle = WaitShown(QStringLiteral("tbTitle"), firstOwn);
    ASSERT_TRUE(ownTitle);
    EXPECT_EQ(ownTitle->property("text").toString(), title);
}
