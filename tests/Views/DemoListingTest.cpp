// The demo's first listing through the real loader and builder: one post of each kind the cards
// mark, with the seeded history's read post and new comments, and the marks each card shows.
#include "ViewsFixture.h"
#include "core/storage/ListFiles.h"

#include <QFile>

TEST_F(ViewsTest, DemoFrontPageHoldsEveryKindTheCardsMark)
{
    fakeservice::Options options;
    options.dataDir = DEMO_DATA_DIR;
    fakeservice::FakeService demo(options);
    ASSERT_GT(demo.Start(), 0);
    PointHostsAt(demo);
    SignIn();
    Session::AccountName = QStringLiteral("demo_user");
    const QString history = ListFiles::PathOf(SaveLoadViewedPostHistory::HistoryFile);
    QFile::remove(history);
    ASSERT_TRUE(QFile::copy(QStringLiteral(DEMO_HOME_DIR "/SavedHistory.txt"), history));

    {
        MainPageViewModel model;
        ASSERT_TRUE(testsupport::WaitUntil([&] { return model.StartUpFinished(); }));
        ASSERT_TRUE(model.MyHomePageSub());
        testsupport::Run(model.LoadPosts(model.MyHomePageSub()));
        auto list = model.PostList();
        ASSERT_GE(list->Count(), 11);

        const struct
        {
            const char *id;
            const char *kind;
            std::function<bool(const SubRedditPost &)> is;
            const char *badge; // the card's mark for it
        } kinds[] = {
            {"fs00", "sticky self post with text, flair", [](const SubRedditPost &p) { return p.isSticky() && p.isSelfPost() && !p.selfPostText().isEmpty() && p.isLinkFlairPresent(); }, "gridSticky"},
            {"fs01", "image with preview and awards", [](const SubRedditPost &p) { return p.isImage() && p.hasPreview() && p.all_awardings() && p.all_awardings()->size() == 2; }, "imageBadge"},
            {"fs02", "GIF", [](const SubRedditPost &p) { return p.isGif(); }, "gifBadge"},
            {"fs03", "video", [](const SubRedditPost &p) { return p.isVideo() && !p.isYoutube(); }, "videoBadge"},
            {"fs04", "album", [](const SubRedditPost &p) { return p.isAlbum(); }, "albumBadge"},
            {"fs05", "web link", [](const SubRedditPost &p) { return p.isLink(); }, "linkBadge"},
            {"fs06", "video-site link", [](const SubRedditPost &p) { return p.isYoutube(); }, "videoBadge"},
            {"fs07", "read self post", [](const SubRedditPost &p) { return p.IsRead() && p.isSelfPost(); }, "readMark"},
            {"fs08", "self post without text, new comments", [](const SubRedditPost &p) { return p.isSelfPost() && p.selfPostText().isEmpty() && p.HasNewComments() && p.NewCommentCount() == "7"; }, "tbNewComments"},
            {"fs09", "linked post", [](const SubRedditPost &p) { return p.isLinkedPost(); }, nullptr},
            {"fs10", "NSFW", [](const SubRedditPost &p) { return p.nsfw(); }, "gridNSFW"},
        };
        QQuickItem *card = Create(QStringLiteral("PostView"));
        for (const auto &k : kinds) {
            SCOPED_TRACE(std::string(k.id) + " " + k.kind);
            std::shared_ptr<SubRedditPost> post;
            for (const auto &item : list->Items())
                if (item->article() == QLatin1String(k.id))
                    post = item;
            ASSERT_TRUE(post);
            EXPECT_TRUE(k.is(*post));
            card->setProperty("SubRedditPost", QVariant::fromValue(post.get()));
            Settle();
            // A mark the post does not have is not made at all.
            const auto shown = [&](const char *name) {
                auto *item = Named(card, QString::fromLatin1(name));
                return item && item->isVisible();
            };
            if (k.badge)
                EXPECT_TRUE(shown(k.badge));
            // Web links only: self posts come without a hint, which the builder takes for a link, and
            // a video-site link reads as a video.
            const QByteArray id(k.id);
            EXPECT_EQ(shown("linkBadge"), id == "fs05");
            EXPECT_EQ(shown("videoBadge"), id == "fs03" || id == "fs06");
        }
        card->setProperty("SubRedditPost", QVariant());
        testsupport::WaitUntilQuiet([&] { return demo.Requests().size(); });
    }
}
