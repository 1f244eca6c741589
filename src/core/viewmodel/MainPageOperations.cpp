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

void MainPageViewModel::PostView_SaveTapped(SubRedditPost *) {}
void MainPageViewModel::PostView_UpvoteDownvote(SubRedditPost *) {}
void MainPageViewModel::PostViewSmall_HidePost(SubRedditPost *) {}
void MainPageViewModel::FlipviewTitleContentView_ShowHideComments() {}
void MainPageViewModel::CommentsView_UpvoteDownvoteComment(modelComments::Data2 *) {}
void MainPageViewModel::CommentsView_CollapseChildrenComments(modelComments::Data2 *) {}
void MainPageViewModel::CommentsView_ShowChildrenComments(modelComments::Data2 *) {}

QCoro::Task<> MainPageViewModel::GetComments(std::optional<QString>)
{
    co_return;
}

QCoro::Task<> MainPageViewModel::LoadSinglePostComments(std::optional<QString>)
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
