#pragma once
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace platform {

// The single-file open picker. C++ awaits PickSingleFileAsync; the window's FilePickerLayer shows
// a file dialog for every open request and answers through Pick() or Cancel(). Tests answer
// through the same calls.
class FilePicker : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList openPickers READ OpenPickers NOTIFY OpenPickersChanged)
public:
    static FilePicker &Instance();
    static FilePicker *create(QQmlEngine *, QJSEngine *);

    // `fileTypes` are extensions with their dot (".jpg"), in the order shown; `startFolder` a
    // local folder. Completes with the picked file's local path, or none when the user closed
    // the picker. `idOut` receives the request's id at once.
    QCoro::Task<std::optional<QString>> PickSingleFileAsync(QStringList fileTypes, QString startFolder, int *idOut = nullptr);

    // A non-local address counts as nothing picked.
    Q_INVOKABLE void Pick(int id, const QUrl &file);
    Q_INVOKABLE void Cancel(int id);

    QVariantList OpenPickers() const;
    // The newest open request's id, or 0.
    int LatestId() const;

signals:
    void Shown(int id, const QStringList &fileTypes, const QString &startFolder);
    void Closed(int id);
    void OpenPickersChanged();

private:
    FilePicker() = default; // QML reaches the one instance through create()
    struct Open {
        QStringList fileTypes;
        QString startFolder;
    };
    void Close(int id, std::optional<QString> result);

    QHash<int, Open> m_open;
    QList<int> m_order;
    QHash<int, std::optional<QString>> m_results;
    int m_nextId = 1;
};

} // namespace platform
