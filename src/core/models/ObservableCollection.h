#pragma once
// A list the views can bind to: a list model with one role, "modelData", that reports inserts,
// removals and resets. Bindable items (QObjects) are held by shared pointer, so one record can sit
// in several lists (the side list and the favourites hold the same entries); other items by value.
// A bindable item is marked C++-owned as it enters a list, so QML never takes it over (get() hands
// it to JavaScript, whose collector would otherwise delete it under its shared pointer).
#include <QAbstractListModel>
#include <algorithm>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QThread>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <type_traits>

namespace bindable {
// Marks an object that C++ owns as such for every QML engine; marked once, it stays so.
inline void KeepInCpp(QObject *object)
{
    if (object)
        QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
}
} // namespace bindable

class ObservableCollectionBase : public QAbstractListModel
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ObservableCollection)
    QML_UNCREATABLE("lists are made by the app")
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
    explicit ObservableCollection(QList<Item> items) : m_items(std::move(items)) { Adopt(m_items); }

    qsizetype Count() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    const Item &At(qsizetype i) const { return m_items.at(i); }
    const QList<Item> &Items() const { return m_items; }
    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

    void Add(Item item) { Insert(m_items.size(), std::move(item)); }
    void Insert(qsizetype i, Item item)
    {
        Adopt(item);
        beginInsertRows({}, int(i), int(i));
        m_items.insert(i, std::move(item));
        endInsertRows();
        emit countChanged();
    }
    // A page of items in one model signal; an empty range changes nothing.
    void AddRange(QList<Item> items) { InsertRange(m_items.size(), std::move(items)); }
    void InsertRange(qsizetype i, QList<Item> items)
    {
        if (items.isEmpty())
            return;
        Adopt(items);
        beginInsertRows({}, int(i), int(i + items.size() - 1));
        if (m_items.isEmpty())
            m_items = std::move(items);
        else {
            m_items.insert(i, items.size(), Item{});
            std::move(items.begin(), items.end(), m_items.begin() + i);
        }
        endInsertRows();
        emit countChanged();
    }
    // One item put in place of another, as one change of its row.
    void Replace(qsizetype i, Item item)
    {
        Adopt(item);
        m_items[i] = std::move(item);
        const QModelIndex changed = index(int(i));
        emit dataChanged(changed, changed);
    }
    void RemoveAt(qsizetype i) { RemoveRange(i, 1); }
    void RemoveRange(qsizetype i, qsizetype count)
    {
        if (count <= 0)
            return;
        beginRemoveRows({}, int(i), int(i + count - 1));
        m_items.remove(i, count);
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
    void Adopt(const Item &item)
    {
        if constexpr (std::is_base_of_v<QObject, T>) {
            // Bindable items live on the list's thread: a record built on the pool comes through the
            // readers, which hand it over; one that did not would be bound across threads.
            Q_ASSERT_X(!item || item->thread() == thread(), "ObservableCollection", "item lives on another thread");
            bindable::KeepInCpp(item.get());
        }
    }
    void Adopt(const QList<Item> &items)
    {
        if constexpr (std::is_base_of_v<QObject, T>)
            for (const auto &item : items)
                Adopt(item);
    }

    QList<Item> m_items;
};
