#pragma once
// Sharing from the app: a share request asks the subscribed handlers for the text, then an
// in-window sheet shows it with what this desktop can do with a link (it has no share sheet of its
// own): copy the link or the title and link, write an e-mail, send it to a paired device, open it
// in the browser.
#include "platform/Singleton.h"

#include <QAbstractItemModel>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <map>
#include <memory>

namespace platform {

class DeviceList;

struct DataPackage
{
    QString text;
    QString title; // shown as the sheet's heading
    // What the sheet's targets act on: the link, and the title it goes under (the mail's subject).
    QString link;
    QString linkTitle;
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
    // Rows with the roles sheetId, sheetTitle, sheetText, sheetLink and sheetStatus (why the last
    // target did not work, empty when it did).
    Q_PROPERTY(QAbstractItemModel *openSheets READ OpenSheetsModel CONSTANT)
    // The paired, reachable devices a link can go to: a list of {id, name}.
    Q_PROPERTY(QVariantList devices READ Devices NOTIFY DevicesChanged)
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
    QVariantList Devices() const;

    // The sheet's targets. Each closes the sheet when it worked, and otherwise leaves it open
    // with the reason in its status.
    Q_INVOKABLE void CopyLink(int sheetId);
    Q_INVOKABLE void CopyTitleAndLink(int sheetId);
    Q_INVOKABLE void Email(int sheetId);
    Q_INVOKABLE void SendToDevice(int sheetId, const QString &deviceId);
    Q_INVOKABLE void OpenInBrowser(int sheetId);
    Q_INVOKABLE void Close(int sheetId);
    // The Task forms of the targets that wait on another program (tests).
    QCoro::Task<bool> EmailAsync(int sheetId);
    QCoro::Task<bool> SendToDeviceAsync(int sheetId, QString deviceId);

    // The texts a sheet shows when a target did not work.
    static inline const QString MailFailed = QStringLiteral("No mail program took the message.");
    static inline const QString DeviceFailed = QStringLiteral("The device did not take the link.");
    static inline const QString BrowserFailed = QStringLiteral("Error launching browser.");

signals:
    // The sheet opened with this text under this heading.
    void Shared(const QString &title, const QString &text);
    void DevicesChanged();

private:
    friend class Singleton<DataTransferManager>;
    DataTransferManager();
    ~DataTransferManager() override;
    void Request();
    QString Field(int sheetId, int role) const;
    void Finish(int sheetId, bool worked, const QString &failure);
    void WatchDevices();

    std::map<Token, Handler> m_handlers;
    Token m_nextToken = 1;
    int m_nextSheet = 1;
    bool m_requestPending = false;
    QAbstractItemModel *m_sheets = nullptr;
    DeviceList *m_devices = nullptr;
};

} // namespace platform
