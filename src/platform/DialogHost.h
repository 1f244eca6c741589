#pragma once
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace platform {

// Modal message dialogs. C++ awaits ShowAsync; the window's QML shows every open dialog from
// `openDialogs` and answers through Answer(). Tests answer through the same call.
class DialogHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList openDialogs READ OpenDialogs NOTIFY OpenDialogsChanged)
public:
    static constexpr int Cancelled = -1;

    static DialogHost &Instance();
    static DialogHost *create(QQmlEngine *, QJSEngine *);

    // Completes with the index of the chosen command, `dismissIndex` when the user dismisses the
    // dialog (Escape, closing it; also the one button of a dialog without commands), or Cancelled
    // when Cancel(id) closed it. `idOut` receives the dialog's id at once.
    QCoro::Task<int> ShowAsync(QString title, QString content, QStringList commands, int dismissIndex, int *idOut = nullptr);

    Q_INVOKABLE void Answer(int id, int commandIndex);
    // The user closed it without choosing (Escape, window close).
    Q_INVOKABLE void Dismiss(int id);
    void Cancel(int id);

    QVariantList OpenDialogs() const;
    bool IsOpen(int id) const { return m_open.contains(id); }
    // The newest open dialog's id, or 0.
    int LatestId() const;

signals:
    void Shown(int id, const QString &title, const QString &content, const QStringList &commands);
    void Closed(int id, int result);
    void OpenDialogsChanged();

private:
    // One per process: QML reaches it through create(), never by constructing its own.
    DialogHost() = default;
    struct Open {
        QString title;
        QString content;
        QStringList commands;
        int dismissIndex = 0;
    };
    void Close(int id, int result);

    QHash<int, Open> m_open;
    QList<int> m_order;
    QHash<int, int> m_results;
    int m_nextId = 1;
};

} // namespace platform
