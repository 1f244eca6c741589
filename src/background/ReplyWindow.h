#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace background {

class NotificationListener;

// The small reply windows the listener opens: one per notification argument.
class ReplyWindows : public QObject
{
    Q_OBJECT
public:
    explicit ReplyWindows(NotificationListener *listener);
    ~ReplyWindows() override;

    void Open(const QString &argument, const QString &text, const QString &message);
    QQuickWindow *Window(const QString &argument) const;

private:
    NotificationListener *m_listener;
    std::unique_ptr<QQmlEngine> m_engine;
    QHash<QString, QPointer<QQuickWindow>> m_windows;
};

} // namespace background
