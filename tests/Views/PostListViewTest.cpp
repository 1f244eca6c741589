// The post list page in a frame over the recording view model: the header rule, the tap rule,
// paging, and what survives navigation.
#include "ViewsFixture.h"
#include "CustomControls/AutoLoadListView.h"
#include "Views/PostListView.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <functional>

namespace {
class PostListViewTest : public ViewsTest
{
protected:
    RecordingViewModel &Open(bool narrow = true, int posts = 30)
    {
        RecordingViewModel &model = Start(narrow);
        for (int i = 0; i < posts; ++i)
            model.PostList()->Add(Post(QStringLiteral("Post %1").arg(i)));
        EXPECT_TRUE(frame->Navigate(QStringLiteral("PostListView")));
        page = qobject_cast<PostListView *>(frame->Content());
        EXPECT_TRUE(page);
        Settle();
        return model;
    }
    QQuickItem *List() const { return Named(page, "lstPosts"); }
    QQuickItem *Cell(int index) const
    {
        QQuickItem *cell = nullptr;
        QMetaObject::invokeMethod(List(), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, cell), Q_ARG(int, index));
        return cell;
    }
    void ScrollTo(qreal y)
    {
        List()->setProperty("contentY", y);
        Settle();
    }
    QPointer<PostListView> page;
};
} // namespace

TEST_F(PostListViewTest, HeaderModeFromScrollingInTheNarrowLayout)
{
    RecordingViewModel &model = Open();
    QSignalSpy announced(&model, &MainPageViewModel::HeaderModeChanged);
    model.SetHeaderMode(Mode::Default);
    const struct
    {
        const char *name;
        double offset;
        Mode mode;
    } steps[] = {
        {"down to 127", 127, Mode::Default},
        {"first move down past 128", 140, Mode::SmallWithButtons},
        {"on down", 300, Mode::SmallWithButtons},
        {"up by exactly 50", 250, Mode::SmallWithButtons},
        {"no move", 250, Mode::SmallWithButtons},
        {"up by 51", 199, Mode::Default},
        {"down again", 210, Mode::SmallWithButtons},
        {"back below 128, slowly", 127, Mode::Default},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        page->Sv_ViewChanged(s.offset);
        EXPECT_EQ(model.HeaderMode(), s.mode);
    }
    // Each change is announced once; unchanged modes are not set again.
    EXPECT_EQ(announced.size(), 1 + 4);

    // The real list drives the same rule.
    ScrollTo(0);
    ScrollTo(400);
    EXPECT_EQ(model.HeaderMode(), Mode::SmallWithButtons);

    model.SetCurrentUIMode(QStringLiteral("WideState"));
    ScrollTo(0);
    EXPECT_EQ(model.HeaderMode(), Mode::SmallWithButtons);
}

TEST_F(PostListViewTest, TapRuleInTheNarrowLayout)
{
    RecordingViewModel &model = Open();
    model.SetHeaderMode(Mode::Default);

    // No selection: nothing.
    model.SetSelectedPost(nullptr);
    page->ListView_Tapped(nullptr);
    EXPECT_EQ(model.HeaderMode(), Mode::Default);

    // A vote box takes its tap: no selection, no navigation (once the row has slid in).
    auto *panel = Named(Cell(1), "mainPanel");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return panel->opacity() == 1 && panel->mapToItem(Cell(1), QPointF()).x() == 0; }));
    Click(Named(Cell(1), "cbUpvote"));
    EXPECT_EQ(model.SelectedPost(), nullptr);
    EXPECT_EQ(model.PostList()->At(1)->CurrentVote(), 1);

    // A source named with "btn" selects nothing more and opens nothing.
    model.SetSelectedPost(model.PostList()->At(0));
    QQuickItem share;
    share.setObjectName(QStringLiteral("btnShare"));
    page->ListView_Tapped(&share);
    EXPECT_EQ(model.HeaderMode(), Mode::Default);
    EXPECT_EQ(frame->CurrentPageType(), "PostListView");

    // An unnamed part of a card selects the post, announces the compact header and opens the flip page.
    QSignalSpy announced(&model, &MainPageViewModel::HeaderModeChanged);
    Click(Named(Cell(2), "tbTitle"));
    EXPECT_EQ(model.SelectedPost(), model.PostList()->At(2));
    EXPECT_EQ(page->SelectedIndex(), 2);
    EXPECT_EQ(model.HeaderMode(), Mode::SmallWithButtons);
    EXPECT_EQ(announced.size(), 1);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return frame->CurrentPageType() == "FlipviewMainView"; }));
}

TEST_F(PostListViewTest, TapInTheWideLayoutOnlySelects)
{
    RecordingViewModel &model = Open(false);
    model.SetHeaderMode(Mode::Default);
    Click(Named(Cell(0), "tbTitle"));
    EXPECT_EQ(model.SelectedPost(), model.PostList()->At(0));
    EXPECT_EQ(List()->property("currentIndex").toInt(), 0);
    Settle();
    EXPECT_EQ(model.HeaderMode(), Mode::Default);
    EXPECT_EQ(frame->CurrentPageType(), "PostListView");
}

TEST_F(PostListViewTest, OneRequestAtATimeAtTheEnd)
{
    RecordingViewModel &model = Open();
    model.SetLoadingMorePosts(true);
    EXPECT_TRUE(customcontrols::AutoLoadListView::Of(List())->SuppressEndOfListEvent());
    const qreal end = List()->property("contentHeight").toReal() - List()->height();
    model.calls.clear();
    ScrollTo(end - 5);
    ScrollTo(end);
    EXPECT_TRUE(model.calls.filter("LoadMorePosts").isEmpty());
    model.SetLoadingMorePosts(false);
    EXPECT_FALSE(customcontrols::AutoLoadListView::Of(List())->SuppressEndOfListEvent());
    ScrollTo(end - 1);
    EXPECT_EQ(model.calls.filter("LoadMorePosts").size(), 1);
}

TEST_F(PostListViewTest, NavigationKeepsTheListExceptAroundSettings)
{
    RecordingViewModel &model = Open();
    QPointer<PostListView> first = page;
    model.SetSelectedPost(model.PostList()->At(20));
    Settle();
    const qreal scrolled = List()->property("contentY").toReal();
    EXPECT_GT(scrolled, 0);

    // To the flip page and back: the same page, its scroll position and selection.
    ASSERT_TRUE(frame->Navigate(QStringLiteral("FlipviewMainView")));
    model.Profile()->setProperty("probe", 1);
    model.UserSubmittedPosts()->Add(Post(QStringLiteral("theirs")));
    model.SetHeaderMode(Mode::Hidden);
    ASSERT_TRUE(frame->GoBack());
    Settle();
    EXPECT_EQ(frame->Content(), first.data());
    EXPECT_EQ(List()->property("contentY").toReal(), scrolled);
    EXPECT_EQ(List()->property("currentIndex").toInt(), 20);
    // Any way back resets the profile and its lists and restores the full header.
    EXPECT_FALSE(model.Profile()->property("probe").isValid());
    EXPECT_EQ(model.UserSubmittedPosts()->Count(), 0);
    EXPECT_EQ(model.HeaderMode(), Mode::Default);

    // A post whose comments loaded is let go on the way back.
    model.SelectedPost()->setLoadComments(true);
    ASSERT_TRUE(frame->Navigate(QStringLiteral("FlipviewMainView")));
    ASSERT_TRUE(frame->GoBack());
    ASSERT_TRUE(model.SelectedPost());
    EXPECT_EQ(model.SelectedPost()->title(), QString());
    EXPECT_EQ(page->SelectedIndex(), -1);

    // The settings page drops the list: the way back builds a new one, which is kept again.
    ASSERT_TRUE(frame->Navigate(QStringLiteral("SettingsView")));
    Settle();
    EXPECT_TRUE(first.isNull());
    ASSERT_TRUE(frame->GoBack());
    auto *second = qobject_cast<PostListView *>(frame->Content());
    ASSERT_TRUE(second);
    ASSERT_TRUE(frame->Navigate(QStringLiteral("FlipviewMainView")));
    ASSERT_TRUE(frame->GoBack());
    EXPECT_EQ(frame->Content(), second);
}

TEST_F(PostListViewTest, CardSizeFollowsTheSetting)
{
    RecordingViewModel &model = Open(true, 3);
    EXPECT_FALSE(model.AppSettings()->ShowLargePostPreview());
    auto *card = qobject_cast<QQuickItem *>(Cell(0)->property("item").value<QObject *>());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->objectName(), "PostViewSmall");
    // Every card is chosen again at once, with its post.
    model.AppSettings()->SetShowLargePostPreview(true);
    Settle();
    for (int i = 0; i < 3; ++i) {
        auto *large = qobject_cast<QQuickItem *>(Cell(i)->property("item").value<QObject *>());
        ASSERT_TRUE(large);
        EXPECT_EQ(large->objectName(), "PostView");
        EXPECT_EQ(large->property("SubRedditPost").value<SubRedditPost *>(), model.PostList()->At(i).get());
    }
}

TEST_F(PostListViewTest, NewPostItemsRaiseSubmitNewPost)
{
    Open();
    QSignalSpy submitted(&PostListView::Events(), &PostListViewEvents::SubmitNewPost);
    page->btnLink_Click();
    page->btnSelfText_Click();
    ASSERT_EQ(submitted.size(), 2);
    EXPECT_EQ(submitted.at(0).at(0).value<ViewCommand>().kind, ViewCommand::Kind::LinkPost);
    EXPECT_EQ(submitted.at(1).at(0).value<ViewCommand>().kind, ViewCommand::Kind::SelfTextPost);
}

// Rows coming and going above the selected post, as a hide's answer does when it lands after the
// user has moved on: the list's current row (the keys' starting point) stays on that post.
TEST_F(PostListViewTest, TheCurrentRowStaysOnTheSelectedPostWhileRowsComeAndGo)
{
    RecordingViewModel &model = Open(false, 10);
    auto list = model.PostList();
    const struct {
        const char *name;
        std::function<void()> change;
    } cases[] = {
        {"a row above hidden", [&] { list->RemoveAt(1); }},
        {"the first row hidden", [&] { list->RemoveAt(0); }},
        {"a row below hidden", [&] { list->RemoveAt(list->Count() - 1); }},
        {"a post put first", [&] { list->Insert(0, Post(QStringLiteral("new"))); }},
        {"two posts put above", [&] { list->InsertRange(2, {Post(QStringLiteral("a")), Post(QStringLiteral("b"))}); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        model.SetSelectedPost(list->At(4));
        Settle();
        const auto selected = model.SelectedPost();
        c.change();
        Settle();
        const int current = List()->property("currentIndex").toInt();
        ASSERT_EQ(current, page->SelectedIndex());
        EXPECT_EQ(list->At(current), selected);
        auto *item = List()->property("currentItem").value<QQuickItem *>();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->property("modelData").value<SubRedditPost *>(), selected.get());
        // The keys go on from the selected post.
        List()->forceActiveFocus();
        const auto next = list->At(current + 1);
        QTest::keyClick(window.get(), Qt::Key_Down);
        EXPECT_EQ(model.SelectedPost(), next);
    }
}

TEST_F(PostListViewTest, OverAnEmptyListOneCardIsMadeAheadAndDropped)
{
    // Each card template takes the warm-up's properties: a card that could not be made would
    // leave the first listing to pay for the type.
    RecordingViewModel &model = Start();
    for (const bool large : {true, false}) {
        SCOPED_TRACE(large ? "large preview" : "small preview");
        model.AppSettings()->SetShowLargePostPreview(large);
        auto *list = Create(QStringLiteral("PostListView"));
        ASSERT_TRUE(list);
        auto *warmUp = Named<QObject>(list, QStringLiteral("cardWarmUp"));
        ASSERT_TRUE(warmUp);
        EXPECT_TRUE(QTest::qWaitFor([&] { return warmUp->property("made").toBool(); }, 5000));
        Settle();
        // Nothing of it stays in the page: no row, no card.
        EXPECT_EQ(Named(list, QStringLiteral("lstPosts"))->property("count").toInt(), 0);
        EXPECT_FALSE(Named(list, QStringLiteral("PostView")));
        EXPECT_FALSE(Named(list, QStringLiteral("PostViewSmall")));
    }
    // Over posts already there, no card is made ahead.
    model.PostList()->Add(Post(QStringLiteral("listed")));
    auto *list = Create(QStringLiteral("PostListView"));
    auto *warmUp = Named<QObject>(list, QStringLiteral("cardWarmUp"));
    ASSERT_TRUE(warmUp);
    EXPECT_TRUE(QTest::qWaitFor([&] { return warmUp->property("tried").toBool(); }, 5000));
    EXPECT_FALSE(warmUp->property("made").toBool());
}
