#pragma once
#include <QCoroTask>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "WebContent/WebView.h"

// The inline web view does not show app-store pages: it asks whether to open them outside the
// app and shows a blank page either way.
class StoreGuard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE static bool IsStorePage(const QUrl &url);
    Q_INVOKABLE static void Ask(WebViewBase *view, const QUrl &url);
    static QCoro::Task<> AskAsync(WebViewBase *view, QUrl url);
};
