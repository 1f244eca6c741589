#pragma once
// Opening a web address in an app the user picks, through the desktop portal's chooser; without
// a portal, the default handler.
#include <QCoroTask>
#include <QUrl>

namespace platform::OpenUri {

// True when the portal took the request (it asks the user which app), or, without a portal, when
// the launcher opened it. Only http and https addresses are handed on.
QCoro::Task<bool> OpenWithChoiceAsync(QUrl uri);
// A new message in the user's mail program, through the portal; without a portal, the launcher.
QCoro::Task<bool> ComposeMailAsync(QString subject, QString body);

} // namespace platform::OpenUri
