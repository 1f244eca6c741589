/*
 * Lets one process per session bus hold a well-known name and passes later starts to it. When
 * Register returns false, Forward can send an activation to the holder as two strings, which reach
 * Activate there and leave as the Activated signal. KindText and FromWire are the two ends of that
 * encoding, so their words must agree. Each side checks which program its peer is before going on.
 */
#include "platform/SingleInstance.h"

#include "platform/BusPeers.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace platform {

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

SingleInstance::~SingleInstance()
{
    // Stays false when there was no bus or the name was taken, so a process that lost the name
    // never tries to release it.
    if (m_registered) {
        QDBusConnection::sessionBus().unregisterObject(QString::fromLatin1(ObjectPath));
        QDBusConnection::sessionBus().unregisterService(QString::fromLatin1(ServiceName));
    }
}

bool SingleInstance::Register()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return true; // nothing to share a session with: run on our own
    // The name comes first: a process that fails to get it exports no object.
    if (!bus.registerService(QString::fromLatin1(ServiceName)))
        return false;
    bus.registerObject(QString::fromLatin1(ObjectPath), this, QDBusConnection::ExportScriptableSlots);
    m_registered = true;
    return true;
}

QString SingleInstance::KindText(ActivationKind kind)
{
    switch (kind) {
    case ActivationKind::Protocol:
        return QStringLiteral("protocol");
    case ActivationKind::ToastNotification:
        return QStringLiteral("toast");
    case ActivationKind::Launch:
        break;
    }
    return QStringLiteral("launch");
}

IActivatedEventArgs SingleInstance::FromWire(const QString &kind, const QString &value)
{
    IActivatedEventArgs args;
    if (kind == QLatin1String("protocol")) {
        args.Kind = ActivationKind::Protocol;
        args.Uri = QUrl(value);
    } else if (kind == QLatin1String("toast")) {
        args.Kind = ActivationKind::ToastNotification;
        args.Argument = value;
    } else {
        // An unknown kind also becomes a launch, with its value kept as the argument.
        args.Kind = ActivationKind::Launch;
        args.Argument = value;
    }
    return args;
}

SingleInstance::Forwarded SingleInstance::Forward(const IActivatedEventArgs &args, QString *why)
{
    // Whoever took the name first would otherwise be handed the link, and the app would not start.
    const auto owner = IdentifyBusPeer(QDBusConnection::sessionBus(), QString::fromLatin1(ServiceName));
    // An empty text must mean that owner holds a peer, as it is dereferenced below.
    const QString notOurs = WhyNotOurs(owner, {OwnExecutable()});
    if (!notOurs.isEmpty()) {
        if (why)
            *why = notOurs;
        return Forwarded::NotOurs;
    }
    // To the unique name checked, not to whoever holds the well-known one by now.
    auto call = QDBusMessage::createMethodCall(owner->UniqueName, QString::fromLatin1(ObjectPath),
                                               QStringLiteral("org.brindlecap.Activation"), QStringLiteral("Activate"));
    // The encoded form survives the trip as plain text: "brindlecap:a b" travels as
    // "brindlecap:a%20b", and FromWire parses it back into a QUrl.
    const QString value = args.Kind == ActivationKind::Protocol ? args.Uri.toString(QUrl::FullyEncoded) : args.Argument;
    call << KindText(args.Kind) << value;
    // Another process answers, so a blocking call is fine here (before our own event loop runs).
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    // An error reply counts as no answer, be it a refusal from Activate or the 5000 ms running
    // out.
    if (reply.type() == QDBusMessage::ReplyMessage)
        return Forwarded::Taken;
    if (why)
        *why = reply.errorMessage();
    return Forwarded::NoAnswer;
}

void SingleInstance::Activate(const QString &kind, const QString &value)
{
    // A direct call within the process has no bus sender to identify, so it skips the check.
    if (calledFromDBus()) {
        const QString why = WhyNotOurs(IdentifyBusPeer(connection(), message().service()), OwnPrograms());
        if (!why.isEmpty()) {
            qWarning("brindlecap: refused an activation over the bus: %s", qPrintable(why));
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Only Brindlecap may hand Brindlecap a start."));
            return;
        }
    }
    emit Activated(FromWire(kind, value));
}

CommandLine ParseCommandLine(const QStringList &arguments)
{
    CommandLine line;
    // Index 0 is the program's own name.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a.startsWith(QLatin1String("--toast="))) {
            line.IsLaunch = false;
            line.Activation.Kind = ActivationKind::ToastNotification;
            // The prefix "--toast=" is 8 characters long, so "--toast=abc" yields "abc".
            line.Activation.Argument = a.mid(8);
            return line;
        }
        if (a.startsWith(QLatin1String("brindlecap:"), Qt::CaseInsensitive)
            || a.startsWith(QLatin1String("reddit:"), Qt::CaseInsensitive)) {
            line.IsLaunch = false;
            line.Activation.Kind = ActivationKind::Protocol;
            line.Activation.Uri = QUrl(a);
            return line;
        }
        // The scan goes on after a plain argument, because an activation further along still
        // decides the result.
        if (!a.startsWith(QLatin1String("-")))
            line.Launch.Arguments = a;
    }
    return line;
}

} // namespace platform
