// One function per subcommand, listed in the table at the end.
#include "Subcommands.h"

#include "Dump.h"
#include "core/viewmodel/MainPageViewModel.h"

#include <optional>

namespace vmdump {
namespace {
bool TakeFlag(QStringList &args, const QString &name)
{
    return args.removeAll(name) > 0;
}

ObservableCollectionBase *RowsOf(const std::shared_ptr<SubRedditPost> &post)
{
    return post ? post->commentList().get() : nullptr;
}

// comments LINK: a permalink or comments link opened beside the selected post.
QCoro::Task<int> Comments(Run &run, QStringList args)
{
    if (args.size() != 1)
        co_return 2;
    MainPageViewModel &vm = run.ViewModel();
    co_await vm.LoadAndInsertLinkedPost(args.at(0), true);
    co_await run.LoadsEnded();
    PrintList(RowsOf(vm.SelectedPost()), QStringLiteral("commentList"));
    co_return 0;
}

// single SUB POST COMMENT [--context PATH] [--full]: the profile's single post.
QCoro::Task<int> Single(Run &run, QStringList args)
{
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
    co_await vm.OpenCommand(*kind, args.value(1), args.value(2));
    co_await run.LoadsEnded();
    PrintHubRecords(vm);
    co_return 0;
}

const Subcommand table[] = {
    {"comments", "comments LINK", Comments},
    {"single", "single SUB POST COMMENT [--context PATH] [--full]", Single},
    {"link", "link TEXT", Link},
    {"command", "command WORD [FULLNAME] [TEXT]", Command},
};
} // namespace

std::span<const Subcommand> Subcommands()
{
    return table;
}

std::optional<QString> TakeOption(QStringList &args, const QString &name)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0 || at + 1 >= args.size())
        return std::nullopt;
    const QString value = args.at(at + 1);
    args.remove(at, 2);
    return value;
}

} // namespace vmdump
