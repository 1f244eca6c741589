/*
 * Checks the bindable base class and the two command classes from outside, through signals,
 * counters and thrown errors. A small record drives both setter forms, which differ in whether an
 * unchanged value still notifies. The command tests go from a synchronous command, whose gate is
 * asked at run time, to the coroutine one, whose runs overlap and whose errors reach either a
 * static sink or the awaiting caller.
 */
#include "core/bindable/DelegateCommand.h"
#include "TestSupport.h"
#include "core/bindable/ViewModelBase.h"
#include "platform/Delay.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
class Sample : public ViewModelBase
{
    Q_OBJECT
    Q_PROPERTY(int score READ score WRITE setScore NOTIFY scoreChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
public:
    int score() const { return m_score; }
    void setScore(int v) { SetIfChanged(m_score, v, "score"); }
    QString title() const { return m_title; }
    void setTitle(const QString &v) { SetAndNotify(m_title, v, "title"); }
signals:
    void scoreChanged();
    void titleChanged();

private:
    int m_score = 0;
    QString m_title;
};
} // namespace

TEST(ViewModelBase, SetterFormsRaiseBothSignals)
{
    Sample sample;
    QSignalSpy changed(&sample, &ViewModelBase::PropertyChanged);
    QSignalSpy scoreNotify(&sample, &Sample::scoreChanged);
    QSignalSpy titleNotify(&sample, &Sample::titleChanged);

    sample.setScore(0); // notify on change: same value, nothing
    EXPECT_EQ(changed.count(), 0);
    sample.setScore(5);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("score"));
    EXPECT_EQ(scoreNotify.count(), 1);

    sample.setTitle(QString()); // always notify: same value still raises
    sample.setTitle(QString());
    EXPECT_EQ(titleNotify.count(), 2);
    // One signal from the score change plus two from the titles: PropertyChanged counts both
    // properties, while titleChanged sees only its own.
    EXPECT_EQ(changed.count(), 3);
}

TEST(DelegateCommand, GateAndEmptyAction)
{
    EXPECT_THROW(DelegateCommand(DelegateCommand::Action{}), std::invalid_argument);
    try {
        DelegateCommand bad{DelegateCommand::Action{}};
    } catch (const std::invalid_argument &e) {
        EXPECT_STREQ(e.what(), "execute");
    }
    int runs = 0;
    bool open = false;
    // The gate captures open by reference, so flipping the flag later is seen by the next call
    // without building a new command.
    DelegateCommand command([&](const QVariant &p) { runs += p.toInt(); }, [&] { return open; });
    command.Execute(3);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(command.CanExecute());
    open = true;
    command.Execute(3);
    EXPECT_EQ(runs, 3);
    DelegateCommand ungated([&](const QVariant &) { throw std::runtime_error("boom"); });
    EXPECT_THROW(ungated.Execute(), std::runtime_error); // errors reach the caller
}

TEST(AsyncDelegateCommand, RunsOverlapIgnoringGateAndReportsErrors)
{
    int started = 0, finished = 0;
    AsyncDelegateCommand command(
        [&](QVariant) -> QCoro::Task<> {
            ++started;
            co_await platform::Delay(std::chrono::milliseconds(200));
            ++finished;
        },
        [](const QVariant &) { return false; });
    EXPECT_FALSE(command.CanExecute());
    command.Execute();
    command.Execute();
    EXPECT_EQ(started, 2); // both returned at their first wait
    EXPECT_EQ(finished, 0);
    // The coroutine bodies write to started and finished by reference, so both runs have to end
    // before this scope does.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return finished == 2; }));

    std::exception_ptr seen;
    // Set before Execute, since a run nobody awaits has no caller to hand its exception to.
    AsyncDelegateCommand::SetUnhandledErrorSink([&](std::exception_ptr e) { seen = e; });
    AsyncDelegateCommand failing([](QVariant) -> QCoro::Task<> {
        co_await platform::Delay(std::chrono::milliseconds(10));
        throw std::runtime_error("late");
    });
    failing.Execute();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return bool(seen); }));
    EXPECT_THROW(std::rethrow_exception(seen), std::runtime_error);
    EXPECT_THROW(testsupport::Run(failing.ExecuteAsync({})), std::runtime_error); // awaited: faulted task
    // The sink holds a reference to the local seen; left in place, a later error would write to a
    // dead variable.
    AsyncDelegateCommand::SetUnhandledErrorSink({});
}

#include "BindableTest.moc"
