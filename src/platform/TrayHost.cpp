#include "platform/TrayHost.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace platform {
namespace {
const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

// The folder of the running program, read before the app object exists.
std::string ProgramFolder()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    std::string program(path, size_t(length));
    const size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}
} // namespace

TrayHost::TrayHost(QObject *parent)
    : QObject(parent), m_widgets(qApp && qApp->inherits("QApplication")),
      m_watcher(kWatcher, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForOwnerChange)
{
    if (m_widgets)
        return;
    connect(&m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { Ask(); });
    // A host that registers with a watcher already there.
    QDBusConnection::sessionBus().connect(kWatcher, QStringLiteral("/StatusNotifierWatcher"), kWatcher,
                                          QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(Ask()));
    Ask();
}

void TrayHost::Ask()
{
    QDBusMessage get = QDBusMessage::createMethodCall(kWatcher, QStringLiteral("/StatusNotifierWatcher"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
    auto *call = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, call] {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        // No watcher, or one that answers with anything but a boolean: no host.
        SetHostRegistered(!reply.isError() && reply.value().variant().typeId() == QMetaType::Bool &&
                          reply.value().variant().toBool());
    });
}

void TrayHost::SetHostRegistered(bool registered)
{
    if (registered == m_hostRegistered)
        return;
    m_hostRegistered = registered;
    emit AvailableChanged();
}

namespace {
// An X connection, open only where Qt would draw on an X server: another platform has no use for
// its tray.
struct XConnection {
    XConnection()
    {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        if ((!platform.isEmpty() && !platform.startsWith("xcb")) || qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        connection = xcb_connect(nullptr, &screen);
    }
    ~XConnection()
    {
        if (connection)
            xcb_disconnect(connection);
    }
    XConnection(const XConnection &) = delete;
    XConnection &operator=(const XConnection &) = delete;

    bool TrayOwned() const
    {
        if (!connection || xcb_connection_has_error(connection))
            return false;
        const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen);
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr);
        bool owned = false;
        if (atom && atom->atom != XCB_ATOM_NONE) {
            xcb_get_selection_owner_reply_t *owner =
                xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
            owned = owner && owner->owner != XCB_WINDOW_NONE;
            std::free(owner);
        }
        std::free(atom);
        return owned;
    }

    xcb_connection_t *connection = nullptr;
    int screen = 0;
};
} // namespace

bool TrayHost::XEmbedTrayOnDisplay()
{
    return XConnection().TrayOwned();
}

std::unique_ptr<QGuiApplication> TrayHost::MakeApplication(int &argc, char **argv)
{
    // Open until the app object has its own connection: an X server that loses its last client
    // resets, and the next one to connect waits for that.
    const XConnection display;
    if (const std::string folder = ProgramFolder(); !folder.empty() && display.TrayOwned()) {
        // Beside the program, where the build and the install both put it; never from a path the
        // environment gives.
        const std::string module = folder + "/" BRINDLECAP_MODULES_FROM_PROGRAM "/brindlecap-widgets.so";
        using Make = QGuiApplication *(*)(int *, char **);
        if (void *handle = dlopen(module.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
            if (auto make = reinterpret_cast<Make>(dlsym(handle, "brindlecap_widgets_application")))
                return std::unique_ptr<QGuiApplication>(make(&argc, argv));
        }
        // The icon then goes only into a StatusNotifier host.
        const char *error = dlerror();
        std::fprintf(stderr, "brindlecap: the X11 tray needs %s, which did not load (%s)\n", module.c_str(), error ? error : "no entry point");
    }
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace platform
