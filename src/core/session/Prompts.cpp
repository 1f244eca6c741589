#include "core/session/Prompts.h"

#include "platform/DialogHost.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace prompts {
namespace {
const QString kTitle = QStringLiteral("Attention!");
const QString kDoneTitle = QStringLiteral("Done");
// The id of the message dialog ShowDialog put on screen last (0: none yet).
int messageDialogCommand = 0;

std::function<void()> &ExitHandler()
{
    static std::function<void()> handler = [] {
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    };
    return handler;
}
} // namespace

static QCoro::Task<bool> ShowTitled(QString title, QString messageContent)
{
    auto &host = platform::DialogHost::Instance();
    // A newer message replaces the one on screen; the caller of the replaced one goes on normally.
    if (messageDialogCommand != 0) {
        host.Cancel(messageDialogCommand);
        messageDialogCommand = 0;
    }
    int id = 0;
    auto shown = host.ShowAsync(title, messageContent, QStringList(), 0, &id);
    messageDialogCommand = id;
    co_await std::move(shown);
    co_return true;
}

QCoro::Task<bool> ShowDialog(QString messageContent)
{
    return ShowTitled(kTitle, std::move(messageContent));
}

QCoro::Task<bool> ShowDone(QString messageContent)
{
    return ShowTitled(kDoneTitle, std::move(messageContent));
}

QCoro::Task<QString> ShowYesNoDialog(QString messageContent)
{
    // Dismissing the question (Escape, closing it) answers "No": a dismissal must never confirm.
    QStringList commands;
    commands << QStringLiteral("Yes") << QStringLiteral("No");
    auto shown = platform::DialogHost::Instance().ShowAsync(kTitle, messageContent, commands, 1);
    const int chosen = co_await std::move(shown);
    co_return chosen == 0 ? QStringLiteral("Yes") : QStringLiteral("No");
}

void Exit()
{
    ExitHandler()();
}

void SetExitHandler(std::function<void()> handler)
{
    ExitHandler() = std::move(handler);
}

} // namespace prompts
