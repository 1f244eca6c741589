// The process-wide state of App and its two dialogs.
#include "core/app/App.h"

#include "core/app/Navigation.h"
#include "core/app/ThemeAwareFrame.h"
#include "platform/DialogHost.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

namespace {
bool g_showUpdateNotes = false;
bool g_allowJavaScript = false;
App *g_current = nullptr;
// The id of the message dialog ShowDialog put on screen last (0: none yet).
int messageDialogCommand = 0;

std::function<void()> &ExitHandler()
{
    static std::function<void()> handler = [] {
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    };
    return handler;
}

const QString kTitle = QStringLiteral("Attention!");
} // namespace

Navigation *App::NavService()
{
    return Navigation::Instance();
}

ThemeChanger *App::MyThemeChanger()
{
    return ThemeChanger::Instance;
}

bool App::GetShowUpdateNotes()
{
    return g_showUpdateNotes;
}

void App::SetShowUpdateNotes(bool value)
{
    if (g_showUpdateNotes == value)
        return;
    g_showUpdateNotes = value;
    if (g_current)
        emit g_current->ShowUpdateNotesChanged();
}

bool App::GetAllowJavaScript()
{
    return g_allowJavaScript;
}

void App::SetAllowJavaScript(bool value)
{
    if (g_allowJavaScript == value)
        return;
    g_allowJavaScript = value;
    if (g_current)
        emit g_current->AllowJavaScriptChanged();
}

App *App::Current()
{
    return g_current;
}

void App::SetCurrent(App *app)
{
    g_current = app;
}

QCoro::Task<bool> App::ShowDialog(QString messageContent)
{
    auto &host = platform::DialogHost::Instance();
    // A newer message replaces the one on screen; the caller of the replaced one goes on normally.
    if (messageDialogCommand != 0) {
        host.Cancel(messageDialogCommand);
        messageDialogCommand = 0;
    }
    int id = 0;
    auto shown = host.ShowAsync(kTitle, messageContent, QStringList(), 0, &id);
    messageDialogCommand = id;
    co_await std::move(shown);
    co_return true;
}

QCoro::Task<QString> App::ShowYesNoDialog(QString messageContent)
{
    // Dismissing the question (Escape, closing it) answers "No": a dismissal must never confirm.
    QStringList commands;
    commands << QStringLiteral("Yes") << QStringLiteral("No");
    auto shown = platform::DialogHost::Instance().ShowAsync(kTitle, messageContent, commands, 1);
    const int chosen = co_await std::move(shown);
    co_return chosen == 0 ? QStringLiteral("Yes") : QStringLiteral("No");
}

void App::Exit()
{
    ExitHandler()();
}

void App::SetExitHandler(std::function<void()> handler)
{
    ExitHandler() = std::move(handler);
}
