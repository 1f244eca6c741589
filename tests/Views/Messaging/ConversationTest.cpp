// The conversation page: where a reply goes, what it sends, the local copy, failures, the picture
// upload into the reply, and the bubbles.
#include "PagesFixture.h"

// Open starts the application with the recording view model and must come first; Show then swaps
// in another thread on the running frame. Both leave base pointing at the page now on screen, so a
// base copied before a call to Show should not be used after it.
class ConversationTest : public PagesTest
{
protected:
    // The conversation page over `thread`.
    RecordingViewModel &Open(std::shared_ptr<Messages::MessageThread> thread)
    {
        RecordingViewModel &model = StartOn(QStringLiteral("PostListView"));
        // The inbox page is visited first so that it lies under the conversation: starting a new
        // thread ends with the frame back on MessagingView.
        EXPECT_TRUE(frame->Navigate(QStringLiteral("MessagingView")));
        // The thread is selected before navigating, so it is already in the view model when the
        // conversation page is created.
        model.SetSelectedMessageThread(thread);
        EXPECT_TRUE(frame->Navigate(QStringLiteral("ConversationThreadedView")));
        Settle();
        base = qobject_cast<ConversationThreadedViewBase *>(Page());
        EXPECT_TRUE(base);
        return model;
    }
    // Builds one message per author, oldest first. The account only decides which messages count
    // as the user's own; the other party is quietfern whatever the authors say.
    static std::shared_ptr<Messages::MessageThread> Thread(const QStringList &authors, const QString &account = QStringLiteral("demo_user"))
    {
        auto thread = std::make_shared<Messages::MessageThread>();
        thread->setToUser(QStringLiteral("quietfern"));
        thread->setSubject(QStringLiteral("Your harbour photo"));
        auto list = std::make_shared<ObservableCollection<Messages::SingleMessage>>();
        int n = 0;
        for (const QString &author : authors) {
            Messages::SingleMessage m;
            m.Author = author;
            m.IsCurrentUser = author == account; // as the loader decides: case-sensitive
            // The counter is raised here and the next line uses the raised value, so the first
            // message has an id ending in 11 and the text "message 1", the second 22 and "message
            // 2". The tests name reply targets by these endings.
            m.Link_Id = m.Name = QStringLiteral("t4_1z9x8k%1").arg(++n * 11);
            m.MessageContent = QStringLiteral("message %1").arg(n);
            list->Add(m);
        }
        thread->setMessagesList(list);
        return thread;
    }
    // The conversation page over `thread`, the view model running.
    void Show(std::shared_ptr<Messages::MessageThread> thread)
    {
        // Without going back first, a second conversation page would be stacked on the first, and
        // the inbox would no longer be directly beneath it.
        if (frame->CurrentPageType() == QLatin1String("ConversationThreadedView"))
            frame->GoBack();
        vm->SetSelectedMessageThread(thread);
        EXPECT_TRUE(frame->Navigate(QStringLiteral("ConversationThreadedView")));
        Settle();
        base = qobject_cast<ConversationThreadedViewBase *>(Page());
    }
    // Depth-first search over visual children, returning the first match or null. Items that a
    // list view makes from its delegate hang in the visual tree and need not be found through
    // QObject parents.
    static QQuickItem *InTree(QQuickItem *root, const QString &name)
    {
        if (!root)
            return nullptr;
        if (root->objectName() == name)
            return root;
        for (QQuickItem *child : root->childItems())
            if (QQuickItem *found = InTree(child, name))
                return found;
        return nullptr;
    }
    // Sets the property directly instead of sending keys, so the field needs no focus.
    void Type(const QString &text) { Part(QStringLiteral("txtResp"))->setProperty("text", text); }
    QString Typed() const { return Named(Page(), QStringLiteral("txtResp"))->property("text").toString(); }

    // Not owned, since the page belongs to the frame. It is null when the current page is of
    // another type, because qobject_cast then fails.
    ConversationThreadedViewBase *base = nullptr;
};

TEST_F(ConversationTest, AReplyAnswersTheOtherPartysLastMessageEvenWhenTheUserWroteAfterIt)
{
    // In the first case the ids end in 11, 22, 33 and 44; the user wrote 44, so the reply answers
    // 33, the other party's last. In the second, Demo_User does not equal demo_user, so message 22
    // counts as the other party's and is the target.
    const struct {
        const char *name;
        QStringList authors;
        const char *target;
    } cases[] = {
        {"other then user", {"quietfern", "demo_user", "quietfern", "demo_user"}, "t4_1z9x8k33"},
        {"author differing in case", {"demo_user", "Demo_User"}, "t4_1z9x8k22"},
    };
    // An empty thread is enough to get the page running; each case brings its own through Show.
    RecordingViewModel &model = Open(Thread({}));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto thread = Thread(c.authors);
        Show(thread);
        // Watches the list while the local copy is added and reports a failure if the row change
        // is not announced with proper model signals.
        QAbstractItemModelTester tester(thread->MessagesList().get());
        service->ClearRequests();
        const qsizetype before = thread->MessagesList()->Count();
        Type(QStringLiteral("Sure"));
        // Taken before sending and in whole seconds, so the local copy's time cannot be earlier.
        // The two seconds allowed below cover a slow run that crosses a second's boundary.
        const double sent = double(QDateTime::currentSecsSinceEpoch());
        testsupport::Run(base->Send());
        const auto posts = Posts("/api/comment");
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(Field(posts[0], QStringLiteral("thing_id")), QString::fromLatin1(c.target));
        EXPECT_EQ(Field(posts[0], QStringLiteral("text")), QStringLiteral("Sure"));
        ASSERT_EQ(thread->MessagesList()->Count(), before + 1);
        // The old count is the index of the appended message: with four messages before, the local
        // copy sits at index 4, and the list must have moved to that same index.
        const Messages::SingleMessage local = thread->MessagesList()->At(before);
        EXPECT_TRUE(local.IsCurrentUser);
        EXPECT_EQ(local.Author, QStringLiteral("demo_user"));
        EXPECT_EQ(local.MessageContent, QStringLiteral("Sure"));
        EXPECT_EQ(local.Time, std::floor(local.Time));
        EXPECT_GE(local.Time, sent);
        EXPECT_LE(local.Time, sent + 2);
        EXPECT_TRUE(Typed().isEmpty());
        EXPECT_EQ(Part(QStringLiteral("lstConvo"))->property("currentIndex").toInt(), int(before));
        EXPECT_TRUE(model.calls.contains(QStringLiteral("GetMessages:0")));
        Quiet();
    }
}

// With no message from the other party there is nothing to reply to, so Send asks first and then
// goes to compose instead of comment, using the thread's own subject and recipient.
TEST_F(ConversationTest, WhenOnlyTheUserWroteTheReplyStartsANewThreadOnlyAfterYes)
{
    auto thread = Thread({"demo_user"});
    RecordingViewModel &model = Open(thread);
    Type(QStringLiteral("still there?"));
    dialogs.answers = {QStringLiteral("No")};
    testsupport::Run(base->Send());
    // After No, nothing may have been sent, the text must still be there, and Sending must be
    // false again, or the second attempt below would be blocked.
    EXPECT_TRUE(service->Requests().empty());
    EXPECT_EQ(Typed(), QStringLiteral("still there?"));
    EXPECT_FALSE(base->Sending());

    dialogs.answers = {QStringLiteral("Yes")};
    testsupport::Run(base->Send());
    const auto posts = Posts("/api/compose");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(Field(posts[0], QStringLiteral("subject")), QStringLiteral("Your harbour photo"));
    EXPECT_EQ(Field(posts[0], QStringLiteral("to")), QStringLiteral("quietfern"));
    // No local copy is added here, because the text went into a new thread and not into the one on
    // screen.
    EXPECT_EQ(thread->MessagesList()->Count(), 1);
    // The page change may come after Send has finished, so it is waited for and not checked at
    // once.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return frame->CurrentPageType() == QLatin1String("MessagingView"); }));
    EXPECT_TRUE(model.calls.contains(QStringLiteral("GetMessages:0")));
    // The started thread leads the service's conversations from then on.
    testsupport::Run(model.GetMessages(false));
    ASSERT_GT(model.PrivateMessageList()->Count(), 0);
    EXPECT_EQ(model.PrivateMessageList()->At(0)->LastMessageText(), QStringLiteral("still there?"));
    // The compose left a new conversation in the service; the reset keeps it from remaining after
    // this test.
    service->Reset();
}

TEST_F(ConversationTest, TextAndSubjectReachTheServiceUnchanged)
{
    // Holds the characters that have a meaning in a form body (&, +, = and %) along with spaces
    // and a line break, so a missed encoding would cut or change the text.
    const QString text = QStringLiteral("a&b+c=d%e f\nline two & 100%");
    auto reply = Thread({"quietfern"});
    Open(reply);
    Type(text);
    testsupport::Run(base->Send());
    ASSERT_EQ(Posts("/api/comment").size(), 1u);
    EXPECT_EQ(Field(Posts("/api/comment")[0], QStringLiteral("text")), text);
    // Looks at the raw body: a plus there would be read as a space. Spaces therefore have to go
    // out as %20 and real pluses as %2B.
    EXPECT_EQ(Posts("/api/comment")[0].body.find('+'), std::string::npos);

    // The same check for the compose route, which has its own request and also carries the
    // subject.
    auto fresh = Thread({"demo_user"});
    fresh->setSubject(QStringLiteral("x&y=z + 5%"));
    Show(fresh);
    Type(text);
    dialogs.answers = {QStringLiteral("Yes")};
    testsupport::Run(base->Send());
    ASSERT_EQ(Posts("/api/compose").size(), 1u);
    EXPECT_EQ(Field(Posts("/api/compose")[0], QStringLiteral("text")), text);
    EXPECT_EQ(Field(Posts("/api/compose")[0], QStringLiteral("subject")), QStringLiteral("x&y=z + 5%"));
    Quiet();
    service->Reset();
}

TEST_F(ConversationTest, AFailedOrRefusedReplyKeepsTheTextAndAddsNothing)
{
    auto thread = Thread({"quietfern"});
    Open(thread);
    // Two ways to fail: a plain HTTP error, and a 200 whose body says success is false. The second
    // shows that the status alone must not be taken as success.
    for (int status : {500, 200}) {
        SCOPED_TRACE(status);
        fakeservice::Fault fault;
        fault.path = "/api/comment";
        fault.status = status;
        fault.body = status == 200 ? R"({"jquery": [], "success": false})" : "";
        // The fault is used up by one request, so the second round meets only its own fault.
        fault.times = 1;
        service->AddFault(fault);
        dialogs.shown.clear();
        Type(QStringLiteral("hello"));
        testsupport::Run(base->Send());
        EXPECT_EQ(dialogs.Count(QStringLiteral("Error sending message.")), 1);
        EXPECT_EQ(Typed(), QStringLiteral("hello"));
        // Still the one message from the start: the local copy may be added only once the service
        // has accepted the reply.
        EXPECT_EQ(thread->MessagesList()->Count(), 1);
        EXPECT_FALSE(base->Sending());
    }
}

TEST_F(ConversationTest, ADoubleTapSendsOnce)
{
    auto thread = Thread({"quietfern"});
    Open(thread);
    fakeservice::Fault slow;
    slow.path = "/api/comment";
    // Keeps the first request under way long enough for the second tap to arrive while Sending is
    // still true.
    slow.delayMs = 300;
    slow.times = 1;
    service->AddFault(slow);
    Type(QStringLiteral("once"));
    QQuickItem *send = Part(QStringLiteral("btnSend"));
    base->btnSend_Tapped();
    Settle();
    EXPECT_FALSE(send->isEnabled());
    // Calls the handler directly, which a disabled button would not do, so the handler itself has
    // to ignore a tap during a send.
    base->btnSend_Tapped();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !base->Sending(); }));
    Quiet();
    EXPECT_EQ(Posts("/api/comment").size(), 1u);
    // The original message plus one local copy; a second send would have made it three.
    EXPECT_EQ(thread->MessagesList()->Count(), 2);
}

TEST_F(ConversationTest, AnUploadedPictureLandsAtTheCaretAndAFailureIsTold)
{
    Open(Thread({"quietfern"}));
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture));
    // The answers for the two times the picker is shown: a real file first, then a null string
    // that stands for cancelling.
    std::deque<QString> picks{picture, QString()};
    auto &picker = platform::FilePicker::Instance();
    // Stands in for the user by answering each shown picker under its own id. The lambda holds a
    // reference to the local queue, so the connection must be cut before the queue goes away.
    auto connection = QObject::connect(&picker, &platform::FilePicker::Shown, &picker, [&picks](int id, const QStringList &, const QString &) {
        const QString path = picks.empty() ? QString() : picks.front();
        if (!picks.empty())
            picks.pop_front();
        if (path.isNull())
            platform::FilePicker::Instance().Cancel(id);
        else
            platform::FilePicker::Instance().Pick(id, QUrl::fromLocalFile(path));
    });
    QQuickItem *box = Part(QStringLiteral("txtResp"));
    Type(QStringLiteral("before after"));
    // "before " is seven characters long, so the link has to land between the space and "after".
    box->setProperty("cursorPosition", 7);
    testsupport::Run(base->Attach());
    const QString text = Typed();
    ASSERT_TRUE(text.startsWith(QStringLiteral("before [link](http"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(")after")));
    // The caret must end just behind the link's closing bracket, which is the position of ")after"
    // plus one, so that typing goes on after the link.
    EXPECT_EQ(box->property("cursorPosition").toInt(), text.indexOf(QStringLiteral(")after")) + 1);
    EXPECT_FALSE(base->Uploading());
    EXPECT_TRUE(Part(QStringLiteral("btnAttach"))->isEnabled());

    // The second pick is cancelled. That is reported with the same dialog as a failed upload,
    // leaves the text as it was and clears the uploading state.
    testsupport::Run(base->Attach());
    EXPECT_EQ(dialogs.Count(QStringLiteral("Error uploading image.")), 1);
    EXPECT_EQ(Typed(), text);
    EXPECT_FALSE(base->Uploading());
    QObject::disconnect(connection);
}

TEST_F(ConversationTest, BubblesSitByWhoseTheyAreAndKeepToFourFifthsOfTheWidth)
{
    auto thread = Thread({"quietfern", "demo_user"});
    Open(thread);
    ASSERT_TRUE(InTree(Page(), QStringLiteral("SingleMessageViewResponder")));
    ASSERT_TRUE(InTree(Page(), QStringLiteral("SingleMessageViewSender")));
    // The page opens at the newest message, index 1 of two.
    EXPECT_EQ(Part(QStringLiteral("lstConvo"))->property("currentIndex").toInt(), 1);

    ConversationDataTemplateSelector selector;
    // The components stay empty: the selector only has to return the right pointer, so two
    // distinct addresses are enough.
    QQmlComponent own(engine.get()), other(engine.get());
    selector.CurrentUserTemplate = &own;
    selector.ResponderUserTemplate = &other;
    // A value that holds no message gets no template at all, not one of the two as a default.
    EXPECT_EQ(selector.SelectTemplateCore(QVariant()), nullptr);
    EXPECT_EQ(selector.SelectTemplateCore(QVariant::fromValue(thread->MessagesList()->At(0))), &other);
    EXPECT_EQ(selector.SelectTemplateCore(QVariant::fromValue(thread->MessagesList()->At(1))), &own);

    Messages::SingleMessage long_;
    // One unbroken run of 400 letters, wide enough to press against the limit at both widths tried
    // below.
    long_.MessageContent = QString(400, QLatin1Char('w'));
    auto *bubble = qobject_cast<MessageBubbleBase *>(Row(QStringLiteral("Brindlecap.Views.Messaging"), QStringLiteral("SingleMessageViewSender"), nullptr, nullptr, 500));
    ASSERT_TRUE(bubble);
    bubble->setProperty("message", QVariant::fromValue(long_));
    Settle();
    QQuickItem *content = InTree(bubble, QStringLiteral("panelContent"));
    // Four fifths of the width: 500 gives 400, and 1000 gives 800.
    EXPECT_DOUBLE_EQ(bubble->ContentMaxWidth(), 400);
    EXPECT_LE(content->width(), 400);
    bubble->setWidth(1000);
    Settle();
    EXPECT_DOUBLE_EQ(bubble->ContentMaxWidth(), 800);
    // Growing past the old limit shows that the content is laid out again when the bubble is
    // widened, and does not keep its first width.
    EXPECT_GT(content->width(), 400);
    EXPECT_LE(content->width(), 800);

    RecordingViewModel &model = *vm;
    model.calls.clear();
    bubble->tbContent_OnMarkdownLinkTapped(QStringLiteral("https://example.org/b"));
    Quiet();
    EXPECT_TRUE(model.calls.contains(QStringLiteral("OpenTappedLink(https://example.org/b,view)")));
}

// The reply field is as tall as what is typed (the placeholder on the field's line, not floating
// a few lines above it), sits at the foot of the Send button, and stops growing after a few lines.
TEST_F(ConversationTest, TheReplyFieldSitsOnItsLineAndGrowsWithItsText)
{
    Open(Thread({"quietfern", "demo_user"}));
    QQuickItem *box = Part(QStringLiteral("txtResp"));
    QQuickItem *send = Part(QStringLiteral("btnSend"));
    ASSERT_TRUE(box && send);
    QQuickItem *placeholder = nullptr;
    // The placeholder is reached as a child of the field and known by its text, so changing the
    // word "Reply" would make this search fail.
    for (QQuickItem *child : box->childItems())
        if (child->property("text").toString() == QLatin1String("Reply"))
            placeholder = child;
    ASSERT_TRUE(placeholder);
    // The items have different parents, so their bottoms can be compared only in scene
    // coordinates.
    const auto bottomOf = [](QQuickItem *item) { return item->mapToScene(QPointF(0, item->height())).y(); };
    const qreal bottomPadding = box->property("bottomPadding").toReal();

    EXPECT_NEAR(bottomOf(placeholder), bottomOf(box) - bottomPadding, 2);
    EXPECT_NEAR(bottomOf(box), bottomOf(send), 2);
    // The empty field's height, kept as the measure that the growth below is compared with.
    const qreal oneLine = box->height();

    QQuickItem *scroller = Part(QStringLiteral("responseScroller"));
    ASSERT_TRUE(scroller);
    Type(QStringLiteral("one\ntwo\nthree"));
    // Up to the field's cap, as tall as its lines.
    const auto followsText = [&] { return std::abs(scroller->height() - std::min<qreal>(box->implicitHeight(), 120)) < 1; };
    // The height follows the layout a little later, hence the wait. The scroller matches the text
    // up to 120: an implicit height of 70 gives 70, while 600 still gives 120.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return box->implicitHeight() > oneLine + 10 && followsText(); })) << scroller->height();
    EXPECT_GT(scroller->height(), oneLine + 10);
    EXPECT_NEAR(bottomOf(box), bottomOf(send), 2);

    // Thirty lines push the text's own height past 200, well over the cap, so now the scroller
    // must stop growing while the field inside it goes on.
    Type(QStringLiteral("a line\n").repeated(30));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return box->implicitHeight() > 200 && followsText(); })) << scroller->height();
    Settle();
    // The cap of 120 plus the tolerance of less than one that followsText allows.
    EXPECT_LE(scroller->height(), 121);
    // Even with the tallest field, the Send button must stay within the page; the half pixel
    // allows for rounding.
    EXPECT_LE(bottomOf(send), Page()->height() + 0.5);
}
