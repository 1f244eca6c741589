// Pages show only themselves, and signing out takes the account off every view.
#include "JourneyFixture.h"

using testsupport::WaitUntil;

// Each page the menu opens, and the sign-in overlay: none shows the main page's header buttons
// through it, and each has one back control.
TEST_F(JourneyTest, APageShowsOnlyItselfAndOneBackControl)
{
    const struct
    {
        const char *button;
        QString page; // empty: an overlay panel
        QString shows;
    } kCases[] = {
        {"btnGoToSettings", QStringLiteral("SettingsView"), QStringLiteral("SettingsView")},
        {"btnMessaging", QStringLiteral("MessagingView"), QStringLiteral("pivot")},
        {"btnAccount", QStringLiteral("ProfileView"), QStringLiteral("profileHeader")},
        // Signed out, the account's entry opens the sign-in panel over the page.
        {"btnAccount", QString(), QStringLiteral("AccountLoginPanel")},
    };
    for (const int width : {400, 1100}) {
        Open(width);
        for (const auto &c : kCases) {
            if (c.page.isEmpty() && Vm()->SignedIn()) {
                Close();
                Open(width, false);
            }
            SCOPED_TRACE(std::to_string(width) + " px, " + c.button);
            OpenMenu();
            Click(WaitShown(QString::fromLatin1(c.button)));
            ASSERT_TRUE(WaitShown(c.shows));
            if (!c.page.isEmpty())
                ASSERT_TRUE(WaitUntil([&] { return ShownPage() == c.page; }));
            // On a page they do not show; under an overlay they are covered by it.
            for (const char *header : {"btnSearch", "btnSideBar", "btnHamburgerTop", "btnAddNewPost"})
                EXPECT_TRUE(WaitUntil([&] {
                    for (QQuickItem *item : AllShown(QString::fromLatin1(header)))
                        if (!c.page.isEmpty() || OnTop(item))
                            return false;
                    return true;
                })) << header;
            const auto backs = AllShown(QStringLiteral("btnBack"));
            int usable = 0;
            for (QQuickItem *back : backs)
                usable += OnTop(back);
            EXPECT_EQ(usable, 1) << backs.size() << " shown";
            if (HasFailure())
                Grab(QStringLiteral("page-%1-%2").arg(width).arg(QString::fromLatin1(c.button)));
            // Back where the journey started.
            for (QQuickItem *back : backs)
                if (OnTop(back)) {
                    Click(back);
                    break;
                }
            ASSERT_TRUE(WaitUntil([&] { return ShownPage() == QLatin1String("PostListView") && !Vm()->TappedLink()->IsPanelOpen(); }));
            Settle();
        }
        Close();
    }
}

TEST_F(JourneyTest, SigningOutTakesTheAccountOffEveryView)
{
    Open(1100);
    QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
    ASSERT_TRUE(list);
    // A vote on the first card, as the account.
    QQuickItem *card = Row(list, 0);
    ASSERT_TRUE(card);
    QQuickItem *upvote = WaitShown(QStringLiteral("cbUpvote"), card);
    ASSERT_TRUE(upvote);
    Click(upvote);
    const QString article = Vm()->PostList()->At(0)->article();
    ASSERT_TRUE(WaitUntil([&] { return Vm()->PostList()->At(0)->upvoted() == true; }));
    OpenMenu();
    EXPECT_TRUE(WaitShown(QStringLiteral("btnMessaging")));
    // A subreddit picked from the menu box's suggestions: the box keeps its name.
    QQuickItem *box = WaitShown(QStringLiteral("txtAutoSuggestBox"));
    ASSERT_TRUE(box);
    Click(box);
    Type(QStringLiteral("li"));
    QQuickItem *suggestion = WaitShown(QStringLiteral("suggestion_linux"));
    ASSERT_TRUE(suggestion);
    Click(suggestion);
    ASSERT_TRUE(WaitUntil([&] { return Vm()->CurrentSubReddit() == QLatin1String("/r/linux") && !Vm()->IsSubLoading(); }));
    EXPECT_EQ(box->property("text").toString(), QStringLiteral("linux"));
    // The menu slides away after the pick; the next click waits until it has gone.
    EXPECT_TRUE(WaitUntil([&] { return !Shown(QStringLiteral("lstSubReddits")) && AllShown(QStringLiteral("lightDismiss")).isEmpty(); }));

    SignOut();
    // The listing is read again without the account: no mark of its vote is left.
    ASSERT_TRUE(WaitUntil([&] {
        const auto posts = Vm()->PostList();
        if (ShownPage() != QLatin1String("PostListView") || Vm()->IsSubLoading() || posts->Count() == 0)
            return false;
        for (const auto &post : posts->Items())
            if (post->article() == article)
                return post->upvoted() != true;
        return false;
    }, std::chrono::seconds(15)));
    Settle();
    OpenMenu();
    EXPECT_TRUE(WaitUntil([&] { return !Shown(QStringLiteral("btnMessaging")); })) << "the inbox entry";
    EXPECT_EQ(Vm()->UnreadMessageCount(), 0);
    EXPECT_TRUE(WaitUntil([&] { return Shown(QStringLiteral("btnAccount")) && Shown(QStringLiteral("btnAccount"))->property("text").toString() == QLatin1String("Log In"); }));
    // The box and the list beneath it agree: no filter text is left over the signed-out list, and
    // what is typed now is matched against that list.
    box = WaitShown(QStringLiteral("txtAutoSuggestBox"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->property("text").toString(), QString());
    EXPECT_EQ(Vm()->SearchedSubName(), QString());
    Click(box);
    Settle();
    EXPECT_FALSE(Shown(QStringLiteral("suggestion_linux")));
    Type(QStringLiteral("li"));
    ASSERT_TRUE(WaitShown(QStringLiteral("suggestion_linux")));
    for (const auto &entry : Vm()->SearchSuggestions()->Items()) {
        EXPECT_TRUE(entry->Name().startsWith(QLatin1String("li"), Qt::CaseInsensitive)) << entry->Name().toStdString();
        EXPECT_TRUE(Vm()->SubRedditList()->Items().contains(entry)) << "a suggestion from the signed-in list";
    }
}
