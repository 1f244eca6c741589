#include "platform/Launcher.h"

#include <QDesktopServices>

namespace platform::Launcher {
namespace {
std::function<bool(const QUrl &)> &Handler()
{
    static std::function<bool(const QUrl &)> handler;
    return handler;
}
} // namespace

bool LaunchUri(const QUrl &uri)
{
    if (Handler())
        return Handler()(uri);
    return QDesktopServices::openUrl(uri);
}

void SetLaunchHandler(std::function<bool(const QUrl &)> handler)
{
    Handler() = std::move(handler);
}

} // namespace platform::Launcher
