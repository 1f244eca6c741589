// The command bar every one-post view carries, over each kind of host.
#include "ViewModelFixture.h"
#include "core/session/ServiceHosts.h"
#include "core/viewmodel/PostActions.h"
#include "platform/DataTransferManager.h"
#include "platform/Launcher.h"
#include "platform/SystemInfo.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {
using Host = PostActions::Host;

// The id abc12 and the permalink are fixed, so copies and command ids can be compared with
// constants; type, title and address vary.
std::shared_ptr<SubRedditPost> Post(const QString &type, const QString &title, const QString &url)
{
    auto post = std::make_shared<SubRedditPost>();
    post->setArticle(QStringLiteral("abc12"));
    post->setTitle(title);
    post->setPostType(type);
    post->setPostUrl(url);
    post->setPermalink(QStringLiteral("/r/pics/comments/abc12/a_title/"));
    return post;
}

// Loads a flip post and a single post side by side, so a command bar that reads the wrong one
// gives a visibly different result.
class CommandbarTest : public ViewModelTest
{
protected:
    void TearDown() override
    {
        // The device family and the launch handler are process-wide, so they are put back for the
        // next test. One test's handler also captures a local list by reference, which is gone by
        // the time TearDown runs.
        platform::SetDeviceFamily(QStringLiteral("Windows.Desktop"));
        platform::Launcher::SetHandler([](const QUrl &) { return true; });
        ViewModelTest::TearDown();
    }
    // The flip hosts act on the flip view's post, the viewers on the one kept for single viewing.
    void Show(RecordingViewModel &m, std::shared_ptr<SubRedditPost> flip, std::shared_ptr<SubRedditPost> single)
    {
        m.PostList()->Clear();
        // With a null flip the list is emptied and SetSelectedPost is not called; the single post
        // is set even when null.
        if (flip) {
            m.PostList()->Add(flip);
            m.SetSelectedPost(flip);
        }
        m.SetSelectedProfilePost(single);
    }
};
} // namespace

// Runs Share for four hosts, then the sheet's copy action, then the two refusals. Flip hosts must
// share the flip post, a link whose address goes out alone; the viewers share the single post, a
// self post that goes out as title, space and address.
TEST_F(CommandbarTest, ShareFillsTheSheetOnceWithTheHostsPost)
{
    DialogAnswerer dialogs;
    auto &m = Make();
    auto &manager = platform::DataTransferManager::GetForCurrentView();
    QSignalSpy shared(&manager, &platform::DataTransferManager::Shared);
    Show(m, Post("link", "A link", "https://example.org/a"), Post("self", "Some text", "https://web.test/r/x/1"));

    const struct {
        Host host;
        const char *text;
    } cases[] = {
        {Host::FlipviewMainView, "https://example.org/a"}, // a link shares its address alone
        {Host::FlipviewMainUserControl, "https://example.org/a"},
        {Host::SinglePostView, "Some text https://web.test/r/x/1"},
        {Host::SinglePostViewFancy, "Some text https://web.test/r/x/1"},
    };
    for (const auto &c : cases) {
        shared.clear();
        PostActions actions;
        actions.SetViewModel(&m);
        actions.SetHost(c.host);
        // Two presses before the sheet asks: the text goes in once and no handler is left.
        testsupport::Run(actions.Share());
        testsupport::Run(actions.Share());
        // wait() counts only signals raised after it starts, so the sheet must ask from the event
        // loop, after both presses, and not inside Share().
        ASSERT_TRUE(shared.wait(2000));
        EXPECT_EQ(shared.at(0).at(1).toString(), QString::fromLatin1(c.text));
        EXPECT_EQ(shared.at(0).at(0).toString(), QStringLiteral("Brindlecap"));
        EXPECT_EQ(manager.DataRequestedCount(), 0);
        EXPECT_TRUE(actions.ShareContent().isEmpty());
        // Gives a second request the chance to arrive before the count is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(shared.count(), 1);
    }
    // "Copy link" on the sheet takes the link to the clipboard and closes it.
    auto *sheets = manager.OpenSheetsModel();
    ASSERT_GT(sheets->rowCount(), 0);
    const int open = sheets->rowCount();
    manager.CopyLink(sheets->index(0, 0).data(Qt::UserRole + 1).toInt());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://example.org/a"));
    EXPECT_EQ(sheets->rowCount(), open - 1);
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // No post, and the console family: a message, no sheet.
    PostActions none;
    none.SetViewModel(&m);
    none.SetHost(Host::SinglePostViewSwipeComments);
    m.SetSelectedProfilePost(nullptr);
    testsupport::Run(none.Share());
    // The single post is still null here, so the second message shows that the device family is
    // tested before the post.
    platform::SetDeviceFamily(QStringLiteral("Windows.Xbox"));
    testsupport::Run(none.Share());
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.shown, QStringList({"An error occurred while attempting to share.", "Sharing is not supported on Xbox."}));
    EXPECT_EQ(manager.DataRequestedCount(), 0);
}

TEST_F(CommandbarTest, BrowserAndCopiesUseTheHostsPost)
{
    DialogAnswerer dialogs;
    auto &m = Make();
    QList<QUrl> launched;
    platform::Launcher::SetHandler([&launched](const QUrl &url) {
        launched << url;
        return true;
    });
    PostActions actions;
    actions.SetViewModel(&m);
    actions.SetHost(Host::FlipviewMainView);

    const struct {
        const char *postUrl;
        const char *launched; // empty: nothing opened
        bool message;         // "Error launching browser."
    } cases[] = {
        {"http://example.org/a", "https://example.org/a", false},
        {"http://127.0.0.1:9/demo", "http://127.0.0.1:9/demo", false},
        {"file:///etc/passwd", "", true},
        {"javascript:alert(1)", "", true},
        {"/r/pics/comments/x", "", false}, // not absolute: ends quietly
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.postUrl);
        launched.clear();
        dialogs.shown.clear();
        Show(m, Post("link", "t", QString::fromLatin1(c.postUrl)), nullptr);
        testsupport::Run(actions.OpenInBrowser());
        // A null QString equals an empty one, so "" in the table matches the case where nothing
        // was launched.
        EXPECT_EQ(launched.isEmpty() ? QString() : launched.first().toString(), QString::fromLatin1(c.launched));
        EXPECT_EQ(dialogs.shown.count(QStringLiteral("Error launching browser.")), c.message ? 1 : 0);
    }
    // The address is good this time, so the message comes from the handler's false alone.
    platform::Launcher::SetHandler([](const QUrl &) { return false; });
    Show(m, Post("link", "t", "https://example.org/b"), nullptr);
    dialogs.shown.clear();
    testsupport::Run(actions.OpenInBrowser());
    EXPECT_EQ(dialogs.shown, QStringList{"Error launching browser."});

    // Copies: the link as it is; the permalink after the web host, without a scheme.
    Show(m, Post("link", "t", "https://example.org/c"), Post("self", "s", "https://example.org/single"));
    actions.btnCopyUrl_Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://example.org/c"));
    actions.SetHost(Host::SinglePostView);
    actions.btnCopyUrl_Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://example.org/single"));
    actions.btnCopyPerm_Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), ServiceHosts::PublicWebHostName() + "/r/pics/comments/abc12/a_title/");
    EXPECT_FALSE(QGuiApplication::clipboard()->text().contains(QStringLiteral("://")));
}

// Shows the split between hosts: on a flip host edit, flair and comment are raised as events for
// the view to handle, while a viewer calls OpenCommand on the view model itself.
TEST_F(CommandbarTest, EditFlairAndCommentGoByHostKind)
{
    auto &m = Make();
    Show(m, Post("self", "Flip post", "https://x.test/1"), Post("self", "Single post", "https://x.test/2"));
    // Both posts come from Post() with the same id, so one gets another: t3_zz9 in a command then
    // proves that the single post was used.
    m.SelectedProfilePost()->setArticle(QStringLiteral("zz9"));
    QSignalSpy flipEdit(&FlipviewMainViewEvents::Instance(), &FlipviewMainViewEvents::EditPost);
    QSignalSpy flipComment(&FlipviewMainViewEvents::Instance(), &FlipviewMainViewEvents::AddCommentTapped);
    QSignalSpy controlFlair(&FlipviewMainUserControlEvents::Instance(), &FlipviewMainUserControlEvents::GetSetFlair);

    // No host is set, and the events still come from FlipviewMainView, so that is the default.
    PostActions flip;
    flip.SetViewModel(&m);
    testsupport::Run(flip.EditPost());
    testsupport::Run(flip.Comment());
    ASSERT_EQ(flipEdit.count(), 1);
    EXPECT_EQ(flipEdit.at(0).at(0).value<ViewCommand>().kind, ViewCommand::Kind::EditPost);
    ASSERT_EQ(flipComment.count(), 1);
    EXPECT_EQ(flipComment.at(0).at(0).value<ViewCommand>(),
              ViewCommand::Command(ViewCommand::Kind::CommentPost, "t3_abc12", "Flip post"));

    PostActions control;
    control.SetViewModel(&m);
    control.SetHost(Host::FlipviewMainUserControl);
    testsupport::Run(control.SetFlair());
    EXPECT_EQ(controlFlair.count(), 1);

    // A viewer opens the command itself, on the post kept for single viewing.
    m.calls.clear();
    PostActions viewer;
    viewer.SetViewModel(&m);
    viewer.SetHost(Host::SinglePostViewSwipeComments);
    testsupport::Run(viewer.Comment());
    testsupport::Run(viewer.EditPost());
    // The recording joins kind, full name and title with commas; edit passes only the kind, hence
    // the two empty places.
    EXPECT_EQ(m.calls, QStringList({QStringLiteral("OpenCommand(%1,t3_zz9,Single post)").arg(int(ViewCommand::Kind::CommentPost)),
                                    QStringLiteral("OpenCommand(%1,,)").arg(int(ViewCommand::Kind::EditPost))}));
    EXPECT_EQ(flipEdit.count(), 1) << "a viewer raises no flip event";

    // Refresh reloads the host's comments; with no post a comment does nothing.
    m.calls.clear();
    // The clicks are not awaited as tasks, so the recorded calls are waited for below.
    flip.btnRefresh_Click();
    viewer.btnRefresh_Click();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return m.calls.size() >= 2; }));
    EXPECT_EQ(m.calls, QStringList({"GetComments:none", "LoadSinglePostComments:none"}));
    m.calls.clear();
    m.SetSelectedProfilePost(nullptr);
    testsupport::Run(viewer.Comment());
    EXPECT_TRUE(m.calls.isEmpty());
}
