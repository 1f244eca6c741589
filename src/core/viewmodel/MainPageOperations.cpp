// The operations that start-up, the commands and the view events call. The list, post,
// comment, inbox, profile and link-hub work fills them in; until then each completes at once.
#include "core/viewmodel/MainPageViewModel.h"

#include "core/storage/ListFiles.h"

void MainPageViewModel::OpenTappedLink(const QString &url)
{
    StartDetached(OpenTappedLink(url, false));
}

QCoro::Task<> MainPageViewModel::OpenTappedLink(QString, bool)
{
    co_return;
}

QCoro::Task<> MainPageViewModel::OpenCommand(ViewCommand::Kind, QString, QString)
{
    co_return;
}

void MainPageViewModel::SelfPostContentPanel_LinkTapped(const ViewCommand &command)
{
    if (command.kind == ViewCommand::Kind::Link)
        StartDetached(OpenTappedLink(command.text, false));
    else
        StartDetached(OpenCommand(command.kind, command.fullname, command.text));
}


QCoro::Task<> MainPageViewModel::StartSearch(QString, QString, QString, QString)
{
    co_return;
}

QCoro::Task<> MainPageViewModel::GetProfileInfo(QString)
{
    co_return;
}

QCoro::Task<> MainPageViewModel::GetUserSubmissions(QString, QString)
{
    co_return;
}

QCoro::Task<> MainPageViewModel::GetUserComments(QString, QString)
{
    co_return;
}

QCoro::Task<> MainPageViewModel::GetCommentReplies(bool)
{
    co_return;
}

QCoro::Task<> MainPageViewModel::GetPostReplies(bool)
{
    co_return;
}

QCoro::Task<> MainPageViewModel::GetMessages(bool)
{
    co_return;
}

QCoro::Task<> MainPageViewModel::MarkAllAsRead()
{
    co_return;
}
