// The inbox page: its pages and refresh, paging at a list's end, the single-post column events
// and what leaving sets; and the thread row's conversation opening and marks.
#include "PagesFixture.h"

#include "CustomControls/AutoLoadListView.h"

#include <QScopeGuard>

class InboxPagesTest : public PagesTest
{
protected:
    RecordingViewModel &OpenInbox(bool narrow = true)
    {
        RecordingViewModel &model = StartOn(QStringLiteral("PostListView"), narrow);
        model.GoToInboxCommand()->Execute();
        EXPECT_TRUE(testsupport::WaitUntil([&] {
            return frame->CurrentPageType() == QLatin1String("MessagingView") && model.PrivateMessageList() && model.PrivateMessageList()->Count() > 0
                   && !model.LoadingInboxMessages();
        })) << frame->CurrentPageType().toStdString() << " " << (model.PrivateMessageList() ? model.PrivateMessageList()->Count() : -1) << " "
            << model.calls.join(',').toStdString();
        Quiet();
        service->ClearRequests();
        return model;
    }
    // A thread of messages: (name, New: 1 true, 0 false, -1 absent, own).
    struct Msg {
        const char *name;
        int isNew;
        bool own;
    };
    static std::shared_ptr<Messages::MessageThread> Thread(std::initializer_list<Msg> messages, bool threadNew = false)
    {
        auto thread = std::make_shared<Messages::MessageThread>();
        thread->setToUser(QStringLiteral("quietfern"));
        thread->setSubject(QStringLiteral("a subject"));
        auto list = std::make_shared<ObservableCollection<Messages::SingleMessage>>();
        for (const Msg &m : messages) {
            Messages::SingleMessage message;
            message.Name = QString::fromLatin1(m.name);
            message.Link_Id = message.Name;
            message.New = m.isNew < 0 ? std::nullopt : std::optional<bool>(m.isNew == 1);
            message.IsCurrentUser = m.own;
            message.Author = m.own ? QStringLiteral("demo_user") : QStringLiteral("quietfern");
            list->Add(message);
        }
        thread->setMessagesList(list);
        thread->setNew(threadNew);
        return thread;
    }
    QStringList Flags(const Messages::MessageThread &thread) const
    {
        QStringList flags;
        for (const auto &m : thread.MessagesList()->Items())
            flags << (m.New ? (*m.New ? "1" : "0") : "-");
        return flags;
    }
};

TEST_F(InboxPagesTest, PagesFollowTheRefreshOrderAndRefreshReloadsThePageShown)
{
    RecordingViewModel &model = OpenInbox();
    QAbstractItemModelTester messages(model.PrivateMessageList().get());
    QQuickItem *pivot = Part(QStringLiteral("pivot"));
    const char *paths[] = {"/message/comments/", "/message/selfreply/", "/message/messages/"};
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        pivot->setProperty("currentIndex", index);
        Settle();
        service->ClearRequests();
        Click(Part(QStringLiteral("btnRefresh")));
        EXPECT_TRUE(testsupport::WaitUntil([&] { return !service->Requests().empty(); }));
        Quiet();
        const auto requests = service->Requests();
        ASSERT_EQ(requests.size(), 1u) << model.calls.join(',').toStdString();
        EXPECT_EQ(requests.front().path.rfind(paths[index], 0), 0u) << requests.front().path;
        EXPECT_EQ(requests.front().target.find("after"), std::string::npos);
    }
    EXPECT_EQ(Part(QStringLiteral("lstComments"))->property("count").toInt(), model.InboxCommentReplies()->Count());
    EXPECT_EQ(Part(QStringLiteral("lstMessages"))->property("count").toInt(), model.PrivateMessageList()->Count());
}

TEST_F(InboxPagesTest, AnEndOfListLoadsOnePageAndNoneWhileItLoads)
{
    RecordingViewModel &model = OpenInbox();
    const struct {
        const char *list;
        const char *path;
    } lists[] = {{"lstComments", "/message/comments/"}, {"lstPosts", "/message/selfreply/"}, {"lstMessages", "/message/messages/"}};
    for (const auto &l : lists) {
        SCOPED_TRACE(l.list);
        auto *autoLoad = customcontrols::AutoLoadListView::Of(Part(QString::fromLatin1(l.list)));
        service->ClearRequests();
        service->AddFault([&] {
            fakeservice::Fault slow;
            slow.path = std::string(l.path) + "*";
            slow.delayMs = 300;
            slow.times = 1;
            return slow;
        }());
        // The end twice while the first page is on its way: one request.
        autoLoad->MyScrollBar_ValueChanged(99, 100);
        EXPECT_TRUE(autoLoad->SuppressEndOfListEvent());
        autoLoad->MyScrollBar_ValueChanged(100, 100);
        EXPECT_TRUE(testsupport::WaitUntil([&] { return !autoLoad->SuppressEndOfListEvent(); }));
        Quiet();
        const auto requests = service->Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_NE(requests.front().target.find("after="), std::string::npos) << requests.front().target;
    }
    EXPECT_GT(model.PrivateMessageList()->Count(), 6);
}

TEST_F(InboxPagesTest, ArrivingAndLeavingRaiseTheColumnEventsAndSetTheHeader)
{
    QSignalSpy shown(&MessagingViewEvents::Instance(), &SinglePostPanelSignals::ShowSinglePostFullScreenEvent);
    QSignalSpy hidden(&MessagingViewEvents::Instance(), &SinglePostPanelSignals::HideSinglePostFullScreenEvent);
    const struct {
        bool narrow;
        const char *before; // the page below the inbox
        bool back;          // leave by going back, else forward to the conversation
        int header;         // expected, -1: left as it was (Hidden)
        bool hides;
    } cases[] = {
        {true, "PostListView", true, int(Mode::Default), false},
        {true, "FlipviewMainView", true, int(Mode::SmallWithButtons), false},
        {true, "SettingsView", true, int(Mode::SmallWithButtons), false},
        {true, "PostListView", false, -1, false},
        {false, "PostListView", true, int(Mode::Default), true},
        {false, "FlipviewMainView", true, int(Mode::SmallWithButtons), true},
        {false, "PostListView", false, -1, false},
    };
    RecordingViewModel &model = StartOn(QStringLiteral("PostListView"));
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.before) + (c.back ? " back" : " forward") + (c.narrow ? " narrow" : " wide"));
        model.SetCurrentUIMode(c.narrow ? QStringLiteral("NarrowState") : QStringLiteral("WideState"));
        ASSERT_TRUE(frame->Navigate(QString::fromLatin1(c.before)));
        shown.clear();
        hidden.clear();
        ASSERT_TRUE(frame->Navigate(QStringLiteral("MessagingView")));
        Settle();
        EXPECT_EQ(shown.size(), c.narrow ? 0 : 1);
        auto kept = std::make_shared<SubRedditPost>();
        model.SetSelectedProfilePost(kept);
        model.SetHeaderMode(Mode::Hidden);
        if (c.back)
            frame->GoBack();
        else
            frame->Navigate(QStringLiteral("ConversationThreadedView"));
        Settle();
        EXPECT_EQ(int(model.HeaderMode()), c.header < 0 ? int(Mode::Hidden) : c.header);
        EXPECT_EQ(model.SelectedProfilePost() == kept, !c.back);
        EXPECT_EQ(hidden.size(), c.hides ? 1 : 0);
    }
}

TEST_F(InboxPagesTest, ReturningShowsTheSamePage)
{
    OpenInbox();
    QQuickItem *inbox = Page();
    ASSERT_TRUE(frame->Navigate(QStringLiteral("ConversationThreadedView")));
    Settle();
    ASSERT_TRUE(frame->GoBack());
    Settle();
    EXPECT_EQ(Page(), inbox);
}

TEST_F(InboxPagesTest, ThreadRowShowsItsFallbacksWithoutAThread)
{
    StartOn(QStringLiteral("PostListView"));
    QQuickItem *row = Row(QStringLiteral("Brindlecap.Views.Messaging"), QStringLiteral("MessagePreviewView"), nullptr, nullptr);
    EXPECT_EQ(Text(row, QStringLiteral("tbToUser")), QStringLiteral("user"));
    EXPECT_EQ(Text(row, QStringLiteral("tbTitle")), QStringLiteral("subject"));
    EXPECT_EQ(Text(row, QStringLiteral("tbTime")), QStringLiteral("time"));
    EXPECT_EQ(Named(row, QStringLiteral("tbBody"))->property("markdown").toString(), QStringLiteral("messagebody"));
    EXPECT_EQ(Text(row, QStringLiteral("authorText")), QStringLiteral("author"));
    EXPECT_EQ(Text(row, QStringLiteral("btnMarkAsUnreadRead")), QStringLiteral("mark as unread"));
}

TEST_F(InboxPagesTest, OpeningAThreadShowsItAndReadsItsUnreadMessagesInOneRequest)
{
    RecordingViewModel &model = OpenInbox();
    const struct {
        std::vector<Msg> messages;
        const char *body; // empty: no request
    } cases[] = {
        {{{"t4_a", 0, false}, {"t4_b", 0, true}}, ""},
        {{{"t4_a", 1, false}, {"t4_b", 0, true}, {"t4_c", 1, false}, {"t4_d", -1, false}}, "id=t4_a,t4_c"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        ASSERT_TRUE(frame->CurrentPageType() == QLatin1String("MessagingView") || frame->GoBack());
        Settle();
        auto thread = Thread({}, true);
        for (const Msg &m : c.messages)
            thread->MessagesList()->Add(Thread({m})->MessagesList()->At(0));
        model.PrivateMessageList()->Insert(0, thread);
        Settle();
        auto *row = qobject_cast<MessagePreviewViewBase *>(Row(QStringLiteral("Brindlecap.Views.Messaging"), QStringLiteral("MessagePreviewView"), "thread", thread.get()));
        service->ClearRequests();
        testsupport::Run(row->ViewConversation());
        Quiet();
        EXPECT_EQ(model.SelectedMessageThread(), thread);
        EXPECT_TRUE(testsupport::WaitUntil([&] { return frame->CurrentPageType() == QLatin1String("ConversationThreadedView"); }));
        EXPECT_FALSE(thread->New());
        EXPECT_EQ(thread->MarkAsButtonText(), QStringLiteral("mark as unread"));
        const auto bodies = Bodies("/api/read_message");
        if (*c.body)
            EXPECT_EQ(bodies, std::vector<std::string>{c.body});
        else
            EXPECT_TRUE(bodies.empty());
    }
}

TEST_F(InboxPagesTest, MarksKeepTheFlagsAndTheServiceTogether)
{
    StartOn(QStringLiteral("PostListView"));
    const struct {
        const char *name;
        std::vector<Msg> messages;
        bool threadNew;
        const char *path, *body; // the request, none when body is empty
        QStringList flags;       // the messages' New after
    } cases[] = {
        {"all read: the last received one", {{"t4_a", 0, false}, {"t4_b", 0, false}, {"t4_c", 0, true}}, false, "/api/unread_message", "id=t4_b", {"0", "1", "0"}},
        {"only own: nothing sent", {{"t4_a", 0, true}}, false, "/api/unread_message", "", {"0"}},
        {"absent New never sent", {{"t4_a", -1, false}}, false, "/api/unread_message", "", {"-"}},
        {"read: every unread", {{"t4_a", 1, false}, {"t4_b", -1, false}, {"t4_c", 1, false}}, true, "/api/read_message", "id=t4_a,t4_c", {"0", "-", "0"}},
        // Sent as they came, they added a field or named other things.
        {"read: names that are not names stay", {{"t4_a", 1, false}, {"t4_b&x=1", 1, false}, {"t4_c,t3_z", 1, false}}, true, "/api/read_message", "id=t4_a", {"0", "1", "1"}},
        {"unread: the last received that is a name", {{"t4_a", 0, false}, {"t4_b,t3_z", 0, false}}, false, "/api/unread_message", "id=t4_a", {"1", "0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto thread = Thread({}, c.threadNew);
        for (const Msg &m : c.messages)
            thread->MessagesList()->Add(Thread({m})->MessagesList()->At(0));
        auto *row = qobject_cast<MessagePreviewViewBase *>(Row(QStringLiteral("Brindlecap.Views.Messaging"), QStringLiteral("MessagePreviewView"), "thread", thread.get()));
        service->ClearRequests();
        Click(Named(row, QStringLiteral("btnMarkAsUnreadRead")));
        if (*c.body)
            EXPECT_TRUE(WaitForRequests(c.path, 1));
        Quiet();
        EXPECT_EQ(thread->New(), !c.threadNew);
        EXPECT_EQ(Named(row, QStringLiteral("unreadMarker"))->isVisible(), !c.threadNew);
        EXPECT_EQ(Text(row, QStringLiteral("btnMarkAsUnreadRead")), c.threadNew ? QStringLiteral("mark as unread") : QStringLiteral("mark as read"));
        const auto bodies = Bodies(c.path);
        if (*c.body)
            EXPECT_EQ(bodies, std::vector<std::string>{c.body});
        else
            EXPECT_TRUE(service->Requests().empty());
        EXPECT_EQ(Flags(*thread), c.flags);
    }
}

TEST_F(InboxPagesTest, MarkRoundTripSendsTheOppositeRequestEachTime)
{
    StartOn(QStringLiteral("PostListView"));
    auto thread = Thread({{"t4_a", 1, false}, {"t4_b", 0, true}}, true);
    auto *row = qobject_cast<MessagePreviewViewBase *>(Row(QStringLiteral("Brindlecap.Views.Messaging"), QStringLiteral("MessagePreviewView"), "thread", thread.get()));
    for (int i = 0; i < 4; ++i)
        testsupport::Run(row->MarkAsUnreadRead());
    Quiet();
    std::vector<std::string> sent;
    for (const auto &request : service->Requests())
        sent.push_back(request.path + " " + request.body);
    EXPECT_EQ(sent, (std::vector<std::string>{"/api/read_message id=t4_a", "/api/unread_message id=t4_a", "/api/read_message id=t4_a",
                                              "/api/unread_message id=t4_a"}));
    EXPECT_TRUE(thread->New());
}

TEST_F(InboxPagesTest, ThreadMarksShowOnTheServicesLaterPages)
{
    RecordingViewModel &model = OpenInbox();
    auto read = [&](const QString &name) {
        for (const auto &thread : model.PrivateMessageList()->Items())
            for (const auto &m : thread->MessagesList()->Items())
                if (m.Name == name)
                    return m.New;
        return std::optional<bool>();
    };
    service->Reset();
    testsupport::Run(model.GetMessages(false));
    ASSERT_EQ(read(QStringLiteral("t4_1z9x8kcc")), std::optional<bool>(true));
    testsupport::Run(RedditAPICalls::PostAsync(QStringLiteral("/api/read_message"), QStringLiteral("id=t4_1z9x8kcc")));
    testsupport::Run(model.GetMessages(false));
    EXPECT_EQ(read(QStringLiteral("t4_1z9x8kcc")), std::optional<bool>(false));
    testsupport::Run(RedditAPICalls::PostAsync(QStringLiteral("/api/unread_message"), QStringLiteral("id=t4_1z9x8kcc,t4_1z9x8k22")));
    testsupport::Run(model.GetMessages(false));
    EXPECT_EQ(read(QStringLiteral("t4_1z9x8kcc")), std::optional<bool>(true));
    EXPECT_EQ(read(QStringLiteral("t4_1z9x8k22")), std::optional<bool>(true));
    service->Reset();
}

TEST_F(InboxPagesTest, LinksInTheLastMessageGoToTheLinkHub)
{
    RecordingViewModel &model = StartOn(QStringLiteral("PostListView"));
    auto thread = Thread({{"t4_a", 0, false}});
    auto *row = qobject_cast<MessagePreviewViewBase *>(Row(QStringLiteral("Brindlecap.Views.Messaging"), QStringLiteral("MessagePreviewView"), "thread", thread.get()));
    model.calls.clear();
    row->tbBody_OnMarkdownLinkTapped(QStringLiteral("https://example.org/a"));
    Quiet();
    EXPECT_TRUE(model.calls.contains(QStringLiteral("OpenTappedLink(https://example.org/a,view)"))) << model.calls.join('\n').toStdString();
}

namespace {
QStringList g_bindingLoops;
QtMessageHandler g_nextHandler = nullptr;
void KeepBindingLoops(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("Binding loop")))
        g_bindingLoops << message;
    if (g_nextHandler)
        g_nextHandler(type, context, message);
}
} // namespace

// The tabs share the bar without scrolling it: each tab's words whole inside its tab at any width,
// equal tabs where the words fit an equal share, and no binding loop on the way.
TEST_F(InboxPagesTest, TabsShowTheirWordsWholeAtEveryWidthWithoutScrollingOrLooping)
{
    g_bindingLoops.clear();
    g_nextHandler = qInstallMessageHandler(KeepBindingLoops);
    const auto restore = qScopeGuard([] { qInstallMessageHandler(g_nextHandler); });
    OpenInbox();
    auto *bar = Part(QStringLiteral("pivot"));
    ASSERT_TRUE(bar);
    const struct {
        int width;
        bool equal; // the tabs' widths alike
    } cases[] = {{300, false}, {400, false}, {700, true}, {1400, true}, {400, false}, {320, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        window->resize(c.width, 900);
        frame->setSize(QSizeF(c.width, 900));
        Settle();
        EXPECT_LE(bar->width(), c.width);
        auto *list = bar->property("contentItem").value<QQuickItem *>();
        ASSERT_TRUE(list);
        EXPECT_LE(list->property("contentWidth").toReal(), list->width() + 0.5) << "the bar scrolls";
        EXPECT_EQ(list->property("contentX").toReal(), 0.0);
        const int count = bar->property("count").toInt();
        ASSERT_EQ(count, 3);
        const QRectF barRect = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
        qreal minWidth = 1e9, maxWidth = 0;
        for (int i = 0; i < count; ++i) {
            QQuickItem *tab = nullptr;
            QMetaObject::invokeMethod(bar, "itemAt", Q_RETURN_ARG(QQuickItem *, tab), Q_ARG(int, i));
            ASSERT_TRUE(tab);
            SCOPED_TRACE(tab->property("text").toString().toStdString());
            const QRectF tabRect = tab->mapRectToScene(QRectF(0, 0, tab->width(), tab->height()));
            EXPECT_TRUE(barRect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(tabRect)) << tabRect.x() << "+" << tabRect.width() << " in " << barRect.width();
            auto *label = tab->property("contentItem").value<QQuickItem *>();
            ASSERT_TRUE(label);
            EXPECT_FALSE(label->property("truncated").toBool());
            EXPECT_LE(label->property("contentWidth").toReal(), label->width() + 0.5) << "a word wider than its tab";
            EXPECT_LE(label->property("lineCount").toInt(), 2);
            EXPECT_LE(label->property("contentHeight").toReal(), label->height() + 0.5);
            const QRectF labelRect = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
            EXPECT_TRUE(tabRect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(labelRect));
            minWidth = std::min(minWidth, tab->width());
            maxWidth = std::max(maxWidth, tab->width());
        }
        if (c.equal)
            EXPECT_LE(maxWidth - minWidth, 1.0);
    }
    EXPECT_EQ(g_bindingLoops.join(QLatin1Char('\n')).toStdString(), "");
}
