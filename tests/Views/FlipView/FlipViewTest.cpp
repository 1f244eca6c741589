// The flip page in real QML over a recording view model: the selection both ways, the command
// bar's bindings and the wheel over a post.
#include "ViewsFixture.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Brindlecap_Views_FlipViewPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_TextContentPanelsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_AttachedPropertiesPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ViewModelPlugin)

namespace {
class FlipViewTest : public ViewsTest
{
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views.TextContentPanels"));
        platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views.FlipView"));
    }
    std::shared_ptr<SubRedditPostCollection> Listed(RecordingViewModel &m, int count)
    {
        auto list = m.PostList();
        list->Clear();
        for (int i = 0; i < count; ++i) {
            auto post = Post(QStringLiteral("Post %1").arg(i));
            post->setCommentList(std::make_shared<CommentCollection>());
            list->Add(post);
        }
        return list;
    }
    // The flip page over `count` posts with the one at `selected` chosen; its flip view.
    QQuickItem *Open(RecordingViewModel &m, int count, int selected)
    {
        auto list = Listed(m, count);
        m.SetSelectedPost(list->At(selected));
        EXPECT_TRUE(frame->Navigate(QStringLiteral("FlipviewMainView")));
        Settle();
        return Named(frame, QStringLiteral("flipView"));
    }
};
} // namespace

TEST_F(FlipViewTest, SelectionBothWaysAndBindings)
{
    auto &m = Start();
    auto *flip = Open(m, 4, 1);
    ASSERT_TRUE(flip);
    auto list = m.PostList();
    EXPECT_EQ(flip->property("currentIndex").toInt(), 1);
    EXPECT_TRUE(list->At(1)->IsRead());

    // The view model's selection moves the flip view, the flip view's the selection.
    m.SetSelectedPost(list->At(3));
    Settle();
    EXPECT_EQ(flip->property("currentIndex").toInt(), 3);
    flip->setProperty("currentIndex", 0);
    Settle();
    EXPECT_EQ(m.SelectedPost(), list->At(0));
    EXPECT_TRUE(list->At(0)->IsRead());

    // The buttons follow the shown post's flags.
    auto *edit = Named(frame, QStringLiteral("btnEditPost"));
    auto *device = Named(frame, QStringLiteral("btnSendToDevice"));
    auto *myTube = Named(frame, QStringLiteral("btnOpenInMyTube"));
    ASSERT_TRUE(edit && device && myTube);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_FALSE(myTube->isVisible());
    auto editable = Post(QStringLiteral("Mine"));
    editable->setCanEditSelfPostText(true);
    editable->setIsYoutube(true);
    list->Add(editable);
    m.SetSelectedPost(editable);
    Settle();
    EXPECT_TRUE(edit->isVisible());
    EXPECT_TRUE(myTube->isVisible());
    EXPECT_FALSE(device->isVisible()); // no device listed
}

TEST_F(FlipViewTest, WheelOverAPostNeverFlips)
{
    auto &m = Start();
    auto *flip = Open(m, 3, 1);
    ASSERT_TRUE(flip);
    auto list = m.PostList();
    const QPointF at = Centre(flip);
    for (int delta : {-240, 240, 0}) {
        QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window.get(), &wheel);
        QWheelEvent sideways(at, window->mapToGlobal(at), QPoint(), QPoint(delta, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window.get(), &sideways);
        Settle();
        EXPECT_EQ(flip->property("currentIndex").toInt(), 1);
        EXPECT_EQ(m.SelectedPost(), list->At(1));
    }
}

TEST_F(FlipViewTest, TheModePicksTheItemsAndAChangeMakesThemAnew)
{
    auto &m = Start();
    auto *flip = Open(m, 3, 1);
    ASSERT_TRUE(flip);
    auto current = [&] {
        QQuickItem *item = flip->property("currentItem").value<QQuickItem *>();
        return item ? item->objectName() : QString();
    };
    const struct {
        const char *mode, *item;
    } modes[] = {
        {"Tap to view", "FlipviewTitleContentView"},
        {"Swipe to view", "FlipviewTitleContentViewSwipeComments"},
        {"Swipe to view fancy", "FlipviewTitleContentViewFancy"},
        {"Tap to view", "FlipviewTitleContentView"},
        {"Tap to View", "FlipviewTitleContentViewFancy"}, // exact texts only
    };
    for (const auto &c : modes) {
        QPointer<QQuickItem> before = flip->property("currentItem").value<QQuickItem *>();
        m.AppSettings()->SetCommentViewingMode(QString::fromLatin1(c.mode));
        Settle();
        EXPECT_EQ(current(), QString::fromLatin1(c.item)) << c.mode;
        EXPECT_NE(flip->property("currentItem").value<QQuickItem *>(), before.data()) << c.mode;
        // The selection stays where it was.
        EXPECT_EQ(flip->property("currentIndex").toInt(), 1) << c.mode;
        EXPECT_EQ(m.SelectedPost(), m.PostList()->At(1)) << c.mode;
    }
}
