/*
 * Decides which addresses the web view may open and keeps the state of its reading view, while the
 * engine is driven purely through signals to the markup. An address is checked when the app asks
 * for it and again when the engine is about to navigate. The reading view goes from extracting to
 * either reading or no article, and the next page that is let through resets it.
 */
#include "WebContent/WebView.h"

#include "WebContent/ReadingView.h"
#include "core/session/MediaHosts.h"
#include "core/session/SessionEvents.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWebView, "brindlecap.webview")

// Scripts start as the app's setting says; the view's own switch changes only this view.
WebViewBase::WebViewBase(QQuickItem *parent) : QQuickItem(parent), m_scripts(SessionEvents::AllowJavaScript()) {}

// Of the "about" addresses just the blank page passes, and a web address needs a host, so "http:"
// alone is refused.
bool WebViewBase::IsAllowed(const QUrl &url)
{
    if (url == QUrl(QStringLiteral("about:blank")))
        return true;
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

void WebViewBase::SetSource(const QUrl &source)
{
    // There is no test for an equal value here, unlike in the other setters: setting the same
    // address again navigates again.
    m_source = source;
    emit SourceChanged();
    Navigate(source);
}

void WebViewBase::Navigate(const QUrl &url)
{
    if (!IsAllowed(url)) {
        qCInfo(lcWebView) << "refusing to open" << url.scheme() << "address";
        emit refused(url);
        return;
    }
    // The blank page skips FetchableUrl. If that call gives no address, nothing is requested and
    // the earlier request stays recorded.
    const auto fetchable = url.scheme() == QLatin1String("about") ? std::optional<QUrl>(url) : MediaHosts::FetchableUrl(url);
    if (fetchable) {
        // Stored before the signal, which also notifies the RequestedUrl property, so its readers
        // see the new address.
        m_requested = *fetchable;
        emit navigateRequested(*fetchable);
    }
}

void WebViewBase::SetIsJavaScriptEnabled(bool value)
{
    if (value == m_scripts)
        return;
    m_scripts = value;
    emit IsJavaScriptEnabledChanged();
}

void WebViewBase::SetCanGoBack(bool value)
{
    if (value == m_canGoBack)
        return;
    m_canGoBack = value;
    emit CanGoBackChanged();
}

void WebViewBase::SetCanGoForward(bool value)
{
    if (value == m_canGoForward)
        return;
    m_canGoForward = value;
    emit CanGoForwardChanged();
}

void WebViewBase::SetCurrentUrl(const QUrl &url)
{
    if (url == m_current)
        return;
    m_current = url;
    emit CurrentUrlChanged();
}

void WebViewBase::GoBack()
{
    if (m_canGoBack)
        emit goBackRequested();
}

void WebViewBase::GoForward()
{
    if (m_canGoForward)
        emit goForwardRequested();
}

void WebViewBase::Reload()
{
    emit reloadRequested();
}

bool WebViewBase::OnNavigationRequested(const QUrl &url, bool mainFrame)
{
    if (!IsAllowed(url)) {
        qCInfo(lcWebView) << "refused a navigation to a" << url.scheme() << "address";
        emit refused(url);
        return false;
    }
    // Frames inside a page stop here: they raise no navigationStarting and leave the reading state
    // alone.
    if (!mainFrame)
        return true;
    // Cleared first, so that a CancelNavigation from before this navigation does not count.
    // Handlers must call it while the signal is being delivered, as the flag is read straight
    // after.
    m_cancel = false;
    emit navigationStarting(url);
    const bool go = !m_cancel;
    m_cancel = false;
    // Another page (or the same again): its article is yet to be looked for.
    if (go && (m_noArticle || m_reading || m_extracting)) {
        // With m_extracting cleared, OnArticleExtracted ignores an answer that arrives before a
        // new extraction begins.
        m_noArticle = m_reading = m_extracting = false;
        emit readingViewChanged();
    }
    return go;
}

void WebViewBase::OnLoadFinished(bool succeeded)
{
    emit navigationCompleted(succeeded);
    if (succeeded)
        emit loadCompleted();
}

void WebViewBase::btnReadingView_Click()
{
    if (m_reading) {
        LeaveReadingView();
        return;
    }
    // A page already found to have no article is not searched again, and a second click during a
    // search does nothing.
    if (m_noArticle || m_extracting)
        return;
    // Set before the script is requested, since an answer that finds the flag unset is thrown
    // away.
    m_extracting = true;
    emit readingViewChanged();
    emit extractRequested(reading::ExtractorScript());
}

void WebViewBase::LeaveReadingView()
{
    if (!m_reading)
        return;
    m_reading = false;
    emit readingViewChanged();
}

void WebViewBase::OnArticleExtracted(const QVariant &answer)
{
    if (!m_extracting)
        return; // the page changed meanwhile
    m_extracting = false;
    const auto article = reading::ReadAnswer(answer);
    if (!article) {
        qCDebug(lcWebView) << "no article on the page";
        m_noArticle = true;
        emit readingViewChanged();
        return;
    }
    reading::Look look;
    look.background = m_readerBackground;
    look.text = m_readerText;
    look.link = m_readerLink;
    look.fontFamily = m_readerFont;
    m_reading = true;
    // Relative links need a base: the address the engine reported or, before it has reported one,
    // the address last requested.
    emit readingDocumentReady(reading::Document(*article, look), m_current.isEmpty() ? m_requested : m_current);
    emit readingViewChanged();
}

void WebViewBase::OnReaderLinkClicked(const QUrl &url)
{
    // The reading view closes first, so it is gone even when Navigate refuses the link.
    LeaveReadingView();
    Navigate(url);
}
