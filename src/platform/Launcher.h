#pragma once
// Opens links with the desktop's own handlers (browser, mail program).
#include <QCoroTask>
#include <QUrl>
#include <functional>

namespace platform::Launcher {

// The link as it would be opened: http, https and mailto only, "http:" raised to "https:" except on
// loopback (the demo service). Anything else (file:, javascript:, custom schemes) gives an empty URL.
QUrl Checked(const QUrl &uri);

// False when the link is refused or no handler took it.
bool LaunchUri(const QUrl &uri);
QCoro::Task<bool> LaunchUriAsync(QUrl uri);
// A new message with this subject and body and no address, in the desktop's mail program.
QUrl ComposedMail(const QString &subject, const QString &body);
bool LaunchComposedMail(const QString &subject, const QString &body);

// Tests see what would be opened instead of a browser starting; an empty handler restores the desktop.
using Handler = std::function<bool(const QUrl &)>;
void SetHandler(Handler handler);

} // namespace platform::Launcher
