// Votes of posts and comments, saves and hides of posts. The views show a vote or save at once; a
// refused or failed one goes back to the state the service last accepted. One request per item and
// action is in flight; a choice made meanwhile is sent when it ends.
#include "core/viewmodel/MainPageViewModel.h"

#include "core/service/FormBody.h"
#include "core/service/RedditAPICalls.h"
#include "core/session/Prompts.h"
#include "core/session/ServiceRefusals.h"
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
template <typename Item>
Vote AcceptedVote(const Item &item)
{
    if (item.property(kAcceptedVote).isValid())
        return {item.property(kAcceptedVote).toInt(), item.property(kAcceptedScore).toInt()};
    return {item.PreviousVote(), item.score() - item.CurrentVote() + item.PreviousVote()};
}

void Accept(QObject &item, Vote vote)
{
    item.setProperty(kAcceptedVote, vote.vote);
    item.setProperty(kAcceptedScore, vote.score);
}

template <typename Item>
void Restore(Item &item, Vote vote)
{
    item.setCurrentVote(vote.vote);
    item.setPreviousVote(vote.vote);
    item.setScore(vote.score);
    item.setUpvoted(vote.vote == 1);
    item.setDownvoted(vote.vote == -1);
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

namespace {
// Null when the service's id is not one: nothing is sent for it.
QString Id(const SubRedditPost &post)
{
    return FormBody::Fullname(QLatin1StringView("t3_"), post.article());
}
QString Id(const modelComments::Data2 &comment)
{
    return FormBody::Fullname(QLatin1StringView("t1_"), comment.id());
}

// The form sent, or "Failed" unsent when it would name no item.
QCoro::Task<RedditAPICalls::PostResult> PostNaming(QString path, QString fullname, QString dir = QString())
{
    if (fullname.isNull())
        co_return RedditAPICalls::PostResult{QStringLiteral("Failed"), QString()};
    const QString body = dir.isNull() ? FormBody::Fields({{QStringLiteral("id"), fullname}})
                                      : FormBody::Fields({{QStringLiteral("id"), fullname}, {QStringLiteral("dir"), dir}});
    auto request = RedditAPICalls::PostFormAsync(std::move(path), body);
    co_return co_await std::move(request);
}

// Posts and comments alike: one request per item in flight, the latest choice sent when it ends.
// The message to show when the service refused or failed it (the item is back at the vote last
// accepted); none when there is nothing to say.
template <typename Item>
QCoro::Task<std::optional<QString>> SendVote(QPointer<Item> item)
{
    if (!item)
        co_return std::nullopt;
    if (!vmsession::SignedIn()) {
        Restore(*item, AcceptedVote(*item));
        auto shown = prompts::ShowDialog(QStringLiteral("You must be logged in to vote."));
        co_await std::move(shown);
        co_return std::nullopt;
    }
    if (item->property(kVoteBusy).toBool())
        co_return std::nullopt; // the request under way sends this choice when it ends
    Vote accepted = AcceptedVote(*item);
    item->setProperty(kVoteBusy, true);
    std::optional<QString> failed;
    for (;;) {
        const Vote sent{item->CurrentVote(), item->score()};
        auto request = PostNaming(QStringLiteral("/api/vote"), Id(*item), QString::number(sent.vote));
        const RedditAPICalls::PostResult result = co_await std::move(request);
        if (!item)
            co_return std::nullopt;
        if (result.text != QLatin1String("Success")) {
            Restore(*item, accepted);
            failed = ServiceRefusals::WithReason(QStringLiteral("Error sending vote."), result.reason);
            break;
        }
        accepted = sent;
        Accept(*item, accepted);
        if (item->CurrentVote() == sent.vote)
            break;
    }
    item->setProperty(kVoteBusy, false);
    co_return failed;
}
} // namespace

QCoro::Task<> MainPageViewModel::UpvoteDownvotePost(QPointer<SubRedditPost> post)
{
    auto sending = SendVote(post);
    if (const std::optional<QString> said = co_await std::move(sending))
        StartDetached(ShowMessage(*said));
}

QCoro::Task<> MainPageViewModel::UpvoteDownvoteComment(QPointer<modelComments::Data2> comment)
{
    auto sending = SendVote(comment);
    if (const std::optional<QString> said = co_await std::move(sending))
        StartDetached(ShowMessage(*said));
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
        auto request = PostNaming(sent ? QStringLiteral("/api/save") : QStringLiteral("/api/unsave"), Id(*post));
        const RedditAPICalls::PostResult result = co_await std::move(request);
        if (!post)
            co_return;
        if (result.text != QLatin1String("Success")) {
            post->setSaved(accepted);
            StartDetached(ShowMessage(ServiceRefusals::WithReason(QStringLiteral("Error saving post."), result.reason)));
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
    const QString fullname = Id(*post);
    QString result = QStringLiteral("Failed");
    if (!fullname.isNull()) {
        auto request = RedditAPICalls::PostAndReturnJson(QStringLiteral("/api/hide"), FormBody::Fields({{QStringLiteral("id"), fullname}}));
        result = co_await std::move(request);
    }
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
    // The service answers some refusals with 200 and its reason in the body.
    if (const auto refused = ServiceRefusals::Refusal(result.toUtf8())) {
        StartDetached(ShowMessage(ServiceRefusals::WithReason(QStringLiteral("Error hiding post."), *refused)));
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
