// The inbox: private conversations threaded from the service's messages, the replies to the
// user's posts and comments, and the mark that everything was read.
#include "core/viewmodel/MainPageViewModel.h"

#include "core/models/RecordReaders.h"
#include "core/service/RedditAPICalls.h"
#include "core/service/ReadOnPool.h"
#include "core/session/ServiceLog.h"
#include "core/text/HtmlEntities.h"
#include "core/viewmodel/CommentItems.h"
#include "core/viewmodel/Session.h"
#include "platform/Delay.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

using namespace std::chrono_literals;

namespace {
// One top-level message and the replies read from it, in service order. `replies` is none when
// the message has no reply listing ("" or absent).
struct ConversationRead
{
    // Carries no replies of its own: ReadConversation takes them out or ReadHead leaves them
    // unread, so `replies` below is the one place to look.
    Messages::Data2 message;
    std::optional<QList<Messages::Data2>> replies;
};

// Null and "" both mean no replies; an object, even one without children, does not, and goes on to
// be read as a listing.
bool IsEmptyReplies(jsonmap::Element replies)
{
    std::string_view text;
    return replies.is_null() || (replies.is_string() && replies.get(text) == simdjson::SUCCESS && text.empty());
}

// The message without its replies, for a message whose replies do not read as a whole.
std::optional<Messages::Data2> ReadHead(jsonmap::Element data)
{
    // A simdjson element cannot be changed, so the message goes through Qt's JSON types to drop
    // "replies" and is then parsed again.
    QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(simdjson::minify(data))).object();
    object.remove(QStringLiteral("replies"));
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // A parser of its own: the thread's parser still holds the page being walked.
    simdjson::dom::parser parser;
    // Points into the local parser's storage, so it must be read into `message` before the parser
    // goes out of scope.
    jsonmap::Element head;
    if (parser.parse(bytes.constData(), size_t(bytes.size())).get(head) != simdjson::SUCCESS)
        return std::nullopt;
    Messages::Data2 message;
    if (!RecordReaders::Read(head, message))
        return std::nullopt;
    return message;
}

// One conversation; none when it cannot be read: no message, or a reply listing without its
// children. Replies after one that does not read are left out.
std::optional<ConversationRead> ReadConversation(jsonmap::Element child)
{
    // Tries the strict way first: the message and its replies as one record. One bad reply fails
    // that whole read, so the second half reads the message alone and then the replies one by one,
    // keeping those before the bad one.
    ConversationRead read;
    Messages::Child whole;
    if (RecordReaders::Read(child, whole)) {
        if (!whole.data)
            return std::nullopt;
        read.message = *whole.data;
        // Takes the listing out of the copied message and leaves null behind.
        if (const auto replies = std::exchange(read.message.replies, nullptr)) {
            if (!replies->data || !replies->data->children)
                return std::nullopt;
            // Set before the loop, so a listing with no children gives an empty list and not none;
            // ThreadOf treats the two differently.
            read.replies.emplace();
            for (const Messages::Child &reply : *replies->data->children) {
                if (!reply.data)
                    break;
                read.replies->append(*reply.data);
            }
        }
        return read;
    }
    jsonmap::Element data, replies;
    if (child["data"].get(data) != simdjson::SUCCESS || !data.is_object())
        return std::nullopt;
    auto head = ReadHead(data);
    if (!head)
        return std::nullopt;
    read.message = std::move(*head);
    // A message without replies is still a full conversation, so it is returned with `replies`
    // left at none.
    if (data["replies"].get(replies) != simdjson::SUCCESS || IsEmptyReplies(replies))
        return read;
    simdjson::dom::array items;
    // simdjson carries an error along the chain, so a missing "data", a missing "children" and a
    // value that is no array all end here.
    if (replies["data"]["children"].get(items) != simdjson::SUCCESS)
        return std::nullopt;
    read.replies.emplace();
    for (jsonmap::Element item : items) {
        Messages::Child reply;
        if (!RecordReaders::Read(item, reply) || !reply.data)
            break;
        read.replies->append(*reply.data);
    }
    return read;
}

// A page of conversations; none when the page is not a listing. A conversation that cannot be
// read is skipped, as a post that cannot be read is.
std::optional<QList<ConversationRead>> ReadConversations(const QByteArray &bytes)
{
    // Runs on the pool, handed over by GetMessages, so it must not touch the view model; the
    // account is applied later, in ThreadOf.
    jsonmap::Element root;
    simdjson::dom::array children;
    if (!jsonmap::Parse(bytes, root) || root["data"]["children"].get(children) != simdjson::SUCCESS) {
        qCInfo(lcService) << "message page not read";
        return std::nullopt;
    }
    QList<ConversationRead> page;
    for (jsonmap::Element child : children) {
        if (auto conversation = ReadConversation(child))
            page.append(std::move(*conversation));
        else
            qCInfo(lcService) << "conversation skipped:" << RecordReaders::LastError();
    }
    return page;
}

Messages::SingleMessage MessageOf(const Messages::Data2 &x, const std::optional<QString> &account)
{
    Messages::SingleMessage single;
    single.Author = x.author;
    // False for each message when no account is given, as when signed out.
    single.IsCurrentUser = account && x.author == *account;
    // The service escapes "&", "<" and ">" in message texts, as in titles: decoded once, here.
    single.MessageContent = HtmlEntities::Decode(x.body);
    single.Link_Id = x.name;
    single.Time = x.created_utc;
    single.New = x.New;
    single.Name = x.name;
    return single;
}

std::shared_ptr<Messages::MessageThread> ThreadOf(const ConversationRead &read, const std::optional<QString> &account)
{
    const Messages::Data2 &m = read.message;
    auto thread = std::make_shared<Messages::MessageThread>();
    thread->setMessagesList(std::make_shared<ObservableCollection<Messages::SingleMessage>>());
    thread->setParent_Id(m.name);
    thread->setSubject(HtmlEntities::Decode(m.subject));
    // The thread is named after the other side. For account "ann", a message from ann to bob and
    // one from bob both give "bob"; a message without an author gives its subreddit.
    if (account && m.author == *account)
        thread->setToUser(m.dest);
    else
        thread->setToUser(m.author.isNull() ? m.subreddit : m.author);
    // Through both values first, so the button text is filled whatever the message says.
    thread->setNew(true);
    thread->setNew(false);
    thread->setNew(m.New.value_or(false));
    // Without a reply listing the message itself is the latest. With replies, the last in service
    // order is. An empty listing matches neither branch and leaves the three fields unset.
    if (!read.replies) {
        thread->setLastMessageText(HtmlEntities::Decode(m.body));
        thread->setLastMessageAuthor(m.author.isNull() ? m.subreddit : m.author);
        thread->setLastMessageTime(m.created_utc);
    } else if (!read.replies->isEmpty()) {
        const Messages::Data2 &last = read.replies->last();
        thread->setLastMessageText(HtmlEntities::Decode(last.body));
        thread->setLastMessageAuthor(last.author);
        thread->setLastMessageTime(last.created_utc);
    }
    QList<Messages::SingleMessage> messages{MessageOf(m, account)};
    // The opening message is already first in the list and the replies follow in service order. A
    // reply can only turn the thread's mark on: one unread reply marks the thread although its
    // first message was read, and a later read one does not take that back.
    for (const Messages::Data2 &reply : read.replies.value_or(QList<Messages::Data2>{})) {
        messages.append(MessageOf(reply, account));
        if (reply.New.value_or(false))
            thread->setNew(true);
    }
    thread->MessagesList()->AddRange(std::move(messages));
    return thread;
}
} // namespace

namespace commentitems {

void MarkVotesAndOwner(modelComments::Data2 &item, const std::optional<QString> &account)
{
    // Both arrows are written each time, so marking an item again after its vote changed also
    // clears the old arrow.
    const std::optional<bool> likes = item.likes();
    item.setUpvoted(likes.value_or(false));
    item.setDownvoted(likes ? !*likes : false);
    if (account && item.author() == *account)
        item.setIsCommenter(true);
}

QCoro::Task<std::optional<Items>> Read(QString path)
{
    auto reply = RedditAPICalls::GetBytesAsync(path);
    std::optional<QByteArray> bytes = co_await std::move(reply);
    if (!bytes)
        co_return std::nullopt;
    auto parse = service::ReadOnPool(std::move(*bytes), [](const QByteArray &json) {
        auto listing = RecordReaders::ReadCommentListing(json);
        if (!listing)
            qCInfo(lcService) << "comment listing not read:" << RecordReaders::LastError();
        return listing;
    });
    const std::optional<modelComments::Comments> listing = co_await std::move(parse);
    if (!listing || !listing->data || !listing->data->children)
        co_return std::nullopt;
    // Read after both waits, so the rows are marked for the account signed in when the page
    // arrives, not when it was asked for.
    const std::optional<QString> account = vmsession::SignedIn() ? vmsession::AccountName() : std::nullopt;
    Items items;
    for (const modelComments::Child &child : *listing->data->children) {
        // The items before the gap are still handed out. `complete` turns GetReplies' answer
        // false, which keeps GoToInboxBody from marking everything as read.
        if (!child.data) {
            items.complete = false;
            break;
        }
        MarkVotesAndOwner(*child.data, account);
        items.items.append(child.data);
    }
    co_return items;
}

} // namespace commentitems

// Starts a load of one list and returns its number, or 0 when it is refused. Loading more is
// refused while a load runs, so the same page is not added twice. A reload gets through and takes
// the next number: with load 4 under way it becomes 5, and load 4 is no longer the current one
// when it resumes.
quint64 MainPageViewModel::BeginListLoad(ListLoad MainPageViewModel::*load, void (MainPageViewModel::*setFlag)(bool), bool reload)
{
    ListLoad &state = this->*load;
    if (!reload && state.running)
        return 0;
    state.running = true;
    (this->*setFlag)(true);
    return ++state.generation;
}

QCoro::Task<bool> MainPageViewModel::GetMessages(bool loadMore)
{
    QPointer<MainPageViewModel> self(this);
    const quint64 generation = BeginListLoad(&MainPageViewModel::m_messagesLoad, &MainPageViewModel::SetLoadingInboxMessages, !loadMore);
    if (!generation)
        co_return false;
    // Holds the load's state, its flag setter and its number together. After each wait below,
    // IsCurrent is asked about it before a member is used, so that an overtaken load does not
    // change the list.
    ListLoadEnd end{self, &MainPageViewModel::m_messagesLoad, &MainPageViewModel::SetLoadingInboxMessages, generation};
    co_await platform::Delay(100ms);
    if (!self || !IsCurrent(end))
        co_return false;
    if (!m_PrivateMessageList)
        SetPrivateMessageList(std::make_shared<MessageThreadCollection>());
    // Cleared after the check above, so only the load that is still current empties the list.
    if (!loadMore)
        m_PrivateMessageList->Clear();
    QString paging;
    if (loadMore) {
        // Without a last thread there is nothing to page after.
        if (m_PrivateMessageList->IsEmpty())
            co_return false;
        // With 25 threads shown, the last one's Parent_Id being t4_abc, this gives
        // "?count=25&after=t4_abc". The encoded name goes in last: a "%" in it could be taken for
        // a place marker by a later arg().
        paging = QStringLiteral("?count=%1&after=%2")
                     .arg(m_PrivateMessageList->Count())
                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(m_PrivateMessageList->Items().last()->Parent_Id())));
    }
    auto reply = RedditAPICalls::GetBytesAsync(QStringLiteral("/message/messages/.json") + paging);
    std::optional<QByteArray> bytes = co_await std::move(reply);
    if (!self || !IsCurrent(end) || !bytes)
        co_return false;
    auto parse = service::ReadOnPool(std::move(*bytes), ReadConversations);
    const std::optional<QList<ConversationRead>> page = co_await std::move(parse);
    if (!self || !IsCurrent(end) || !page)
        co_return false;
    const std::optional<QString> account = vmsession::SignedIn() ? vmsession::AccountName() : std::nullopt;
    QList<std::shared_ptr<Messages::MessageThread>> threads;
    for (const ConversationRead &read : *page)
        threads.append(ThreadOf(read, account));
    // The threads are built first and added in one call, so the list changes once per page.
    m_PrivateMessageList->AddRange(std::move(threads));
    co_return true;
}

// One body for both reply lists: the member pointers pick the load state and the flag, and `posts`
// picks the list and the path. The two lists have separate states, so loading one does not refuse
// the other.
QCoro::Task<bool> MainPageViewModel::GetReplies(ReplyList which, bool loadMore)
{
    QPointer<MainPageViewModel> self(this);
    const bool posts = which == ReplyList::Post;
    ListLoad MainPageViewModel::*load = posts ? &MainPageViewModel::m_postRepliesLoad : &MainPageViewModel::m_commentRepliesLoad;
    void (MainPageViewModel::*setFlag)(bool) =
        posts ? &MainPageViewModel::SetLoadingInboxPostReplies : &MainPageViewModel::SetLoadingInboxCommentReplies;
    const quint64 generation = BeginListLoad(load, setFlag, !loadMore);
    if (!generation)
        co_return false;
    ListLoadEnd end{self, load, setFlag, generation};
    co_await platform::Delay(100ms);
    if (!self || !IsCurrent(end))
        co_return false;
    // A shared pointer of its own keeps the list alive through the read below.
    std::shared_ptr<CommentCollection> list = posts ? m_InboxPostReplies : m_InboxCommentReplies;
    if (!list) {
        list = std::make_shared<CommentCollection>();
        if (posts)
            SetInboxPostReplies(list);
        else
            SetInboxCommentReplies(list);
    }
    if (!loadMore)
        list->Clear();
    QString paging;
    if (loadMore) {
        if (list->IsEmpty())
            co_return false;
        // Pages as GetMessages does, but after the last comment's own name.
        paging = QStringLiteral("?count=%1&after=%2")
                     .arg(list->Count())
                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(list->Items().last()->name())));
    }
    auto read = commentitems::Read((posts ? QStringLiteral("/message/selfreply/.json") : QStringLiteral("/message/comments/.json")) + paging);
    const std::optional<commentitems::Items> items = co_await std::move(read);
    if (!self || !IsCurrent(end) || !items)
        co_return false;
    // A page that ended early still shows what was read; the false answer only tells the caller
    // that items are missing.
    list->AddRange(items->items);
    co_return items->complete;
}

QCoro::Task<bool> MainPageViewModel::GetPostReplies(bool loadMore)
{
    // Hands on the task of GetReplies as it is, so there is no second coroutine here.
    return GetReplies(ReplyList::Post, loadMore);
}

QCoro::Task<bool> MainPageViewModel::GetCommentReplies(bool loadMore)
{
    return GetReplies(ReplyList::Comment, loadMore);
}

QCoro::Task<bool> MainPageViewModel::MarkAllAsRead()
{
    // Only the exact text "Success" counts; another answer is a failure and leaves the unread
    // marks to the caller. No member is used after the wait, so no QPointer is needed.
    const QString answer = co_await RedditAPICalls::PostAsync(QStringLiteral("/api/read_all_messages"), QString());
    co_return answer == u"Success";
}
