// One function per subcommand, listed in the table at the end.
#include "Subcommands.h"

#include "Dump.h"
#include "core/viewmodel/MainPageViewModel.h"

#include <QJsonArray>
#include <optional>

namespace vmdump {
namespace {
// Removes every occurrence, so a repeated flag does no harm and the caller's count sees only the
// remaining words.
bool TakeFlag(QStringList &args, const QString &name)
{
    return args.removeAll(name) > 0;
}

// The pointer is borrowed from the post, which has to stay alive while the rows are read. No post
// gives null, which PrintList takes as nothing to print.
ObservableCollectionBase *RowsOf(const std::shared_ptr<SubRedditPost> &post)
{
    return post ? post->commentList().get() : nullptr;
}

// comments LINK: a permalink or comments link opened beside the selected post.
QCoro::Task<int> Comments(Run &run, QStringList args)
{
    // In all the subcommands 2 stands for wrong arguments and is returned before the view model is
    // touched. Once the loads have run the result is 0, even when they brought nothing to print.
    if (args.size() != 1)
        co_return 2;
    MainPageViewModel &vm = run.ViewModel();
    co_await vm.LoadAndInsertLinkedPost(args.at(0), true);
    // The awaited call may leave further loads running, so the list is read only after everything
    // has gone quiet.
    co_await run.LoadsEnded();
    PrintList(RowsOf(vm.SelectedPost()), QStringLiteral("commentList"));
    co_return 0;
}

// single SUB POST COMMENT [--context PATH] [--full]: the profile's single post.
QCoro::Task<int> Single(Run &run, QStringList args)
{
    // Options are taken out before the words are counted, so they may stand anywhere. In "single a
    // b c --context" the option has no value and stays in the list, which makes four words and is
    // refused.
    const std::optional<QString> context = TakeOption(args, QStringLiteral("--context"));
    const bool full = TakeFlag(args, QStringLiteral("--full"));
    if (args.size() != 3)
        co_return 2;
    MainPageViewModel &vm = run.ViewModel();
    co_await vm.LoadSinglePost(full, args.at(0), args.at(1), args.at(2), context);
    co_await run.LoadsEnded();
    PrintRecord(vm.SelectedProfilePost().get(), QStringLiteral("SelectedProfilePost"));
    PrintList(RowsOf(vm.SelectedProfilePost()), QStringLiteral("commentList"));
    co_return 0;
}

// Only the selections that are set produce a line, and the list name tells which one it is. Link
// and Command share this because either can end in any of the three.
void PrintHubRecords(MainPageViewModel &vm)
{
    PrintRecord(vm.TappedLink().get(), QStringLiteral("TappedLink"));
    PrintRecord(vm.SelectedPost().get(), QStringLiteral("SelectedPost"));
    PrintRecord(vm.SelectedProfilePost().get(), QStringLiteral("SelectedProfilePost"));
}

// link TEXT: a tapped link.
QCoro::Task<int> Link(Run &run, QStringList args)
{
    if (args.size() != 1)
        co_return 2;
    MainPageViewModel &vm = run.ViewModel();
    co_await vm.OpenTappedLink(args.at(0), false);
    co_await run.LoadsEnded();
    PrintHubRecords(vm);
    co_return 0;
}

// The words match exactly, in lower case. A word outside the table gives no kind, and Command then
// stops with 2.
std::optional<ViewCommand::Kind> CommandKind(const QString &word)
{
    using K = ViewCommand::Kind;
    static const std::pair<const char *, K> words[] = {
        {"myaccountloginpage", K::AccountLogin}, {"showupdatenotes", K::ShowUpdateNotes}, {"selftextpost", K::SelfTextPost},
        {"linkpost", K::LinkPost}, {"commentpost", K::CommentPost}, {"editpost", K::EditPost},
        {"getsetflair", K::GetSetFlair}, {"editcomment", K::EditComment}, {"deletecomment", K::DeleteComment},
    };
    for (const auto &[name, kind] : words)
        if (word == QLatin1String(name))
            return kind;
    return std::nullopt;
}

// command WORD [FULLNAME] [TEXT]: a view's panel or delete command.
QCoro::Task<int> Command(Run &run, QStringList args)
{
    if (args.isEmpty() || args.size() > 3)
        co_return 2;
    const std::optional<ViewCommand::Kind> kind = CommandKind(args.at(0));
    if (!kind)
        co_return 2;
    MainPageViewModel &vm = run.ViewModel();
    // value() gives an empty string for a word that was left out, so "command linkpost" passes two
    // empty texts where at() would be out of range.
    co_await vm.OpenCommand(*kind, args.value(1), args.value(2));
    co_await run.LoadsEnded();
    PrintHubRecords(vm);
    co_return 0;
}

// "--pages N" (default 1); none for a count that is not a whole number from 1.
std::optional<int> TakePages(QStringList &args)
{
    // Separates "not given", which means one page, from "given without a value", which TakeOption
    // alone would report in the same way.
    if (!args.contains(QStringLiteral("--pages")))
        return 1;
    const std::optional<QString> text = TakeOption(args, QStringLiteral("--pages"));
    bool ok = false;
    const int pages = text ? text->toInt(&ok) : 0;
    // "--pages 3" gives 3, while "--pages 0", "--pages x" and a bare "--pages" at the end give
    // nothing, which callers treat as wrong arguments.
    return ok && pages >= 1 ? std::optional<int>(pages) : std::nullopt;
}

// A conversation with its messages' fields in place of the list's count.
void PrintThreads(const MessageThreadCollection *threads, const QString &list)
{
    // A list that was never created prints nothing.
    if (!threads)
        return;
    for (const auto &thread : *threads) {
        QJsonObject line = RecordObject(thread.get());
        QJsonArray messages;
        if (thread->MessagesList())
            for (const Messages::SingleMessage &m : *thread->MessagesList())
                messages.append(QJsonObject{{"Author", m.Author}, {"IsCurrentUser", m.IsCurrentUser},
                                            {"MessageContent", m.MessageContent}, {"Link_Id", m.Link_Id}, {"Time", m.Time},
                                            {"New", m.New ? QJsonValue(*m.New) : QJsonValue()}, {"Name", m.Name}});
        // Replaces the entry RecordObject made for this property, so the key must keep the
        // property's exact name. A thread without a list gets an empty array, and a message whose
        // New is unset shows null.
        line.insert("MessagesList", messages);
        line.insert("list", list);
        PrintLine(line);
    }
}

// The profile line is printed even when no profile was loaded, with a null name, so a reader of
// the output can tell a failed load from a profile with empty lists.
void PrintProfile(MainPageViewModel &vm)
{
    const auto profile = vm.Profile();
    PrintLine(QJsonObject{{"type", "ProfileModel"},
                          {"name", profile && profile->data() ? QJsonValue(profile->data()->name) : QJsonValue()}});
    PrintList(vm.UserSubmittedPosts().get(), QStringLiteral("UserSubmittedPosts"));
    PrintList(vm.UserSubmittedComments().get(), QStringLiteral("UserSubmittedComments"));
}

// inbox [--pages N]: the inbox command, then N-1 further pages of each list.
QCoro::Task<int> Inbox(Run &run, QStringList args)
{
    const std::optional<int> pages = TakePages(args);
    // Inbox takes no words of its own, so anything left after the pages option is an error,
    // including a second "--pages 2".
    if (!pages || !args.isEmpty())
        co_return 2;
    MainPageViewModel &vm = run.ViewModel();
    co_await vm.GoToInboxCommand()->ExecuteAsync({});
    // Counts from 1 because the command itself brought the first page: with 3 pages the loop runs
    // twice.
    for (int page = 1; page < *pages; ++page) {
        co_await vm.GetCommentReplies(true);
        co_await vm.GetPostReplies(true);
        co_await vm.GetMessages(true);
    }
    co_await run.LoadsEnded();
    PrintThreads(vm.PrivateMessageList().get(), QStringLiteral("PrivateMessageList"));
    PrintList(vm.InboxPostReplies().get(), QStringLiteral("InboxPostReplies"));
    PrintList(vm.InboxCommentReplies().get(), QStringLiteral("InboxCommentReplies"));
    co_return 0;
}

// profile NAME [--pages N]: the profile command, then N-1 further pages of both lists, asked for
// as the profile view asks.
QCoro::Task<int> Profile(Run &run, QStringList args)
{
    const std::optional<int> pages = TakePages(args);
    if (!pages || args.size() != 1)
        co_return 2;
    const QString name = args.at(0);
    MainPageViewModel &vm = run.ViewModel();
    co_await vm.GoToProfilePage()->ExecuteAsync(name);
    // The first page has to be in before paging starts, since the next request is built from the
    // last row of each list.
    co_await run.LoadsEnded();
    for (int page = 1; page < *pages; ++page) {
        // Both lists are fetched again in each round, so the count and the last row include what
        // the round before added.
        const auto posts = vm.UserSubmittedPosts();
        const auto comments = vm.UserSubmittedComments();
        // An empty list has no last row to continue from, so it is skipped. With 25 posts and a
        // last article "abc" the query is "?count=25&after=t3_abc"; comments use the prefix t1_ in
        // the same way.
        if (posts && !posts->IsEmpty())
            co_await vm.GetUserSubmissions(name, QStringLiteral("?count=%1&after=t3_%2").arg(posts->Count()).arg(posts->Items().last()->article()));
        if (comments && !comments->IsEmpty())
            co_await vm.GetUserComments(name, QStringLiteral("?count=%1&after=t1_%2").arg(comments->Count()).arg(comments->Items().last()->id()));
    }
    co_await run.LoadsEnded();
    PrintProfile(vm);
    co_return 0;
}

// search KIND TEXT [--sort S] [--time T] [--pages N]: the search bar's search, then N-1 further
// pages through the paging command.
QCoro::Task<int> Search(Run &run, QStringList args)
{
    const std::optional<QString> sort = TakeOption(args, QStringLiteral("--sort"));
    const std::optional<QString> time = TakeOption(args, QStringLiteral("--time"));
    const std::optional<int> pages = TakePages(args);
    if (!pages || args.size() != 2)
        co_return 2;
    MainPageViewModel &vm = run.ViewModel();
    const QString kind = args.at(0);
    // A sort or time that was not given is passed on as an empty string.
    co_await vm.StartSearch(kind, args.at(1), sort.value_or(QString()), time.value_or(QString()));
    co_await run.LoadsEnded();
    for (int page = 1; page < *pages; ++page) {
        co_await vm.LoadMorePostsCommand()->ExecuteAsync({});
        // Lets each page settle before the next is asked for, so that the paging command does not
        // start while a load is still running.
        co_await run.LoadsEnded();
    }
    // The kind decides where the results are looked for, and it must match in letter case. Any
    // word other than these two, "user" included, prints the post list.
    if (kind == u"User")
        PrintProfile(vm);
    else if (kind == u"SubReddit")
        PrintList(vm.SearchedSubs().get(), QStringLiteral("SearchedSubs"));
    else
        PrintList(vm.PostList().get(), QStringLiteral("PostList"));
    co_return 0;
}

// Each row holds the word, its usage text and the function to run. The usage text is kept by hand
// and has to follow the argument checks in the function.
const Subcommand table[] = {
    {"comments", "comments LINK", Comments},
    {"single", "single SUB POST COMMENT [--context PATH] [--full]", Single},
    {"link", "link TEXT", Link},
    {"command", "command WORD [FULLNAME] [TEXT]", Command},
    {"inbox", "inbox [--pages N]", Inbox},
    {"profile", "profile NAME [--pages N]", Profile},
    {"search", "search KIND TEXT [--sort S] [--time T] [--pages N]", Search},
};
} // namespace

// The span refers to a static array, so it stays valid for the whole run and its length follows
// the table.
std::span<const Subcommand> Subcommands()
{
    return table;
}

// Takes the first occurrence together with the word after it: from a, --sort, new, b it returns
// "new" and leaves a, b. If the name is absent or is the last word, the list is left untouched, so
// a caller's word count can catch the leftover.
std::optional<QString> TakeOption(QStringList &args, const QString &name)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0 || at + 1 >= args.size())
        return std::nullopt;
    // Copied before the removal, because at() only returns a reference into the list.
    const QString value = args.at(at + 1);
    args.remove(at, 2);
    return value;
}

} // namespace vmdump
