// The operations that start-up, the commands and the view events call. The list, post,
// comment, inbox and profile work fills them in; until then each completes at once.
#include "core/viewmodel/MainPageViewModel.h"

#include "core/storage/ListFiles.h"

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
