#pragma once
#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <coroutine>
#include <functional>
#include <optional>
#include <utility>

namespace platform {

// The open requests as a list model for the layer that shows them: a request that opens or
// closes inserts or removes its one row, so the others' delegates stay as they are.
class RequestListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // The first role is always "requestId"; `roles` name the values of each row, in order.
    RequestListModel(QList<QByteArray> roles, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void Append(int id, QVariantList values);
    void Remove(int id);

private:
    struct Row {
        int id;
        QVariantList values;
    };
    QList<QByteArray> m_roles;
    QList<Row> m_rows;
};

// Requests that a caller awaits until the user answers them (dialogs, file pickers). Each request
// has an awaitable of its own that completes once. The waiter resumes on a later turn of the event
// loop and is found again by its id then, so requests that close in the same turn never reach a
// waiter that is gone.
template <typename Request, typename Result>
class PendingRequests
{
public:
    using RowOf = std::function<QVariantList(int id, const Request &)>;
    PendingRequests(QObject *context, QList<QByteArray> roles, RowOf row)
        : m_context(context), m_model(std::move(roles), context), m_row(std::move(row))
    {
    }

    int Open(Request request)
    {
        const int id = m_nextId++;
        m_model.Append(id, m_row(id, request));
        m_open.insert(id, std::move(request));
        m_order.append(id);
        m_waits.insert(id, {});
        return id;
    }

    // Closes an open request with its result; false when it is not open (any more).
    bool Complete(int id, Result result)
    {
        if (!m_open.remove(id))
            return false;
        m_order.removeAll(id);
        m_model.Remove(id);
        auto wait = m_waits.find(id);
        if (wait == m_waits.end())
            return true; // its waiter is gone
        wait->result = std::move(result);
        if (wait->waiter)
            QMetaObject::invokeMethod(m_context, [this, id] { Resume(id); }, Qt::QueuedConnection);
        return true;
    }

    const Request *Find(int id) const
    {
        auto it = m_open.constFind(id);
        return it == m_open.constEnd() ? nullptr : &*it;
    }
    // Open requests, oldest first.
    const QList<int> &Order() const { return m_order; }
    int LatestId() const { return m_order.isEmpty() ? 0 : m_order.constLast(); }
    RequestListModel *Model() { return &m_model; }

    class Awaiter
    {
    public:
        Awaiter(PendingRequests *owner, int id) : m_owner(owner), m_id(id) {}
        Awaiter(Awaiter &&other) noexcept : m_owner(std::exchange(other.m_owner, nullptr)), m_id(other.m_id) {}
        Awaiter &operator=(Awaiter &&) = delete;
        // A coroutine destroyed while it waits leaves nothing behind to resume.
        ~Awaiter()
        {
            if (m_owner)
                m_owner->m_waits.remove(m_id);
        }

        bool await_ready() const
        {
            auto it = m_owner->m_waits.constFind(m_id);
            return it == m_owner->m_waits.constEnd() || it->result.has_value();
        }
        void await_suspend(std::coroutine_handle<> handle) { m_owner->m_waits[m_id].waiter = handle; }
        Result await_resume()
        {
            std::optional<Result> result = m_owner->m_waits.take(m_id).result;
            Q_ASSERT(result.has_value());
            return result ? std::move(*result) : Result{};
        }

    private:
        PendingRequests *m_owner;
        int m_id;
    };

    // Awaits the result of an open request; awaited once, by the caller that opened it.
    Awaiter Wait(int id) { return Awaiter(this, id); }

private:
    struct Waiting {
        std::optional<Result> result;
        std::coroutine_handle<> waiter;
    };
    void Resume(int id)
    {
        auto wait = m_waits.find(id);
        if (wait == m_waits.end() || !wait->waiter)
            return;
        std::exchange(wait->waiter, {}).resume();
    }

    QObject *m_context;
    RequestListModel m_model;
    RowOf m_row;
    QHash<int, Request> m_open;
    QList<int> m_order;
    QHash<int, Waiting> m_waits;
    int m_nextId = 1;
};

} // namespace platform
