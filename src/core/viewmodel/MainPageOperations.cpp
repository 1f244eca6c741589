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
