/*
 * Implements the row list behind PendingRequests, where Open appends a row and Complete removes it
 * by id; begin and end calls around each change keep attached views in step.
 */
#include "platform/PendingRequests.h"

namespace platform {

RequestListModel::RequestListModel(QList<QByteArray> roles, QObject *parent) : QAbstractListModel(parent), m_roles(std::move(roles))
{
    // Shifts the caller's roles up by one, which data() undoes with column - 1.
    m_roles.prepend(QByteArrayLiteral("requestId"));
}

int RequestListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RequestListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    // Qt::UserRole + 2 gives column 2 and so values.at(1). Built-in roles such as Qt::DisplayRole
    // give a negative column and an invalid QVariant.
    const int column = role - Qt::UserRole;
    if (column == 0)
        return row.id;
    if (column > 0 && column <= row.values.size())
        return row.values.at(column - 1);
    return {};
}

QHash<int, QByteArray> RequestListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + i, m_roles.at(i));
    return names;
}

void RequestListModel::Append(int id, QVariantList values)
{
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.append({id, std::move(values)});
    endInsertRows();
}

void RequestListModel::Remove(int id)
{
    // Ids are handed out in rising order, so the first match is the only one; an unknown id
    // changes nothing.
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).id == id) {
            beginRemoveRows({}, row, row);
            m_rows.removeAt(row);
            endRemoveRows();
            return;
        }
    }
}

} // namespace platform
