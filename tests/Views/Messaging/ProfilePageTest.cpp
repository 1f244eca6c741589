// The profile page: what it shows before and after the record, paging, opening a post, the
// message and sign-out links, leaving; and the narrow layout's post page.
#include "PagesFixture.h"

#include "CustomControls/AutoLoadListView.h"
#include "Views/SinglePostViewer/SinglePostViewerBase.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Brindlecap_Views_SinglePostViewerPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_FlipViewPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_TextContentPanelsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_AttachedPropertiesPlugin)

class ProfilePageTest : public PagesTest
{
protected:
    RecordingViewModel &OpenProfile(const QString &user, bool narrow = true, const QString &below = QStringLiteral("PostListView"))
    {
        RecordingViewModel &model = StartOn(below, narrow);
        model.GoToProfilePage()->Execute(user);
        EXPECT_TRUE(testsupport::WaitUntil([&] {
            return frame->CurrentPageType() == QLatin1String("ProfileView") && model.UserSubmittedPosts() && model.UserSubmittedPosts()->Count() > 0
                   && !model.LoadingProfilePosts() && !model.LoadingProfileComments();
        }));
        Quiet();
        page = qobject_cast<ProfileViewBase *>(Page());
        EXPECT_TRUE(page);
        model.calls.clear();
        return model;
    }
    ProfileViewBase *page = nullptr;
};

TEST_F(ProfilePageTest, PlaceholdersUntilTheRecordThenOwnOrOtherLinks)
{
    RecordingViewModel &model = StartOn(QStringLiteral("PostListView"));
    ASSERT_TRUE(frame->Navigate(QStringLiteral("ProfileView")));
    Settle();
    EXPECT_EQ(Text(Page(), QStringLiteral("tbHeader")), QStringLiteral("Loading..."));
    EXPECT_EQ(Text(Page(), QStringLiteral("ageText")), QStringLiteral("..."));
    EXPECT_TRUE(Text(Page(), QStringLiteral("linkKarmaText")).startsWith(QStringLiteral("...")));
    EXPECT_TRUE(Text(Page(), QStringLiteral("commentKarmaText")).startsWith(QStringLiteral("...")));
    const struct {
        const char *user;
        bool own;
    } cases[] = {{"demo_user", true}, {"quietfern", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        testsupport::Run(model.GetProfileInfo(QString::fromLatin1(c.user)));
        Settle();
        EXPECT_EQ(Text(Page(), QStringLiteral("tbHeader")), QString::fromLatin1(c.user));
        EXPECT_NE(Text(Page(), QStringLiteral("ageText")), QStringLiteral("..."));
        EXPECT_FALSE(Text(Page(), QStringLiteral("linkKarmaText")).startsWith(QStringLiteral("...")));
        EXPECT_EQ(Part(QStringLiteral("btnLogout"))->isVisible(), c.own);
        EXPECT_EQ(Part(QStringLiteral("btnSendMessage"))->isVisible(), !c.own);
    }
    // A column narrower than the age and karma line: the line wraps, the page keeps its width.
    Page()->setWidth(380);
    const char *parts[] = {"btnRefresh", "pivot", "lstPosts", "commentKarmaText"};
    const auto rightEdge = [&](const char *name) {
        QQuickItem *part = Part(QString::fromLatin1(name));
        return part->mapToItem(Page(), QPointF(part->width(), 0)).x();
    };
    // The layouts settle at the next polish.
    testsupport::WaitUntil([&] { return std::all_of(std::begin(parts), std::end(parts), [&](const char *n) { return rightEdge(n) <= 380; }); });
    for (const char *name : parts)
        EXPECT_LE(rightEdge(name), 380) << name;
}

TEST_F(ProfilePageTest, AnEndOfListAsksForThePageAfterTheLastItemOnceWhileItLoads)
{
    RecordingViewModel &model = OpenProfile(QStringLiteral("demo_user"));
    QAbstractItemModelTester posts(model.UserSubmittedPosts().get());
    const auto lastPost = model.UserSubmittedPosts()->At(model.UserSubmittedPosts()->Count() - 1);
    const QString postQuery = QStringLiteral("GetUserSubmissions:demo_user?count=%1&after=t3_%2").arg(model.UserSubmittedPosts()->Count()).arg(lastPost->article());
    auto *autoLoad = customcontrols::AutoLoadListView::Of(Part(QStringLiteral("lstPosts")));
    model.SetLoadingProfilePosts(true);
    autoLoad->MyScrollBar_ValueChanged(99, 100);
    EXPECT_TRUE(model.calls.isEmpty()) << model.calls.join(',').toStdString();
    model.SetLoadingProfilePosts(false);
    autoLoad->MyScrollBar_ValueChanged(100, 100);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return model.calls.contains(postQuery); })) << model.calls.join(',').toStdString();
    Quiet();

    model.calls.clear();
    // The comments' page may still be read on the pool when the requests have gone quiet.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return model.UserSubmittedComments()->Count() > 0; }));
    const auto lastComment = model.UserSubmittedComments()->At(model.UserSubmittedComments()->Count() - 1);
    const QString commentQuery = QStringLiteral("GetUserComments:demo_user?count=%1&after=t1_%2").arg(model.UserSubmittedComments()->Count()).arg(lastComment->id());
    testsupport::Run(page->LoadMoreComments());
    EXPECT_TRUE(model.calls.contains(commentQuery)) << model.calls.join(',').toStdString();
    Quiet();

    // After an item whose id is not one (it would add a field to the query), nothing more is asked.
    model.calls.clear();
    model.UserSubmittedPosts()->At(model.UserSubmittedPosts()->Count() - 1)->setArticle(QStringLiteral("p1&sort=top"));
    model.UserSubmittedComments()->At(model.UserSubmittedComments()->Count() - 1)->setId(QStringLiteral("c1,t1_other"));
    testsupport::Run(page->LoadMorePosts());
    testsupport::Run(page->LoadMoreComments());
    EXPECT_TRUE(model.calls.isEmpty()) << model.calls.join(',').toStdString();
}

TEST_F(ProfilePageTest, ATappedPostOpensByLayoutButNotFromAButton)
{
    QSignalSpy shown(&ProfileViewEvents::Instance(), &SinglePostPanelSignals::ShowSinglePostFullScreenEvent);
    RecordingViewModel &model = OpenProfile(QStringLiteral("demo_user"));
    testsupport::Run(page->OpenPost(QStringLiteral("btnShare")));
    EXPECT_FALSE(model.calls.contains(QStringLiteral("LoadSinglePostComments:none")));
    EXPECT_EQ(frame->CurrentPageType(), QStringLiteral("ProfileView"));
    page->SelectIndex(1);
    EXPECT_EQ(model.SelectedProfilePost(), model.UserSubmittedPosts()->At(1));
    testsupport::Run(page->OpenPost(QStringLiteral("tbTitle")));
    EXPECT_TRUE(model.calls.contains(QStringLiteral("LoadSinglePostComments:none")));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return frame->CurrentPageType() == QLatin1String("ProfileSinglePostView"); }));

    // Wide: the post goes beside the profile.
    ASSERT_TRUE(frame->GoBack());
    model.SetCurrentUIMode(QStringLiteral("WideState"));
    shown.clear();
    model.calls.clear();
    page = qobject_cast<ProfileViewBase *>(Page());
    page->SelectIndex(0);
    testsupport::Run(page->OpenPost(QString()));
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(model.calls.contains(QStringLiteral("LoadSinglePostComments:none")));
    EXPECT_EQ(frame->CurrentPageType(), QStringLiteral("ProfileView"));
}

TEST_F(ProfilePageTest, RefreshReloadsTheShownUser)
{
    RecordingViewModel &model = OpenProfile(QStringLiteral("quietfern"));
    Click(Part(QStringLiteral("btnRefresh")));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return model.calls.contains(QStringLiteral("GetProfileInfo:quietfern")); }));
    Quiet();
}

TEST_F(ProfilePageTest, AMessageNeedsAnAccount)
{
    OpenProfile(QStringLiteral("quietfern"));
    Session::AccountName.reset();
    testsupport::Run(page->SendMessage());
    EXPECT_EQ(dialogs.Count(QStringLiteral("You must be logged in to send a private message")), 1);
    EXPECT_EQ(frame->CurrentPageType(), QStringLiteral("ProfileView"));
    Account(QStringLiteral("demo_user"));
    testsupport::Run(page->SendMessage());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return frame->CurrentPageType() == QLatin1String("NewMessageView"); }));
    EXPECT_EQ(qobject_cast<platform::Page *>(Page())->NavigationParameter().toString(), QStringLiteral("quietfern"));
}

TEST_F(ProfilePageTest, SigningOutAsksFirstThenClearsTheAccountAndGoesBack)
{
    RecordingViewModel &model = OpenProfile(QStringLiteral("demo_user"));
    dialogs.answers = {QStringLiteral("No")};
    testsupport::Run(page->Logout());
    EXPECT_EQ(Text(Page(), QStringLiteral("tbHeader")), QStringLiteral("demo_user"));
    EXPECT_GT(model.UserSubmittedPosts()->Count(), 0);
    EXPECT_TRUE(Session::AccountName.has_value());

    dialogs.answers = {QStringLiteral("Yes")};
    auto logout = page->Logout();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return model.Profile() && model.Profile()->data() && model.Profile()->data()->name == QLatin1String("Logging out..."); }));
    testsupport::Run(std::move(logout));
    EXPECT_EQ(model.UserSubmittedPosts()->Count(), 0);
    EXPECT_EQ(model.UserSubmittedComments()->Count(), 0);
    EXPECT_FALSE(Session::AccountName.has_value());
    EXPECT_FALSE(Session::AccessToken.has_value());
    auto &roaming = platform::ApplicationData::RoamingSettings();
    for (const char *key : {"AccessToken", "RefreshToken", "AccountName"})
        EXPECT_FALSE(roaming.HasKey(QString::fromLatin1(key))) << key;
    EXPECT_EQ(model.UserAccountName(), QStringLiteral("Log In"));
    EXPECT_TRUE(model.calls.contains(QStringLiteral("LoadSubRedditsFromReddit")));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return frame->CurrentPageType() == QLatin1String("PostListView"); }));
}

TEST_F(ProfilePageTest, LeavingSetsTheHeaderAndDropsThePageOnlyOnTheWayBack)
{
    QSignalSpy hidden(&ProfileViewEvents::Instance(), &SinglePostPanelSignals::HideSinglePostFullScreenEvent);
    QSignalSpy shown(&ProfileViewEvents::Instance(), &SinglePostPanelSignals::ShowSinglePostFullScreenEvent);
    RecordingViewModel &model = StartOn(QStringLiteral("PostListView"));
    const struct {
        const char *below;
        bool back, wide;
        int header; // -1: left alone
    } cases[] = {
        {"PostListView", true, false, int(Mode::Default)},
        {"FlipviewMainView", true, false, int(Mode::SmallWithButtons)},
        {"SettingsView", true, false, -1},
        {"PostListView", false, false, -1},
        {"PostListView", true, true, int(Mode::Default)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.below) + (c.back ? " back" : " forward") + (c.wide ? " wide" : ""));
        model.SetCurrentUIMode(c.wide ? QStringLiteral("WideState") : QStringLiteral("NarrowState"));
        ASSERT_TRUE(frame->Navigate(QString::fromLatin1(c.below)));
        shown.clear();
        hidden.clear();
        ASSERT_TRUE(frame->Navigate(QStringLiteral("ProfileView")));
        Settle();
        QPointer<QQuickItem> profile = Page();
        EXPECT_EQ(shown.size(), c.wide ? 1 : 0);
        auto kept = std::make_shared<SubRedditPost>();
        model.SetSelectedProfilePost(kept);
        model.SetHeaderMode(Mode::Hidden);
        QSignalSpy header(&model, &MainPageViewModel::HeaderModeChanged);
        if (c.back) {
            frame->GoBack();
        } else {
            frame->Navigate(QStringLiteral("NewMessageView"));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Settle();
        EXPECT_EQ(int(model.HeaderMode()), c.header < 0 ? int(Mode::Hidden) : c.header);
        EXPECT_EQ(model.SelectedProfilePost() == kept, !c.back);
        EXPECT_EQ(bool(profile), !c.back) << "the page is kept only for the way back";
        EXPECT_EQ(hidden.size(), c.wide ? 1 : 0);
        if (!c.back) {
            frame->GoBack();
            EXPECT_EQ(Page(), profile.data());
            frame->GoBack();
        }
    }
}

TEST_F(ProfilePageTest, ThePostPageTakesTheViewerOfTheSettingAndCleansUpOnceOnTheWayBack)
{
    RecordingViewModel &model = StartOn(QStringLiteral("PostListView"));
    const struct {
        const char *mode, *viewer;
    } modes[] = {{"Tap to view", "SinglePostView"}, {"Swipe to view", "SinglePostViewSwipeComments"}, {"Swipe to view fancy", "SinglePostViewFancy"}};
    for (const auto &m : modes)
        EXPECT_EQ(ProfileSinglePostViewBase::ViewerFor(QString::fromLatin1(m.mode)), QString::fromLatin1(m.viewer));
    ASSERT_TRUE(platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views.SinglePostViewer")));
    auto post = std::make_shared<SubRedditPost>();
    post->setTitle(QStringLiteral("Canyon at first light"));
    post->setPostType(QStringLiteral("link"));
    model.SetSelectedProfilePost(post);
    // The real viewer of each mode; each visit builds its own.
    const struct {
        const char *mode, *viewer, *title;
    } visits[] = {{"Tap to view", "SinglePostView", "tbTitle"}, {"Swipe to view", "SinglePostViewSwipeComments", "tbTitle"},
                  {"Tap to view", "SinglePostView", "tbTitle"}};
    QPointer<QQuickItem> previous;
    for (const auto &v : visits) {
        SCOPED_TRACE(v.mode);
        model.AppSettings()->SetCommentViewingMode(QString::fromLatin1(v.mode));
        ASSERT_TRUE(frame->Navigate(QStringLiteral("ProfileSinglePostView")));
        Settle();
        auto *single = qobject_cast<ProfileSinglePostViewBase *>(Page());
        ASSERT_TRUE(single);
        EXPECT_EQ(single->ViewerType(), QString::fromLatin1(v.viewer));
        const auto viewers = Part(QStringLiteral("rootGrid"))->childItems();
        ASSERT_EQ(viewers.size(), 1);
        QQuickItem *viewer = viewers.constFirst();
        EXPECT_EQ(viewer->objectName(), QString::fromLatin1(v.viewer));
        EXPECT_NE(qobject_cast<SinglePostViewerBase *>(viewer), nullptr);
        EXPECT_NE(viewer, previous.data());
        EXPECT_EQ(viewer->width(), single->width());
        EXPECT_TRUE(testsupport::WaitUntil([&] { return Text(viewer, QString::fromLatin1(v.title)) == post->title(); }));
        previous = viewer;
        frame->GoBack();
        Settle();
    }
    post->setLoadContent(true);
    post->setViewingComments(true);
    ASSERT_TRUE(frame->Navigate(QStringLiteral("ProfileSinglePostView")));
    Settle();
    auto *single = qobject_cast<ProfileSinglePostViewBase *>(Page());
    ASSERT_TRUE(single);
    single->OnNavigatingFrom(QStringLiteral("NewMessageView"));
    EXPECT_TRUE(post->LoadContent());
    frame->GoBack();
    EXPECT_FALSE(post->LoadContent());
    EXPECT_FALSE(post->ViewingComments());
    // Once only: a second back departure leaves the post alone.
    post->setViewingComments(true);
    single->OnNavigatingFrom(QStringLiteral("PostListView"));
    EXPECT_TRUE(post->ViewingComments());
}

TEST_F(ProfilePageTest, ShownAgainThePageKeepsItsOwnPostsContentAndDropsAStrayOnes)
{
    RecordingViewModel &model = OpenProfile(QStringLiteral("quietfern"), false);
    const auto first = model.SelectedProfilePost();
    ASSERT_TRUE(first);
    ASSERT_EQ(first, model.UserSubmittedPosts()->At(0));
    first->setLoadContent(true); // as the load or the viewer beside the page does
    const auto showAgain = [&] {
        page->setVisible(false);
        page->setVisible(true);
        Settle();
    };
    showAgain();
    EXPECT_TRUE(first->LoadContent());
    // A post from elsewhere (another page, another profile) gives its content up.
    auto stray = Post(QStringLiteral("From the inbox"));
    stray->setLoadContent(true);
    model.SetSelectedProfilePost(stray);
    showAgain();
    EXPECT_FALSE(stray->LoadContent());
}
