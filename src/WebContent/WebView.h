#pragma once
#include <QColor>
#include <QQuickItem>
#include <QUrl>

// The embedded web view's logic; WebView.qml puts a web engine view under it. Only http and
// https pages (and "about:blank") are shown: every other navigation, redirects and new windows
// included, is refused before it starts.
class WebViewBase : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WebViewBase)
    Q_PROPERTY(QUrl Source READ Source WRITE SetSource NOTIFY SourceChanged)
    Q_PROPERTY(bool IsJavaScriptEnabled READ IsJavaScriptEnabled WRITE SetIsJavaScriptEnabled NOTIFY IsJavaScriptEnabledChanged)
    // Kept by the markup from the engine view.
    Q_PROPERTY(bool CanGoBack READ CanGoBack WRITE SetCanGoBack NOTIFY CanGoBackChanged)
    Q_PROPERTY(bool CanGoForward READ CanGoForward WRITE SetCanGoForward NOTIFY CanGoForwardChanged)
    Q_PROPERTY(QUrl CurrentUrl READ CurrentUrl WRITE SetCurrentUrl NOTIFY CurrentUrlChanged)
    // The last address handed to the engine, for an engine view made after the request.
    Q_PROPERTY(QUrl RequestedUrl READ RequestedUrl NOTIFY navigateRequested)
    Q_PROPERTY(bool HasRequestedUrl READ HasRequestedUrl NOTIFY navigateRequested)
    // The reading view: shown over the page, and whether the page shown has no article for it
    // (till the next page loads).
    Q_PROPERTY(bool ReadingView READ ReadingView NOTIFY readingViewChanged)
    Q_PROPERTY(bool NoArticle READ NoArticle NOTIFY readingViewChanged)
    Q_PROPERTY(bool Extracting READ Extracting NOTIFY readingViewChanged)
    // The reading layout's colours and font, from the app's theme (set by the markup; lower-case, as
    // an upper-case name there reads as a type).
    Q_PROPERTY(QColor readerBackground MEMBER m_readerBackground)
    Q_PROPERTY(QColor readerText MEMBER m_readerText)
    Q_PROPERTY(QColor readerLink MEMBER m_readerLink)
    Q_PROPERTY(QString readerFont MEMBER m_readerFont)
public:
    explicit WebViewBase(QQuickItem *parent = nullptr);

    QUrl Source() const { return m_source; }
    // Navigates; a refused address leaves the view as it is.
    void SetSource(const QUrl &source);
    bool IsJavaScriptEnabled() const { return m_scripts; }
    void SetIsJavaScriptEnabled(bool value);
    bool CanGoBack() const { return m_canGoBack; }
    void SetCanGoBack(bool value);
    bool CanGoForward() const { return m_canGoForward; }
    void SetCanGoForward(bool value);
    QUrl CurrentUrl() const { return m_current; }
    QUrl RequestedUrl() const { return m_requested; }
    bool HasRequestedUrl() const { return !m_requested.isEmpty(); }
    void SetCurrentUrl(const QUrl &url);

    static bool IsAllowed(const QUrl &url);

    Q_INVOKABLE void Navigate(const QUrl &url);
    Q_INVOKABLE void GoBack();
    Q_INVOKABLE void GoForward();
    Q_INVOKABLE void Reload();

    // From the markup: a navigation is about to start; false refuses it. Refused addresses never
    // reach the panel; the others are offered to NavigationStarting, which may cancel.
    Q_INVOKABLE bool OnNavigationRequested(const QUrl &url, bool mainFrame);
    Q_INVOKABLE void OnLoadFinished(bool succeeded);

    bool ReadingView() const { return m_reading; }
    bool NoArticle() const { return m_noArticle; }
    bool Extracting() const { return m_extracting; }
    // The panels' reading-view item: the page's article in the reading layout, or back to the page.
    Q_INVOKABLE void btnReadingView_Click();
    Q_INVOKABLE void LeaveReadingView();
    // From the markup: what the extractor answered on the page.
    Q_INVOKABLE void OnArticleExtracted(const QVariant &answer);
    // From the markup: a link followed in the reading layout opens on the page.
    Q_INVOKABLE void OnReaderLinkClicked(const QUrl &url);

signals:
    void SourceChanged();
    void IsJavaScriptEnabledChanged();
    void CanGoBackChanged();
    void CanGoForwardChanged();
    void CurrentUrlChanged();
    // The panel may call CancelNavigation() while handling it.
    void navigationStarting(const QUrl &url);
    void navigationCompleted(bool succeeded);
    void loadCompleted();
    void refused(const QUrl &url);
    // To the markup.
    void navigateRequested(const QUrl &url);
    void goBackRequested();
    void goForwardRequested();
    void reloadRequested();
    void readingViewChanged();
    // To the markup: run this script on the page and hand its answer to OnArticleExtracted.
    void extractRequested(const QString &script);
    // To the markup: show this document in the reading layout, its links resolved against `base`.
    void readingDocumentReady(const QString &html, const QUrl &base);

public:
    Q_INVOKABLE void CancelNavigation() { m_cancel = true; }

private:
    QUrl m_source;
    QUrl m_current;
    QUrl m_requested;
    bool m_scripts = false;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
    bool m_cancel = false;
    bool m_reading = false;
    bool m_noArticle = false;
    bool m_extracting = false;
    QColor m_readerBackground;
    QColor m_readerText;
    QColor m_readerLink;
    QString m_readerFont;
};
