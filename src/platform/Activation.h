#pragma once
#include <QString>
#include <QUrl>

namespace platform {

enum class ActivationKind { Launch, Protocol, ToastNotification };

// What a start or a forwarded start asked of the app.
struct IActivatedEventArgs {
    ActivationKind Kind = ActivationKind::Launch;
    QUrl Uri;            // Protocol: the link as given
    QString Argument;    // ToastNotification: the toast's argument text
};

struct LaunchActivatedEventArgs {
    QString Arguments;
    bool PrelaunchActivated = false;
};

} // namespace platform
