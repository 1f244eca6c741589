#pragma once
#include "platform/PendingRequests.h"
#include "platform/Singleton.h"

#include <QAbstractItemModel>
#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace platform {

// The single-file open picker. C++ awaits PickSingleFileAsync; the window's FilePickerLayer shows
// a file dialog for every open request and answers through Pick() or Cancel(). Tests answer
// through the same calls.
class FilePicker : public QObject, public Singleton<FilePicker>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Rows with the roles requestId, nameFilter and startFolder.
    Q_PROPERTY(QAbstractItemModel *openPickers READ OpenPickersModel CONSTANT)
public:
    // `fileTypes` are extensions with their dot (".jpg"), in the order shown; `startFolder` a
    // local folder. Completes with the picked file's local path, or none when the user closed
    // the picker. `idOut` receives the request's id at once.
    QCoro::Task<std::optional<QString>> PickSingleFileAsync(QStringList fileTypes, QString startFolder, int *idOut = nullptr);

    // A non-local address counts as nothing picked.
    Q_INVOKABLE void Pick(int id, const QUrl &file);
    Q_INVOKABLE void Cancel(int id);

    // The open requests, oldest first: maps of id, nameFilter and startFolder.
    QVariantList OpenPickers() const;
    QAbstractItemModel *OpenPickersModel() { return m_requests.Model(); }
    // The newest open request's id, or 0.
    int LatestId() const { return m_requests.LatestId(); }

signals:
    void Shown(int id, const QStringList &fileTypes, const QString &startFolder);
    void Closed(int id);
    void OpenPickersChanged();

private:
    friend class Singleton<FilePicker>;
    FilePicker();
    struct Open {
        QStringList fileTypes;
        QString startFolder;
    };
    void Close(int id, std::optional<QString> result);

    PendingRequests<Open, std::optional<QString>> m_requests;
};

} // namespace platform
