// The link hub over a real navigation frame with the stand-in pages and the fake service.
#include "ViewModelFixture.h"
#include "Views/Placeholders/PlaceholderPages.h"
#include "core/app/Navigation.h"
#include "core/session/MediaHosts.h"
#include "platform/ApplicationData.h"
#include "platform/Launcher.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

// Pulls in the statically linked QML module of the placeholder pages; without a reference to it
// the linker may leave it out and the pages could not be found.
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_PlaceholdersPlugin)

namespace {
const QString kFailed = QStringLiteral("An error occurred while opening link.");

// The hub as built; the profile and post loads stay recorded.
class HubViewModel : public RecordingViewModel
{
public:
    // Calls the MainPageViewModel version by name, past the recording base class, so that the link
    // handling under test really runs. OpenCommand below does the same.
    QCoro::Task<> OpenTappedLink(QString url, bool fromClipboard) override
    {
        return MainPageViewModel::OpenTappedLink(std::move(url), fromClipboard);
    }
    QCoro::Task<> OpenCommand(ViewCommand::Kind kind, QString fullname, QString text) override
    {
        return MainPageViewModel::OpenCommand(kind, std::move(fullname), std::move(text));
    }
};

// Holds the real navigation frame and the hub for the tests. The pieces depend on one another: the
// frame uses the engine's context, the navigation uses the frame and the hub, and the hub belongs
// to vm. They are therefore taken down in reverse order: navigation, frame, engine, and last the
// base fixture.
class LinksTest : public ViewModelTest
{
protected:
    void SetUp() override
    {
        ViewModelTest::SetUp();
        RegisterPlaceholderPages();
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        auto model = std::make_unique<HubViewModel>();
        // linux is in this list and rust is not; AnsweredLinksNavigate relies on the former when
        // it expects the entry to be selected.
        model->fileList = RecordingViewModel::List({"frontpage", "pics", "linux"});
        // Keeps the derived type at hand before ownership passes to vm; the pointer is good as
        // long as vm holds the model.
        hub = model.get();
        vm = std::move(model);
        // Whatever start-up still does must be over before a test clears and reads the recorded
        // calls.
        ASSERT_TRUE(testsupport::WaitUntil([this] { return vm->StartUpFinished(); }));
        // Takes the place of the desktop's launcher: links are noted in launched, and true reports
        // them as handled.
        platform::Launcher::SetHandler([this](const QUrl &uri) {
            launched << uri.toString();
            return true;
        });
    }
    void TearDown() override
    {
        // The handler set in SetUp captures this and would outlive the fixture, so one without a
        // capture replaces it.
        platform::Launcher::SetHandler([](const QUrl &) { return true; });
        // Waits until the number of requests stops growing, so that no answer arrives for a frame
        // already deleted.
        testsupport::WaitUntilQuiet([&] { return service->Requests().size(); });
        navigation.reset();
        delete frame;
        frame = nullptr;
        engine.reset();
        ViewModelTest::TearDown();
    }
    // A fresh frame showing these pages in turn, an overlay closed, no calls or requests yet.
    void ShowPages(const QStringList &pages)
    {
        navigation.reset();
        delete frame;
        frame = new platform::Frame;
        // An object made in C++ has no QML context of its own; this ties the frame to the engine
        // its pages are created with.
        QQmlEngine::setContextForObject(frame, engine->rootContext());
        navigation = std::make_unique<Navigation>(frame, vm.get());
        // The last page named is the current one and those before it form the way back, for
        // example PostListView behind FlipviewMainView.
        for (const QString &page : pages)
            ASSERT_TRUE(frame->Navigate(page));
        // The overlay belongs to the hub and outlives the frame, so what an earlier case left in
        // it is wiped by hand.
        TappedLink &overlay = *hub->TappedLink();
        overlay.setIsPanelOpen(false);
        overlay.setIsLoading(false);
        overlay.setLinkType(QString());
        overlay.setUrl(QString());
        // Done last, so that calls and requests caused by the navigation above are forgotten too.
        hub->calls.clear();
        launched.clear();
        service->ClearRequests();
    }
    // A kind without a link leaves the space at the end, which is why some expected values read
    // like "accountlogin ".
    QString Overlay() const
    {
        const TappedLink &overlay = *hub->TappedLink();
        if (!overlay.IsPanelOpen())
            return QStringLiteral("closed");
        return overlay.LinkType() + QLatin1Char(' ') + overlay.Url();
    }
    QString Base() const { return QString::fromStdString(service->BaseUrl()); }

    std::unique_ptr<QQmlEngine> engine;
    platform::Frame *frame = nullptr;
    std::unique_ptr<Navigation> navigation;
    HubViewModel *hub = nullptr;
    QStringList launched;
};
} // namespace

TEST_F(LinksTest, TappedTextsAskOrOpen)
{
    const QString base = Base();
    // The fake service runs on http, but its host counts as the web host under https too:
    // "/r/linux/about" is expected as a link on this address.
    const QString secure = QString(base).replace(QStringLiteral("http:"), QStringLiteral("https:"));
    const QString post = QStringLiteral("https://www.reddit.com/r/pics/comments/cm1/slug/");
    struct Case {
        QString text;
        const char *answer; // to the question, when one is asked
        QString shown;      // the first dialog, or empty for none
        QString overlay;    // "closed" or kind and link
        QString call;       // a call the text led to, or empty
    };
    const Case cases[] = {
        // Subreddits, bare or on the web host; a final "/" asks the same.
        {"/r/rust", "Yes", "Would you like to go to /r/rust?", "closed", "LoadPosts:rust"},
        {"/r/linux/", "No", "Would you like to go to /r/linux?", "closed", ""},
        {base + "/r/linux", "No", "Would you like to go to /r/linux?", "closed", ""},
        {secure + "/r/pics+linux/", "Yes", "Would you like to go to /r/pics+linux?", "closed", "LoadPosts:pics+linux"},
        {"/r/li?nux", "Yes", kFailed, "closed", ""},
        {"/r/lin#ux", "Yes", kFailed, "closed", ""},
        {"/r/linux/about", "", "", "link " + secure + "/r/linux/about", ""},
        // Users.
        {"/u/demo_user", "Yes", "Would you like to go to demo_user's profile?", "closed", "GetUserComments:demo_user"},
        {"/u/demo_user/", "No", "Would you like to go to demo_user's profile?", "closed", ""},
        {"/u/../admin", "Yes", kFailed, "closed", ""},
        // Posts of the service: the web domain or a host below it, never a look-alike.
        {post, "No", "Would you like to load the linked post?", "closed", ""},
        {"www.reddit.com/r/pics/comments/cm1/slug/", "No", "Would you like to load the linked post?", "closed", ""},
        {"/r/pics/comments/cm1/slug/", "No", "Would you like to load the linked post?", "closed", ""},
        {"https://evilreddit.com/r/pics/comments/cm1/slug/", "", "", "link https://evilreddit.com/r/pics/comments/cm1/slug/", ""},
        {"https://reddit.com.evil.test/r/pics/comments/cm1/", "", "", "link https://reddit.com.evil.test/r/pics/comments/cm1/", ""},
        {"https://www.reddit.com/r/pics/comments/../../api/del", "", "", "link https://www.reddit.com/r/pics/comments/../../api/del", ""},
        // Media and pages.
        {"www.example.com/pic.jpg", "", "", "image https://www.example.com/pic.jpg", ""},
        {"http://example.com/a.gifv", "", "", "gif https://example.com/a.mp4", ""},
        {"https://example.com/b.webm", "", "", "gif https://example.com/b.mp4", ""},
        {"https://youtu.be/xyz", "", "", "video https://youtu.be/xyz", ""},
        {"https://imgur.com/a/abc", "", "", "album https://imgur.com/a/abc", ""},
        {"https://i.reddituploads.com/x?a=1&amp;b=2", "", "", "image https://i.reddituploads.com/x?a=1&b=2", ""},
        {"https://example.com/page", "", "", "link https://example.com/page", ""},
        {"http://127.0.0.1/page", "", "", "link http://127.0.0.1/page", ""},
        // Other schemes, no links at all, and command words never act as commands here.
        {"mailto:someone@example.com", "No", "Would you like to write to someone@example.com in your mail program?", "closed", ""},
        {"ftp://example.com/file", "", kFailed, "closed", ""},
        {"steam://run/1", "", kFailed, "closed", ""},
        {"javascript:alert(1)", "", kFailed, "closed", ""},
        {"/wiki/page", "", kFailed, "closed", ""},
        {QStringLiteral("deletecomment\u014At1_c2"), "Yes", kFailed, "closed", ""},
        {QStringLiteral("commentpost,t3_cm1\u014Ahi"), "Yes", kFailed, "closed", ""},
        {"selftextpost", "Yes", kFailed, "closed", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ShowPages({"PostListView"});
        DialogAnswerer dialogs;
        // An empty answer queues nothing; it stands for rows where no question is expected.
        if (*c.answer)
            dialogs.answers.push_back(QString::fromLatin1(c.answer));
        testsupport::Run(hub->OpenTappedLink(c.text, false));
        // value(0) gives an empty string when no dialog was shown, which matches an empty shown;
        // the size check then rules out a second dialog.
        EXPECT_EQ(dialogs.shown.value(0), c.shown);
        EXPECT_EQ(dialogs.shown.size(), c.shown.isEmpty() ? 0 : 1) << dialogs.shown.join('|').toStdString();
        EXPECT_EQ(Overlay(), c.overlay);
        if (!c.call.isEmpty()) {
            EXPECT_TRUE(hub->calls.contains(c.call)) << hub->calls.join(' ').toStdString();
        } else {
            // Other calls may be recorded; only those that load posts or a user must be absent, as
            // after "No" or an opened overlay.
            EXPECT_TRUE(hub->calls.filter(QRegularExpression("^(LoadPosts|GetUser|GetProfile)")).isEmpty())
                << hub->calls.join(' ').toStdString();
        }
        // Guards the rows that carry a delete command or a path climbing to /api/del; they must
        // not reach the service as a deletion.
        EXPECT_TRUE(service->Requests("/api/del").empty());
        EXPECT_TRUE(launched.isEmpty());
        // Lets requests still under way come in before the next case clears the record.
        testsupport::WaitUntilQuiet([&] { return service->Requests().size(); }, std::chrono::milliseconds(100));
    }
}

// The video sites and clip hosts as configured (the demo and the tests serve them from loopback)
// open as videos too, on their own port only.
TEST_F(LinksTest, ConfiguredVideoHostsOpenAsVideos)
{
    auto &settings = platform::ApplicationData::LocalSettings();
    // With a port given, that port has to match: 4711 opens as a video and 4712 as a plain link.
    settings.Insert(MediaHosts::VideoSiteHostsKey, QStringLiteral("127.0.0.1:4711"));
    settings.Insert(MediaHosts::ClipHostsKey, QStringLiteral("clips.test"));
    const struct {
        const char *link;
        const char *overlay;
    } cases[] = {
        {"http://127.0.0.1:4711/youtube.com/watch?v=a", "video http://127.0.0.1:4711/youtube.com/watch?v=a"},
        {"http://127.0.0.1:4712/youtube.com/watch?v=a", "link http://127.0.0.1:4712/youtube.com/watch?v=a"},
        {"https://clips.test/abc", "video https://clips.test/abc"},
        {"https://www.clips.test/abc", "video https://www.clips.test/abc"},
        {"https://clips.test.evil/abc", "link https://clips.test.evil/abc"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        ShowPages({"PostListView"});
        DialogAnswerer dialogs;
        testsupport::Run(hub->OpenTappedLink(QString::fromLatin1(c.link), false));
        EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join('|').toStdString();
        EXPECT_EQ(Overlay(), QString::fromLatin1(c.overlay));
    }
    // The settings are shared through LocalSettings, so they are removed again for the tests that
    // follow.
    settings.Remove(MediaHosts::VideoSiteHostsKey);
    settings.Remove(MediaHosts::ClipHostsKey);
}

// A mail link asks first, and hands the mail program only the addresses, subject and text.
TEST_F(LinksTest, MailLinksAskAndKeepOnlyAddressesSubjectAndText)
{
    // Field names are compared without regard to case: "Attach" and "ATTACHMENT" go, "Subject"
    // stays as it was written. The first row keeps subject, body and cc and loses attach and bcc;
    // "%20" reads as a space because toString decodes it. If no field is left, the "?" goes as
    // well.
    const struct {
        const char *link;
        const char *answer;
        const char *launched; // null: nothing
    } cases[] = {
        {"mailto:a@example.com?subject=Hi%20there&attach=/home/u/.ssh/id_rsa&body=Text&cc=b@example.com&bcc=c@example.com",
         "Yes", "mailto:a@example.com?subject=Hi there&body=Text&cc=b@example.com"},
        {"mailto:a@example.com?Attach=file:///etc/passwd&ATTACHMENT=x&Subject=S&to=d@example.com&X-Mailer=m", "Yes",
         "mailto:a@example.com?Subject=S&to=d@example.com"},
        {"mailto:a@example.com?attach=/etc/passwd", "Yes", "mailto:a@example.com"},
        {"mailto:a@example.com?subject=Hi", "No", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        ShowPages({"PostListView"});
        DialogAnswerer dialogs;
        dialogs.answers.push_back(QString::fromLatin1(c.answer));
        launched.clear();
        testsupport::Run(hub->OpenTappedLink(QString::fromLatin1(c.link), false));
        EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Would you like to write to a@example.com in your mail program?")});
        // A null launched expects an empty list, so after "No" nothing may have reached the
        // launcher.
        EXPECT_EQ(launched, c.launched ? QStringList{QString::fromLatin1(c.launched)} : QStringList());
    }
    // No address: refused without asking.
    ShowPages({"PostListView"});
    DialogAnswerer dialogs;
    launched.clear();
    testsupport::Run(hub->OpenTappedLink(QStringLiteral("mailto:?attach=/etc/passwd"), false));
    EXPECT_EQ(dialogs.shown, QStringList{kFailed});
    EXPECT_TRUE(launched.isEmpty());
}

TEST_F(LinksTest, AnsweredLinksNavigate)
{
    // A subreddit from the flip view goes back to the list; the search box is left empty.
    ShowPages({"PostListView", "FlipviewMainView"});
    hub->SetIsSideBarOpen(true);
    {
        // The block ends this answerer before the next one is made, so the answers and dialogs of
        // one step stay out of the next.
        DialogAnswerer dialogs;
        dialogs.answers = {"Yes"};
        testsupport::Run(hub->OpenTappedLink(QStringLiteral("/r/linux"), false));
    }
    EXPECT_EQ(frame->CurrentPageType(), "PostListView");
    EXPECT_FALSE(hub->IsSideBarOpen());
    EXPECT_EQ(hub->SearchedSubName(), "");
    // Listed in the side list: that entry is selected.
    ASSERT_TRUE(hub->SelectedSubReddit());
    EXPECT_EQ(hub->SelectedSubReddit()->Name(), "linux");

    // With no list page behind, the walk back ends at the first page.
    ShowPages({"ProfileView"});
    {
        DialogAnswerer dialogs;
        dialogs.answers = {"Yes"};
        testsupport::Run(hub->OpenTappedLink(QStringLiteral("/r/linux"), false));
    }
    EXPECT_EQ(frame->CurrentPageType(), "ProfileView");

    // A user with a profile page behind: back to it, its info loaded for the name.
    ShowPages({"PostListView", "ProfileView", "FlipviewMainView"});
    {
        DialogAnswerer dialogs;
        dialogs.answers = {"Yes"};
        testsupport::Run(hub->OpenTappedLink(QStringLiteral("/u/someone"), false));
    }
    EXPECT_EQ(frame->CurrentPageType(), "ProfileView");
    EXPECT_TRUE(hub->calls.contains("GetProfileInfo:someone")) << hub->calls.join(' ').toStdString();
    // Exactly one load of the submissions: going back to the page and setting its user must not
    // both start one.
    EXPECT_EQ(hub->calls.filter("GetUserSubmissions:someone").size(), 1);
    // Without one: a new profile page.
    ShowPages({"PostListView"});
    {
        DialogAnswerer dialogs;
        dialogs.answers = {"Yes"};
        testsupport::Run(hub->OpenTappedLink(QStringLiteral("/u/someone"), false));
    }
    // The new page may become current after the task has ended, hence the wait; going back above
    // is checked at once.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return frame->CurrentPageType() == "ProfileView"; }));
}

TEST_F(LinksTest, LinkedPostsGoWhereThePageSays)
{
    const QString link = QStringLiteral("https://www.reddit.com/r/pics/comments/cm1/slug/");
    // On the list: into the list, selected; the clipboard's wording.
    ShowPages({"PostListView"});
    // An empty list makes the count of 1 below prove that the linked post was put in.
    hub->SetPostList(std::make_shared<SubRedditPostCollection>());
    {
        DialogAnswerer dialogs;
        dialogs.answers = {"Yes"};
        testsupport::Run(hub->OpenTappedLink(link, true));
        EXPECT_EQ(dialogs.shown.value(0),
                  "Brindlecap detected a reddit url in your clipboard. Would you like to view the copied post?");
    }
    ASSERT_EQ(hub->PostList()->Count(), 1);
    EXPECT_EQ(hub->SelectedPost()->article(), "cm1");
    EXPECT_EQ(service->Requests("/r/pics/comments/cm1/slug/.json").size(), 1u);

    // Elsewhere: the profile's post; the narrow layout opens its page, the wide one does not.
    for (const char *mode : {"NarrowState", "WideState"}) {
        SCOPED_TRACE(mode);
        ShowPages({"PostListView", "ProfileView"});
        hub->SetCurrentUIMode(QString::fromLatin1(mode));
        // Cleared so that the post of the previous mode cannot satisfy the checks.
        hub->SetSelectedProfilePost(nullptr);
        DialogAnswerer dialogs;
        dialogs.answers = {"Yes"};
        testsupport::Run(hub->OpenTappedLink(link, false));
        ASSERT_TRUE(hub->SelectedProfilePost());
        EXPECT_EQ(hub->SelectedProfilePost()->article(), "cm1");
        EXPECT_GT(hub->SelectedProfilePost()->commentList()->Count(), 0);
        const QString expected = QLatin1String(mode) == u"NarrowState" ? "ProfileSinglePostView" : "ProfileView";
        EXPECT_TRUE(testsupport::WaitUntil([&] { return frame->CurrentPageType() == expected; })) << frame->CurrentPageType().toStdString();
    }

    // A single post for the profile in the narrow layout opens its page at once.
    ShowPages({"PostListView", "ProfileView"});
    hub->SetCurrentUIMode(QStringLiteral("NarrowState"));
    // Unlike the link above, the page has to be current as soon as the task ends, without a wait.
    testsupport::Run(hub->LoadSinglePost(true, QStringLiteral("pics"), QStringLiteral("cm1"), QStringLiteral("c3"), std::nullopt));
    EXPECT_EQ(frame->CurrentPageType(), "ProfileSinglePostView");

    // A service that fails or sends no page: nothing inserted and nothing else opened.
    std::string nested = "[";
    // Three rounds would give "[[[]],[[]],[[]]]". All 100000 make valid JSON of about half a
    // megabyte whose first part is an array instead of an object.
    for (int i = 0; i < 100000; ++i)
        nested += i ? ",[[]]" : "[[]]";
    nested += "]";
    // Several rows answer 200, so it is the shape of the body and not the status that must stop
    // them. The row with 1 in front has a well-formed listing behind it and is still refused.
    const struct
    {
        const char *name;
        int status;
        std::string body;
    } failures[] = {
        {"500", 500, ""},
        {"not JSON", 200, "<html>"},
        {"an empty array", 200, "[]"},
        {"a first part that is no object", 200, R"([1,{"kind":"Listing","data":{"children":[]}}])"},
        {"nested empty lists", 200, nested},
    };
    for (const auto &f : failures) {
        SCOPED_TRACE(f.name);
        ShowPages({"PostListView"});
        // The failure of the previous row would match first if it stayed.
        service->ClearFaults();
        service->AddFault(Reply("/r/pics/comments/cm1/slug/.json", f.status, f.body));
        hub->SetPostList(std::make_shared<SubRedditPostCollection>());
        DialogAnswerer dialogs;
        dialogs.answers = {"Yes"};
        testsupport::Run(hub->OpenTappedLink(link, false));
        EXPECT_EQ(hub->PostList()->Count(), 0);
        EXPECT_EQ(Overlay(), "closed");
    }
}

TEST_F(LinksTest, CommandsFillTheOverlay)
{
    using K = ViewCommand::Kind;
    struct Case {
        const char *name;
        K kind;
        QString fullname, text;
        bool signedIn;
        QString subUrl;  // the selected subreddit's link; empty: none selected
        QString shown;   // the dialog, or empty
        QString overlay; // as Overlay() gives it
    };
    // Joins the fullname and the text in the overlay's link, so a comment on t3_cm1 titled "A
    // title" reads as both with this character between them.
    const QString sep(QChar(0x014A));
    // The subreddit for a new post comes from the selected entry's link: "/r/pics/" gives pics,
    // while "/", "/r/all/" and a saved list give an empty name, and no selection at all is an
    // error. Replies and new posts ask for a signed-in account; the post edit row opens without
    // one. A fullname with more behind it, as in "t1_c2&id=t1_x", or with the prefix t5_ is
    // refused and the overlay stays closed.
    const Case cases[] = {
        {"sign-in", K::AccountLogin, {}, {}, false, "/", "", "accountlogin "},
        {"flair", K::GetSetFlair, {}, {}, true, "/", "", "getsetflair "},
        {"post edit", K::EditPost, {}, {}, false, "/", "", "editpost "},
        {"comment edit", K::EditComment, "t1_c2", {}, true, "/", "", "editcomment t1_c2"},
        {"comment edit, bad name", K::EditComment, "t1_c2&id=t1_x", {}, true, "/", kFailed, "closed"},
        {"update notes", K::ShowUpdateNotes, {}, {}, false, "/", "", "showupdatenotes showupdatenotes"},
        {"comment on a post", K::CommentPost, "t3_cm1", "A title", true, "/", "", "commentpost t3_cm1" + sep + "A title"},
        {"reply", K::CommentPost, "t1_c2", "body", true, "/", "", "commentpost t1_c2" + sep + "body"},
        {"reply, bad parent", K::CommentPost, "t5_x", "body", true, "/", kFailed, "closed"},
        {"reply signed out", K::CommentPost, "t1_c2", "body", false, "/", "You must log in to submit a post.", "closed"},
        {"text post in a subreddit", K::SelfTextPost, {}, {}, true, "/r/pics/", "", "selftextpost pics"},
        {"link post on the front page", K::LinkPost, {}, {}, true, "/", "", "linkpost "},
        {"text post in all", K::SelfTextPost, {}, {}, true, "/r/all/", "", "selftextpost "},
        {"text post in the saved list", K::SelfTextPost, {}, {}, true, "/user/someone/saved/", "", "selftextpost "},
        {"text post, none selected", K::SelfTextPost, {}, {}, true, "", kFailed, "closed"},
        {"text post signed out", K::SelfTextPost, {}, {}, false, "/r/pics/", "You must log in to submit a post.", "closed"},
        {"link post signed out", K::LinkPost, {}, {}, false, "/r/pics/", "You must log in to submit a post.", "closed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShowPages({"PostListView"});
        // The account is state shared between rows, so a signed-out row has to reset it.
        if (c.signedIn)
            SignIn();
        else
            Session::AccountName.reset();
        hub->SetSelectedSubReddit(c.subUrl.isEmpty() ? nullptr : RecordingViewModel::Entry("x", c.subUrl));
        DialogAnswerer dialogs;
        testsupport::Run(hub->OpenCommand(c.kind, c.fullname, c.text));
        EXPECT_EQ(dialogs.shown.join('|'), c.shown);
        EXPECT_EQ(Overlay(), c.overlay);
        if (c.kind == K::AccountLogin) {
            EXPECT_FALSE(hub->TappedLink()->IsLoading());
        }
        EXPECT_FALSE(hub->TappedLink()->ShowOpenInBrowserButton());
    }
}

TEST_F(LinksTest, DeleteAsksThenRemovesTheRowOnlyOnSuccess)
{
    SignIn();
    const auto rows = [](const QStringList &ids) {
        auto list = std::make_shared<CommentCollection>();
        for (const QString &id : ids) {
            auto row = std::make_shared<modelComments::Data2>();
            row->setId(id);
            list->Add(row);
        }
        return list;
    };
    const auto ids = [](const std::shared_ptr<SubRedditPost> &post) {
        QStringList out;
        for (const auto &row : *post->commentList())
            out << row->id();
        return out.join(' ');
    };
    auto selected = std::make_shared<SubRedditPost>(), profile = std::make_shared<SubRedditPost>();
    // Both posts get fresh rows, since the "yes" case takes c2 out of both and the next case
    // expects it back.
    const auto reset = [&] {
        selected->setCommentList(rows({"c1", "c2", "c3"}));
        profile->setCommentList(rows({"c2"}));
        hub->SetSelectedPost(selected);
        hub->SetSelectedProfilePost(profile);
    };
    const struct {
        const char *name;
        const char *answer;
        int status; // the service's answer to the deletion; 0: none sent
        QString shown;
        QString selectedRows, profileRows;
    } cases[] = {
        {"no", "No", 0, "Are you sure you want to delete the selected comment?", "c1 c2 c3", "c2"},
        {"yes", "Yes", 200, "Are you sure you want to delete the selected comment?", "c1 c3", ""},
        {"failed", "Yes", 500, "Are you sure you want to delete the selected comment?|Error deleting comment.", "c1 c2 c3", "c2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ShowPages({"PostListView"});
        reset();
        // Success needs no entry: without one the fake service answers the deletion itself.
        if (c.status >= 400)
            service->AddFault(Reply("/api/del", c.status));
        DialogAnswerer dialogs;
        dialogs.answers = {QString::fromLatin1(c.answer)};
        testsupport::Run(hub->OpenCommand(ViewCommand::Kind::DeleteComment, QStringLiteral("t1_c2"), {}));
        EXPECT_EQ(dialogs.shown.join('|'), c.shown);
        EXPECT_EQ(ids(selected), c.selectedRows);
        EXPECT_EQ(ids(profile), c.profileRows);
        const auto sent = service->Requests("/api/del");
        ASSERT_EQ(sent.size(), c.status ? 1u : 0u);
        if (c.status) {
            EXPECT_EQ(sent.at(0).body, "id=t1_c2");
        }
        // ShowPages clears requests but not failures, so the 500 would last into the next step.
        service->ClearFaults();
    }

    // A fullname that is not one is refused before any question or request.
    ShowPages({"PostListView"});
    reset();
    DialogAnswerer dialogs;
    dialogs.answers = {"Yes"};
    // Text after a valid fullname would add a second id to a request body such as "id=t1_c2". The
    // queued "Yes" stays unused.
    testsupport::Run(hub->OpenCommand(ViewCommand::Kind::DeleteComment, QStringLiteral("t1_c2&id=t1_c1"), {}));
    EXPECT_EQ(dialogs.shown.join('|'), kFailed);
    EXPECT_TRUE(service->Requests("/api/del").empty());
}
