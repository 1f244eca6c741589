#pragma once
// Sharing text from the app: a share request asks the subscribed handlers for the text, then an
// in-window sheet shows it with a "Copy" button (the desktop has no share sheet of its own).
#include "platform/Singleton.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <map>

namespace platform {

struct DataPackage
{
    QString text;
    QString title; // shown as the sheet's heading
};

struct DataRequest
{
    DataPackage data;
};

class DataTransferManager : public QObject, public Singleton<DataTransferManager>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Rows with the roles sheetId, sheetTitle and sheetText.
    Q_PROPERTY(QAbstractItemModel *openSheets READ OpenSheetsModel CONSTANT)
public:
    using Handler = std::function<void(DataRequest &)>;
    using Token = quint64;

    static DataTransferManager &GetForCurrentView() { return Instance(); }

    // A handler stays subscribed until removed; one subscribed twice runs twice.
    Token AddDataRequested(Handler handler);
    void RemoveDataRequested(Token token);
    int DataRequestedCount() const { return int(m_handlers.size()); }

    // Asks for the data on the next turn of the event loop, with the handlers subscribed then (one
    // removing another during the request does not stop it), and opens the sheet when text came.
    void ShowShareUI();

    QAbstractItemModel *OpenSheetsModel() { return m_sheets; }
    Q_INVOKABLE void Copy(int sheetId);
    Q_INVOKABLE void Close(int sheetId);

signals:
    // The sheet opened with this text under this heading.
    void Shared(const QString &title, const QString &text);

private:
    friend class Singleton<DataTransferManager>;
    DataTransferManager();
    void Request();

    std::map<Token, Handler> m_handlers;
    Token m_nextToken = 1;
    int m_nextSheet = 1;
    bool m_requestPending = false;
    QAbstractItemModel *m_sheets = nullptr;
};

} // namespace platform
