#pragma once
// A list the views can bind to: a list model with one role, "modelData", that reports inserts,
// removals and resets. Bindable items (QObjects) are held by shared pointer, so one record can sit
// in several lists (the side list and the favourites hold the same entries); other items by value.
#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QVariant>
#include <memory>
#include <type_traits>

class ObservableCollectionBase : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : Size(); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= Size() || role != Qt::UserRole)
            return {};
        return ItemData(index.row());
    }
    QHash<int, QByteArray> roleNames() const override { return {{Qt::UserRole, "modelData"}}; }
    Q_INVOKABLE QVariant get(int row) const { return row >= 0 && row < Size() ? ItemData(row) : QVariant(); }

signals:
    void countChanged();

protected:
    virtual int Size() const = 0;
    virtual QVariant ItemData(int row) const = 0;
};

template <typename T>
class ObservableCollection : public ObservableCollectionBase
{
public:
    using Item = std::conditional_t<std::is_base_of_v<QObject, T>, std::shared_ptr<T>, T>;

    ObservableCollection() = default;
    explicit ObservableCollection(QList<Item> items) : m_items(std::move(items)) {}

    qsizetype Count() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    const Item &At(qsizetype i) const { return m_items.at(i); }
    const QList<Item> &Items() const { return m_items; }
    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

    void Add(Item item) { Insert(m_items.size(), std::move(item)); }
    void Insert(qsizetype i, Item item)
    {
        beginInsertRows({}, int(i), int(i));
        m_items.insert(i, std::move(item));
        endInsertRows();
        emit countChanged();
    }
    void RemoveAt(qsizetype i)
    {
        beginRemoveRows({}, int(i), int(i));
        m_items.removeAt(i);
        endRemoveRows();
        emit countChanged();
    }
    void Clear()
    {
        if (m_items.isEmpty())
            return;
        beginResetModel();
        m_items.clear();
        endResetModel();
        emit countChanged();
    }

protected:
    int Size() const override { return int(m_items.size()); }
    QVariant ItemData(int row) const override
    {
        if constexpr (std::is_base_of_v<QObject, T>)
            return QVariant::fromValue(static_cast<QObject *>(m_items.at(row).get()));
        else
            return QVariant::fromValue(m_items.at(row));
    }

private:
    QList<Item> m_items;
};
