#pragma once
#include <QCoroTask>
#include <QLocale>
#include <QRegularExpression>
#include <QObject>
#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>

namespace testsupport {

// The temporary home every test binary runs in (XDG_CONFIG_HOME, XDG_DATA_HOME and HOME below it).
QString TempHome();

// Turns every warning of the QML engine (its categories, console warnings, errors of bindings and
// scripts naming a QML file and line) into a failure of the running test. Installed by the test main.
void InstallQmlWarningHandler();

// While it lives, QML warnings matching `pattern` are expected and do not fail the test.
class QmlWarningsExpected
{
public:
    explicit QmlWarningsExpected(QRegularExpression pattern);
    ~QmlWarningsExpected();
    QmlWarningsExpected(const QmlWarningsExpected &) = delete;
    QmlWarningsExpected &operator=(const QmlWarningsExpected &) = delete;
    // How many matching warnings were seen.
    int Seen() const { return m_seen; }

private:
    friend struct QmlWarningFilter;
    QRegularExpression m_pattern;
    int m_seen = 0;
};

// While it lives, QLocale() is `locale` (default: en_US, with real collation), whatever LANG says.
class LocalePinned
{
public:
    explicit LocalePinned(const QLocale &locale = QLocale(QLocale::English, QLocale::UnitedStates)) { QLocale::setDefault(locale); }
    ~LocalePinned() { QLocale::setDefault(m_before); }
    LocalePinned(const LocalePinned &) = delete;
    LocalePinned &operator=(const LocalePinned &) = delete;

private:
    const QLocale m_before;
};

// Dismisses every dialog still open, so no caller is left waiting.
void CloseOpenDialogs();

// Wipes the settings containers, secrets and files of the temporary home between tests.
void ResetAppState();

// Spins the event loop until the condition holds or the timeout passes; returns the condition.
bool WaitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout = std::chrono::seconds(10));
// The fake service's sign-in form wholly loaded in that web view, its buttons there for a script
// to press: the view takes the form's address before its load begins, while the empty page is
// still shown, where the script met no button.
bool SignInFormLoaded(const QObject *web);
// Runs events until `count` (e.g. the requests a fake service has seen) has stayed the same for
// `quiet`, at most about 5 s: loads still in flight end before their objects and peer go.
void WaitUntilQuiet(const std::function<size_t()> &count, std::chrono::milliseconds quiet = std::chrono::milliseconds(300));

namespace detail {
template <typename T>
QCoro::Task<> Capture(QCoro::Task<T> task, std::optional<T> *result, std::exception_ptr *error, bool *done)
{
    try {
        result->emplace(co_await std::move(task));
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}
inline QCoro::Task<> CaptureVoid(QCoro::Task<> task, std::exception_ptr *error, bool *done)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}
} // namespace detail

// Runs a task to completion on the event loop and rethrows its error. (QCoro::waitFor never
// returns for a task that throws.)
template <typename T>
T Run(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(30))
{
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    detail::Capture(std::move(task), &result, &error, &done);
    if (!WaitUntil([&] { return done; }, timeout))
        throw std::runtime_error("task did not finish in time");
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}
inline void Run(QCoro::Task<> task, std::chrono::milliseconds timeout = std::chrono::seconds(30))
{
    std::exception_ptr error;
    bool done = false;
    detail::CaptureVoid(std::move(task), &error, &done);
    if (!WaitUntil([&] { return done; }, timeout))
        throw std::runtime_error("task did not finish in time");
    if (error)
        std::rethrow_exception(error);
}

// The folder of test fixtures in the source tree.
QString FixturePath(const QString &relative);

} // namespace testsupport
