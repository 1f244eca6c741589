/*
 * Drives a NotificationListener living in the test process against a fake notification server and
 * a fake web service, and checks what button presses, inline replies, closes and bus calls lead
 * to. A typical test calls StartAll, puts up a notification with Show and sends the fake desktop a
 * text command naming the id it got back. Handle waits for the listener's Handled signal, so the
 * service's request log, the desktop's journal and the toast history are read after the work is
 * done. Canned service answers have to be in place before the command goes out, because the
 * listener calls the service as soon as it hears from the desktop.
 */
#include "BusSquatter.h"
#include "FakeDesktop.h"
#include "ServiceFixture.h"
#include "background/NotificationListener.h"
#include "background/ReplyWindow.h"
#include "platform/Notifications.h"
#include "platform/ToastNotifier.h"

#include <QCoroSignal>
#include <QDBusPendingReply>
#include <QJsonArray>
#include <QGuiApplication>
#include <QUrlQuery>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

namespace {
using background::NotificationListener;

// Both arguments name the same item. The listener drops the leading "BC" before it calls the
// service, so the requests carry t1_abc.
const QString kReply = QStringLiteral("action=reply&id=BCt1_abc");
const QString kMark = QStringLiteral("action=markasread&id=BCt1_abc");

// Holds one desktop, one listener and one set of reply windows per test. The service comes from
// the base fixture and is reachable from static functions and captureless lambdas, so it belongs
// to the suite and not to a single test object.
class ListenerTest : public ServiceTest
{
protected:
    // Signs in and prepares the service for the plain case, in which both the comment and the
    // mark-as-read succeed. The toast history outlives a listener, so it is emptied first;
    // leftovers would upset the history sizes that tests compare with 1 or 0.
    void SetUp() override
    {
        ServiceTest::SetUp();
        platform::ToastHistory::Clear();
        SignIn();
        // A "fault" is simply a canned answer, here a success. The empty errors array matters: a
        // status of 200 with an entry in it counts as a refused reply. A test that wants another
        // answer calls ClearFaults first, which drops this one and the next.
        service->AddFault(Reply("/api/comment", 200, R"({"json":{"errors":[]}})", "POST"));
        service->AddFault(Reply("/api/read_message", 200, "{}", "POST"));
    }
    void TearDown() override
    {
        // The order follows who points at whom. The windows were given a raw pointer to the
        // listener, so they go first, and the listener goes before the desktop it talks to.
        windows.reset();
        listener.reset();
        desktop.reset();
        ServiceTest::TearDown();
    }

    // The options are passed to the fake desktop, for example to make it one without inline
    // replies. The desktop has to be ready before the listener starts, since the listener needs a
    // notification server to talk to. A failed ASSERT here leaves this helper but not the calling
    // test.
    void StartAll(QStringList desktopOptions = {})
    {
        desktop = std::make_unique<FakeDesktop>(desktopOptions);
        ASSERT_TRUE(desktop->ready);
        listener = std::make_unique<NotificationListener>();
        windows = std::make_unique<background::ReplyWindows>(listener.get());
        // Records the argument in place of opening the app, and is set before Start so that no
        // activation can come in without it.
        listener->activateApp = [this](const QString &argument) { activated << argument; };
        ASSERT_TRUE(listener->Start());
    }

    // Returns the id by which the desktop knows the notification; zero means that it was not
    // shown. Commands such as "press" and "reply" need this id.
    quint32 Show(const QString &reply = kReply, const QString &mark = kMark)
    {
        // The tag is built from both arguments, so toasts for different items get different tags
        // and do not stand for one another. The expiry lies two days ahead, far beyond the length
        // of a test.
        platform::ToastNotifier::Toast toast{QStringLiteral("dee"), QStringLiteral("hi"), QStringLiteral("id_") + reply + mark,
                                             QStringLiteral("toast"), QDateTime::currentDateTimeUtc().addDays(2), reply, mark};
        return testsupport::Run(platform::ToastNotifier::ShowAsync(std::move(toast)));
    }

    // Runs a desktop command and waits until the listener has dealt with it.
    void Handle(const QString &command)
    {
        // The spy is connected before the command is sent; connected afterwards, it could miss a
        // quick answer and wait in vain.
        QSignalSpy handled(listener.get(), &NotificationListener::Handled);
        desktop->Command(command);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return handled.count() > 0; })) << command.toStdString();
    }

    // Gives the text of the one comment posted. With no comment or several it gives a marker such
    // as "<2 comments>", so the caller's comparison fails and shows the count at the same time.
    static QString PostedText()
    {
        const auto comments = service->Requests("/api/comment");
        if (comments.size() != 1)
            return QStringLiteral("<%1 comments>").arg(comments.size());
        const QUrlQuery form(QString::fromStdString(comments[0].body));
        // Checked here so that each test reading the text also proves that it went to the right
        // item.
        EXPECT_EQ(form.queryItemValue(QStringLiteral("thing_id")), QStringLiteral("t1_abc"));
        // FullyDecoded turns percent escapes back into characters; the default form would leave
        // some of them encoded and the comparison with the typed text would fail.
        return form.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
    }

    std::unique_ptr<FakeDesktop> desktop;
    std::unique_ptr<NotificationListener> listener;
    std::unique_ptr<background::ReplyWindows> windows;
    QStringList activated;
};
} // namespace

TEST_F(ListenerTest, InlineReplyPostsTheWholeTextThenMarksRead)
{
    StartAll();
    const quint32 id = Show();
    ASSERT_NE(id, 0u);
    // Characters that have a meaning in a form body. A bare & would end the field after "a", and a
    // literal %20 has to travel as %2520 or it would come back as a space.
    const QString text = QStringLiteral("a&b=c+d ü %20");
    Handle(QStringLiteral("reply %1 %2").arg(id).arg(text));
    EXPECT_EQ(PostedText(), text);
    // The whole log is taken, not just one path, so that the order and the absence of further
    // requests are checked too: the comment goes first, and the item is marked read after it was
    // accepted.
    const auto all = service->Requests();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].path, "/api/comment");
    EXPECT_EQ(all[1].path, "/api/read_message");
    EXPECT_EQ(all[1].body, "id=t1_abc");
}

TEST_F(ListenerTest, FailedReplyKeepsItsTextInTheWindowAndMarksNothing)
{
    StartAll();
    // Drops the success answers from SetUp, which could otherwise be served in place of the
    // failure.
    service->ClearFaults();
    service->AddFault(Reply("/api/comment", 500, {}, "POST"));
    const quint32 id = Show();
    Handle(QStringLiteral("reply %1 keep me").arg(id));
    EXPECT_TRUE(service->Requests("/api/read_message").empty());
    // Reply windows are looked up by the reply argument of their notification. The failed inline
    // reply opened this one without a button being pressed.
    QQuickWindow *window = windows->Window(kReply);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->objectName(), QStringLiteral("replyWindow"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->property("text").toString(), QStringLiteral("keep me"));
    EXPECT_EQ(window->property("message").toString(), NotificationListener::ReplyFailed);

    // Sent again from the window once the service answers.
    service->ClearFaults();
    // No answer for the mark-as-read is queued again after the clearing; the wait below looks for
    // the request itself, not for its outcome.
    service->AddFault(Reply("/api/comment", 200, "{}", "POST"));
    // The window's signal is emitted by name because the test holds it as a plain QQuickWindow,
    // which does not declare it. The text is passed along as the send button would do.
    QMetaObject::invokeMethod(window, "sendRequested", Q_ARG(QString, QStringLiteral("keep me")));
    ASSERT_TRUE(testsupport::WaitUntil([] { return service->Requests("/api/read_message").size() == 1; }));
}

TEST_F(ListenerTest, ReplyRefusedAtStatus200SaysTheServicesReasonAndMarksNothing)
{
    StartAll();
    service->ClearFaults();
    // An error is a row of code, text and field. The middle entry is the one that reaches the
    // window; the code is not shown to the user.
    service->AddFault(Reply("/api/comment", 200, R"({"json": {"errors": [["DELETED_COMMENT", "that comment has been deleted", "parent"]]}})",
                            "POST"));
    const quint32 id = Show();
    Handle(QStringLiteral("reply %1 too late").arg(id));
    QQuickWindow *window = windows->Window(kReply);
    ASSERT_TRUE(window);
    // The general failure sentence stays in front, and the service's reason follows after a blank
    // line.
    EXPECT_EQ(window->property("message").toString(),
              NotificationListener::ReplyFailed + QStringLiteral("\n\nReddit says: that comment has been deleted"));
    EXPECT_EQ(window->property("text").toString(), QStringLiteral("too late"));
    EXPECT_TRUE(service->Requests("/api/read_message").empty());
}

// The service's reason can be longer than the window is wide (its rate limit's is): it wraps
// inside the window, above the text kept for another try.
TEST_F(ListenerTest, AReasonLongerThanTheWindowWrapsInsideIt)
{
    StartAll();
    service->ClearFaults();
    service->AddFault(Reply("/api/comment", 200,
                            R"({"json": {"errors": [["RATELIMIT", "Looks like you've been doing that a lot. Take a break for 9 minutes before trying again.", "ratelimit"]]}})",
                            "POST"));
    const quint32 id = Show();
    Handle(QStringLiteral("reply %1 soon").arg(id));
    QQuickWindow *window = windows->Window(kReply);
    ASSERT_TRUE(window);
    // Both items are found by object name, so renaming them in the window's QML breaks this test.
    auto *message = window->findChild<QQuickItem *>(QStringLiteral("replyMessage"));
    auto *text = window->findChild<QQuickItem *>(QStringLiteral("replyText"));
    ASSERT_TRUE(message && text);
    // Once laid out: wrapped into lines, or a failure when it never wraps.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return message->isVisible() && message->property("lineCount").toInt() > 3; }))
        << message->property("lineCount").toInt() << " lines";
    // contentWidth is the width the text really takes up, which can exceed the item's own width
    // when it does not wrap. Measuring the item alone would miss text running over the edge.
    const QRectF shown = message->mapRectToScene(QRectF(0, 0, message->property("contentWidth").toReal(), message->height()));
    EXPECT_LE(shown.right(), window->width()) << "the reason runs out of the window";
    // Compares the lower edge of the reason with the upper edge of the text box in window
    // coordinates. The half pixel allows for rounding in the layout.
    EXPECT_LE(message->mapRectToScene(QRectF(0, 0, message->width(), message->height())).bottom(),
              text->mapRectToScene(QRectF(0, 0, text->width(), text->height())).top() + 0.5);
    EXPECT_GT(text->height(), 20) << "the text box keeps room to write in";
}

TEST_F(ListenerTest, EmptyReplySendsNothingAndMarkAsReadSendsOneRequest)
{
    StartAll();
    const quint32 id = Show();
    // An empty reply (or one of spaces) is answered in words; the badge does not count the notice.
    for (const char *text : {"", "   "}) {
        SCOPED_TRACE(std::string("'") + text + "'");
        // The journal keeps growing through the loop, so the count is taken anew each time: 1
        // before the first pass and 2 after it, then 2 and 3.
        const qsizetype before = desktop->Entries(QStringLiteral("Notify")).size();
        Handle(QStringLiteral("reply %1 %2").arg(id).arg(QLatin1String(text)));
        EXPECT_TRUE(service->Requests().empty());
        const auto notes = desktop->Entries(QStringLiteral("Notify"));
        ASSERT_EQ(notes.size(), before + 1);
        EXPECT_EQ(notes.last()["body"].toString(), NotificationListener::ReplyEmpty);
        // The notice has no buttons, so it cannot set off another action.
        EXPECT_TRUE(notes.last()["actions"].toArray().isEmpty());
        // The one entry is the original toast; the notice is not recorded in the history.
        EXPECT_EQ(platform::ToastHistory::GetHistory().size(), 1);
    }
    // The original notification is still known after two empty replies, so its own button works as
    // before.
    Handle(QStringLiteral("press %1 %2").arg(id).arg(kMark));
    const auto all = service->Requests();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].path, "/api/read_message");
    EXPECT_EQ(all[0].body, "id=t1_abc");
}

TEST_F(ListenerTest, WithoutInlineRepliesTheReplyButtonOpensTheWindow)
{
    StartAll({QStringLiteral("--no-inline-reply")});
    const quint32 id = Show();
    const auto notes = desktop->Entries(QStringLiteral("Notify"));
    ASSERT_EQ(notes.size(), 1);
    // The notification protocol sends actions as one flat list in which key and label alternate. A
    // key found at index 0 therefore has its label at index 1, hence at + 1.
    const QJsonArray actions = notes[0]["actions"].toArray();
    const int at = int(actions.toVariantList().indexOf(kReply));
    ASSERT_GE(at, 0);
    EXPECT_EQ(actions[at + 1].toString(), QStringLiteral("Reply"));

    Handle(QStringLiteral("press %1 %2").arg(id).arg(kReply));
    // Searched among the application's top-level windows, so the test does not lean on
    // ReplyWindows to say that a window is on screen.
    QQuickWindow *window = nullptr;
    for (QWindow *w : QGuiApplication::topLevelWindows())
        if (w->objectName() == QLatin1String("replyWindow") && w->isVisible())
            window = qobject_cast<QQuickWindow *>(w);
    ASSERT_TRUE(window);
    auto *send = window->findChild<QQuickItem *>(QStringLiteral("sendButton"));
    ASSERT_TRUE(send);
    // Sending is disabled while the text is empty, so an empty reply cannot start from the window.
    // Setting the text property has the same effect as typing.
    EXPECT_FALSE(send->isEnabled());
    window->setProperty("text", QStringLiteral("typed"));
    EXPECT_TRUE(send->isEnabled());
    EXPECT_TRUE(service->Requests().empty());

    // Marking as read from the window sends the request and also hides the window, without a reply
    // having been written.
    QMetaObject::invokeMethod(window, "markAsReadRequested");
    ASSERT_TRUE(testsupport::WaitUntil([] { return service->Requests("/api/read_message").size() == 1; }));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !window->isVisible(); }));
}

TEST_F(ListenerTest, ActionsFromElsewhereOrForOthersAreIgnored)
{
    StartAll();
    const quint32 id = Show();
    // Its argument carries two ids. The listener must not pick one of them, so pressing this
    // button later counts as handled but sends nothing.
    const quint32 bad = Show(QString(), QStringLiteral("action=markasread&id=BCt1_abc&id=t3_other"));
    // Someone else on the bus speaking as the server.
    QProcess::execute(QStringLiteral("dbus-send"),
                      {QStringLiteral("--session"), QStringLiteral("--type=signal"), QStringLiteral("/org/freedesktop/Notifications"),
                       QStringLiteral("org.freedesktop.Notifications.ActionInvoked"), QStringLiteral("uint32:%1").arg(id),
                       QStringLiteral("string:") + kMark});
    desktop->Command(QStringLiteral("press 9999 %1").arg(kMark)); // not ours
    // Sent last, so that the desktop has already delivered the press for the unknown id when
    // Handled arrives; an empty request log then speaks for both.
    Handle(QStringLiteral("press %1 %2").arg(bad).arg(QStringLiteral("action=markasread&id=BCt1_abc&id=t3_other")));
    EXPECT_TRUE(service->Requests().empty());
    // The argument check is strict about letter case, about the "BC" prefix and about the action's
    // name. The kind of item is less narrow: t4 is accepted as well as t1.
    EXPECT_FALSE(NotificationListener::ParseArgument(QStringLiteral("action=markasread&id=BCT1_ABC")));
    EXPECT_FALSE(NotificationListener::ParseArgument(QStringLiteral("action=markasread&id=t1_abc")));
    EXPECT_FALSE(NotificationListener::ParseArgument(QStringLiteral("action=delete&id=BCt1_abc")));
    EXPECT_TRUE(NotificationListener::ParseArgument(QStringLiteral("action=reply&id=BCt4_9z")));

    // "default" is the protocol's key for a click on the notification itself, not on a button. It
    // opens the app with the reply argument and sends nothing to the service.
    Handle(QStringLiteral("press %1 default").arg(id));
    EXPECT_EQ(activated, QStringList{kReply});
}

// Another process of the user calling the listener: it would have the user's reply posted to a
// comment of its choosing. Refused; the same call from our own program is taken.
TEST_F(ListenerTest, OnlyOurProgramsMayShowOrRemoveNotifications)
{
    StartAll();
    const QString evilReply = QStringLiteral("action=reply&id=BCt1_evil");
    // Calls the listener from a separate dbus-send process and returns what it printed on its
    // error stream. With --print-reply the tool waits for the answer and exits with a code other
    // than zero when that is an error.
    const auto foreign = [](const QStringList &call) {
        QProcess send;
        send.start(QStringLiteral("dbus-send"), QStringList{QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                                            QStringLiteral("--dest=") + NotificationListener::BusName(), QStringLiteral("/")} + call);
        // Waits with WaitUntil and not with waitForFinished, because the listener that has to
        // answer lives in this process. Blocking here would leave the call unanswered until it
        // timed out.
        EXPECT_TRUE(testsupport::WaitUntil([&] { return send.state() == QProcess::NotRunning; }, std::chrono::seconds(20)));
        EXPECT_NE(send.exitCode(), 0);
        return QString::fromUtf8(send.readAllStandardError());
    };
    // dbus-send takes interface and method as one dotted word. The interface has the same name as
    // the bus name, so the method is appended to it.
    const QString iface = NotificationListener::BusName() + QLatin1Char('.');
    EXPECT_TRUE(foreign({iface + QStringLiteral("Show"), QStringLiteral("string:dee"), QStringLiteral("string:hi"), QStringLiteral("string:t"),
                         QStringLiteral("string:toast"), QStringLiteral("string:") + evilReply, QStringLiteral("string:")})
                    .contains(QLatin1String("AccessDenied")));
    // The refusal must come before anything happens: nothing was put on screen and nothing entered
    // the history.
    EXPECT_TRUE(desktop->Entries(QStringLiteral("Notify")).isEmpty());
    EXPECT_TRUE(platform::ToastHistory::GetHistory().isEmpty());

    // Through the bus from this program (as the inbox check does, from a connection of its own):
    // shown, and a foreign process cannot take it down.
    QDBusConnection ours = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("listener-caller"));
    QDBusMessage show = QDBusMessage::createMethodCall(NotificationListener::BusName(), QStringLiteral("/"), NotificationListener::BusName(),
                                                       QStringLiteral("Show"));
    // The order is title, text, tag, group, reply argument and mark argument, the same as in the
    // refused call above.
    show << QStringLiteral("dee") << QStringLiteral("hi") << QStringLiteral("t") << QStringLiteral("toast") << kReply << kMark;
    // Asynchronous, since caller and listener share this process; a blocking call would keep the
    // listener from answering.
    QDBusPendingReply<uint> shown = ours.asyncCall(show);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return shown.isFinished(); }));
    ASSERT_TRUE(shown.isValid()) << shown.error().message().toStdString();
    EXPECT_GT(shown.value(), 0u);
    EXPECT_TRUE(foreign({iface + QStringLiteral("RemoveGroup"), QStringLiteral("string:toast")}).contains(QLatin1String("AccessDenied")));
    EXPECT_EQ(platform::ToastHistory::GetHistory().size(), 1);

    // The user's reply goes to the item our notification was shown for, and only there.
    Handle(QStringLiteral("reply %1 fine").arg(shown.value()));
    EXPECT_EQ(PostedText(), QStringLiteral("fine"));
}

// The desktop hands back the key of the button pressed: a key the notification was not shown
// with (another item's, another action) does nothing.
TEST_F(ListenerTest, OnlyTheNotificationsOwnActionsAreHonoured)
{
    // Without inline replies the reply action is an ordinary button too, so a foreign reply key
    // can be pressed like the mark key.
    StartAll({QStringLiteral("--no-inline-reply")});
    const quint32 id = Show();
    // Both keys are well formed and would pass the argument check. Comparing them with the
    // arguments this notification was shown with is what turns them away.
    desktop->Command(QStringLiteral("press %1 action=markasread&id=BCt1_other").arg(id));
    desktop->Command(QStringLiteral("press %1 action=reply&id=BCt3_other").arg(id));
    Handle(QStringLiteral("press %1 %2").arg(id).arg(kMark)); // its own, after them
    const auto reads = service->Requests("/api/read_message");
    // If the first press had been honoured there would be a second request here, for t1_other.
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].body, "id=t1_abc");
    EXPECT_TRUE(service->Requests("/api/comment").empty());
}

TEST_F(ListenerTest, ClosesFollowTheHistoryAndTheBadgeAndIdleEnds)
{
    StartAll();
    const quint32 first = Show();
    const quint32 second = Show(QStringLiteral("action=reply&id=BCt1_def"), QString());
    ASSERT_NE(first, second);
    QSignalSpy idle(listener.get(), &NotificationListener::Idle);
    const auto badge = [this] { return desktop->LastOwnBadge(); };
    // Clears out the badges sent while the two notifications were shown, so the values read below
    // come from the closes.
    desktop->ClearJournal();
    desktop->Command(QStringLiteral("expire %1").arg(first));
    // The badge follows the number of open notifications: two were shown, one expires and 1 is
    // left; the dismissal below brings it to 0.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return badge() == 1; }));
    EXPECT_EQ(platform::ToastHistory::GetHistory().size(), 1);
    // One notification is still open, so the listener must stay to answer it. Idle is due once,
    // after the last one has closed.
    EXPECT_EQ(idle.count(), 0);
    desktop->Command(QStringLiteral("dismiss %1").arg(second));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return badge() == 0; }));
    EXPECT_TRUE(platform::ToastHistory::GetHistory().isEmpty());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return idle.count() == 1; }));
}

TEST_F(ListenerTest, AtStartWhatAnEarlierListenerShowedIsClosed)
{
    // An entry with desktop id 77 that this listener did not show, written before it starts.
    // Nobody could answer its buttons properly any more, so starting has to close it by that id
    // and empty the history.
    platform::ToastHistory::Add({QStringLiteral("id_t1_old"), QStringLiteral("toast"), 77, QStringLiteral("action=reply&id=BCt1_old")});
    StartAll();
    EXPECT_TRUE(platform::ToastHistory::GetHistory().isEmpty());
    ASSERT_TRUE(testsupport::WaitUntil([this] { return !desktop->Entries(QStringLiteral("CloseNotification")).isEmpty(); }));
    EXPECT_EQ(desktop->Entries(QStringLiteral("CloseNotification"))[0]["id"].toInt(), 77);
}
