// The swipe and fancy flip items in real QML: the post part heads the comments, the buttons and
// a clip follow the half-view mark, the fancy numbers follow the scroll, the boxes raise each
// class's own events.
#include "../../media/MediaFixture.h"
#include "ViewsFixture.h"
#include "CustomControls/ContentControl.h"
#include "Views/FlipView/OffsetPostView.h"
#include "markdown/MarkdownTextBlock.h"

#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

// Builds the flip items from small QML texts, moves their comment list by hand and checks what the
// post part does in answer. The fixture supplies the pieces: a post with comments, an item over
// that post, a clip element whose player is a fake, and a scroll counted from the list's top. A
// test makes its post first, then the item, then adds a clip if it needs one, and only then
// scrolls. Posts, players and the view's body all stay reachable through the fixture, so a test
// can compare the model, the calls on the player and the drawn items after each step.
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_FlipViewPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_TextContentPanelsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_AttachedPropertiesPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ViewModelPlugin)

namespace {
// The half-view mark follows from this: 800 / 2 = 400. The step tables below write 399, 400, 401
// and the like as plain numbers, so a new height means new tables.
constexpr qreal ViewHeight = 800;

class OffsetPostViewTest : public ViewsTest
{
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views.TextContentPanels"));
        // The lambda holds `this`, so TearDown has to put an empty factory back before the fixture
        // goes; otherwise a later element would call into a destroyed fixture. The pointer is
        // noted before the unique_ptr is handed over, because the caller owns the player from then
        // on.
        MediaElementBase::SetPlayerFactory([this] {
            auto player = std::make_unique<FakePlayer>();
            players << player.get();
            return player;
        });
    }
    void TearDown() override
    {
        MediaElementBase::SetPlayerFactory({});
        ViewsTest::TearDown();
    }

    // A post with `comments` top-level comments.
    std::shared_ptr<SubRedditPost> Commented(int comments = 30)
    {
        auto post = Post(QStringLiteral("A post with comments"));
        auto list = std::make_shared<CommentCollection>();
        for (int i = 0; i < comments; ++i)
            list->Add(CommentAt(0, QStringLiteral("comment %1").arg(i)));
        post->setCommentList(list);
        // Item passes the post as a bare pointer, and items made in a loop can outlive the local
        // shared_ptr of their turn. This copy keeps the post alive until the fixture itself is
        // destroyed.
        posts << post;
        return post;
    }
    // The flip item of `type` over `post`, 480 x 800; its body.
    OffsetPostViewBase *Item(const QString &type, SubRedditPost *post)
    {
        QQmlComponent component(engine.get());
        component.setData(QStringLiteral("import Brindlecap.Views.FlipView\n%1 { width: 480; height: %2 }").arg(type).arg(ViewHeight).toUtf8(),
                          QUrl(QStringLiteral("qrc:/offset-%1.qml").arg(type)));
        // The post goes in as an initial property, so the item's bindings already see it when they
        // are first evaluated. Setting it after creation would be too late for a required
        // property.
        auto *item = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{QStringLiteral("modelData"), QVariant::fromValue<QObject *>(post)}}));
        // EXPECT and a null return, since ASSERT works only in functions returning void. Callers
        // therefore assert on the body they get.
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item)
            return nullptr;
        item->setParentItem(window->contentItem());
        created << item;
        Settle();
        return item->property("body").value<OffsetPostViewBase *>();
    }
    static QQuickItem *List(OffsetPostViewBase *body) { return Named(body, QStringLiteral("lstComments")); }
    // Scrolls the list to `offset` below its top (negative: pulled beyond it).
    void ScrollTo(OffsetPostViewBase *body, qreal offset)
    {
        QQuickItem *list = List(body);
        // The list's origin need not be 0: a header above the rows puts it at a negative position.
        // With an origin of -800, an offset of 400 sets contentY to -400. Writing contentY
        // directly neither animates nor clamps, which is what lets a negative offset stand as a
        // pull beyond the top.
        list->setProperty("contentY", list->property("originY").toReal() + offset);
        QCoreApplication::processEvents();
    }
    // A clip element inside the post's content, playing.
    MediaElementBase *Clip(OffsetPostViewBase *body)
    {
        auto *element = new MediaElementBase(Named(body, QStringLiteral("flipViewContentControl")));
        // Makes the body the QObject owner, so the element is deleted with the body and is found
        // among its children.
        element->setParent(body);
        element->setObjectName(QStringLiteral("mpElement"));
        element->SetSource(QUrl(QStringLiteral("https://v.example.org/clip.mp4")));
        return element;
    }
    // The newest player made, so a second Clip changes the answer; a test that still needs the
    // first one keeps its own pointer. Null if no player was made or the newest has been deleted.
    FakePlayer *Player() { return players.isEmpty() ? nullptr : players.constLast().data(); }

    QList<std::shared_ptr<SubRedditPost>> posts;
    // In the order of making. The elements own the players; a QPointer turns null when its player
    // is deleted instead of dangling.
    QList<QPointer<FakePlayer>> players;
};
} // namespace

TEST_F(OffsetPostViewTest, ThePostPartIsOneViewAndTheButtonsShowOnlyPastHalf)
{
    Start();
    for (const char *type : {"FlipviewTitleContentViewSwipeComments", "FlipviewTitleContentViewFancy"}) {
        SCOPED_TRACE(type);
        auto post = Commented();
        auto *body = Item(QString::fromLatin1(type), post.get());
        ASSERT_TRUE(body);
        auto *mainGrid = Named(body, QStringLiteral("mainGrid"));
        ASSERT_TRUE(mainGrid);
        // The post part is exactly one view high, so scrolling by ViewHeight brings the first
        // comment to the top.
        EXPECT_EQ(mainGrid->size(), QSizeF(480, ViewHeight));
        EXPECT_EQ(Text(body, QStringLiteral("tbTitle")), QStringLiteral("A post with comments"));
        auto *showPost = Named(body, QStringLiteral("btnShowPost"));
        auto *next = Named(body, QStringLiteral("btnGoToNextTopComment"));
        ASSERT_TRUE(showPost && next);
        // The mark is strict: 400 hides the buttons, 401 shows them. It is crossed twice from each
        // side, so a rule that worked only on the first crossing, or only downwards, would fail.
        const struct {
            qreal offset;
            bool shown;
        } steps[] = {{0, false}, {399, false}, {400, false}, {401, true}, {900, true}, {400, false}, {401, true}, {0, false}};
        for (const auto &s : steps) {
            ScrollTo(body, s.offset);
            EXPECT_EQ(showPost->isVisible(), s.shown) << s.offset;
            EXPECT_EQ(next->isVisible(), s.shown) << s.offset;
        }
        // Back to the very top, animated.
        ScrollTo(body, 900);
        Click(showPost);
        // The animation needs turns of the event loop, so the offset is waited for. It must end at
        // exactly 0, not merely near it.
        EXPECT_TRUE(testsupport::WaitUntil([&] { return body->VerticalOffsetValue() == 0; }));
        EXPECT_FALSE(showPost->isVisible());
    }
}

TEST_F(OffsetPostViewTest, AClipPausesPastHalfAndPlaysOnlyOnTheWayBackUp)
{
    Start();
    auto post = Commented();
    post->setIsGif(true);
    auto *body = Item(QStringLiteral("FlipviewTitleContentViewSwipeComments"), post.get());
    ASSERT_TRUE(body);
    Clip(body);
    FakePlayer *player = Player();
    ASSERT_TRUE(player);
    using State = IMediaPlayer::State;
    // The rows build on one another: whether a scroll goes up or down is judged against the row
    // before. 300 after 420 is a way up and plays, while 350 after 300 is a way down and does
    // nothing. Reordering or removing a row changes what its neighbours expect.
    const struct {
        qreal offset;
        State state; // the clip's state before the scroll
        const char *call; // what the view asks of it, if anything
    } steps[] = {
        {300, State::Playing, nullptr}, // down within the first half: plays on
        {400, State::Playing, nullptr}, // exactly half still counts as the post
        {401, State::Playing, "Pause"},
        {600, State::Paused, nullptr},
        {700, State::Playing, "Pause"}, // each change past half pauses a playing clip
        {420, State::Paused, nullptr},  // up, but still past half
        {300, State::Paused, "Play"},   // up into the first half
        {350, State::Paused, nullptr},  // down within it never plays
        {200, State::Playing, nullptr}, // already playing
        {100, State::Stopped, "Play"},  // whatever stopped it
    };
    for (const auto &s : steps) {
        // The state is forced before each scroll, so a row does not depend on what the fake did
        // with the last call. Clearing the calls afterwards leaves only those the scroll itself
        // causes.
        player->Enter(s.state);
        player->calls.clear();
        ScrollTo(body, s.offset);
        // The whole list is compared, so a second Pause or a stray Play fails as well; a null call
        // stands for an empty list.
        EXPECT_EQ(player->calls, s.call ? QStringList{QString::fromLatin1(s.call)} : QStringList()) << s.offset;
    }
    EXPECT_NE(body->MpElement(), nullptr);

    // The flip item goes by the post's flag, not its type: no clip is looked for.
    auto typed = Commented();
    typed->setPostType(QStringLiteral("gif"));
    auto *other = Item(QStringLiteral("FlipviewTitleContentViewSwipeComments"), typed.get());
    ASSERT_TRUE(other);
    Clip(other);
    // Player() is now the second clip's. It is playing and goes past half, the very case that
    // paused the first clip, so silence here can only come from the missing flag.
    Player()->Enter(State::Playing);
    Player()->calls.clear();
    ScrollTo(other, 500);
    EXPECT_EQ(other->MpElement(), nullptr);
    EXPECT_TRUE(Player()->calls.isEmpty());
}

TEST_F(OffsetPostViewTest, ASecondLoadLeavesOneHookAndOneSetOfEffects)
{
    Start();
    auto post = Commented();
    post->setIsGif(true);
    auto *body = Item(QStringLiteral("FlipviewTitleContentViewFancy"), post.get());
    ASSERT_TRUE(body);
    Clip(body);
    // Leaves the top first, or the return to it after the load could not be told from never having
    // moved.
    ScrollTo(body, 300);
    body->fv_Loaded();
    // A flip item's load returns its list to the top.
    EXPECT_EQ(List(body)->property("contentY").toReal(), List(body)->property("originY").toReal());
    const qreal clampSize = body->ClampSize();
    // One more load with nothing changed: the measure has to come out the same and not build on
    // the previous one.
    body->fv_Loaded();
    EXPECT_EQ(body->ClampSize(), clampSize);
    Player()->Enter(IMediaPlayer::State::Playing);
    Player()->calls.clear();
    ScrollTo(body, 500);
    // Exactly one Pause for one scroll, though the load handler was called twice by hand before
    // it.
    EXPECT_EQ(Player()->Count(QStringLiteral("Pause")), 1);
}

TEST_F(OffsetPostViewTest, FancyNumbersFollowTheScroll)
{
    Start();
    auto post = Commented();
    post->setPostType(QStringLiteral("self"));
    auto *body = Item(QStringLiteral("FlipviewTitleContentViewFancy"), post.get());
    ASSERT_TRUE(body);
    auto *content = Named(body, QStringLiteral("flipViewContentControl"));
    auto *grid1 = Named(body, QStringLiteral("ContentParentGrid1"));
    auto *blur = Named(body, QStringLiteral("blurredBackground"));
    ASSERT_TRUE(content && grid1 && blur && Named(body, QStringLiteral("ContentParentGrid")));
    const qreal clamp = body->ClampSize();
    // The table needs room between its rows: 10 and 11 must lie well inside the content's height,
    // and half of it clearly beyond them.
    ASSERT_GT(clamp, 100);
    EXPECT_EQ(clamp, content->height());
    EXPECT_DOUBLE_EQ(body->ContentOriginShare(), 1.0 / 3);

    // For an odd height such as 501, half is 251 and not 250.5. The expected values are worked out
    // from the rounded offset, so they still match.
    const qreal half = std::round(clamp / 2); // the list keeps whole pixels
    // Progress is offset / clamp held within 0 and 1; the blur is 8 times it and the parent scale
    // 1 less 0.2 times it. The parallax is 0.4 of the offset until progress reaches 1. For a clamp
    // of 400, an offset of 200 gives 0.5, 4, 0.9 and 80. A pull adds 0.0015 per pixel to the pull
    // scale and stops at 150 px: 50 gives 1.075, 150 and 300 both 1.225.
    const struct {
        qreal offset; // negative: pulled beyond the top
        qreal progress, parallax, blurAmount, parentScale, pullScale;
        bool blurred;
    } steps[] = {
        {0, 0, 0, 0, 1, 1, false},
        {10, 10 / clamp, 4, 80 / clamp, 1 - 2 / clamp, 1, false}, // exactly 10 leaves it off
        {11, 11 / clamp, 4.4, 88 / clamp, 1 - 2.2 / clamp, 1, true},
        {half, half / clamp, 0.4 * half, 8 * half / clamp, 1 - 0.2 * half / clamp, 1, true},
        {clamp, 1, 0, 8, 0.8, 1, true},          // scrolled out: the parallax drops back
        {ViewHeight - 1, 1, 0, 8, 0.8, 1, true},
        {ViewHeight, 1, 0, 8, 0.8, 1, false},    // a view down, the flip item drops the blur
        {-50, 0, -20, 0, 1, 1.075, false},
        {-150, 0, -60, 0, 1, 1.225, false},
        {-300, 0, -120, 0, 1, 1.225, false},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.offset);
        ScrollTo(body, s.offset);
        EXPECT_NEAR(body->property("progress").toReal(), s.progress, 1e-9);
        EXPECT_NEAR(body->property("parallaxOffset").toReal(), s.parallax, 1e-9);
        EXPECT_NEAR(body->property("blurAmount").toReal(), s.blurAmount, 1e-9);
        EXPECT_NEAR(body->property("parentScale").toReal(), s.parentScale, 1e-9);
        EXPECT_NEAR(body->property("pullScale").toReal(), s.pullScale, 1e-9);
        EXPECT_EQ(blur->isVisible(), s.blurred);
        EXPECT_NEAR(blur->property("amount").toReal(), s.blurAmount, 1e-9);
        if (s.blurred)
            EXPECT_EQ(blur->height(), grid1->height());
    }

    // A new size resets the measure; the flip item then centres the pull zoom a quarter up
    // from the content's bottom.
    ScrollTo(body, 0);
    // Item returns only the body, so the flip item is reached as its parent. It shrinks from 800
    // to 700, and the content's measure has to shrink with it.
    qobject_cast<QQuickItem *>(body->parent())->setHeight(ViewHeight - 100);
    Settle();
    EXPECT_EQ(body->ClampSize(), content->height());
    EXPECT_LT(body->ClampSize(), clamp);
    EXPECT_DOUBLE_EQ(body->ContentOriginShare(), 0.25);
}

TEST_F(OffsetPostViewTest, ALinkPostKeepsNoBlurAtTheTopThroughAReset)
{
    Start();
    auto post = Commented();
    post->setPostType(QStringLiteral("link"));
    auto *body = Item(QStringLiteral("FlipviewTitleContentViewFancy"), post.get());
    ASSERT_TRUE(body);
    auto *grid1 = Named(body, QStringLiteral("ContentParentGrid1"));
    ASSERT_TRUE(grid1);
    // The size handler is called directly, so the reset runs without a real change of size. The
    // blur height is 0 only when both conditions hold, a link post and a list at its very top: an
    // offset of 5 or another post type gives the grid's full height.
    body->ContentParentGrid1_SizeChanged();
    EXPECT_EQ(body->BlurHeight(), 0);
    ScrollTo(body, 5);
    body->ContentParentGrid1_SizeChanged();
    EXPECT_EQ(body->BlurHeight(), grid1->height());
    post->setPostType(QStringLiteral("image"));
    ScrollTo(body, 0);
    body->ContentParentGrid1_SizeChanged();
    EXPECT_EQ(body->BlurHeight(), grid1->height());
}

TEST_F(OffsetPostViewTest, BoxesAndFullScreenRaiseTheirOwnClasssEvents)
{
    Start();
    auto &swipe = FlipviewTitleContentViewSwipeCommentsEvents::Instance();
    auto &fancy = FlipviewTitleContentViewFancyEvents::Instance();
    // Both event objects carry the same signals from a shared base, so only the sender tells them
    // apart. That is why the swipe spies are watched while only fancy items are used: their counts
    // must stay 0.
    QSignalSpy swipeVotes(&swipe, &FlipviewTitleCardSignals::UpvoteDownvote);
    QSignalSpy fancyVotes(&fancy, &FlipviewTitleCardSignals::UpvoteDownvote);
    QSignalSpy fancySaves(&fancy, &FlipviewTitleCardSignals::SaveTapped);
    QSignalSpy fancyFull(&fancy, &FlipviewTitleCardSignals::OpenPostFullscreen);
    QSignalSpy swipeFull(&swipe, &FlipviewTitleCardSignals::OpenPostFullscreen);

    // The vote arithmetic after the box's write-back: new vote less the previous one.
    const struct {
        const char *box;
        bool up, down; // the boxes' state before the tap
        // The move is the new vote less the old: 0 - 1 = -1 for the un-ticked upvote, 1 - (-1) = 2
        // from a downvote, -1 - 0 = -1 from no vote.
        int vote, scoreMove;
    } taps[] = {
        {"cbUpvote", true, false, 0, -1},  // un-ticking an upvote
        {"cbUpvote", false, true, 1, 2},   // from a downvote
        {"cbDownvote", false, false, -1, -1},
    };
    for (const auto &t : taps) {
        SCOPED_TRACE(t.box);
        auto post = Commented(0);
        post->setUpvoted(t.up);
        post->setDownvoted(t.down); // the setters put the vote in force into PreviousVote
        auto *body = Item(QStringLiteral("FlipviewTitleContentViewFancy"), post.get());
        ASSERT_TRUE(body);
        // Read after the setters, so the difference measured is the tap's alone.
        const int score = post->score();
        const int before = fancyVotes.count();
        Click(Named(body, QString::fromLatin1(t.box)));
        EXPECT_EQ(post->CurrentVote(), t.vote);
        EXPECT_EQ(post->score(), score + t.scoreMove);
        // Fatal on purpose: the next line takes the spy's last entry, which must exist. The count
        // is relative because one spy serves all the taps.
        ASSERT_EQ(fancyVotes.count(), before + 1);
        EXPECT_EQ(fancyVotes.constLast().at(0).value<SubRedditPost *>(), post.get());
    }
    EXPECT_EQ(swipeVotes.count(), 0);

    auto post = Commented(0);
    post->setImgUrl(QStringLiteral("https://i.example.org/p.jpg"));
    post->setPostUrl(QStringLiteral("https://example.org/page"));
    auto *body = Item(QStringLiteral("FlipviewTitleContentViewFancy"), post.get());
    ASSERT_TRUE(body);
    Click(Named(body, QStringLiteral("cbSaved")));
    EXPECT_EQ(post->saved(), true);
    ASSERT_EQ(fancySaves.count(), 1);

    // The button shows by type; a press opens the picture or the page, nothing else.
    const struct {
        const char *type;
        bool shown;
        // Null where a press must raise nothing. Showing and opening are separate rules: the text
        // type shows the button yet opens nothing.
        const char *opened;
    } types[] = {{"image", true, "https://i.example.org/p.jpg"}, {"link", true, "https://example.org/page"}, {"album", false, nullptr},
                 {"self", false, nullptr}, {"text", true, nullptr}};
    for (const auto &t : types) {
        SCOPED_TRACE(t.type);
        post->setPostType(QString::fromLatin1(t.type));
        auto *typed = Item(QStringLiteral("FlipviewTitleContentViewFancy"), post.get());
        ASSERT_TRUE(typed);
        auto *full = Named(typed, QStringLiteral("btnFullScreen"));
        ASSERT_TRUE(full);
        EXPECT_EQ(full->isVisible(), t.shown);
        const int before = fancyFull.count();
        // The handler is called instead of clicking the button, because for the album and self
        // types the button is hidden and the handler must still raise nothing.
        typed->btnFullScreen_Click();
        ASSERT_EQ(fancyFull.count(), before + (t.opened ? 1 : 0));
        if (t.opened)
            EXPECT_EQ(fancyFull.constLast().at(0).value<ViewCommand>(), ViewCommand::Link(QString::fromLatin1(t.opened)));
    }
    EXPECT_EQ(swipeFull.count(), 0);
}

TEST_F(OffsetPostViewTest, NextTopCommentLandsNinetyBelowTheTop)
{
    Start();
    auto post = Commented(0);
    auto list = post->commentList();
    // Twelve threads of three rows each, so thread n begins at row 3n: the two presses should
    // reach rows 3 and 6.
    for (int i = 0; i < 12; ++i)
        for (int depth : {0, 1, 1})
            list->Add(CommentAt(depth, QStringLiteral("thread %1 depth %2").arg(i).arg(depth)));
    auto *body = Item(QStringLiteral("FlipviewTitleContentViewSwipeComments"), post.get());
    ASSERT_TRUE(body);
    QQuickItem *lst = List(body);
    ScrollTo(body, ViewHeight); // the first row at the top
    auto *next = Named(body, QStringLiteral("btnGoToNextTopComment"));
    ASSERT_TRUE(next && next->isVisible());
    auto rowTop = [&](int index) {
        QQuickItem *row = nullptr;
        QMetaObject::invokeMethod(lst, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
        // The row's distance from the viewport's top. A row the list has not created gives -1,
        // which is far from 90 and so fails the check.
        return row ? row->y() - lst->property("contentY").toReal() : -1;
    };
    // The running scroll is a named child of the list and is gone once it has landed; measuring
    // earlier would catch the row on its way.
    auto settled = [&] { return lst->findChildren<QObject *>(QStringLiteral("nextTopCommentScroll")).isEmpty(); };
    for (int thread : {1, 2}) {
        Click(next);
        EXPECT_TRUE(testsupport::WaitUntil(settled));
        // Row 0 starts at the top and is passed over. After the first press row 3 stands at 90,
        // and the second press must pass over it too and go on to row 6, not stay where it is.
        EXPECT_NEAR(rowTop(thread * 3), 90, 0.5) << thread;
    }
}

TEST_F(OffsetPostViewTest, ASelfPostShowsItsTextInThePostPart)
{
    Start();
    for (const char *type : {"FlipviewTitleContentViewSwipeComments", "FlipviewTitleContentViewFancy"}) {
        SCOPED_TRACE(type);
        auto post = Commented();
        post->setIsSelfPost(true);
        post->setSelfPostText(QStringLiteral("Everything here comes from the **offline demo**."));
        post->setLoadContent(true);
        auto *body = Item(QString::fromLatin1(type), post.get());
        ASSERT_TRUE(body);
        auto *control = Named<customcontrols::ContentControl>(body, QStringLiteral("flipViewContentControl"));
        ASSERT_TRUE(control);
        // The panel may arrive some turns after the item, so it is waited for; the assertion also
        // guards the uses of the pointer below.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return control->ContentItem() != nullptr; }));
        QQuickItem *panel = control->ContentItem();
        EXPECT_EQ(panel->objectName(), QStringLiteral("SelfPostContentPanel"));
        EXPECT_TRUE(panel->isVisible());
        // A panel can exist and count as visible while squeezed to no height, so the heights of
        // the control, the panel and the text are each checked.
        EXPECT_GT(control->height(), 100);
        EXPECT_GT(panel->height(), 0);
        auto *text = panel->findChild<Markdown::MarkdownTextBlock *>();
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->isVisible());
        EXPECT_GT(text->height(), 0);
        // The property holds the markdown source, so the asterisks are part of the comparison.
        EXPECT_EQ(text->property("markdown").toString(), post->selfPostText());
    }
}
