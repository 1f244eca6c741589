#pragma once
#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <functional>

// A synchronous command. The gate takes no argument; Execute honours it.
class DelegateCommand : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void(const QVariant &)>;
    using Gate = std::function<bool()>;

    // Throws std::invalid_argument("execute") when the action is empty.
    explicit DelegateCommand(Action execute, Gate canExecute = {}, QObject *parent = nullptr);

    Q_INVOKABLE bool CanExecute(const QVariant &parameter = {}) const;
    Q_INVOKABLE void Execute(const QVariant &parameter = {});
    void RaiseCanExecuteChanged();

signals:
    void CanExecuteChanged();

private:
    Action m_Execute;
    Gate m_CanExecute;
};

// A command whose work is a coroutine. Execute starts it and returns at its first wait; the gate
// (given the parameter) is only reported by CanExecute. Overlapping runs are allowed. An error
// escaping a run started by Execute goes to the last-chance handler.
class AsyncDelegateCommand : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<QCoro::Task<>(QVariant)>;
    using Gate = std::function<bool(const QVariant &)>;
    using ErrorSink = std::function<void(std::exception_ptr)>;

    explicit AsyncDelegateCommand(Action execute, Gate canExecute = {}, QObject *parent = nullptr);

    Q_INVOKABLE bool CanExecute(const QVariant &parameter = {}) const;
    Q_INVOKABLE void Execute(const QVariant &parameter = {});
    QCoro::Task<> ExecuteAsync(QVariant parameter);
    void RaiseCanExecuteChanged();

    // Where errors of unawaited runs go (the app's unhandled-error handler).
    static void SetUnhandledErrorSink(ErrorSink sink);

signals:
    void CanExecuteChanged();

protected:
    Gate _canExecute;
    Action _asyncExecute;
};
