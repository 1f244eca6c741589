/*
 * Collects shared content from registered handlers and keeps each share as a row, a sheet, in a
 * model until an action on it succeeds or it is closed. ShowShareUI schedules Request, which runs
 * the handlers, appends the sheet and refreshes the device list. The copy, mail, device and
 * browser actions find their sheet by id and read its link; a failed mail, device or browser
 * action leaves the sheet open with a status text. Mail and device sending are coroutines, so the
 * sheet or the manager may be gone when they resume.
 */
#include "platform/DataTransferManager.h"

#include "platform/DeviceInfo.h"
#include "platform/DeviceLinks.h"
#include "platform/Launcher.h"
#include "platform/OpenUri.h"

#include <QPointer>
#include <QStandardItemModel>
#include <QTimer>
#include <vector>

namespace platform {
namespace {
enum Roles { SheetId = Qt::UserRole + 1, SheetTitle, SheetText, SheetLink, SheetLinkTitle, SheetStatus };

class SheetModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;
    // These names are how a view's delegates reach the data; a new role needs an entry in the enum
    // and in this table.
    QHash<int, QByteArray> roleNames() const override
    {
        return {{SheetId, "sheetId"},     {SheetTitle, "sheetTitle"},        {SheetText, "sheetText"},
                {SheetLink, "sheetLink"}, {SheetLinkTitle, "sheetLinkTitle"}, {SheetStatus, "sheetStatus"}};
    }
};

// Sheets are addressed by id because closing one shifts the rows after it. Returns -1 once the
// sheet is gone.
int RowOf(QAbstractItemModel *model, int id)
{
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data(SheetId).toInt() == id)
            return row;
    return -1;
}
} // namespace

DataTransferManager::DataTransferManager() : m_sheets(new SheetModel(this)), m_devices(new DeviceList(this))
{
    connect(m_devices, &DeviceList::Changed, this, &DataTransferManager::DevicesChanged);
}

DataTransferManager::~DataTransferManager() = default;

DataTransferManager::Token DataTransferManager::AddDataRequested(Handler handler)
{
    const Token token = m_nextToken++;
    m_handlers.emplace(token, std::move(handler));
    return token;
}

void DataTransferManager::RemoveDataRequested(Token token)
{
    m_handlers.erase(token);
}

void DataTransferManager::ShowShareUI()
{
    // Calls made before Request has run fold into one, so they open a single sheet.
    if (m_requestPending)
        return;
    m_requestPending = true;
    // Runs from the event loop after the caller has returned; with this as the context, the call
    // is dropped if the manager is destroyed first.
    QTimer::singleShot(0, this, &DataTransferManager::Request);
}

void DataTransferManager::Request()
{
    // Cleared before the handlers run, so a handler that calls ShowShareUI schedules a new request
    // instead of being ignored.
    m_requestPending = false;
    // The handlers are copied first: one that adds or removes a registration while running would
    // otherwise change the container being walked.
    std::vector<Handler> handlers;
    for (const auto &[token, handler] : m_handlers)
        handlers.push_back(handler);
    DataRequest request;
    for (const Handler &handler : handlers)
        handler(request);
    // Text decides whether there is anything to share: a request with only a title or link opens
    // no sheet.
    if (request.data.text.isEmpty())
        return;
    auto *item = new QStandardItem;
    item->setData(m_nextSheet++, SheetId);
    item->setData(request.data.title, SheetTitle);
    item->setData(request.data.text, SheetText);
    item->setData(request.data.link, SheetLink);
    item->setData(request.data.linkTitle, SheetLinkTitle);
    item->setData(QString(), SheetStatus);
    // The model takes ownership of the item.
    static_cast<SheetModel *>(m_sheets)->appendRow(item);
    WatchDevices();
    emit Shared(request.data.title, request.data.text);
}

void DataTransferManager::WatchDevices()
{
    // Listed afresh for each sheet, then followed.
    m_devices->Rebuild();
}

QVariantList DataTransferManager::Devices() const
{
    return m_devices->Entries();
}

// An unknown sheet gives an empty string, so the callers' test for an empty link also covers a
// sheet already closed.
QString DataTransferManager::Field(int sheetId, int role) const
{
    const int row = RowOf(m_sheets, sheetId);
    return row < 0 ? QString() : m_sheets->index(row, 0).data(role).toString();
}

void DataTransferManager::Finish(int sheetId, bool worked, const QString &failure)
{
    if (worked) {
        Close(sheetId);
        return;
    }
    const int row = RowOf(m_sheets, sheetId);
    // The sheet may have been closed while the action was under way; the failure text then has
    // nowhere to go and is dropped.
    if (row >= 0)
        m_sheets->setData(m_sheets->index(row, 0), failure, SheetStatus);
}

void DataTransferManager::CopyLink(int sheetId)
{
    const QString link = Field(sheetId, SheetLink);
    if (link.isEmpty())
        return;
    SetClipboardText(link);
    Close(sheetId);
}

void DataTransferManager::CopyTitleAndLink(int sheetId)
{
    const QString link = Field(sheetId, SheetLink);
    if (link.isEmpty())
        return;
    const QString title = Field(sheetId, SheetLinkTitle);
    SetClipboardText(title.isEmpty() ? link : title + QLatin1Char(' ') + link);
    Close(sheetId);
}

QCoro::Task<bool> DataTransferManager::EmailAsync(int sheetId)
{
    const QString link = Field(sheetId, SheetLink);
    if (link.isEmpty())
        co_return false;
    // The manager can be destroyed while the mail is being composed, so it is touched after the
    // await only if this pointer still holds. The fields are read before the await for the same
    // reason.
    QPointer<DataTransferManager> self(this);
    auto sent = OpenUri::ComposeMailAsync(Field(sheetId, SheetLinkTitle), link);
    const bool worked = co_await std::move(sent);
    if (self)
        self->Finish(sheetId, worked, MailFailed);
    co_return worked;
}

// The device id is taken by value so that the coroutine keeps its own copy across the await,
// whatever becomes of the caller's string.
QCoro::Task<bool> DataTransferManager::SendToDeviceAsync(int sheetId, QString deviceId)
{
    const QString link = Field(sheetId, SheetLink);
    if (link.isEmpty())
        co_return false;
    QPointer<DataTransferManager> self(this);
    auto sent = DeviceWatcher::ShareUrlAsync(deviceId, link);
    const bool worked = co_await std::move(sent);
    if (self)
        self->Finish(sheetId, worked, DeviceFailed);
    co_return worked;
}

void DataTransferManager::Email(int sheetId)
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle, and the outcome reaches the user through Finish.
    EmailAsync(sheetId);
}

void DataTransferManager::SendToDevice(int sheetId, const QString &deviceId)
{
    SendToDeviceAsync(sheetId, deviceId);
}

void DataTransferManager::OpenInBrowser(int sheetId)
{
    const QString link = Field(sheetId, SheetLink);
    if (link.isEmpty())
        return;
    // Strict parsing makes a malformed link an invalid URL instead of a silently corrected one.
    Finish(sheetId, Launcher::LaunchUri(QUrl(link, QUrl::StrictMode)), BrowserFailed);
}

void DataTransferManager::Close(int sheetId)
{
    const int row = RowOf(m_sheets, sheetId);
    if (row >= 0)
        m_sheets->removeRow(row);
}

} // namespace platform
