// A second start: hands its command line to the running instance and reports whether it was taken.
#include "platform/SingleInstance.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto line = platform::ParseCommandLine(QCoreApplication::arguments());
    platform::SingleInstance instance;
    if (instance.Register())
        return 3; // nobody was running
    auto args = line.Activation;
    if (line.IsLaunch)
        args.Kind = platform::ActivationKind::Launch;
    return platform::SingleInstance::Forward(args) ? 0 : 1;
}
