#include "platform/DataTransferManager.h"

#include "platform/DeviceInfo.h"

#include <QStandardItemModel>
#include <QTimer>
#include <vector>

namespace platform {
namespace {
enum Roles { SheetId = Qt::UserRole + 1, SheetTitle, SheetText };

class SheetModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;
    QHash<int, QByteArray> roleNames() const override
    {
        return {{SheetId, "sheetId"}, {SheetTitle, "sheetTitle"}, {SheetText, "sheetText"}};
    }
};

int RowOf(QAbstractItemModel *model, int id)
{
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data(SheetId).toInt() == id)
            return row;
    return -1;
}
} // namespace

DataTransferManager::DataTransferManager() : m_sheets(new SheetModel(this)) {}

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
    if (m_requestPending)
        return;
    m_requestPending = true;
    QTimer::singleShot(0, this, &DataTransferManager::Request);
}

void DataTransferManager::Request()
{
    m_requestPending = false;
    std::vector<Handler> handlers;
    for (const auto &[token, handler] : m_handlers)
        handlers.push_back(handler);
    DataRequest request;
    for (const Handler &handler : handlers)
        handler(request);
    if (request.data.text.isEmpty())
        return;
    auto *item = new QStandardItem;
    item->setData(m_nextSheet++, SheetId);
    item->setData(request.data.title, SheetTitle);
    item->setData(request.data.text, SheetText);
    static_cast<SheetModel *>(m_sheets)->appendRow(item);
    emit Shared(request.data.title, request.data.text);
}

void DataTransferManager::Copy(int sheetId)
{
    const int row = RowOf(m_sheets, sheetId);
    if (row < 0)
        return;
    SetClipboardText(m_sheets->index(row, 0).data(SheetText).toString());
    Close(sheetId);
}

void DataTransferManager::Close(int sheetId)
{
    const int row = RowOf(m_sheets, sheetId);
    if (row >= 0)
        m_sheets->removeRow(row);
}

} // namespace platform
