#pragma once
#include <QObject>
#include <QPointer>

#include <cstring>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <vector>

namespace Markdown::Helpers {

// Base of every event-arguments record carried by a SmartWeakEvent.
struct EventArgs
{
    virtual ~EventArgs() = default;
};

namespace detail {
template <typename T>
struct HandlerTraits
{
    static constexpr bool isFunction = false;
    static constexpr int arity = -1;
    using Return = void;
    using Args = std::tuple<>;
};

template <typename R, typename... A>
struct HandlerTraits<R(A...)>
{
    static constexpr bool isFunction = true;
    static constexpr int arity = int(sizeof...(A));
    using Return = R;
    using Args = std::tuple<A...>;
};

template <typename T, int N, typename = void>
struct ArgOf
{
    using type = void;
};
template <typename T, int N>
struct ArgOf<T, N, std::enable_if_t<(HandlerTraits<T>::arity > N)>>
{
    using type = std::tuple_element_t<size_t(N), typename HandlerTraits<T>::Args>;
};
} // namespace detail

// An event whose subscriptions do not keep their subscribers alive. A handler is a member
// function of a QObject, held through a QPointer, or a free function. Handlers whose object is
// gone are skipped when raised and purged lazily: before the list would grow, on the walk of a
// Remove, and after a Raise that met one. Single-threaded, like its owner.
//
// T is the handler's function type: void(QObject *sender, const Args &args), Args derived from
// EventArgs. Unsuitable types fail to compile with the messages below.
template <typename T>
class SmartWeakEvent
{
    using Traits = detail::HandlerTraits<T>;
    static_assert(Traits::isFunction, "T must be a delegate type");
    static_assert(Traits::arity == 2, "T must be a delegate type taking 2 parameters");
    using SenderArg = typename detail::ArgOf<T, 0>::type;
    using ArgsArg = typename detail::ArgOf<T, 1>::type;
    static_assert(std::is_same_v<SenderArg, QObject *>, "The first delegate parameter must be of type 'object'");
    using Args = std::remove_cv_t<std::remove_reference_t<ArgsArg>>;
    static_assert(std::is_base_of_v<EventArgs, Args>, "The second delegate parameter must be derived from type 'EventArgs'");
    static_assert(std::is_void_v<typename detail::HandlerTraits<T>::Return>, "The delegate return type must be void.");

public:
    using FreeHandler = void (*)(QObject *, const Args &);
    template <typename Receiver>
    using MemberHandler = void (Receiver::*)(QObject *, const Args &);

    SmartWeakEvent() = default;

    template <typename Receiver>
    void Add(Receiver *target, MemberHandler<Receiver> method)
    {
        static_assert(std::is_base_of_v<QObject, Receiver>, "A handler's target must be a QObject");
        if (!target || !method)
            return;
        Append(MakeEntry(target, method));
    }

    void Add(FreeHandler handler)
    {
        if (!handler)
            return;
        Append(MakeEntry(handler));
    }

    // Any other callable: a lambda without captures is a free function; one with captured
    // state would be the only owner of that state, which a weak subscription cannot keep.
    template <typename F, typename = std::enable_if_t<!std::is_pointer_v<std::decay_t<F>> &&
                                                      !std::is_null_pointer_v<std::decay_t<F>>>>
    void Add(F &&handler)
    {
        if constexpr (std::is_convertible_v<F, FreeHandler>)
            Add(static_cast<FreeHandler>(handler));
        else
            throw std::invalid_argument("Cannot create weak event to anonymous method with closure.");
    }

    template <typename Receiver>
    void Remove(Receiver *target, MemberHandler<Receiver> method)
    {
        if (!target || !method)
            return;
        RemoveMatching(MakeEntry(target, method));
    }

    void Remove(FreeHandler handler)
    {
        if (!handler)
            return;
        RemoveMatching(MakeEntry(handler));
    }

    template <typename F, typename = std::enable_if_t<!std::is_pointer_v<std::decay_t<F>> &&
                                                      !std::is_null_pointer_v<std::decay_t<F>>>>
    void Remove(F &&handler)
    {
        if constexpr (std::is_convertible_v<F, FreeHandler>)
            Remove(static_cast<FreeHandler>(handler));
    }

    // Calls the live handlers in subscription order. Changes made by handlers apply from the
    // next raise. An exception from a handler stops the raise and propagates; no purge then.
    void Raise(QObject *sender, const Args &args)
    {
        const std::vector<EventEntry> snapshot = eventEntries;
        bool needsPurge = false;
        for (const EventEntry &entry : snapshot) {
            if (entry.hasTarget) {
                QObject *target = entry.TargetReference.data();
                if (!target) {
                    needsPurge = true;
                    continue;
                }
                entry.invoke(entry, target, sender, args);
            } else {
                entry.invoke(entry, nullptr, sender, args);
            }
        }
        if (needsPurge)
            RemoveDeadEntries();
    }

    qsizetype Count() const { return qsizetype(eventEntries.size()); }
    qsizetype Capacity() const { return qsizetype(eventEntries.capacity()); }

private:
    // Wide enough for a member-function pointer (two words in the Itanium ABI).
    using MethodBytes = unsigned char[2 * sizeof(void *)];

    struct EventEntry
    {
        void (*invoke)(const EventEntry &, QObject *target, QObject *sender, const Args &args) = nullptr;
        alignas(void *) MethodBytes TargetMethod = {};
        QPointer<QObject> TargetReference;
        bool hasTarget = false;

        bool SameHandler(const EventEntry &other) const
        {
            return invoke == other.invoke && std::memcmp(TargetMethod, other.TargetMethod, sizeof(MethodBytes)) == 0;
        }
    };

    template <typename Receiver>
    static EventEntry MakeEntry(Receiver *target, MemberHandler<Receiver> method)
    {
        static_assert(sizeof(method) <= sizeof(MethodBytes));
        EventEntry entry;
        entry.invoke = [](const EventEntry &self, QObject *object, QObject *sender, const Args &args) {
            MemberHandler<Receiver> m;
            std::memcpy(&m, self.TargetMethod, sizeof(m));
            (static_cast<Receiver *>(object)->*m)(sender, args);
        };
        std::memcpy(entry.TargetMethod, &method, sizeof(method));
        entry.TargetReference = target;
        entry.hasTarget = true;
        return entry;
    }

    static EventEntry MakeEntry(FreeHandler handler)
    {
        EventEntry entry;
        entry.invoke = [](const EventEntry &self, QObject *, QObject *sender, const Args &args) {
            FreeHandler f;
            std::memcpy(&f, self.TargetMethod, sizeof(f));
            f(sender, args);
        };
        std::memcpy(entry.TargetMethod, &handler, sizeof(handler));
        return entry;
    }

    void Append(EventEntry entry)
    {
        if (eventEntries.capacity() == 0)
            eventEntries.reserve(4);
        else if (eventEntries.size() == eventEntries.capacity())
            RemoveDeadEntries(); // purge before the list would grow
        eventEntries.push_back(std::move(entry));
    }

    void RemoveMatching(const EventEntry &handler)
    {
        for (size_t i = eventEntries.size(); i-- > 0;) {
            EventEntry &entry = eventEntries[i];
            if (entry.hasTarget) {
                QObject *target = entry.TargetReference.data();
                if (!target) {
                    eventEntries.erase(eventEntries.begin() + std::ptrdiff_t(i));
                    continue;
                }
                if (target == handler.TargetReference.data() && entry.SameHandler(handler)) {
                    eventEntries.erase(eventEntries.begin() + std::ptrdiff_t(i));
                    return;
                }
            } else if (!handler.hasTarget && entry.SameHandler(handler)) {
                eventEntries.erase(eventEntries.begin() + std::ptrdiff_t(i));
                return;
            }
        }
    }

    void RemoveDeadEntries()
    {
        std::erase_if(eventEntries, [](const EventEntry &entry) { return entry.hasTarget && !entry.TargetReference; });
    }

    std::vector<EventEntry> eventEntries;
};

} // namespace Markdown::Helpers
