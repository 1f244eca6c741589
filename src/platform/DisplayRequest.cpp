/*
 * Counts the users who need the screen on and brings the desktop's screen saver into line with
 * that count. Each change of the count runs Sync, which compares what is wanted with what is held
 * and makes at most one bus call; when that call is done, Sync runs again to catch changes made
 * meanwhile.
 */
#include "platform/DisplayRequest.h"

#include <QCoroDBusPendingReply>
#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QPointer>
#include <utility>

Q_LOGGING_CATEGORY(lcDisplay, "brindlecap.display")

namespace platform {

namespace {
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");
} // namespace

DisplayRequest &DisplayRequest::Instance()
{
    // Never deleted, so the coroutine in Sync can keep a plain pointer to it across its waits.
    static auto *instance = new DisplayRequest;
    return *instance;
}

void DisplayRequest::RequestActive()
{
    ++m_active;
    Sync();
}

void DisplayRequest::RequestRelease()
{
    // Without this check the count would fall to -1, and the next request would only bring it back
    // to 0.
    if (m_active == 0)
        return;
    --m_active;
    Sync();
}

void DisplayRequest::Sync()
{
    // One call in flight at a time; its answer runs Sync again, so the last wish wins.
    if (m_pending)
        return;
    const bool want = m_active > 0;
    // A request and a release before the first answer leave the count at 0 with the inhibit still
    // in flight. Its answer sets m_held, the next Sync finds want false against held true, and
    // sends the UnInhibit.
    if (want == m_held)
        return;
    m_pending = true;
    // Everything the coroutine needs is passed as parameters, which are copied into its frame;
    // captures would be gone with the temporary lambda after the first wait.
    [](DisplayRequest *self, bool want) -> QCoro::Task<> {
        auto connection = QDBusConnection::sessionBus();
        if (want) {
            QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
            call << QStringLiteral("brindlecap") << QStringLiteral("Playing a video");
            QDBusPendingReply<quint32> reply = connection.asyncCall(call, 5000);
            co_await reply;
            if (reply.isError()) {
                // The desktop's state, the same for every video: said once.
                static bool told = false;
                if (!std::exchange(told, true))
                    qCInfo(lcDisplay).noquote() << "no screen saver answered here: a playing video cannot keep the screen on"
                                                << QStringLiteral("(%1)").arg(reply.error().name());
                // Counted as held so the release does not retry forever; nothing to undo.
                self->m_cookie = 0;
            } else {
                self->m_cookie = reply.value();
            }
            self->m_held = true;
        } else {
            // Cookie 0 marks an inhibit that failed, so there is no call to make and only the
            // state is reset.
            if (self->m_cookie != 0) {
                QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
                call << self->m_cookie;
                QDBusPendingReply<> reply = connection.asyncCall(call, 5000);
                co_await reply;
            }
            self->m_cookie = 0;
            self->m_held = false;
        }
        // Cleared before Sync, which would otherwise return at its first check.
        self->m_pending = false;
        emit self->StateChanged();
        self->Sync();
    }(this, want);
}

} // namespace platform
