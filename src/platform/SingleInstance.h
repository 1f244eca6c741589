#pragma once
#include "platform/Activation.h"

#include <QDBusContext>
#include <QObject>
#include <QString>

namespace platform {

// One running app per user session: the first process owns a name on the session bus; a later
// start hands its activation to it and exits.
class SingleInstance : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.brindlecap.Activation")
public:
    static constexpr const char *ServiceName = "org.brindlecap.Brindlecap";
    static constexpr const char *ObjectPath = "/org/brindlecap/Activation";

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process now owns the name (or there is no session bus to share).
    bool Register();
    enum class Forwarded { Taken, NotOurs, NoAnswer };
    // Hands the activation to the process that owns the name, when that process is this program
    // run by this user; `why` says why not otherwise.
    static Forwarded Forward(const IActivatedEventArgs &args, QString *why = nullptr);

    static QString KindText(ActivationKind kind);
    static IActivatedEventArgs FromWire(const QString &kind, const QString &value);

public slots:
    // Called over the bus by a later start; refused from any other program.
    Q_SCRIPTABLE void Activate(const QString &kind, const QString &value);

signals:
    void Activated(const platform::IActivatedEventArgs &args);

private:
    bool m_registered = false;
};

// Reads a command line: no argument is a launch; "brindlecap:..." or "reddit:..." a protocol
// activation; "--toast=ARG" a toast activation.
struct CommandLine {
    bool IsLaunch = true;
    LaunchActivatedEventArgs Launch;
    IActivatedEventArgs Activation;
};
CommandLine ParseCommandLine(const QStringList &arguments);

} // namespace platform
