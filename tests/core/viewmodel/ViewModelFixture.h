/*
 * Lets tests watch a MainPageViewModel by the operations it calls: the overrides append a line to
 * one string list, and tests compare those lines word for word. Some overrides stop at the record,
 * some go on to the base class, and some do so only when a switch is set. A test gets its model
 * from Make(), which lets a callback set those switches early and by default waits for start-up to
 * finish. Calls made during start-up stay in the list until the test clears it. The fixture owns
 * the model and destroys it before the service fixture is torn down.
 */
#pragma once
// A main view model over the fake service: a subclass that records the operations it is asked
// for, and a fixture that builds one and waits for its start-up.
#include "ServiceFixture.h"
#include "core/app/App.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "platform/Delay.h"
#include "platform/DeviceInfo.h"

#include <QSignalSpy>
#include <functional>

// The public fields are switches and hooks a test may change at any time; an override reads them
// when it runs. Overrides that await nothing finish within the call itself, so their records are
// there as soon as it returns.
class RecordingViewModel : public MainPageViewModel
{
public:
    using MainPageViewModel::MainPageViewModel;
    using MainPageViewModel::OpenTappedLink;

    // One entry per recorded call, in the order the overrides were entered, not the order in which
    // they finished.
    QStringList calls;
    // What LoadSubRedditsFromFile yields; unset: the base's (the stored list file).
    std::optional<std::shared_ptr<SubRedditInfoCollection>> fileList;
    // Entries the service list load adds.
    QStringList serviceList;
    // Runs inside LoadPosts while IsSubLoading is true, until released.
    bool holdPostLoad = false;
    // Polled every 100 ms by a held LoadPosts, so a release takes effect at the next tick. It
    // stays true until the test resets it, and a later held load then ends without waiting.
    bool postLoadReleased = false;
    std::function<void()> onOpenTappedLink;
    std::function<void()> onOpenCommand;
    bool failListLoad = false;

    void Record(const QString &call) { calls << call; }

    QCoro::Task<> OpenTappedLink(QString url, bool fromClipboard) override
    {
        // The flag is written as a word: a tapped "/r/pics" gives "OpenTappedLink(/r/pics,view)".
        Record(QStringLiteral("OpenTappedLink(%1,%2)").arg(url, fromClipboard ? "clipboard" : "view"));
        // The hook runs after the record and before the caller gets control back, so it can look
        // at or change the model in the middle of the operation.
        if (onOpenTappedLink)
            onOpenTappedLink();
        co_return;
    }
    QCoro::Task<> OpenCommand(ViewCommand::Kind kind, QString fullname, QString text) override
    {
        Record(QStringLiteral("OpenCommand(%1,%2,%3)").arg(int(kind)).arg(fullname, text));
        if (onOpenCommand)
            onOpenCommand();
        co_return;
    }
    // Records and then runs the real handler, so the opening step it chooses appears as the next
    // entry. Swapping the two lines would put that step first.
    void SelfPostContentPanel_LinkTapped(const ViewCommand &command) override
    {
        Record(QStringLiteral("LinkTapped(%1,%2,%3)").arg(int(command.kind)).arg(command.fullname, command.text));
        MainPageViewModel::SelfPostContentPanel_LinkTapped(command);
    }
    // This and the handlers below stop at the record. The title or body is read from the argument,
    // so tests must pass a real object, not null.
    void PostView_SaveTapped(SubRedditPost *post) override { Record("SaveTapped:" + post->title()); }
    void PostView_UpvoteDownvote(SubRedditPost *post) override { Record("UpvoteDownvote:" + post->title()); }
    void PostViewSmall_HidePost(SubRedditPost *post) override { Record("HidePost:" + post->title()); }
    void FlipviewTitleContentView_ShowHideComments() override { Record("ShowHideComments"); }
    void CommentsView_UpvoteDownvoteComment(modelComments::Data2 *c) override { Record("UpvoteDownvoteComment:" + c->body()); }
    void CommentsView_CollapseChildrenComments(modelComments::Data2 *c) override { Record("Collapse:" + c->body()); }
    void CommentsView_ShowChildrenComments(modelComments::Data2 *c) override { Record("Show:" + c->body()); }

    // Loads no posts. A null sub is recorded as "none"; with holdPostLoad set, the model stays in
    // its loading state until released.
    QCoro::Task<> LoadPosts(std::shared_ptr<SubRedditInfo> sub) override
    {
        Record("LoadPosts:" + (sub ? sub->Name() : QStringLiteral("none")));
        if (holdPostLoad) {
            SetIsSubLoading(true);
            // The model may be destroyed while this coroutine is suspended. The loop tests self
            // before postLoadReleased, which is a member, so a wait that outlives the model ends
            // without touching it.
            QPointer<RecordingViewModel> self(this);
            while (self && !postLoadReleased)
                co_await platform::Delay(std::chrono::milliseconds(100));
            if (self)
                SetIsSubLoading(false);
        }
    }
    QCoro::Task<> LoadSideBar(std::shared_ptr<SubRedditInfo> sub) override
    {
        Record("LoadSideBar:" + (sub ? sub->Name() : QStringLiteral("none")));
        co_return;
    }
    QCoro::Task<> LoadMorePosts() override { Record("LoadMorePosts"); co_return; }
    // The switches have an order: failListLoad wins over fileList, and only with neither set does
    // the base read the stored file.
    QCoro::Task<std::shared_ptr<SubRedditInfoCollection>> LoadSubRedditsFromFile() override
    {
        Record("LoadSubRedditsFromFile");
        // Thrown inside a coroutine, the exception is kept in the task and reaches whoever awaits
        // it.
        if (failListLoad)
            throw std::runtime_error("the list cannot be read");
        // Tests whether a value was set, not whether the pointer is non-null: a fileList set to a
        // null pointer is returned as null.
        if (fileList)
            co_return *fileList;
        co_return co_await MainPageViewModel::LoadSubRedditsFromFile();
    }
    // Stands in for the service reply by adding entries to the model's current list, in the order
    // of serviceList.
    QCoro::Task<> LoadSubRedditsFromReddit() override
    {
        Record("LoadSubRedditsFromReddit");
        for (const QString &name : serviceList)
            SubRedditList()->Add(Entry(name));
        co_return;
    }
    QCoro::Task<> UpdateSavedSubRedditList() override { Record("UpdateSavedSubRedditList"); co_return; }
    QCoro::Task<> ReSortSubRedditList(QVariant) override { Record("ReSortSubRedditList"); co_return; }
    QCoro::Task<> SetSubscription(std::shared_ptr<SideBar::SubInfo> about, std::shared_ptr<SubRedditInfo> entry) override
    {
        // Compares objects by identity: an equal copy of the sidebar's data is recorded as
        // "other".
        Record(QStringLiteral("SetSubscription(%1,%2)").arg(about == CurrentSubSideBar() ? "sidebar" : "other", entry ? "entry" : "none"));
        co_return;
    }
    QCoro::Task<> LoadMultiReddits() override { Record("LoadMultiReddits"); co_return; }
    QCoro::Task<> GetComments(std::optional<QString> sort) override { Record("GetComments:" + sort.value_or("none")); co_return; }
    QCoro::Task<> LoadSinglePostComments(std::optional<QString> sort) override
    {
        Record("LoadSinglePostComments:" + sort.value_or("none"));
        co_return;
    }
    // The inbox and profile loaders below also load, from the service, when set.
    bool realLoaders = false;
    QCoro::Task<> GetProfileInfo(QString name) override
    {
        Record("GetProfileInfo:" + name);
        if (realLoaders)
            co_await MainPageViewModel::GetProfileInfo(name);
    }
    QCoro::Task<> GetUserSubmissions(QString name, QString q) override
    {
        // Name and query are joined without a separator, so "bob" and "?x=1" read
        // "GetUserSubmissions:bob?x=1".
        Record("GetUserSubmissions:" + name + q);
        if (realLoaders)
            co_await MainPageViewModel::GetUserSubmissions(name, q);
    }
    QCoro::Task<> GetUserComments(QString name, QString q) override
    {
        Record("GetUserComments:" + name + q);
        if (realLoaders)
            co_await MainPageViewModel::GetUserComments(name, q);
    }
    // Without realLoaders it reports success and loads nothing. The flag is recorded as a digit,
    // "GetCommentReplies:1" when more is true.
    QCoro::Task<bool> GetCommentReplies(bool more) override
    {
        Record(QStringLiteral("GetCommentReplies:%1").arg(more));
        if (!realLoaders)
            co_return true;
        co_return co_await MainPageViewModel::GetCommentReplies(more);
    }
    QCoro::Task<bool> GetPostReplies(bool more) override
    {
        Record(QStringLiteral("GetPostReplies:%1").arg(more));
        if (!realLoaders)
            co_return true;
        co_return co_await MainPageViewModel::GetPostReplies(more);
    }
    QCoro::Task<bool> GetMessages(bool more) override
    {
        Record(QStringLiteral("GetMessages:%1").arg(more));
        if (!realLoaders)
            co_return true;
        co_return co_await MainPageViewModel::GetMessages(more);
    }
    QCoro::Task<bool> MarkAllAsRead() override
    {
        // Takes the unread count at the moment of the call, which shows whether the caller had
        // already changed it.
        Record(QStringLiteral("MarkAllAsRead(unread=%1)").arg(UnreadMessageCount()));
        co_return true;
    }

    static std::shared_ptr<SubRedditInfo> Entry(const QString &name, QString url = {})
    {
        auto entry = std::make_shared<SubRedditInfo>();
        entry->setName(name);
        // Only a null url is derived: "pics" gives "/r/pics/", while "frontpage" and "saved" give
        // "/". An empty but non-null string is kept as passed.
        if (url.isNull())
            url = (name == QLatin1String("frontpage") || name == QLatin1String("saved")) ? QStringLiteral("/") : "/r/" + name + "/";
        entry->setUrl(url);
        return entry;
    }
    static std::shared_ptr<SubRedditInfoCollection> List(const QStringList &names)
    {
        auto list = std::make_shared<SubRedditInfoCollection>();
        for (const QString &name : names)
            list->Add(Entry(name));
        return list;
    }
};

class ViewModelTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // These settings lie outside the model, so they are fixed before one is built; results
        // then do not hang on the clipboard or screen of the machine.
        App::SetShowUpdateNotes(false);
        platform::SetClipboardText(QString());
        platform::SetRawScreenSizeForTests(QSize(1920, 1080));
    }
    void TearDown() override
    {
        // The model goes first, while the service it works with is still up.
        vm.reset();
        platform::SetRawScreenSizeForTests(std::nullopt);
        ServiceTest::TearDown();
    }
    // Builds the view model; `prepare` runs on it before its start-up resumes from its first wait.
    RecordingViewModel &Make(const std::function<void(RecordingViewModel &)> &prepare = {}, bool waitForStartUp = true)
    {
        // On a second call the new model is built before the old one is destroyed, and references
        // returned earlier then dangle.
        vm = std::make_unique<RecordingViewModel>();
        if (prepare)
            prepare(*vm);
        if (waitForStartUp) {
            // An EXPECT, because ASSERT needs a function returning void. After a time-out the test
            // is marked failed but still gets its model.
            EXPECT_TRUE(testsupport::WaitUntil([this] { return vm->StartUpFinished(); }));
        }
        return *vm;
    }
    std::unique_ptr<RecordingViewModel> vm;
};
