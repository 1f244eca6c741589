// The process-wide state of App and its two dialogs.
#include "core/app/App.h"

#include "core/app/Navigation.h"
#include "core/app/ThemeAwareFrame.h"
#include "core/session/Prompts.h"

namespace {
// Both options start off and live only in memory here.
bool g_showUpdateNotes = false;
bool g_allowJavaScript = false;
// Not owned. The setters below emit through it, so it has to be reset with SetCurrent before the
// app object goes away.
App *g_current = nullptr;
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
    // Writing the same value again ends here, so a change handler that writes the value back
    // cannot loop.
    if (g_showUpdateNotes == value)
        return;
    g_showUpdateNotes = value;
    // The flag is stored before the signal, so a handler calling the getter sees the new value.
    // Without an app object the value is kept, just not announced.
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
    return prompts::ShowDialog(std::move(messageContent));
}

QCoro::Task<QString> App::ShowYesNoDialog(QString messageContent)
{
    return prompts::ShowYesNoDialog(std::move(messageContent));
}

void App::Exit()
{
    prompts::Exit();
}

void App::SetExitHandler(std::function<void()> handler)
{
    prompts::SetExitHandler(std::move(handler));
}
