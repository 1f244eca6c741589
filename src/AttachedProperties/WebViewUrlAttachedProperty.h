#pragma once
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// WebViewUrl on a web view: opens the page, unless the image host's link turns out to be a
// picture or an animated picture; then the record behind the view (a post for the flip-view twin,
// the tapped link for the full-screen twin) is changed so the matching panel takes its place.
class WebViewUrlAttachedBase : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString webViewUrl READ WebViewUrl WRITE SetWebViewUrl NOTIFY WebViewUrlChanged)
public:
    enum class Twin { FlipView, FullScreen };
    WebViewUrlAttachedBase(QObject *target, Twin twin);
    QString WebViewUrl() const { return m_value; }
    void SetWebViewUrl(const QString &value);
    bool IsSettled() const { return m_running == 0; }

signals:
    void WebViewUrlChanged();
    void settled();

private:
    QCoro::Task<> OnPropertyChanged(QString value, quint64 generation);

    QPointer<QObject> m_target;
    Twin m_twin;
    QString m_value;
    quint64 m_generation = 0;
    int m_running = 0;
};

class WebViewUrlAttachedProperty : public WebViewUrlAttachedBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("attached property")
    QML_ATTACHED(WebViewUrlAttachedProperty)
public:
    explicit WebViewUrlAttachedProperty(QObject *target) : WebViewUrlAttachedBase(target, Twin::FlipView) {}
    static WebViewUrlAttachedProperty *qmlAttachedProperties(QObject *target) { return new WebViewUrlAttachedProperty(target); }
    static void SetWebViewUrl(QObject *target, const QString &value);
    using WebViewUrlAttachedBase::SetWebViewUrl;
};

class FullScreenWebViewProperty : public WebViewUrlAttachedBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("attached property")
    QML_ATTACHED(FullScreenWebViewProperty)
public:
    explicit FullScreenWebViewProperty(QObject *target) : WebViewUrlAttachedBase(target, Twin::FullScreen) {}
    static FullScreenWebViewProperty *qmlAttachedProperties(QObject *target) { return new FullScreenWebViewProperty(target); }
    static void SetWebViewUrl(QObject *target, const QString &value);
    using WebViewUrlAttachedBase::SetWebViewUrl;
};
