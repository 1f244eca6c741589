/*
 * Recognises store addresses by their host and runs the question about them as a coroutine that
 * may outlive the view it was asked for.
 */
#include "Views/FlipViewContentPanels/StoreGuard.h"

#include "WebContent/WebView.h"
#include "core/session/MediaHosts.h"
#include "core/session/Prompts.h"
#include "platform/Launcher.h"

#include <QPointer>

bool StoreGuard::IsStorePage(const QUrl &url)
{
    return MediaHosts::Matches(url, MediaHosts::AppStoreHosts());
}

void StoreGuard::Ask(WebViewBase *view, const QUrl &url)
{
    AskAsync(view, url);
}

QCoro::Task<> StoreGuard::AskAsync(WebViewBase *view, QUrl url)
{
    // The dialog and the launch both suspend, and the view may be destroyed meanwhile; the pointer
    // then reads null and the navigation is skipped.
    QPointer<WebViewBase> guard(view);
    const QString answer = co_await prompts::ShowYesNoDialog(
        QStringLiteral("This post links to the Windows store.  Would you like to open it in your browser?"));
    if (answer == QLatin1String("Yes") && !co_await platform::Launcher::LaunchUriAsync(url))
        co_await prompts::ShowDialog(QStringLiteral("Error launching browser."));
    if (guard)
        guard->Navigate(QUrl(QStringLiteral("about:blank")));
}
