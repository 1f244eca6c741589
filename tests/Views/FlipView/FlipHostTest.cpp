// The flip page's and the wide control's work around the flip view, over a recording view model.
#include "ViewModelFixture.h"
#include "Views/FlipView/FlipViewHost.h"
#include "core/viewmodel/ViewEvents.h"

namespace {
class PagingViewModel : public RecordingViewModel
{
public:
    QCoro::Task<> LoadMorePosts() override
    {
        Record(QStringLiteral("LoadMorePosts"));
        co_return;
    }
};

class FlipHostTest : public ViewModelTest
{
protected:
    PagingViewModel &MakePaging()
    {
        auto model = std::make_unique<PagingViewModel>();
        auto &paging = *model;
        vm = std::move(model);
        EXPECT_TRUE(testsupport::WaitUntil([this] { return vm->StartUpFinished(); }));
        return paging;
    }
    static std::shared_ptr<SubRedditPostCollection> Posts(int count)
    {
        auto list = std::make_shared<SubRedditPostCollection>();
        for (int i = 0; i < count; ++i) {
            auto post = std::make_shared<SubRedditPost>();
            post->setArticle(QStringLiteral("p%1").arg(i));
            post->setSubReddit(QStringLiteral("pics"));
            post->setAuthor(QStringLiteral("someone"));
            list->Add(post);
        }
        return list;
    }
};
} // namespace

TEST_F(FlipHostTest, PagingNearTheEndOnThePageOnly)
{
    auto &m = MakePaging();
    auto list = Posts(25);
    m.SetPostList(list);
    const struct {
        int index;
        bool page, loading;
        bool asks;
    } cases[] = {
        {21, true, false, false}, {22, true, false, true}, {23, true, false, true}, {24, true, false, true},
        {24, true, true, false},  // a page is already on its way
        {24, false, false, false}, // the control never pages
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        m.calls.clear();
        m.SetLoadingMorePosts(c.loading);
        m.SetSelectedPost(list->At(c.index));
        flipview::SelectionChanged(&m, c.index, 25, c.page);
        EXPECT_EQ(m.calls.contains(QStringLiteral("LoadMorePosts")), c.asks);
        EXPECT_TRUE(list->At(c.index)->IsRead()); // and the post is marked viewed
    }
    m.SetLoadingMorePosts(false);
}

TEST_F(FlipHostTest, RepairTakesTheFirstPostOverTheEmptyOne)
{
    auto &m = Make();
    const auto empty = std::make_shared<SubRedditPost>();
    m.SetPostList(std::make_shared<SubRedditPostCollection>());
    m.SetSelectedPost(empty);
    flipview::RepairSelection(&m);
    EXPECT_EQ(m.SelectedPost(), empty); // nothing listed: the empty post stays
    auto list = Posts(3);
    m.SetPostList(list);
    flipview::RepairSelection(&m);
    EXPECT_EQ(m.SelectedPost(), list->At(0));
    m.SetSelectedPost(list->At(2));
    flipview::RepairSelection(&m);
    EXPECT_EQ(m.SelectedPost(), list->At(2)); // a real post is kept
}

TEST_F(FlipHostTest, LeavingTheFlipPage)
{
    auto &m = Make();
    auto list = Posts(2);
    m.SetPostList(list);
    m.SetSelectedPost(list->At(1));

    // To the subreddit: loaded hot, the search name left empty; to the author's profile.
    flipview::GoToSub(&m);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return m.calls.contains(QStringLiteral("LoadPosts:pics")); }));
    EXPECT_EQ(m.SearchedSubName(), QString());

    // Leaving for the post list resets the comments and the header; for another page nothing.
    const auto post = m.SelectedPost();
    post->setViewingComments(true);
    m.SetHeaderMode(Mode::Small);
    flipview::Leaving(&m, QStringLiteral("ProfileView"));
    EXPECT_TRUE(post->ViewingComments());
    EXPECT_EQ(m.HeaderMode(), Mode::Small);
    flipview::Leaving(&m, QStringLiteral("PostListView"));
    EXPECT_FALSE(post->ViewingComments());
    EXPECT_EQ(m.HeaderMode(), Mode::Default);

    // Back from a profile: its state is reset.
    auto profile = std::make_shared<ProfileModel>();
    m.SetProfile(profile);
    flipview::ReturnedBack(&m);
    EXPECT_NE(m.Profile(), profile);

    // The strip only acts while the flip page is the current one.
    QSignalSpy toggles(&FlipviewMainViewEvents::Instance(), &FlipviewMainViewEvents::ShowHideComments);
    flipview::ToggleComments(QStringLiteral("PostListView"));
    flipview::ToggleComments(QStringLiteral("FlipviewMainView"));
    EXPECT_EQ(toggles.count(), 1);
}
