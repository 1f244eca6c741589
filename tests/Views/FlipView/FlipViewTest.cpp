// The flip page in real QML over a recording view model: the selection both ways, the command
// bar's bindings, the wheel over a post, and the tap-mode item's switch between the post and its
// comments, its boxes, its full-screen button and its strip's highlight.
#include "ViewsFixture.h"

#include "Behaviors/AnimationRows.h"
#include "Views/FlipView/FlipviewTitleContentViewBase.h"
#include "platform/Delay.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <optional>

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
    // The same in the tap mode (the desktop's default mode is another).
    QQuickItem *OpenTapping(RecordingViewModel &m, int count, int selected)
    {
        m.AppSettings()->SetCommentViewingMode(QStringLiteral("Tap to view"));
        return Open(m, count, selected);
    }
    // The flip item in view.
    QQuickItem *Shown(QQuickItem *flip)
    {
        return flip ? flip->property("currentItem").value<QQuickItem *>() : nullptr;
    }
    // The flip page `width` wide over `post` alone; its item.
    QQuickItem *ShowAlone(RecordingViewModel &m, const std::shared_ptr<SubRedditPost> &post, int width)
    {
        window->resize(width, 760);
        frame->setSize(QSizeF(width, 760));
        auto list = m.PostList();
        list->Clear();
        list->Add(post);
        m.SetSelectedPost(post);
        EXPECT_TRUE(frame->Navigate(QStringLiteral("FlipviewMainView")));
        Settle();
        return Shown(Named(frame, QStringLiteral("flipView")));
    }
    void Wheel(QQuickItem *over, int delta)
    {
        const QPointF at = Centre(over);
        QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window.get(), &wheel);
        Settle();
    }
    // Until the curtain's slides have ended.
    void Slid(QQuickItem *item)
    {
        auto *main = Named(item, QStringLiteral("mainGrid"));
        auto *root = Named(item, QStringLiteral("rootGrid"));
        const bool open = item->property("viewingComments").toBool();
        const qreal target = open ? -(root->height() - 162) : 0;
        auto *counter = Named(item, QStringLiteral("tbCommentsLarge"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(behaviors::Offset(main).y() + 1, target + 1) && counter->opacity() == (open ? 1 : 0)
                                                 && Named(item, QStringLiteral("arrow"))->rotation() == (open ? 180 : 0); }, 3000))
            << "main content at " << behaviors::Offset(main).y() << ", not " << target << "; counter " << counter->opacity()
            << ", arrow " << Named(item, QStringLiteral("arrow"))->rotation() << ", open " << open;
        Settle();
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

    // The commands follow the shown post's flags (in the bar or behind its "More" menu).
    auto *edit = Named(frame, QStringLiteral("btnEditPost"));
    auto *device = Named(frame, QStringLiteral("btnSendToDevice"));
    auto *myTube = Named(frame, QStringLiteral("btnOpenInMyTube"));
    ASSERT_TRUE(edit && device && myTube);
    EXPECT_FALSE(edit->property("shown").toBool());
    EXPECT_FALSE(myTube->property("shown").toBool());
    auto editable = Post(QStringLiteral("Mine"));
    editable->setCanEditSelfPostText(true);
    editable->setIsYoutube(true);
    list->Add(editable);
    m.SetSelectedPost(editable);
    Settle();
    EXPECT_TRUE(edit->property("shown").toBool());
    EXPECT_TRUE(myTube->property("shown").toBool());
    EXPECT_FALSE(device->property("shown").toBool()); // no device listed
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

TEST_F(FlipViewTest, TapItemSwitchesBetweenPostAndComments)
{
    auto &m = Start();
    auto *flip = OpenTapping(m, 3, 1);
    auto *item = Shown(flip);
    ASSERT_TRUE(item);
    auto post = m.PostList()->At(1);
    auto *root = Named(item, QStringLiteral("rootGrid"));
    auto *strip = Named(item, QStringLiteral("openButtonGrid"));
    auto *list = Named(item, QStringLiteral("lstComments"));
    auto *arrow = Named(item, QStringLiteral("arrow"));
    auto *counter = Named(item, QStringLiteral("tbCommentsLarge"));
    ASSERT_TRUE(root && strip && list && arrow && counter);
    EXPECT_EQ(counter->opacity(), 0);

    // The button and the strip are one toggle; the curtain leaves the strip at the top.
    Click(Named(item, QStringLiteral("btnShowPost")));
    EXPECT_TRUE(post->ViewingComments());
    Slid(item);
    EXPECT_NEAR(list->height(), root->height() - 162, 0.5);
    EXPECT_NEAR(behaviors::Offset(list).y(), 163, 0.5);
    EXPECT_NEAR(arrow->rotation(), 180, 0.5);
    EXPECT_NEAR(counter->opacity(), 1, 0.01);
    EXPECT_NEAR(strip->mapToItem(root, QPointF(0, 0)).y(), 0, 0.5);
    Click(strip);
    EXPECT_FALSE(post->ViewingComments());
    Slid(item);
    EXPECT_NEAR(arrow->rotation(), 0, 0.5);
    // Closed again at once: the opening's late fades do not outlast the closing.
    post->setViewingComments(true);
    Settle();
    post->setViewingComments(false);
    Slid(item);
    QTest::qWait(50);
    EXPECT_EQ(counter->opacity(), 0);
    EXPECT_EQ(arrow->rotation(), 0);

    // The wheel over the strip: towards the reader opens, away closes, nothing else switches;
    // it never flips to another post.
    struct Case { bool viewing; int delta; bool after; };
    const Case cases[] = {{false, -120, true}, {false, 0, false}, {false, 120, false},
                          {true, 120, false},  {true, 0, true},    {true, -120, true}};
    for (const Case &c : cases) {
        post->setViewingComments(c.viewing);
        Slid(item);
        Wheel(strip, c.delta);
        EXPECT_EQ(post->ViewingComments(), c.after) << "viewing " << c.viewing << ", delta " << c.delta;
        EXPECT_EQ(flip->property("currentIndex").toInt(), 1);
    }

    // A post left on its comments opens on them when its item is made again.
    post->setViewingComments(true);
    Slid(item);
    m.AppSettings()->SetCommentViewingMode(QStringLiteral("Swipe to view"));
    Settle();
    m.AppSettings()->SetCommentViewingMode(QStringLiteral("Tap to view"));
    Settle();
    auto *again = Shown(flip);
    ASSERT_TRUE(again);
    EXPECT_NE(again, item);
    Slid(again);
    EXPECT_NEAR(Named(again, QStringLiteral("arrow"))->rotation(), 180, 0.5);
}

// Opened, and walked on with Next comment, the comment in view at the top shows its author line
// whole below the strip that is left of the post, at a narrow and a wide width.
TEST_F(FlipViewTest, TapItemCommentsShowTheirHeadersBelowTheStrip)
{
    auto &m = Start();
    m.AppSettings()->SetCommentViewingMode(QStringLiteral("Tap to view"));
    const auto scene = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    for (const int width : {400, 1100}) {
        SCOPED_TRACE(width);
        auto post = Post(QStringLiteral("A long thread"));
        auto comments = std::make_shared<CommentCollection>();
        for (int i = 0; i < 40; ++i)
            comments->Add(CommentAt(i % 3, QStringLiteral("Comment %1, long enough to wrap onto a second line at a narrow width.").arg(i)));
        post->setCommentList(comments);
        QQuickItem *item = ShowAlone(m, post, width);
        ASSERT_TRUE(item);
        auto *rows = Named(item, QStringLiteral("lstComments"));
        auto *strip = Named(item, QStringLiteral("openButton"));
        ASSERT_TRUE(rows && strip);
        Click(Named(item, QStringLiteral("btnShowPost")));
        Slid(item);
        const qreal stripFoot = scene(strip).bottom();
        for (int press = 0; press <= 2; ++press) {
            SCOPED_TRACE(press);
            if (press > 0) {
                Click(Named(item, QStringLiteral("btnGoToNextTopComment")));
                ASSERT_TRUE(QTest::qWaitFor([&] {
                    return !rows->property("moving").toBool() && rows->findChildren<QObject *>(QStringLiteral("nextTopCommentScroll")).isEmpty();
                }, 3000));
                Settle();
            }
            // The row at the list's top edge.
            int index = -1;
            const qreal top = rows->property("contentY").toReal();
            QMetaObject::invokeMethod(rows, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, 0), Q_ARG(qreal, top + 1));
            QQuickItem *row = nullptr;
            QMetaObject::invokeMethod(rows, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
            ASSERT_TRUE(row) << index;
            if (press > 0)
                EXPECT_EQ(comments->At(index)->commentDepth(), 0);
            QQuickItem *author = Named(row, QStringLiteral("authorText"));
            ASSERT_TRUE(author);
            EXPECT_GE(scene(author).top() + 0.5, stripFoot) << "under the strip";
            EXPECT_LE(scene(author).bottom(), scene(rows).bottom());
        }
    }
}

TEST_F(FlipViewTest, TapItemStripTakesNoTapWhileTheCommentsMove)
{
    auto &m = Start();
    auto *flip = OpenTapping(m, 2, 0);
    auto *item = Shown(flip);
    ASSERT_TRUE(item);
    auto post = m.PostList()->At(0);
    for (int i = 0; i < 60; ++i)
        post->commentList()->Add(CommentAt(0, QStringLiteral("comment %1").arg(i)));
    post->setViewingComments(true);
    Slid(item);
    auto *list = Named(item, QStringLiteral("lstComments"));
    auto *strip = Named(item, QStringLiteral("openButtonGrid"));
    ASSERT_TRUE(list && strip);

    QMetaObject::invokeMethod(list, "flick", Q_ARG(qreal, 0), Q_ARG(qreal, -4000));
    Settle();
    ASSERT_TRUE(list->property("moving").toBool());
    EXPECT_FALSE(strip->isEnabled());
    Click(strip);
    EXPECT_TRUE(post->ViewingComments());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->property("moving").toBool(); }, 10000));
    EXPECT_TRUE(strip->isEnabled());
    Click(strip);
    EXPECT_FALSE(post->ViewingComments());
}

TEST_F(FlipViewTest, TapItemBoxesVoteAndSave)
{
    auto &m = Start();
    auto *flip = OpenTapping(m, 2, 0);
    auto *item = Shown(flip);
    ASSERT_TRUE(item);
    auto post = m.PostList()->At(0);
    auto *up = Named(item, QStringLiteral("cbUpvote"));
    auto *down = Named(item, QStringLiteral("cbDownvote"));

    Click(up);
    EXPECT_EQ(post->upvoted(), true);
    EXPECT_EQ(post->score(), 11);
    EXPECT_EQ(post->CurrentVote(), 1);
    EXPECT_EQ(Text(Named(item, QStringLiteral("tbPts")), QStringLiteral("scoreRun")), QStringLiteral("11"));
    Click(down); // from up to down: two points
    EXPECT_EQ(post->score(), 9);
    EXPECT_EQ(post->CurrentVote(), -1);
    Click(down);
    EXPECT_EQ(post->score(), 10);
    EXPECT_EQ(post->CurrentVote(), 0);
    Click(Named(item, QStringLiteral("cbSaved")));
    EXPECT_EQ(post->saved(), true);
    const QString title = post->title();
    EXPECT_EQ(m.calls.filter(QStringLiteral("UpvoteDownvote:") + title).size(), 3);
    EXPECT_EQ(m.calls.filter(QStringLiteral("SaveTapped:") + title).size(), 1);
}

TEST_F(FlipViewTest, TapItemFullScreenByPostType)
{
    auto &m = Start();
    struct Case { const char *type; bool shown; std::optional<ViewCommand> opened; };
    // Animations and videos open as their kind (a video with the post's picture before it plays).
    const Case cases[] = {{"image", true, ViewCommand::Link(QStringLiteral("https://i.example/pic.jpg"))},
                          {"link", true, ViewCommand::Link(QStringLiteral("https://example.org/page"))},
                          {"video", true, ViewCommand::Media(ViewCommand::Kind::Video, QStringLiteral("https://v.example/DASH_240.mp4"),
                                                              QStringLiteral("https://i.example/pic.jpg"))},
                          {"self", false, std::nullopt},
                          {"gif", true, ViewCommand::Media(ViewCommand::Kind::Gif, QStringLiteral("https://i.example/loop.gifv"))},
                          {"album", false, std::nullopt}, {"", true, std::nullopt}};
    QSignalSpy opened(&FlipviewTitleContentViewBase::Events(), &FlipviewTitleContentViewEvents::OpenPostFullscreen);
    auto list = m.PostList();
    list->Clear();
    for (const Case &c : cases) {
        auto post = Post(QString::fromLatin1(c.type));
        post->setPostType(QString::fromLatin1(c.type));
        post->setImgUrl(QStringLiteral("https://i.example/pic.jpg"));
        post->setPostUrl(QStringLiteral("https://example.org/page"));
        post->setGifUrl(QStringLiteral("https://i.example/loop.gifv"));
        post->setYouTubeUrl(QStringLiteral("https://v.example/DASH_240.mp4"));
        post->setCommentList(std::make_shared<CommentCollection>());
        list->Add(post);
    }
    m.SetSelectedPost(list->At(0));
    m.AppSettings()->SetCommentViewingMode(QStringLiteral("Tap to view"));
    ASSERT_TRUE(frame->Navigate(QStringLiteral("FlipviewMainView")));
    Settle();
    auto *flip = Named(frame, QStringLiteral("flipView"));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case &c = cases[i];
        m.SetSelectedPost(list->At(i));
        Settle();
        auto *item = qobject_cast<FlipviewTitleContentViewBase *>(Shown(flip));
        ASSERT_TRUE(item) << c.type;
        auto *button = Named(item, QStringLiteral("btnFullScreen"));
        EXPECT_EQ(button->isVisible(), c.shown) << c.type;
        opened.clear();
        item->btnFullScreen_Click(); // a click that arrives anyway
        ASSERT_EQ(opened.size(), c.opened ? 1 : 0) << c.type;
        if (c.opened) {
            EXPECT_EQ(opened.at(0).at(0).value<ViewCommand>(), *c.opened) << c.type;
        }
    }
}

// The strip's lines never run under its buttons: on a narrow window a long title and a flair push
// them down beside the buttons, which then show their icons alone; with room they keep their words.
TEST_F(FlipViewTest, TapItemStripLinesClearItsButtons)
{
    auto &m = Start();
    const struct {
        int width;
        const char *title;
        bool flair;
        bool words; // the buttons keep their words (else either, so long as nothing overlaps)
    } cases[] = {{400, "Welcome to the demo: a pinned text post", true, false},
                 {320, "Welcome to the demo: a pinned text post", true, false},
                 {700, "Welcome to the demo: a pinned text post", true, true},
                 {400, "Short", false, true}};
    m.AppSettings()->SetCommentViewingMode(QStringLiteral("Tap to view"));
    const auto scene = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + c.title);
        auto post = Post(QString::fromLatin1(c.title), 421);
        post->setLinkFlair(QStringLiteral("Announcement"));
        post->setIsLinkFlairPresent(c.flair);
        post->setIsSticky(true);
        post->setDomain(QStringLiteral("linux"));
        post->setNum_comments(12);
        post->setCommentList(std::make_shared<CommentCollection>());
        QQuickItem *item = ShowAlone(m, post, c.width);
        ASSERT_TRUE(item);
        QQuickItem *lines = Named(item, QStringLiteral("titleContent"));
        QQuickItem *show = Named(item, QStringLiteral("btnShowPost"));
        QQuickItem *strip = Named(item, QStringLiteral("openButton"));
        ASSERT_TRUE(lines && show && strip);
        EXPECT_TRUE(scene(strip).adjusted(-0.5, -0.5, 0.5, 0.5).contains(scene(show)));
        if (c.words)
            EXPECT_TRUE(show->property("showLabel").toBool());
        QList<QQuickItem *> queue = lines->childItems();
        while (!queue.isEmpty()) {
            QQuickItem *part = queue.takeFirst();
            if (!part->isVisible() || part->width() <= 0)
                continue;
            queue << part->childItems();
            if (part->childItems().isEmpty()) // a leaf: a text or a mark
                EXPECT_FALSE(scene(part).intersects(scene(show))) << part->objectName().toStdString() << " " << part->property("text").toString().toStdString();
        }
    }
}

TEST_F(FlipViewTest, TapItemStripHighlightsForAMoment)
{
    auto &m = Start();
    auto *item = Shown(OpenTapping(m, 2, 0));
    ASSERT_TRUE(item);
    auto *strip = Named(item, QStringLiteral("openButtonGrid"));
    auto *highlight = Named(item, QStringLiteral("mouseOver"));
    ASSERT_TRUE(strip && highlight);
    EXPECT_FALSE(highlight->isVisible());

    QTest::mouseMove(window.get(), QPoint(5, 5));
    QElapsedTimer clock;
    clock.start();
    QTest::mouseMove(window.get(), Centre(strip).toPoint());
    EXPECT_TRUE(highlight->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !highlight->isVisible(); }, 2000));
    EXPECT_GE(clock.elapsed(), platform::Scaled(std::chrono::milliseconds(250)).count());
}

TEST_F(FlipViewTest, AListFilledAnewSelectsThePostTheFlipViewShows)
{
    // A refresh clears the list and fills it with new records; the flip view stays on its index
    // without a change of it, so nothing else would move the selection off the old record.
    auto &m = Start();
    for (const char *page : {"FlipviewMainView", "FlipviewMainUserControl"}) {
        SCOPED_TRACE(page);
        auto list = Listed(m, 3);
        m.SetSelectedPost(list->At(0));
        QQuickItem *flip = nullptr;
        if (QByteArray(page) == "FlipviewMainView") {
            ASSERT_TRUE(frame->Navigate(QStringLiteral("FlipviewMainView")));
            Settle();
            flip = Named(frame, QStringLiteral("flipView"));
        } else {
            QQmlComponent component(engine.get());
            component.setData("import Brindlecap.Views.FlipView\nFlipviewMainUserControl { width: 600; height: 700 }\n",
                              QUrl(QStringLiteral("qrc:/flip-user-control-test.qml")));
            auto *control = qobject_cast<QQuickItem *>(component.create());
            ASSERT_TRUE(control) << component.errorString().toStdString();
            control->setParentItem(window->contentItem());
            created << control;
            Settle();
            flip = Named(control, QStringLiteral("flipView"));
        }
        ASSERT_TRUE(flip);
        const auto old = m.SelectedPost();
        list->Clear();
        QList<std::shared_ptr<SubRedditPost>> fresh;
        for (int i = 0; i < 3; ++i) {
            fresh << Post(QStringLiteral("Fresh %1").arg(i));
            fresh.last()->setCommentList(std::make_shared<CommentCollection>());
        }
        list->AddRange(fresh);
        Settle();
        EXPECT_EQ(flip->property("currentIndex").toInt(), 0);
        EXPECT_EQ(m.SelectedPost(), fresh.first());
        EXPECT_TRUE(fresh.first()->LoadContent());
        EXPECT_FALSE(old->LoadContent());
        // Another page of posts leaves a listed selection alone.
        m.SetSelectedPost(fresh.at(1));
        Settle();
        list->Add(Post(QStringLiteral("Paged")));
        Settle();
        EXPECT_EQ(m.SelectedPost(), fresh.at(1));
    }
}

TEST_F(FlipViewTest, OnlyTheShownPostIsBuiltUntilADragBringsItsNeighbour)
{
    // Each flip item is a whole post pane: the ones beside the shown post are made once a swipe
    // moves them into view, not while the pane is at rest.
    auto &m = Start();
    auto *flip = Open(m, 3, 1);
    ASSERT_TRUE(flip);
    const auto at = [flip](int index) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(flip, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
        return item;
    };
    ASSERT_TRUE(at(1));
    EXPECT_FALSE(at(0));
    EXPECT_FALSE(at(2));

    // A drag shows the post beside coming in, and the flip view settles on it; the pane left
    // behind goes once the view rests (it stayed built until the view next refilled). A drag of
    // a third of the width: the flick's speed carries it to the next post, and no further.
    const auto swipe = [&](int from, int to) {
        SCOPED_TRACE(testing::Message() << "swipe from " << from << " to " << to);
        const qreal dx = (to > from ? -1 : 1) * flip->width() / 20;
        const QPoint start = flip->mapToScene(QPointF(flip->width() * (to > from ? 0.8 : 0.2), flip->height() / 2)).toPoint();
        // Stamped well after the last release, so that it is no double click.
        QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, start, 1000);
        for (int step = 1; step <= 6; ++step)
            QTest::mouseMove(window.get(), start + QPoint(int(step * dx), 0), 16);
        EXPECT_TRUE(QTest::qWaitFor([&] { return at(to) != nullptr; }, 3000));
        QPointer<QQuickItem> left = at(from);
        QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, start + QPoint(int(6 * dx), 0), 16);
        EXPECT_TRUE(QTest::qWaitFor([&] { return flip->property("currentIndex").toInt() == to && !flip->property("moving").toBool(); }, 5000));
        Settle();
        EXPECT_EQ(m.SelectedPost(), m.PostList()->At(to));
        EXPECT_TRUE(at(to));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !at(from) && !left; }, 3000)) << "the pane swiped away is still built";
    };
    swipe(1, 2);
    swipe(2, 1);

    // The keyboard's way, the selection from the list, builds the post it moves to.
    m.SetSelectedPost(m.PostList()->At(0));
    Settle();
    EXPECT_EQ(flip->property("currentIndex").toInt(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return at(0) != nullptr; }, 3000));
}

TEST_F(FlipViewTest, APostOpenedByLinkLeavesOnlyItsOwnPaneBuilt)
{
    // A post opened by its link goes into the list where the shown one stands and is picked, so
    // the shown post's pane moves aside; it goes, as does each pane before it.
    auto &m = Start();
    auto *flip = Open(m, 3, 1);
    ASSERT_TRUE(flip);
    QList<QPointer<QQuickItem>> shown{Shown(flip)};
    for (int i = 0; i < 3; ++i) {
        auto linked = Post(QStringLiteral("Linked %1").arg(i));
        linked->setCommentList(std::make_shared<CommentCollection>());
        m.PostList()->Insert(1, linked);
        m.SetSelectedPost(linked);
        Settle();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(flip) && Shown(flip)->property("modelData").value<QObject *>() == linked.get(); }, 3000));
        shown << Shown(flip);
        EXPECT_TRUE(QTest::qWaitFor([&] { return std::count_if(shown.begin(), shown.end() - 1, [](const auto &p) { return !p.isNull(); }) == 0; }, 3000))
            << "a pane left behind is still built after link " << i;
    }
}

TEST_F(FlipViewTest, OverAnEmptyListOneItemOfTheModeIsMadeAheadAndDropped)
{
    // Each mode's item takes the warm-up's properties (its post a required one).
    auto &m = Start(false);
    Listed(m, 0);
    for (const char *mode : {"Tap to view", "Swipe to view", "Swipe to view fancy"}) {
        SCOPED_TRACE(mode);
        m.AppSettings()->SetCommentViewingMode(QString::fromLatin1(mode));
        QQmlComponent component(engine.get());
        component.setData("import Brindlecap.Views.FlipView\nFlipviewMainUserControl {}", QUrl(QStringLiteral("qrc:/flip-warm-up.qml")));
        std::unique_ptr<QQuickItem> control(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(control) << component.errorString().toStdString();
        control->setParentItem(window->contentItem());
        control->setSize(QSizeF(600, 700));
        auto *warmUp = Named<QObject>(control.get(), QStringLiteral("flipItemWarmUp"));
        ASSERT_TRUE(warmUp);
        EXPECT_TRUE(QTest::qWaitFor([&] { return warmUp->property("made").toBool(); }, 5000));
        Settle();
        auto *flip = Named(control.get(), QStringLiteral("flipView"));
        EXPECT_EQ(flip->property("count").toInt(), 0);
        EXPECT_FALSE(flip->property("currentItem").value<QQuickItem *>());
        for (const char *item : {"FlipviewTitleContentView", "FlipviewTitleContentViewSwipeComments", "FlipviewTitleContentViewFancy"})
            EXPECT_FALSE(Named(control.get(), QString::fromLatin1(item))) << item;
    }
}
