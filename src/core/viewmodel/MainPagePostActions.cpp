// Votes, saves and hides of posts. The views show a vote or save at once; a refused or failed one
// goes back to the state the service last accepted. One request per post and action is in flight;
// a choice made meanwhile is sent when it ends.
#include "core/viewmodel/MainPageViewModel.h"

#include "core/service/RedditAPICalls.h"
#include "core/session/Prompts.h"
#include "core/viewmodel/Session.h"

namespace {
const char *const kVoteBusy = "brindlecapVoteBusy";
const char *const kAcceptedVote = "brindlecapAcceptedVote";
const char *const kAcceptedScore = "brindlecapAcceptedScore";
const char *const kSaveBusy = "brindlecapSaveBusy";
const char *const kAcceptedSaved = "brindlecapAcceptedSaved";

struct Vote {
    qint32 vote = 0;
    qint32 score = 0;
};

// Before any accepted request: the state the view changed from.
Vote AcceptedVote(const SubRedditPost &post)
{
    if (post.property(kAcceptedVote).isValid())
        return {post.property(kAcceptedVote).toInt(), post.property(kAcceptedScore).toInt()};
    return {post.PreviousVote(), post.score() - post.CurrentVote() + post.PreviousVote()};
}

void Accept(SubRedditPost &post, Vote vote)
{
    post.setProperty(kAcceptedVote, vote.vote);
    post.setProperty(kAcceptedScore, vote.score);
}

void Restore(SubRedditPost &post, Vote vote)
{
    post.setCurrentVote(vote.vote);
    post.setPreviousVote(vote.vote);
    post.setScore(vote.score);
    post.setUpvoted(vote.vote == 1);
    post.setDownvoted(vote.vote == -1);
}

std::optional<bool> AcceptedSaved(const SubRedditPost &post)
{
    const QVariant stored = post.property(kAcceptedSaved);
    if (stored.isValid())
        return stored.isNull() ? std::nullopt : std::optional<bool>(stored.toBool());
    return post.saved() ? std::optional<bool>(!*post.saved()) : std::nullopt;
}

QCoro::Task<> ShowMessage(QString text)
{
    auto shown = prompts::ShowDialog(std::move(text));
    co_await std::move(shown);
}
} // namespace

QCoro::Task<> MainPageViewModel::UpvoteDownvotePost(QPointer<SubRedditPost> post)
{
    if (!post)
        co_return;
    if (!vmsession::SignedIn()) {
        Restore(*post, AcceptedVote(*post));
        auto shown = prompts::ShowDialog(QStringLiteral("You must be logged in to vote."));
        co_await std::move(shown);
        co_return;
    }
    if (post->property(kVoteBusy).toBool())
        co_return; // the request under way sends this choice when it ends
    Vote accepted = AcceptedVote(*post);
    post->setProperty(kVoteBusy, true);
    for (;;) {
        const Vote sent{post->CurrentVote(), post->score()};
        auto request = RedditAPICalls::PostAsync(QStringLiteral("/api/vote"), QStringLiteral("id=t3_") + post->article()
                                                                                   + QStringLiteral("&dir=") + QString::number(sent.vote));
        const QString result = co_await std::move(request);
        if (!post)
            co_return;
        if (result != QLatin1String("Success")) {
            Restore(*post, accepted);
            StartDetached(ShowMessage(QStringLiteral("Error sending vote.")));
            break;
        }
        accepted = sent;
        Accept(*post, accepted);
        if (post->CurrentVote() == sent.vote)
            break;
    }
    post->setProperty(kVoteBusy, false);
}

QCoro::Task<> MainPageViewModel::SaveUnSavePost(QPointer<SubRedditPost> post)
{
    if (!post)
        co_return;
    if (!vmsession::SignedIn()) {
        post->setSaved(AcceptedSaved(*post));
        auto shown = prompts::ShowDialog(QStringLiteral("You must be logged in to save a post."));
        co_await std::move(shown);
        co_return;
    }
    if (!post->saved() || post->property(kSaveBusy).toBool())
        co_return;
    std::optional<bool> accepted = AcceptedSaved(*post);
    post->setProperty(kSaveBusy, true);
    for (;;) {
        const bool sent = *post->saved();
        auto request = RedditAPICalls::PostAsync(sent ? QStringLiteral("/api/save") : QStringLiteral("/api/unsave"),
                                                 QStringLiteral("id=t3_") + post->article());
        const QString result = co_await std::move(request);
        if (!post)
            co_return;
        if (result != QLatin1String("Success")) {
            post->setSaved(accepted);
            StartDetached(ShowMessage(QStringLiteral("Error saving post.")));
            break;
        }
        accepted = sent;
        post->setProperty(kAcceptedSaved, sent);
        if (post->saved() == std::optional<bool>(sent) || !post->saved())
            break;
    }
    post->setProperty(kSaveBusy, false);
}

QCoro::Task<> MainPageViewModel::HidePost(QPointer<SubRedditPost> post)
{
    if (!post)
        co_return;
    QPointer<MainPageViewModel> self(this);
    auto request = RedditAPICalls::PostAndReturnJson(QStringLiteral("/api/hide"), QStringLiteral("id=t3_") + post->article());
    const QString result = co_await std::move(request);
    if (!self || !post)
        co_return;
    if (result.contains(QLatin1String("Forbidden"))) {
        StartDetached(ShowMessage(QStringLiteral("In order to hide posts, your account information may need to be reset. To do this, please log out "
                            "and log back in to your reddit account within the app.")));
        co_return;
    }
    if (result == QLatin1String("Failed")) {
        StartDetached(ShowMessage(QStringLiteral("Error hiding post.")));
        co_return;
    }
    if (const auto list = PostList())
        for (qsizetype i = 0; i < list->Count(); ++i)
            if (list->At(i).get() == post.data()) {
                list->RemoveAt(i);
                break;
            }
}

void MainPageViewModel::PostView_SaveTapped(SubRedditPost *post)
{
    StartDetached(SaveUnSavePost(QPointer<SubRedditPost>(post)));
}

void MainPageViewModel::PostView_UpvoteDownvote(SubRedditPost *post)
{
    StartDetached(UpvoteDownvotePost(QPointer<SubRedditPost>(post)));
}

void MainPageViewModel::PostViewSmall_HidePost(SubRedditPost *post)
{
    StartDetached(HidePost(QPointer<SubRedditPost>(post)));
}
