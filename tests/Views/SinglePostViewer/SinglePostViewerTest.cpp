// The tap-mode single-post viewer in real QML: the mode rule, the load order, its own post, the
// full-screen button and votes sent straight to the view model.
#include "ViewsFixture.h"
#include "Views/SinglePostViewer/SinglePostViewerBase.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Brindlecap_Views_SinglePostViewerPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_FlipViewPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_TextContentPanelsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_AttachedPropertiesPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ViewModelPlugin)

namespace {
class SinglePostViewerTest : public ViewsTest
{
protected:
    SinglePostViewerBase *Viewer()
    {
        QQmlComponent component(engine.get());
        component.setData("import Brindlecap.Views.SinglePostViewer\nSinglePostView { width: 480; height: 700 }",
                          QUrl(QStringLiteral("qrc:/single-post-test.qml")));
        auto *viewer = qobject_cast<SinglePostViewerBase *>(component.create());
        EXPECT_TRUE(viewer) << component.errorString().toStdString();
        if (viewer) {
            viewer->setParentItem(window->contentItem());
            created << viewer;
        }
        return viewer;
    }
};
} // namespace

TEST(SinglePostViewerRule, ModeTextPicksTheViewer)
{
    EXPECT_EQ(SinglePostViewerBase::ViewerFor(QStringLiteral("Tap to view")), QStringLiteral("SinglePostView"));
    EXPECT_EQ(SinglePostViewerBase::ViewerFor(QStringLiteral("Swipe to view")), QStringLiteral("SinglePostViewSwipeComments"));
    for (const char *other : {"Swipe to view fancy", "tap to view", "", "Tap to view "})
        EXPECT_EQ(SinglePostViewerBase::ViewerFor(QString::fromLatin1(other)), QStringLiteral("SinglePostViewFancy")) << other;
}

TEST_F(SinglePostViewerTest, ShowsItsOwnPostAndLoadsInOrder)
{
    auto &m = Start();
    auto flip = Post(QStringLiteral("In the flip view"));
    auto single = Post(QStringLiteral("On its own"));
    single->setCommentList(std::make_shared<CommentCollection>());
    m.SetSelectedPost(flip);
    m.SetSelectedProfilePost(single);
    single->setLoadContent(false);
    auto *viewer = Viewer();
    ASSERT_TRUE(viewer);
    QSignalSpy ready(viewer, &SinglePostViewerBase::ready);
    EXPECT_TRUE(single->LoadContent()); // at once, before the pause
    EXPECT_EQ(ready.count(), 0);
    EXPECT_TRUE(ready.wait(2000));
    Settle();
    EXPECT_EQ(Text(viewer, QStringLiteral("tbTitle")), QStringLiteral("On its own"));
    EXPECT_FALSE(flip->IsRead());
}

TEST_F(SinglePostViewerTest, FullScreenAndVotesUseTheViewersPost)
{
    SignIn();
    auto &m = Start();
    auto single = Post(QStringLiteral("Picture"));
    single->setPostType(QStringLiteral("image"));
    single->setImgUrl(QStringLiteral("https://i.example.org/p.jpg"));
    single->setPostUrl(QStringLiteral("https://example.org/page"));
    m.SetSelectedProfilePost(single);
    auto *viewer = Viewer();
    ASSERT_TRUE(viewer);
    const struct {
        const char *type;
        const char *opened; // null: nothing
    } cases[] = {
        {"image", "OpenTappedLink(https://i.example.org/p.jpg,view)"},
        {"link", "OpenTappedLink(https://example.org/page,view)"},
        {"self", nullptr},
    };
    for (const auto &c : cases) {
        m.calls.clear();
        single->setPostType(QString::fromLatin1(c.type));
        testsupport::Run(viewer->FullScreen());
        EXPECT_EQ(m.calls, c.opened ? QStringList{QString::fromLatin1(c.opened)} : QStringList()) << c.type;
    }

    // Two quick taps: the score moves at once with each, and each vote goes out in order.
    const int score = single->score();
    viewer->cbUpvote_Tapped();
    EXPECT_EQ(single->score(), score + 1);
    viewer->cbDownvote_Tapped();
    EXPECT_EQ(single->score(), score - 1);
    EXPECT_EQ(single->CurrentVote(), -1);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return service->Requests("/api/vote").size() == 2; }));
    const auto votes = service->Requests("/api/vote");
    EXPECT_NE(votes.at(0).body.find("dir=1"), std::string::npos);
    EXPECT_NE(votes.at(1).body.find("dir=-1"), std::string::npos);
}
