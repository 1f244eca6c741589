#pragma once
#include <QCoroTask>
#include <QString>
#include <functional>

// The messages and questions the core puts to the user (App::ShowDialog and App::ShowYesNoDialog
// are these), and the request to end the app.
namespace prompts {

// Titled "Attention!"; true when dismissed, also when a newer message replaced it.
QCoro::Task<bool> ShowDialog(QString messageContent);
// The same for a message that says something worked: titled "Done", not as a warning.
QCoro::Task<bool> ShowDone(QString messageContent);
// "Yes" or "No"; Escape or closing the question answers "No".
QCoro::Task<QString> ShowYesNoDialog(QString messageContent);

void Exit();
void SetExitHandler(std::function<void()> handler);

} // namespace prompts
