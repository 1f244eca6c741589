/*
 * Wraps callables as commands with an optional gate, where no gate means allowed. The synchronous
 * kind checks its gate before running. The asynchronous kind starts regardless, and errors from
 * its unawaited runs go to one process-wide sink.
 */
#include "core/bindable/DelegateCommand.h"

#include <QMetaMethod>
#include <stdexcept>

namespace {
AsyncDelegateCommand::ErrorSink &Sink()
{
    static AsyncDelegateCommand::ErrorSink sink;
    return sink;
}
} // namespace

DelegateCommand::DelegateCommand(Action execute, Gate canExecute, QObject *parent)
    : QObject(parent), m_Execute(std::move(execute)), m_CanExecute(std::move(canExecute))
{
    // Tests the member because the parameter has already been moved from.
    if (!m_Execute)
        throw std::invalid_argument("execute");
}

bool DelegateCommand::CanExecute(const QVariant &) const
{
    return !m_CanExecute || m_CanExecute();
}

void DelegateCommand::Execute(const QVariant &parameter)
{
    if (CanExecute(parameter))
        m_Execute(parameter);
}

void DelegateCommand::RaiseCanExecuteChanged()
{
    emit CanExecuteChanged();
}

AsyncDelegateCommand::AsyncDelegateCommand(Action execute, Gate canExecute, QObject *parent)
    : QObject(parent), _canExecute(std::move(canExecute)), _asyncExecute(std::move(execute))
{
}

bool AsyncDelegateCommand::CanExecute(const QVariant &parameter) const
{
    return !_canExecute || _canExecute(parameter);
}

// The awaiting caller receives any exception here, not the sink. The action is not copied as in
// Execute, so the command should stay alive until the run ends.
QCoro::Task<> AsyncDelegateCommand::ExecuteAsync(QVariant parameter)
{
    co_await _asyncExecute(std::move(parameter));
}

namespace {
// Runs one unawaited command body; an error that escapes it ends in the sink, never in terminate().
QCoro::Task<> RunDetached(AsyncDelegateCommand::Action action, QVariant parameter)
{
    try {
        co_await action(std::move(parameter));
    } catch (...) {
        // With no sink set, the error is dropped.
        if (Sink())
            Sink()(std::current_exception());
    }
}
} // namespace

void AsyncDelegateCommand::Execute(const QVariant &parameter)
{
    // The action is copied into the run so a run outlives a command destroyed meanwhile.
    RunDetached(_asyncExecute, parameter);
}

void AsyncDelegateCommand::RaiseCanExecuteChanged()
{
    emit CanExecuteChanged();
}

void AsyncDelegateCommand::SetUnhandledErrorSink(ErrorSink sink)
{
    Sink() = std::move(sink);
}
