/*
 * Exercises the inbox of MainPageViewModel: private messages grouped into conversations, the two
 * reply lists, paging, overlapping loads and marking as read. A test queues listings or failures
 * by path on the shared fake service, runs a load coroutine to its end and compares lists, loading
 * flags, request targets and dialogs. The order of queuing matters, since the first entry that
 * matches a request answers it, so a narrow entry goes before a general one. Entries and recorded
 * requests stay between steps, so tests clear them before a step whose answers or requests they
 * judge.
 */
#include "InboxFixture.h"

#include <gtest/gtest.h>

using namespace inboxfixture;

namespace {
const std::string kMessages = "/message/messages/.json";
const std::string kReadAll = "/api/read_all_messages";

// "author:name" per message, "*" after the signed-in user's own.
QString MessagesOf(const Messages::MessageThread &thread)
{
    // A trailing "!" marks a message whose New is true; an unset New counts as false, so the
    // notice t4_1z9x8k04, built with an undefined value there, prints without it. Its missing
    // author prints as nothing, which leaves the entry starting with ":".
    QStringList out;
    for (const auto &m : *thread.MessagesList())
        out << m.Author + (m.IsCurrentUser ? "*" : "") + ":" + m.Name + (m.New.value_or(false) ? "!" : "");
    return out.join(' ');
}
} // namespace

class InboxTest : public InboxTestBase
{
protected:
    MainPageViewModel &SignedInModel()
    {
        SignIn();
        auto &model = Make();
        Watch(model.PrivateMessageList().get());
        Watch(model.InboxPostReplies().get());
        Watch(model.InboxCommentReplies().get());
        return model;
    }
};

// Eleven entries go into one page and nine conversations are expected: the entry whose data is a
// string and the one whose replies lack data are dropped, while t4_1z9x8k70 after them is still
// listed. A malformed entry must therefore not stop the reading of the page.
TEST_F(InboxTest, ConversationsAreThreadedFromTheirMessages)
{
    auto &model = SignedInModel();
    const QJsonArray three{Message("1z9x8k11", "someone", "carol", "one", 20, false, QString(), QJsonValue::Null, "1z9x8k10"),
                           Message("1z9x8k12", "carol", "someone", "two", 30, false, QString(), QJsonValue::Null, "1z9x8k10"),
                           Message("1z9x8k13", "carol", "someone", "three", 40, false, QString(), QJsonValue::Null, "1z9x8k10")};
    // A reply whose data is not an object must not cost the conversation: the row for t4_1z9x8k40
    // keeps t4_1z9x8k41, with neither badReply nor the three[0] placed after it. The null data in
    // nullReply is treated alike for t4_1z9x8k50.
    const QJsonObject badReply{{"kind", "t4"}, {"data", 5}};
    const QJsonObject nullReply{{"kind", "t4"}, {"data", QJsonValue::Null}};
    // Replies that are an object but carry no data drop the whole conversation, so t4_1z9x8k60 has
    // no row. An empty listing is different: t4_1z9x8k20 stays.
    const QJsonObject noListing{{"kind", "Listing"}};
    const QJsonArray page{
        Message("1z9x8k01", "someone", "bob", "to bob", 10, false),
        Message("1z9x8k02", "alice", "someone", "from alice", 11, true,
                Listing({Message("1z9x8k03", "someone", "alice", "answer", 12, false, QString(), QJsonValue::Null, "1z9x8k02")})),
        Message("1z9x8k04", QJsonValue::Null, "someone", "notice", 13, QJsonValue::Undefined, QString(), "linux"),
        Message("1z9x8k10", "carol", "someone", "start", 14, false, Listing(three)),
        Message("1z9x8k20", "dave", "someone", "empty listing", 15, false, Listing({})),
        Message("1z9x8k30", "erin", "someone", "read", 16, false,
                Listing({Message("1z9x8k31", "erin", "someone", "unread reply", 17, true, QString(), QJsonValue::Null, "1z9x8k30")})),
        Message("1z9x8k40", "frank", "someone", "bad reply", 18, false,
                Listing({Message("1z9x8k41", "frank", "someone", "kept", 19, false, QString(), QJsonValue::Null, "1z9x8k40"), badReply,
                         three[0]})),
        Message("1z9x8k50", "gina", "someone", "null reply", 18, false,
                Listing({Message("1z9x8k51", "gina", "someone", "kept too", 19, false, QString(), QJsonValue::Null, "1z9x8k50"),
                         nullReply})),
        QJsonObject{{"kind", "t4"}, {"data", "not a message"}},
        Message("1z9x8k60", "hank", "someone", "replies without listing", 20, true, noListing),
        Message("1z9x8k70", "ivy", "someone", "after the skipped", 21, false),
    };
    Serve(kMessages, Text(Listing(page)));
    EXPECT_TRUE(testsupport::Run(model.GetMessages(false)));

    // The last text, author and time come from the last reply when a listing is present, else from
    // the message itself. An empty listing thus gives "", "" and 0 for t4_1z9x8k20, although its
    // own message is still listed. A conversation is new if one of its messages is: t4_1z9x8k30 is
    // read, its reply is unread, and the button says "mark as read". toUser is the other side, bob
    // for a message sent and alice for one received.
    const struct {
        const char *parent, *toUser, *lastText, *lastAuthor;
        double lastTime;
        bool isNew;
        const char *button, *messages;
    } rows[] = {
        {"t4_1z9x8k01", "bob", "to bob", "someone", 10, false, "mark as unread", "someone*:t4_1z9x8k01"},
        {"t4_1z9x8k02", "alice", "answer", "someone", 12, true, "mark as read", "alice:t4_1z9x8k02! someone*:t4_1z9x8k03"},
        {"t4_1z9x8k04", "linux", "notice", "linux", 13, false, "mark as unread", ":t4_1z9x8k04"},
        {"t4_1z9x8k10", "carol", "three", "carol", 40, false, "mark as unread",
         "carol:t4_1z9x8k10 someone*:t4_1z9x8k11 carol:t4_1z9x8k12 carol:t4_1z9x8k13"},
        {"t4_1z9x8k20", "dave", "", "", 0, false, "mark as unread", "dave:t4_1z9x8k20"},
        {"t4_1z9x8k30", "erin", "unread reply", "erin", 17, true, "mark as read", "erin:t4_1z9x8k30 erin:t4_1z9x8k31!"},
        {"t4_1z9x8k40", "frank", "kept", "frank", 19, false, "mark as unread", "frank:t4_1z9x8k40 frank:t4_1z9x8k41"},
        {"t4_1z9x8k50", "gina", "kept too", "gina", 19, false, "mark as unread", "gina:t4_1z9x8k50 gina:t4_1z9x8k51"},
        {"t4_1z9x8k70", "ivy", "after the skipped", "ivy", 21, false, "mark as unread", "ivy:t4_1z9x8k70"},
    };
    const auto &list = *model.PrivateMessageList();
    // A fatal check, because the loop runs to the list's count and indexes rows with it; a longer
    // list would read past the table.
    ASSERT_EQ(list.Count(), qsizetype(std::size(rows)));
    for (qsizetype i = 0; i < list.Count(); ++i) {
        const auto &row = rows[i];
        const auto &t = *list.At(i);
        SCOPED_TRACE(row.parent);
        EXPECT_EQ(t.Parent_Id(), row.parent);
        EXPECT_EQ(t.Subject(), "subject of " + t.Parent_Id().mid(3));
        EXPECT_EQ(t.ToUser(), row.toUser);
        EXPECT_EQ(t.LastMessageText(), row.lastText);
        EXPECT_EQ(t.LastMessageAuthor(), row.lastAuthor);
        EXPECT_EQ(t.LastMessageTime(), row.lastTime);
        EXPECT_EQ(t.New(), row.isNew);
        EXPECT_EQ(t.MarkAsButtonText(), row.button);
        EXPECT_EQ(MessagesOf(t), row.messages);
    }
    EXPECT_FALSE(model.LoadingInboxMessages());
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(InboxTest, MessageTextsComeDecodedOnce)
{
    // The service sends "&", "<" and ">" escaped in subjects and bodies; "&amp;amp;" is an
    // "&amp;" the writer typed, and must stay one.
    auto &model = SignedInModel();
    QJsonObject first = Message("1z9x8m01", "tom", "someone", "&gt; quoted line\n\nTom &amp; Jerry &lt;3 &amp;amp;", 10, true,
                                Listing({Message("1z9x8m02", "someone", "tom", "&lt;b&gt;not bold&lt;/b&gt;", 11, false, QString(),
                                                 QJsonValue::Null, "1z9x8m01")}));
    // toObject returns a copy, so the changed data has to be inserted into first again, or the
    // served message would keep its old subject.
    QJsonObject data = first.value("data").toObject();
    data.insert("subject", "Tom &amp; Jerry &gt; all");
    first.insert("data", data);
    Serve(kMessages, Text(Listing({first})));
    EXPECT_TRUE(testsupport::Run(model.GetMessages(false)));
    ASSERT_EQ(model.PrivateMessageList()->Count(), 1);
    const auto &thread = *model.PrivateMessageList()->At(0);
    EXPECT_EQ(thread.Subject(), QStringLiteral("Tom & Jerry > all"));
    EXPECT_EQ(thread.LastMessageText(), QStringLiteral("<b>not bold</b>"));
    ASSERT_EQ(thread.MessagesList()->Count(), 2);
    // The final "&amp;" shows that decoding ran a single time: "&amp;amp;" becomes "&amp;" in one
    // pass and would become "&" in a second.
    EXPECT_EQ(thread.MessagesList()->At(0).MessageContent, QStringLiteral("> quoted line\n\nTom & Jerry <3 &amp;"));
    EXPECT_EQ(thread.MessagesList()->At(1).MessageContent, QStringLiteral("<b>not bold</b>"));
}

TEST_F(InboxTest, MessagesPageOnAfterTheLastConversationAndReloadsFromTheStart)
{
    auto &model = SignedInModel();
    // Queued ahead of the plain page because it matches only requests containing "after="; the
    // general entry below would otherwise answer the second page too.
    Serve(kMessages, Text(Listing({Message("2b", "x", "someone", "p2", 2)})), "after=");
    Serve(kMessages, Text(Listing({Message("1a", "x", "someone", "p1", 1), Message("1b", "x", "someone", "p1", 1)})));
    const auto parents = [&model] {
        QStringList ids;
        for (const auto &t : *model.PrivateMessageList())
            ids << t->Parent_Id();
        return ids;
    };
    EXPECT_TRUE(testsupport::Run(model.GetMessages(false)));
    EXPECT_TRUE(testsupport::Run(model.GetMessages(true)));
    EXPECT_EQ(parents(), (QStringList{"t4_1a", "t4_1b", "t4_2b"}));
    // The next page is asked for with what is already listed: two conversations give count=2 and
    // the last one's id gives after=t4_1b. The reload below gets the first page again and drops
    // t4_2b from the list.
    EXPECT_EQ(Targets(kMessages), (QStringList{"/message/messages/.json", "/message/messages/.json?count=2&after=t4_1b"}));

    // A reload starts again; a page that fails keeps what is shown and reports it.
    EXPECT_TRUE(testsupport::Run(model.GetMessages(false)));
    EXPECT_EQ(parents(), (QStringList{"t4_1a", "t4_1b"}));
    service->ClearFaults();
    service->AddFault(Reply(kMessages, 500));
    EXPECT_FALSE(testsupport::Run(model.GetMessages(true)));
    EXPECT_EQ(parents(), (QStringList{"t4_1a", "t4_1b"}));
    EXPECT_FALSE(model.LoadingInboxMessages());

    // Paging an empty list asks nothing.
    service->ClearFaults();
    Serve(kMessages, Text(Listing({})));
    EXPECT_TRUE(testsupport::Run(model.GetMessages(false)));
    service->ClearRequests();
    EXPECT_FALSE(testsupport::Run(model.GetMessages(true)));
    EXPECT_TRUE(Targets(kMessages).isEmpty());
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(InboxTest, ReplyListsTakeVotesAndOwnRepliesAndPage)
{
    auto &model = SignedInModel();
    const struct {
        const char *name;
        std::string path;
        QCoro::Task<bool> (MainPageViewModel::*load)(bool);
        std::shared_ptr<CommentCollection> (MainPageViewModel::*list)() const;
        bool (MainPageViewModel::*loading)() const;
    } twins[] = {
        {"post replies", "/message/selfreply/.json", &MainPageViewModel::GetPostReplies, &MainPageViewModel::InboxPostReplies,
         &MainPageViewModel::LoadingInboxPostReplies},
        {"comment replies", "/message/comments/.json", &MainPageViewModel::GetCommentReplies, &MainPageViewModel::InboxCommentReplies,
         &MainPageViewModel::LoadingInboxCommentReplies},
    };
    for (const auto &twin : twins) {
        SCOPED_TRACE(twin.name);
        service->Reset();
        Serve(twin.path, Text(Listing({Comment("c4", "x")})), "after=t1_c3");
        Serve(twin.path, Text(Listing({Comment("c1", "x", true), Comment("c2", "x", false), Comment("c3", "someone")})));
        EXPECT_TRUE(testsupport::Run((model.*twin.load)(false)));
        // The reference outlives the returned shared_ptr, so it relies on the model keeping this
        // same collection: later loads must append to it rather than replace it.
        const auto &list = *(model.*twin.list)();
        ASSERT_EQ(Ids(list), (QStringList{"c1", "c2", "c3"}));
        // c1 was served with true and counts as upvoted, c2 with false and counts as downvoted; c3
        // has no vote but comes from "someone", the signed-in user.
        const struct { bool up, down, own; } flags[] = {{true, false, false}, {false, true, false}, {false, false, true}};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(list.At(i)->upvoted(), flags[i].up);
            EXPECT_EQ(list.At(i)->downvoted(), flags[i].down);
            EXPECT_EQ(list.At(i)->isCommenter(), flags[i].own);
        }
        EXPECT_TRUE(testsupport::Run((model.*twin.load)(true)));
        EXPECT_EQ(Ids(list), (QStringList{"c1", "c2", "c3", "c4"}));
        // Three items were listed when the page was asked for, the last being c3, hence count=3
        // and after=t1_c3; the prefix is added to the bare id.
        EXPECT_EQ(Targets(twin.path).last(), QString::fromStdString(twin.path) + "?count=3&after=t1_c3");

        // Failures keep the items and end the flag: an error, a cut-off body, a reply not JSON.
        for (const auto &fault : {Reply(twin.path, 500), fakeservice::Fault{.path = twin.path, .cutOff = true},
                                  Reply(twin.path, 200, "<html>busy</html>")}) {
            // Each failure has to be the first match, so the good pages and the previous failure
            // are removed. A cut-off body and a 200 with HTML must end like the 500: false, four
            // items still listed, flag down.
            service->ClearFaults();
            service->AddFault(fault);
            EXPECT_FALSE(testsupport::Run((model.*twin.load)(true)));
            EXPECT_EQ(list.Count(), 4);
            EXPECT_FALSE((model.*twin.loading)());
        }
    }
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(InboxTest, OverlappingLoadsOfOneList)
{
    auto &model = SignedInModel();
    // A reload supersedes the running load: only its page is listed, and the flag ends with it.
    Serve(kMessages, Text(Listing({Message("old", "x", "someone", "old", 1)})), "", 600, 1);
    Serve(kMessages, Text(Listing({Message("new", "x", "someone", "new", 2)})));
    auto first = model.GetMessages(false);
    // The first request must have reached the service before the reload starts; in the other order
    // the reload would be given the page "old".
    ASSERT_TRUE(testsupport::WaitUntil([] { return service->Requests(kMessages).size() == 1; }));
    EXPECT_TRUE(testsupport::Run(model.GetMessages(false)));
    // A superseded load still runs to its end, but reports false and leaves the list alone. The
    // task is moved because a coroutine task cannot be copied.
    EXPECT_FALSE(testsupport::Run(std::move(first)));
    ASSERT_EQ(model.PrivateMessageList()->Count(), 1);
    EXPECT_EQ(model.PrivateMessageList()->At(0)->Parent_Id(), "t4_new");
    EXPECT_FALSE(model.LoadingInboxMessages());

    // A further page asked for while the list loads is not asked for.
    service->ClearRequests();
    service->ClearFaults();
    Serve(kMessages, Text(Listing({Message("slow", "x", "someone", "slow", 3)})), "", 400, 1);
    auto reload = model.GetMessages(false);
    EXPECT_FALSE(testsupport::Run(model.GetMessages(true)));
    // The refused page call must leave the flag as it is, since the flag belongs to the reload
    // that is still running.
    EXPECT_TRUE(model.LoadingInboxMessages());
    EXPECT_TRUE(testsupport::Run(std::move(reload)));
    EXPECT_EQ(Targets(kMessages), (QStringList{"/message/messages/.json"}));
}

TEST_F(InboxTest, TheInboxIsMarkedReadOnlyAfterEveryListLoaded)
{
    // posted says whether the mark request is sent at all, cleared whether the unread state ends.
    // They differ in the last row: the request goes out and gets a 500, so the count of 5 stays.
    const struct {
        const char *name;
        std::vector<fakeservice::Fault> faults;
        bool posted, cleared;
    } cases[] = {
        {"all good", {}, true, true},
        {"comment replies fail", {Reply("/message/comments/.json", 500)}, false, false},
        {"post replies cut off", {fakeservice::Fault{.path = "/message/selfreply/.json", .cutOff = true}}, false, false},
        {"messages not JSON", {Reply(kMessages, 200, "Failed")}, false, false},
        {"the mark fails", {Reply(kReadAll, 500)}, true, false},
    };
    SignIn();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service->Reset();
        auto &model = Make();
        WaitUntilQuiet();
        model.SetUnreadMessageCount(5);
        model.SetHasUnreadMessages(true);
        service->ClearRequests();
        // The case's fault comes first: the first fault that matches decides.
        for (const auto &fault : c.faults)
            service->AddFault(fault);
        Serve(kMessages, Text(Listing({Message("m1", "x", "someone", "hi", 1, true)})));
        model.GoToInboxCommand()->Execute({});
        // The messages load last; the mark, if any, follows them.
        ASSERT_TRUE(testsupport::WaitUntil([&model] { return !service->Requests(kMessages).empty() && !model.LoadingInboxMessages(); }));
        // A loaded machine can leave a quiet spell between the last list and the mark.
        if (c.posted)
            ASSERT_TRUE(testsupport::WaitUntil([] { return !service->Requests(kReadAll).empty(); }));
        // The request is recorded before its answer has been handled, so a seen POST does not yet
        // mean a cleared count.
        if (c.cleared)
            ASSERT_TRUE(testsupport::WaitUntil([&model] { return model.UnreadMessageCount() == 0; }));
        // For the rows with nothing posted this is the wait that gives an unwanted mark time to
        // appear before the requests are counted.
        WaitUntilQuiet();
        const auto posts = service->Requests(kReadAll);
        ASSERT_EQ(posts.size(), c.posted ? 1u : 0u);
        if (c.posted) {
            EXPECT_EQ(posts.front().method, "POST");
            EXPECT_EQ(posts.front().body, "");
        }
        EXPECT_EQ(model.UnreadMessageCount(), c.cleared ? 0 : 5);
        EXPECT_EQ(model.HasUnreadMessages(), !c.cleared);
        EXPECT_TRUE(dialogs.isEmpty());
        testers.clear();
        real.reset();
    }
}
