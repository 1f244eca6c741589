#pragma once
#include <QCoroTask>
#include <QStringList>
#include <optional>
#include <span>

namespace vmdump {
class Run;

// One subcommand: runs its operation on the started view model, waits for its loads and prints
// its records; the caller prints the dialogs and the view model after it. Gives the exit code
// (2: wrong arguments).
struct Subcommand {
    const char *name;
    const char *usage;
    QCoro::Task<int> (*run)(Run &run, QStringList args);
};

std::span<const Subcommand> Subcommands();

// Takes "NAME VALUE" out of `args`; none when NAME is absent or has no value.
std::optional<QString> TakeOption(QStringList &args, const QString &name);

} // namespace vmdump
