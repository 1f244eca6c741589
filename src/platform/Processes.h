#pragma once
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace platform {

// Runs a program found on PATH with an argument list (never a shell), its output discarded;
// its exit code, or none when it is missing, did not start, crashed or outlasted `timeout`
// (for the start and again for the run).
QCoro::Task<std::optional<int>> RunProgram(QString program, QStringList arguments, std::chrono::milliseconds timeout);

} // namespace platform
