#pragma once
#include "platform/PendingRequests.h"
#include "platform/Singleton.h"

#include <QAbstractItemModel>
#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace platform {

// Modal message dialogs. C++ awaits ShowAsync; the window's QML shows every open dialog from
// `openDialogs` and answers through Answer(). Tests answer through the same call.
class DialogHost : public QObject, public Singleton<DialogHost>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Rows with the roles requestId, dialogTitle, dialogContent and dialogCommands.
    Q_PROPERTY(QAbstractItemModel *openDialogs READ OpenDialogsModel CONSTANT)
public:
    static constexpr int Cancelled = -1;

    // Completes with the index of the chosen command, `dismissIndex` when the user dismisses the
    // dialog (Escape, closing it; also the one button of a dialog without commands), or Cancelled
    // when Cancel(id) closed it. `idOut` receives the dialog's id at once.
    QCoro::Task<int> ShowAsync(QString title, QString content, QStringList commands, int dismissIndex, int *idOut = nullptr);

    Q_INVOKABLE void Answer(int id, int commandIndex);
    // The user closed it without choosing (Escape, window close).
    Q_INVOKABLE void Dismiss(int id);
    void Cancel(int id);

    // The open dialogs, oldest first: maps of id, title, content and commands.
    QVariantList OpenDialogs() const;
    QAbstractItemModel *OpenDialogsModel() { return m_requests.Model(); }
    bool IsOpen(int id) const { return m_requests.Find(id) != nullptr; }
    // The newest open dialog's id, or 0.
    int LatestId() const { return m_requests.LatestId(); }

signals:
    void Shown(int id, const QString &title, const QString &content, const QStringList &commands);
    void Closed(int id, int result);
    void OpenDialogsChanged();

private:
    friend class Singleton<DialogHost>;
    DialogHost();
    struct Open {
        QString title;
        QString content;
        QStringList commands;
        int dismissIndex = 0;
    };
    void Close(int id, int result);

    PendingRequests<Open, int> m_requests;
};

} // namespace platform
