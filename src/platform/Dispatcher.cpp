/*
 * Runs work on the application's thread by posting it as a low-priority event to one hidden
 * receiver object. A coroutine yields the same way: its resumption is the posted work. The
 * application object must exist before the first use.
 */
#include "platform/Dispatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <coroutine>

namespace platform::Dispatcher {
namespace {
class WorkEvent final : public QEvent
{
public:
    explicit WorkEvent(std::function<void()> work) : QEvent(Type()), m_work(std::move(work)) {}
    static QEvent::Type Type()
    {
        // Registered once, since each registration hands out a new type number and the receiver
        // compares against this one.
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    void Run() { m_work(); }

private:
    std::function<void()> m_work;
};

class Receiver final : public QObject
{
public:
    bool event(QEvent *e) override
    {
        if (e->type() == WorkEvent::Type()) {
            static_cast<WorkEvent *>(e)->Run();
            return true;
        }
        return QObject::event(e);
    }
};

Receiver *UiReceiver()
{
    static Receiver *receiver = [] {
        auto *r = new Receiver;
        // The first caller may be on another thread; events are delivered on the thread the
        // receiver belongs to.
        r->moveToThread(QCoreApplication::instance()->thread());
        return r;
    }();
    return receiver;
}

struct LowPriorityAwaiter {
    // Never ready, so even a caller already on the UI thread goes through the queue.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { RunLowPriority([handle] { handle.resume(); }); }
    void await_resume() const noexcept {}
};
} // namespace

void RunLowPriority(std::function<void()> work)
{
    QCoreApplication::postEvent(UiReceiver(), new WorkEvent(std::move(work)), Qt::LowEventPriority);
}

QCoro::Task<> YieldLowPriority()
{
    co_await LowPriorityAwaiter{};
}

} // namespace platform::Dispatcher
