// Another program of the user on the session bus: takes the names it is given before our programs
// can, answers every call to them with an empty reply, and prints each call it receives
// ("CALL member arg|arg"). Prints "READY" once it owns the names; runs until stdin closes.
//
//   bus_squatter NAME...
#include "ServeUntilStdinCloses.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <cstdio>

namespace {
class Everything : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        QStringList args;
        for (const QVariant &a : message.arguments())
            args << a.toString();
        std::printf("CALL %s %s\n", qPrintable(message.member()), qPrintable(args.join(u'|')));
        std::fflush(stdout);
        connection.send(message.createReply());
        return true;
    }
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Everything everything;
    if (!bus.registerVirtualObject(QStringLiteral("/"), &everything, QDBusConnection::SubPath))
        return 2;
    for (const QString &name : QCoreApplication::arguments().mid(1))
        if (!bus.registerService(name))
            return 3;
    return ServeUntilStdinCloses(app);
}
