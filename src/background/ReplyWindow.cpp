/*
 * Opens a reply window for a notification argument and carries its buttons to the listener. The
 * listener calls openReplyWindow, which lands in Open; that finds the argument's earlier window or
 * builds one from QML, then fills in text and message. A relay owned by the window turns its
 * signals into listener requests, and the outcome closes the window or shows the failure in it.
 */
#include "background/ReplyWindow.h"

#include "background/NotificationListener.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace background {
namespace {
// Turns one window's buttons into the listener's requests.
class ReplyRelay : public QObject
{
    Q_OBJECT
public:
    ReplyRelay(QQuickWindow *window, NotificationListener *listener, QString fullname)
        : QObject(window)
        , m_window(window)
        , m_listener(listener)
        , m_fullname(std::move(fullname))
    {
        // QQuickWindow has no such signals in C++, so the connection goes by name; the QML must
        // keep these exact signatures.
        connect(window, SIGNAL(sendRequested(QString)), this, SLOT(Send(QString)));
        connect(window, SIGNAL(markAsReadRequested()), this, SLOT(MarkAsRead()));
    }

public slots:
    void Send(const QString &text) { SendAsync(text); }
    void MarkAsRead() { MarkAsReadAsync(); }

private:
    QCoro::Task<> SendAsync(QString text)
    {
        // The relay is the window's child and dies with it, so after the wait only locals may be
        // touched, not members.
        QPointer<QQuickWindow> window(m_window);
        QPointer<NotificationListener> listener(m_listener);
        window->setProperty("message", QString());
        auto sent = listener->SendReplyAsync(m_fullname, text);
        const QString failed = co_await std::move(sent);
        if (!window)
            co_return;
        if (failed.isEmpty()) {
            window->close();
        } else {
            window->setProperty("text", text);
            window->setProperty("message", failed);
        }
    }
    QCoro::Task<> MarkAsReadAsync()
    {
        QPointer<QQuickWindow> window(m_window);
        auto read = m_listener->MarkAsReadAsync(m_fullname);
        co_await std::move(read);
        if (window)
            window->close();
    }

    QQuickWindow *m_window;
    NotificationListener *m_listener;
    QString m_fullname;
};
} // namespace

ReplyWindows::ReplyWindows(NotificationListener *listener)
    : QObject(listener)
    , m_listener(listener)
{
    listener->openReplyWindow = [this](const QString &argument, const QString &text, const QString &message) {
        Open(argument, text, message);
    };
}

ReplyWindows::~ReplyWindows()
{
    m_listener->openReplyWindow = nullptr;
    // The windows have no parent and must go before m_engine, which is destroyed after this body;
    // one already gone reads as null, and deleting null does nothing.
    for (const auto &window : std::as_const(m_windows))
        delete window.data();
}

QQuickWindow *ReplyWindows::Window(const QString &argument) const
{
    return m_windows.value(argument).data();
}

void ReplyWindows::Open(const QString &argument, const QString &text, const QString &message)
{
    const auto action = NotificationListener::ParseArgument(argument);
    if (!action)
        return;
    // Closing only hides a window, so it is found here and shown again; a destroyed one reads as
    // null and is rebuilt.
    QQuickWindow *window = Window(argument);
    if (!window) {
        if (!m_engine)
            m_engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/Brindlecap/Background/ReplyWindow.qml")));
        window = qobject_cast<QQuickWindow *>(component.create());
        if (!window) {
            qWarning() << "reply window:" << component.errorString();
            return;
        }
        m_windows.insert(argument, window);
        new ReplyRelay(window, m_listener, action->fullname);
    }
    window->setProperty("text", text);
    window->setProperty("message", message);
    window->show();
    window->raise();
}

} // namespace background

#include "ReplyWindow.moc"
