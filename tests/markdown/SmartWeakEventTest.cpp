/*
 * Checks an event that does not keep its subscribers alive: call order, removal, changes during a
 * raise, refused handlers, and when entries of destroyed targets go away. Handlers write what ran
 * into the shared g_calls, and the tests compare the whole list, so a missing, extra or misplaced
 * call fails. Count() can still include dead entries until a raise, a Remove or an Add to a full
 * list purges them. A test that raises twice has to clear g_calls in between, since the fixture
 * does so only before each test.
 */
#include "markdown/Helpers/SmartWeakEvent.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Markdown::Helpers::EventArgs;
using Markdown::Helpers::SmartWeakEvent;

namespace {

struct TappedArgs : EventArgs
{
    QString Link;
};

using TappedEvent = SmartWeakEvent<void(QObject *, const TappedArgs &)>;

std::vector<std::string> g_calls;

class Listener : public QObject
{
public:
    explicit Listener(std::string name) : m_name(std::move(name)) {}
    void OnTapped(QObject *, const TappedArgs &args) { g_calls.push_back(m_name + ":" + args.Link.toStdString()); }
    void OnOther(QObject *, const TappedArgs &) { g_calls.push_back(m_name + ":other"); }

    TappedEvent *event = nullptr;
    Listener *extra = nullptr;
    // Changes the subscriptions while the event is walking them. The test must set event and extra
    // before the raise, as both are used here unchecked.
    void RemoveSelfAndAddExtra(QObject *, const TappedArgs &)
    {
        g_calls.push_back(m_name + ":self");
        event->Remove(this, &Listener::RemoveSelfAndAddExtra);
        event->Add(extra, &Listener::OnOther);
    }
    void Throw(QObject *, const TappedArgs &) { throw std::runtime_error("handler failed"); }

private:
    std::string m_name;
};

void FreeHandler(QObject *, const TappedArgs &)
{
    g_calls.push_back("free");
}

TappedArgs Args(const char *link)
{
    TappedArgs args;
    args.Link = QString::fromLatin1(link);
    return args;
}

class SmartWeakEventTest : public testing::Test
{
protected:
    void SetUp() override { g_calls.clear(); }
    QObject sender;
};

} // namespace

TEST_F(SmartWeakEventTest, CallsLiveHandlersInOrderAndForgetsGoneOnes)
{
    TappedEvent event;
    event.Raise(&sender, Args("none")); // no subscribers: nothing happens
    EXPECT_TRUE(g_calls.empty());

    Listener a("a");
    auto gone = std::make_unique<Listener>("gone");
    event.Add(&a, &Listener::OnTapped);
    event.Add(gone.get(), &Listener::OnTapped);
    event.Add(&FreeHandler);
    // Destroyed after the third Add, so the dead entry sits between two live ones and the raise
    // has to step over it.
    gone.reset();
    event.Raise(&sender, Args("x"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:x", "free"}));
    EXPECT_EQ(event.Count(), 2); // the gone target's entry was purged after the raise

    g_calls.clear();
    event.Raise(&sender, Args("y"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:y", "free"})); // free functions never die
}

TEST_F(SmartWeakEventTest, RemoveCancelsOnlyTheNewestMatchingSubscription)
{
    TappedEvent event;
    Listener a("a");
    event.Add(&a, &Listener::OnTapped);
    event.Add(&a, &Listener::OnOther);
    event.Add(&a, &Listener::OnTapped);
    auto gone = std::make_unique<Listener>("gone");
    event.Add(gone.get(), &Listener::OnTapped);
    gone.reset();

    // The list is OnTapped, OnOther, OnTapped, gone. The search runs from the newest end: it drops
    // gone, removes the third entry and stops, which leaves two.
    event.Remove(&a, &Listener::OnTapped); // purges the newer dead entry on its way
    EXPECT_EQ(event.Count(), 2);
    event.Raise(&sender, Args("x"));
    // The order proves which match went: removing the oldest OnTapped would have given "a:other"
    // first.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:x", "a:other"}));

    Listener b("b");
    event.Remove(&b, &Listener::OnTapped); // never added: nothing removed
    event.Remove(&FreeHandler);
    EXPECT_EQ(event.Count(), 2);

    event.Add(&FreeHandler);
    event.Add(&FreeHandler);
    event.Remove(&FreeHandler);
    // Adding the same function twice makes two subscriptions and Remove takes one: 2 + 2 - 1 = 3.
    EXPECT_EQ(event.Count(), 3);
}

TEST_F(SmartWeakEventTest, ChangesDuringARaiseApplyFromTheNextRaise)
{
    TappedEvent event;
    Listener self("self");
    Listener extra("extra");
    self.event = &event;
    self.extra = &extra;
    event.Add(&self, &Listener::RemoveSelfAndAddExtra);
    event.Add(&self, &Listener::OnTapped);

    event.Raise(&sender, Args("1"));
    // The handler removed itself and added extra, yet this raise still reaches OnTapped and does
    // not call extra: it works through the list as it stood at the start.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"self:self", "self:1"}));
    g_calls.clear();
    event.Raise(&sender, Args("2"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"self:2", "extra:other"}));
}

TEST_F(SmartWeakEventTest, PurgesDeadEntriesBeforeTheListGrows)
{
    TappedEvent event;
    Listener a("a");
    auto gone = std::make_unique<Listener>("gone");
    event.Add(&a, &Listener::OnTapped);
    event.Add(gone.get(), &Listener::OnTapped);
    event.Add(&a, &Listener::OnOther);
    event.Add(&FreeHandler);
    EXPECT_EQ(event.Capacity(), 4);
    gone.reset();
    // The list is full at four. Purging the dead entry frees a slot for this one, 4 - 1 + 1 = 4,
    // so the capacity need not grow.
    event.Add(&a, &Listener::OnTapped);
    EXPECT_EQ(event.Count(), 4);
    EXPECT_EQ(event.Capacity(), 4);
}

TEST_F(SmartWeakEventTest, RefusesClosuresAndAcceptsNamedHandlers)
{
    TappedEvent event;
    int captured = 0;
    // A try block rather than EXPECT_THROW, because the message is compared too.
    try {
        event.Add([&captured](QObject *, const TappedArgs &) { ++captured; });
        FAIL() << "a closure was accepted";
    } catch (const std::invalid_argument &error) {
        EXPECT_STREQ(error.what(), "Cannot create weak event to anonymous method with closure.");
    }
    EXPECT_EQ(event.Count(), 0);

    // A lambda that captures nothing is accepted like a named function.
    event.Add([](QObject *, const TappedArgs &args) { g_calls.push_back("lambda:" + args.Link.toStdString()); });
    Listener a("a");
    event.Add(&a, &Listener::OnTapped);
    // The casts give each null a type, which selects the overload under test.
    event.Add(static_cast<TappedEvent::FreeHandler>(nullptr)); // absent handlers are ignored
    event.Add(static_cast<Listener *>(nullptr), &Listener::OnTapped);
    event.Raise(&sender, Args("x"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"lambda:x", "a:x"}));
}

TEST_F(SmartWeakEventTest, AHandlerErrorStopsTheRaise)
{
    TappedEvent event;
    Listener a("a");
    auto gone = std::make_unique<Listener>("gone");
    event.Add(gone.get(), &Listener::OnTapped);
    event.Add(&a, &Listener::Throw);
    event.Add(&a, &Listener::OnTapped);
    gone.reset();
    // The dead entry is skipped, then Throw ends the raise before OnTapped can log anything. The
    // exception reaches the caller, and the dead entry is still counted.
    EXPECT_THROW(event.Raise(&sender, Args("x")), std::runtime_error);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(event.Count(), 3); // no purge after a failed raise
}
