// A new post starts from whatever subreddit the user is looking at, however it was reached.
#include "JourneyFixture.h"

using testsupport::WaitUntil;

namespace {
// Drives one window through a table of routes, each ending on a subreddit, and checks that the
// text and the link panel both start with that subreddit's name. The routes share the window and
// run in order, so each begins on the page the one before left behind.
struct Route
{
    const char *name;
    QString subreddit;
    std::function<void(JourneyTest &)> reach;
};
} // namespace

class NewPostJourney : public JourneyTest
{
public:
    using JourneyTest::OpenFromMenu;
    using JourneyTest::OpenFromSearch;
    // From the front page: a post of the subreddit, then the subreddit button of its header.
    void OpenFromPostHeader(const QString &article)
    {
        QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
        ASSERT_TRUE(list);
        const auto posts = Vm()->PostList();
        int index = -1;
        // The index stays -1 when no post matches, which the assertion below turns into a failure
        // before it is used as a row.
        for (qsizetype i = 0; i < posts->Count(); ++i)
            if (posts->At(i)->article() == article)
                index = int(i);
        ASSERT_GE(index, 0);
        // A list view creates items only for rows near its viewport, so the row is scrolled to the
        // centre before its item is looked up.
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 1 /* ListView.Center */));
        QQuickItem *row = Row(list, index);
        ASSERT_TRUE(row);
        Settle();
        Click(row);
        ASSERT_TRUE(ClickCommand(QStringLiteral("btnGoToSub")));
        // The view model's name carries the prefix: a post of gifs waits for "/r/gifs", while the
        // panel's field is compared with plain "gifs".
        const QString wanted = QStringLiteral("/r/") + posts->At(index)->subReddit();
        ASSERT_TRUE(WaitUntil([&] { return Vm()->CurrentSubReddit() == wanted && !Vm()->IsSubLoading(); })) << Vm()->CurrentSubReddit().toStdString();
        Settle();
    }
};

TEST_F(NewPostJourney, BothNewPostPanelsNameTheSubredditShownHoweverItWasReached)
{
    const Route routes[] = {
        {"side menu", QStringLiteral("linux"), [](JourneyTest &t) { static_cast<NewPostJourney &>(t).OpenFromMenu(QStringLiteral("linux")); }},
        {"search", QStringLiteral("cooking"), [](JourneyTest &t) { static_cast<NewPostJourney &>(t).OpenFromSearch(QStringLiteral("cook"), QStringLiteral("cooking")); }},
        {"post header", QStringLiteral("gifs"), [](JourneyTest &t) {
             auto &j = static_cast<NewPostJourney &>(t);
             // The search route before this one ends on cooking, so the front page has to be
             // reopened to find the post.
             j.OpenFromMenu(QStringLiteral("frontpage"));
             j.OpenFromPostHeader(QStringLiteral("fs02"));
         }},
    };
    Open(1100);
    for (const Route &route : routes) {
        SCOPED_TRACE(route.name);
        route.reach(*this);
        // A failed ASSERT inside a helper returns from that helper only, so the test has to stop
        // itself here.
        if (HasFatalFailure())
            return;
        for (const char *kind : {"btnSelfText", "btnLink"}) {
            SCOPED_TRACE(kind);
            Click(WaitShown(QStringLiteral("btnAddNewPost")));
            Click(WaitShown(QString::fromLatin1(kind)));
            QQuickItem *sub = WaitShown(QStringLiteral("txtSubReddit"));
            ASSERT_TRUE(sub) << dialogs->shown.join(u'|').toStdString();
            EXPECT_EQ(sub->property("text").toString(), route.subreddit);
            EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->shown.join(u'|').toStdString();
            Click(WaitShown(QStringLiteral("btnCancel")));
            ASSERT_TRUE(WaitUntil([&] { return !Vm()->TappedLink()->IsPanelOpen(); }));
            // Messages from this turn would otherwise fail the next one's check for an empty list.
            dialogs->shown.clear();
        }
    }
}
