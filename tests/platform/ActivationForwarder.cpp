// A start of the app as far as the session name goes: "--serve" runs as the first instance and
// prints each activation handed to it ("ACTIVATED kind value") after "READY"; otherwise it hands
// its command line to the running instance. Exit codes: 0 taken, 1 no answer, 3 nobody was
// running, 4 the name is held by a program that is not this one (and it says why on stderr).
#include "platform/SingleInstance.h"

#include "ServeUntilStdinCloses.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    platform::SingleInstance instance;
    if (arguments.contains(QStringLiteral("--serve"))) {
        if (!instance.Register())
            return 2;
        QObject::connect(&instance, &platform::SingleInstance::Activated, &app, [](const platform::IActivatedEventArgs &args) {
            const QString value = args.Kind == platform::ActivationKind::Protocol ? args.Uri.toString() : args.Argument;
            std::printf("ACTIVATED %s %s\n", qPrintable(platform::SingleInstance::KindText(args.Kind)), qPrintable(value));
            std::fflush(stdout);
        });
        return ServeUntilStdinCloses(app);
    }
    const auto line = platform::ParseCommandLine(arguments);
    if (instance.Register())
        return 3;
    auto args = line.Activation;
    if (line.IsLaunch)
        args.Kind = platform::ActivationKind::Launch;
    QString why;
    switch (platform::SingleInstance::Forward(args, &why)) {
    case platform::SingleInstance::Forwarded::Taken: return 0;
    case platform::SingleInstance::Forwarded::NotOurs:
        std::fprintf(stderr, "not ours: %s\n", qPrintable(why));
        return 4;
    case platform::SingleInstance::Forwarded::NoAnswer: break;
    }
    return 1;
}
