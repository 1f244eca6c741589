/*
 * Exercises JSON-backed settings containers, mostly several at once on one file: a change goes in
 * through one, and a fresh container or another process shows what reached the disk. The fixture
 * resets the app's state before each test, and a derived fixture switches writing to the
 * background thread, which then has to be drained before the disk is checked. Lock contention,
 * damaged files, planted links and FIFOs, and permissions are covered by checking the return
 * value, the value in memory, the file itself and the posted notices. The last test puts the toast
 * history through similar obstacles.
 */
#include "HostileHome.h"
#include "TestSupport.h"
#include "platform/ApplicationData.h"
#include "platform/Notices.h"
#include "platform/Notifications.h"
#include "platform/Paths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using platform::ApplicationData;
using platform::SettingsContainer;

class SettingsContainerTest : public ::testing::Test
{
protected:
    // Runs before each test, so keys, files and notices left by an earlier one cannot change the
    // counts checked here.
    void SetUp() override { testsupport::ResetAppState(); }
};

TEST_F(SettingsContainerTest, KeepsTheFourTypesAcrossInstances)
{
    auto &local = ApplicationData::LocalSettings();
    ASSERT_TRUE(local.Insert(QStringLiteral("Text"), QStringLiteral("Dark")));
    ASSERT_TRUE(local.Insert(QStringLiteral("Flag"), true));
    ASSERT_TRUE(local.Insert(QStringLiteral("Count"), qint32(-7)));
    ASSERT_TRUE(local.Insert(QStringLiteral("Ratio"), 2.5));
    // A type outside the supported four is refused with false and leaves no key behind, which the
    // second container confirms below.
    EXPECT_FALSE(local.Insert(QStringLiteral("List"), QStringList{QStringLiteral("x")}));

    // A second container on the same file reads what the first wrote, types intact.
    SettingsContainer other(QStringLiteral("local.json"));
    // The file stores a type name beside each value, as in ["int32", 1]. That is how -7 comes back
    // as an Int; a bare JSON number would not tell it from a double.
    EXPECT_EQ(other.Lookup(QStringLiteral("Text"))->typeId(), QMetaType::QString);
    EXPECT_EQ(other.Lookup(QStringLiteral("Flag"))->typeId(), QMetaType::Bool);
    EXPECT_EQ(other.Lookup(QStringLiteral("Count"))->typeId(), QMetaType::Int);
    EXPECT_EQ(other.Lookup(QStringLiteral("Count"))->toInt(), -7);
    EXPECT_EQ(other.Lookup(QStringLiteral("Ratio"))->typeId(), QMetaType::Double);
    EXPECT_FALSE(other.HasKey(QStringLiteral("List")));

    EXPECT_TRUE(other.Remove(QStringLiteral("Flag")));
    // Remove reports whether the key was there, so repeating it gives false.
    EXPECT_FALSE(other.Remove(QStringLiteral("Flag")));
    EXPECT_FALSE(local.HasKey(QStringLiteral("Flag"))); // seen by the first container too
    EXPECT_FALSE(local.Lookup(QStringLiteral("Missing")).has_value());
}

namespace {
// Three other processes, each writing 40 keys "PREFIX-i" (a, b, c) into the local settings.
std::vector<std::unique_ptr<QProcess>> StartOtherWriters()
{
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const char *prefix : {"a", "b", "c"}) {
        processes.push_back(std::make_unique<QProcess>());
        // The program's path comes from the environment, and its arguments are the key prefix and
        // the number of keys. Callers check first that the variable is set.
        processes.back()->start(qEnvironmentVariable("SETTINGS_WRITER"), {QString::fromLatin1(prefix), QStringLiteral("40")});
    }
    // The processes are still running when returned; the caller owns them and has to wait for them
    // through ExpectFinished.
    return processes;
}

// Waits up to 60 seconds for each process in turn. The exit code is read after the wait because it
// means nothing while the process is running.
void ExpectFinished(const std::vector<std::unique_ptr<QProcess>> &processes)
{
    for (const auto &p : processes) {
        EXPECT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0);
    }
}
} // namespace

// Written behind, as the app writes: each change is in memory at once and a burst reaches the file
// in one write on the writer thread.
class SettingsWriteBehindTest : public SettingsContainerTest
{
protected:
    void SetUp() override
    {
        SettingsContainerTest::SetUp();
        // The mode is static and so applies to every container in the process; it is switched on
        // after the base fixture has reset the state.
        SettingsContainer::SetWriteBehind(true);
    }
    void TearDown() override
    {
        // Drained before the mode is switched off, so that no late background write lands in the
        // state of the following test.
        SettingsContainer::WaitForWritesBehind();
        SettingsContainer::SetWriteBehind(false);
    }
};

TEST_F(SettingsWriteBehindTest, ABurstIsOneWriteAndNoChangeWaitsForTheLock)
{
    auto &local = ApplicationData::LocalSettings();
    ASSERT_TRUE(local.Insert(QStringLiteral("Before"), QStringLiteral("kept")));
    SettingsContainer::WaitForWritesBehind();
    // The counter runs on across tests, so the burst is measured as a difference. Waiting first
    // keeps the write of "Before" out of it.
    const int writes = SettingsContainer::WritesBehind();
    {
        // Another process holds the file meanwhile: written in turn, no change waits for it.
        platform::FileLock other(local.FilePath() + QStringLiteral(".lock"), std::chrono::milliseconds(0));
        // With a zero timeout the lock is either obtained at once or not at all; the test makes
        // sense only if it was obtained.
        ASSERT_TRUE(other.IsLocked());
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(local.Insert(QStringLiteral("k%1").arg(i), qint32(i)));
        EXPECT_TRUE(local.Remove(QStringLiteral("Before")));
        // The first Remove is still waiting to be written, yet the second already finds the key
        // gone: results follow the memory state, not the file.
        EXPECT_FALSE(local.Remove(QStringLiteral("Before")));
        EXPECT_FALSE(local.Insert(QStringLiteral("List"), QStringList{QStringLiteral("x")}));
        EXPECT_EQ(local.Lookup(QStringLiteral("k19"))->toInt(), 19);
        EXPECT_FALSE(local.HasKey(QStringLiteral("Before")));
    }
    SettingsContainer::WaitForWritesBehind();
    // Twenty inserts and one removal were queued while the lock was held, and they reach the file
    // together once it is released.
    EXPECT_EQ(SettingsContainer::WritesBehind() - writes, 1);
    SettingsContainer fresh(QStringLiteral("local.json"));
    // k0 to k19 make 20 keys; "Before" was on disk earlier, so its absence shows that the burst
    // carried removals as well as inserts.
    EXPECT_EQ(fresh.Keys().size(), 20);
    EXPECT_EQ(fresh.Lookup(QStringLiteral("k7"))->toInt(), 7);
    EXPECT_FALSE(fresh.HasKey(QStringLiteral("Before")));

    // Another process's change is read without waiting for the lock, and kept by the next write.
    SettingsContainer outside(QStringLiteral("local.json"));
    // Switched off briefly so that the insert through the second container goes straight to the
    // file, as another process's write would. Left on, it would merely be queued.
    SettingsContainer::SetWriteBehind(false);
    ASSERT_TRUE(outside.Insert(QStringLiteral("Outside"), true));
    SettingsContainer::SetWriteBehind(true);
    EXPECT_TRUE(local.Lookup(QStringLiteral("Outside"))->toBool());
    // The local container did not make the "Outside" change itself. Its write has to merge k0, now
    // 100, into the file's current content instead of replacing the file with an older copy.
    ASSERT_TRUE(local.Insert(QStringLiteral("k0"), qint32(100)));
    // Flush makes sure the queued change is on disk before the next container reads it.
    EXPECT_TRUE(local.Flush());
    SettingsContainer last(QStringLiteral("local.json"));
    EXPECT_TRUE(last.Lookup(QStringLiteral("Outside"))->toBool());
    EXPECT_EQ(last.Lookup(QStringLiteral("k0"))->toInt(), 100);
}

TEST_F(SettingsWriteBehindTest, ConcurrentWritersLoseNothing)
{
    auto &local = ApplicationData::LocalSettings();
    ASSERT_FALSE(qEnvironmentVariable("SETTINGS_WRITER").isEmpty());
    const auto processes = StartOtherWriters();
    for (int i = 0; i < 40; ++i) {
        local.Insert(QStringLiteral("self-%1").arg(i), qint32(i));
        QThread::msleep(2); // several bursts among the other writers'
    }
    // The other writers finish before the flush, so the count below covers everything they wrote.
    ExpectFinished(processes);
    EXPECT_TRUE(ApplicationData::FlushAll());
    SettingsContainer fresh(QStringLiteral("local.json"));
    // Four writers with 40 keys each make 160; one write based on stale content would drop another
    // writer's keys and lower the count.
    EXPECT_EQ(fresh.Keys().size(), 4 * 40);
    for (const char *prefix : {"a", "b", "c", "self"})
        EXPECT_EQ(fresh.Lookup(QStringLiteral("%1-39").arg(QLatin1String(prefix)))->toInt(), 39) << prefix;
    EXPECT_EQ(local.Keys().size(), 4 * 40); // the others' keys read back too
}

TEST_F(SettingsContainerTest, WritesAtomicallyAndConcurrentWritersLoseNothing)
{
    auto &local = ApplicationData::LocalSettings();
    // Stored before the other processes start, to show that their writes also preserve a key that
    // was already there.
    local.Insert(QStringLiteral("Mine"), QStringLiteral("kept"));
    ASSERT_FALSE(qEnvironmentVariable("SETTINGS_WRITER").isEmpty());
    // Three other processes write at once, while this one writes too.
    const auto processes = StartOtherWriters();
    // The results are ignored on purpose: Insert returns false when another process holds the
    // lock, but the change stays pending in memory.
    for (int i = 0; i < 40; ++i)
        local.Insert(QStringLiteral("self-%1").arg(i), qint32(i));
    // A change that met another writer's lock is held back until the next write or a flush.
    EXPECT_TRUE(ApplicationData::FlushAll());
    // The flush above may run while the others are still writing, so it has to get its turn at the
    // lock; the file is read only after they have all exited.
    ExpectFinished(processes);
    SettingsContainer fresh(QStringLiteral("local.json"));
    // The 160 keys of the four writers plus "Mine" make 161.
    EXPECT_EQ(fresh.Keys().size(), 1 + 4 * 40);
    for (const char *prefix : {"a", "b", "c", "self"})
        EXPECT_EQ(fresh.Lookup(QStringLiteral("%1-39").arg(QLatin1String(prefix)))->toInt(), 39) << prefix;
    EXPECT_EQ(fresh.Lookup(QStringLiteral("Mine"))->toString(), QStringLiteral("kept"));
}

TEST_F(SettingsContainerTest, CorruptFileIsKeptAsideAndReportedOnce)
{
    auto &local = ApplicationData::LocalSettings();
    const QString path = local.FilePath();
    {
        // The scope closes the file, which puts the truncated JSON on disk before a container
        // reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"AppTheme\": [\"text\", \"Li");
    }
    // Drops notices from before, so that the first one pending below belongs to this file.
    platform::Notices::Instance().TakePending();
    QSignalSpy posted(&platform::Notices::Instance(), &platform::Notices::Posted);
    SettingsContainer reader(QStringLiteral("local.json"));
    EXPECT_FALSE(reader.HasKey(QStringLiteral("AppTheme"))); // starts empty
    // The write after the failed read has to create a new file without touching the damaged copy
    // that was set aside.
    EXPECT_TRUE(reader.Insert(QStringLiteral("AppTheme"), QStringLiteral("Dark")));

    QFile aside(path + QStringLiteral(".corrupt"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("{\"AppTheme\": [\"text\", \"Li")); // nothing of the user's lost
    // Both the lookup and the insert went through the damaged file's container, yet just one
    // notice was posted.
    EXPECT_EQ(posted.count(), 1);
    EXPECT_TRUE(platform::Notices::Instance().TakePending().first().contains(QStringLiteral(".corrupt")));

    // A value of a kind the file form does not know is skipped, the rest read.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"A": ["text", "x"], "B": ["int32", "not a number"], "C": 5, "D": ["bool", true]})");
    }
    SettingsContainer mixed(QStringLiteral("local.json"));
    // "A" and "D" are readable. "B" claims int32 but holds text, and "C" is a bare number without
    // a type, so 2 of the 4 entries count.
    EXPECT_EQ(mixed.Keys().size(), 2);
    EXPECT_TRUE(mixed.Lookup(QStringLiteral("D"))->toBool());
}

namespace {
// One planted home per case. Each case has a file name of its own, so every notice is its own too.
struct HostileCase
{
    const char *name;
    // Plants the case at path; `outside` is a folder beyond the config folder.
    std::function<void(const QString &path, const QString &outside)> plant;
    // Also the expected result of Insert. When true, the loop further checks that the path is a
    // plain owner-only file holding the new value.
    bool stored;           // whether a change reaches the file
    const char *told;      // a notice naming the file says this; null: no notice
    // Runs last, after any foreign lock is released, and checks that the planted data still
    // exists, in place or under its new name.
    std::function<void(const QString &path, const QString &outside)> nothingLost;
    // Left empty where the planted content cannot be read, since the container then starts without
    // keys.
    QString keep;          // what "Keep" reads at first
    bool unreadable = false; // mode 0200: needs the read override dropped as root
};

const QByteArray kMine = R"({"Keep": ["text", "mine"]})";

bool IsFifo(const QString &path)
{
    // lstat looks at the entry itself, so a link to a FIFO does not count. It also opens nothing,
    // whereas opening a FIFO for reading can block until a writer appears.
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Global so that the lock outlives the plant function that takes it; the loop releases it once the
// container is done.
std::unique_ptr<platform::FileLock> g_heldByOther;
} // namespace

TEST_F(SettingsContainerTest, HostileHomeNeverHangsAndLosesNothing)
{
    using namespace testsupport;
    // The padding is whitespace inside the object, so the text is still valid JSON. Its 5 MiB put
    // it over the 4 MiB limit, which leaves size as the sole reason to refuse it.
    const QByteArray huge = R"({"Keep": ["text", "mine"])" + QByteArray(5 * 1024 * 1024, ' ') + "}";
    const QByteArray foreign = R"({"Keep": ["text", "theirs"], "Other": ["int32", 1]})";
    // "Keep" is readable beside three entries that are not: an unknown type name, an int32 given
    // as text, and a value without a type.
    const QByteArray undecodable = R"({"Keep": ["text", "mine"], "Newer": ["uuid", "1b4e"], "AsText": ["int32", "5"], "Bare": 5})";
    const HostileCase cases[] = {
        {"lock is a directory",
         [](const QString &p, const QString &) { ASSERT_TRUE(Plant(p, kMine) && QDir().mkpath(p + ".lock")); },
         false, "could not be locked",
         [](const QString &p, const QString &) {
             // A change that could not be locked must leave the file byte for byte as it was.
             EXPECT_EQ(BytesOf(p), kMine);
             EXPECT_TRUE(QFileInfo(p + ".lock").isDir());
         },
         "mine"},
        {"lock held by another writer that never lets go",
         [](const QString &p, const QString &) {
             // The content is planted before the lock is taken, so the container finds a valid
             // file that it can read but not write.
             Plant(p, kMine);
             g_heldByOther = std::make_unique<platform::FileLock>(p + ".lock", std::chrono::milliseconds(0));
             ASSERT_TRUE(g_heldByOther->IsLocked());
         },
         false, "could not be locked", [](const QString &p, const QString &) { EXPECT_EQ(BytesOf(p), kMine); }, "mine"},
        {"FIFO", [](const QString &p, const QString &) { ASSERT_TRUE(PlantFifo(p)); }, true, "could not be read and has been kept",
         [](const QString &p, const QString &) { EXPECT_TRUE(IsFifo(p + ".corrupt")); }, {}},
        {"link to /dev/zero", [](const QString &p, const QString &) { ASSERT_TRUE(PlantLink(p, "/dev/zero")); }, true,
         "could not be read and has been kept",
         [](const QString &p, const QString &) { EXPECT_EQ(QFileInfo(p + ".corrupt").symLinkTarget(), "/dev/zero"); }, {}},
        {"file over 4 MiB", [&](const QString &p, const QString &) { ASSERT_TRUE(Plant(p, huge)); }, true,
         "could not be read and has been kept", [&](const QString &p, const QString &) { EXPECT_EQ(BytesOf(p + ".corrupt"), huge); }, {}},
        {"link to a foreign file",
         [&](const QString &p, const QString &o) { ASSERT_TRUE(Plant(o + "/foreign.json", foreign) && PlantLink(p, o + "/foreign.json")); },
         true, nullptr,
         [&](const QString &p, const QString &o) {
             // Writing replaces the link with a file of its own: the target keeps its bytes, while
             // the new file takes over the target's entries, so "Other" is still 1.
             EXPECT_EQ(BytesOf(o + "/foreign.json"), foreign);
             EXPECT_EQ(SettingsContainer(QFileInfo(p).fileName()).Lookup("Other")->toInt(), 1);
         },
         "theirs"},
        {"dangling link", [](const QString &p, const QString &o) { ASSERT_TRUE(PlantLink(p, o + "/made-here.json")); }, true, nullptr,
         [](const QString &, const QString &o) { EXPECT_FALSE(QFileInfo::exists(o + "/made-here.json")); }, {}},
        {"write-only file", [](const QString &p, const QString &) { ASSERT_TRUE(Plant(p, kMine, QFileDevice::WriteOwner)); }, true,
         "could not be read and has been kept", [](const QString &p, const QString &) { EXPECT_EQ(BytesOf(p + ".corrupt"), kMine); },
         {}, true},
        {"entries this version cannot decode", [&](const QString &p, const QString &) { ASSERT_TRUE(Plant(p, undecodable)); }, true,
         nullptr,
         [&](const QString &p, const QString &) {
             // Compared entry by entry as JSON, because the file as a whole changes when "Added"
             // is inserted.
             const QJsonObject before = QJsonDocument::fromJson(undecodable).object();
             const QJsonObject after = QJsonDocument::fromJson(BytesOf(p)).object();
             for (const char *key : {"Newer", "AsText", "Bare"})
                 EXPECT_EQ(after.value(key), before.value(key)) << key;
         },
         "mine"},
        {"second corruption",
         [](const QString &p, const QString &) { ASSERT_TRUE(Plant(p + ".corrupt", "first copy") && Plant(p, "{\"Keep\": [\"te")); },
         true, "was damaged",
         [](const QString &p, const QString &) {
             // The copy from an earlier corruption must not be overwritten, so the new one goes to
             // the next free name, here .corrupt.1.
             EXPECT_EQ(BytesOf(p + ".corrupt"), "first copy");
             EXPECT_EQ(BytesOf(p + ".corrupt.1"), "{\"Keep\": [\"te");
         },
         {}},
    };
    int index = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ResetAppState();
        // Gives hostile-0.json, hostile-1.json and so on; the notices are later filtered by this
        // name.
        const QString fileName = QStringLiteral("hostile-%1.json").arg(index++);
        const QString path = platform::ConfigFolder() + QLatin1Char('/') + fileName;
        const QString outside = FreshOutsideFolder(TempHome());
        c.plant(path, outside);
        // Emptied after planting and before the container opens, so that what is pending
        // afterwards comes from the container's work.
        platform::Notices::Instance().TakePending();

        QString keep;
        QString inMemory;
        bool stored = false;
        bool canShow = true;
        // Run under a time limit because a FIFO, /dev/zero or a held lock could block for good.
        // The results go into outer variables and are checked after the call.
        FinishesWithin(c.name, [&] {
            WithoutReadOverride noOverride;
            // The right-hand side is evaluated for unreadable cases alone, so canShow stays true
            // for the others. Where the file can still be read, the case would prove nothing and
            // the body returns early.
            if (c.unreadable && !(canShow = noOverride.Active() && CannotRead(path)))
                return;
            SettingsContainer container(fileName);
            keep = container.LookupText(QStringLiteral("Keep"));
            // Returns whether the change reached the file; with the lock unavailable it is false,
            // although the value can be looked up right after.
            stored = container.Insert(QStringLiteral("Added"), QStringLiteral("yes"));
            inMemory = container.LookupText(QStringLiteral("Added"));
        });
        // Released before the checks and before the next case; for cases that took no lock this
        // does nothing.
        g_heldByOther.reset();
        if (!canShow) {
            // Counted as a failure, not a silent skip, so an environment that cannot show the case
            // is noticed; the remaining cases still run.
            ADD_FAILURE() << "the write-only file stays readable here (root could not drop its read override)";
            continue;
        }
        EXPECT_EQ(keep, c.keep);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(inMemory, QStringLiteral("yes")); // the app goes on with what it has
        if (c.stored) {
            // A planted link has to be gone by now: writing through it would have changed a file
            // outside the config folder.
            EXPECT_FALSE(IsLink(path));
            EXPECT_EQ(ModeOf(path), 0600u);
            EXPECT_EQ(SettingsContainer(fileName).LookupText(QStringLiteral("Added")), QStringLiteral("yes"));
        }
        // The filter keeps unrelated notices out of the count, which has to be exactly one or
        // none.
        const QStringList notices = platform::Notices::Instance().TakePending().filter(fileName);
        if (c.told) {
            ASSERT_EQ(notices.size(), 1) << notices.join('\n').toStdString();
            EXPECT_TRUE(notices.first().contains(QLatin1String(c.told))) << notices.first().toStdString();
        } else {
            EXPECT_TRUE(notices.isEmpty()) << notices.join('\n').toStdString();
        }
        c.nothingLost(path, outside);
    }
}

TEST_F(SettingsContainerTest, LockedOutChangesAreStoredByTheNextWrite)
{
    auto &local = ApplicationData::LocalSettings();
    ASSERT_TRUE(local.Insert(QStringLiteral("Before"), qint32(1)));
    {
        platform::FileLock other(local.FilePath() + QStringLiteral(".lock"), std::chrono::milliseconds(0));
        ASSERT_TRUE(other.IsLocked());
        // False means not stored yet, not discarded: the value stays pending in the container.
        testsupport::FinishesWithin("a locked-out write", [&] { EXPECT_FALSE(local.Insert(QStringLiteral("Meanwhile"), qint32(2))); });
    }
    ASSERT_TRUE(local.Insert(QStringLiteral("After"), qint32(3)));
    SettingsContainer fresh(QStringLiteral("local.json"));
    // "Before", "Meanwhile" and "After" make 3: the write of "After" carried the pending change
    // along.
    EXPECT_EQ(fresh.Keys().size(), 3);
    EXPECT_EQ(fresh.Lookup(QStringLiteral("Meanwhile"))->toInt(), 2);

    // A process about to exit has no next write: Flush stores it, and fails while still locked.
    {
        platform::FileLock other(local.FilePath() + QStringLiteral(".lock"), std::chrono::milliseconds(0));
        ASSERT_TRUE(other.IsLocked());
        EXPECT_FALSE(local.Insert(QStringLiteral("Last"), qint32(4)));
        // The failed flush must keep the change pending, or the flush after the lock is released
        // would have nothing to store.
        EXPECT_FALSE(local.Flush());
    }
    EXPECT_TRUE(local.Flush());
    EXPECT_EQ(SettingsContainer(QStringLiteral("local.json")).Lookup(QStringLiteral("Last"))->toInt(), 4);
    EXPECT_TRUE(local.Flush()); // nothing left
}

TEST_F(SettingsContainerTest, FoldersAndFilesAreOwnerOnlyWhateverTheUmask)
{
    using testsupport::ModeOf;
    // A zero umask removes no permission bits, so the modes checked below have to come from the
    // code that creates the files and folders.
    testsupport::Umask permissive(0);
    const QString home = testsupport::TempHome();
    // Removed so that the folders are created anew under this umask; existing ones would show the
    // modes of an earlier creation.
    for (const char *sub : {"/config", "/data"})
        QDir(home + QLatin1String(sub)).removeRecursively();
    auto &local = ApplicationData::LocalSettings();
    ASSERT_TRUE(local.Insert(QStringLiteral("Theme"), QStringLiteral("Dark")));
    EXPECT_EQ(ModeOf(home + QStringLiteral("/config")), 0700u);
    EXPECT_EQ(ModeOf(platform::ConfigFolder()), 0700u);
    EXPECT_EQ(ModeOf(local.FilePath()), 0600u);
    EXPECT_EQ(ModeOf(local.FilePath() + QStringLiteral(".lock")), 0600u);
    EXPECT_EQ(ModeOf(platform::LocalFolder()), 0700u);
    // A file the user opened up is owner-only again after the next write.
    QFile::setPermissions(local.FilePath(), QFileDevice::Permissions(0x6666));
    ASSERT_TRUE(local.Insert(QStringLiteral("Theme"), QStringLiteral("Light")));
    EXPECT_EQ(ModeOf(local.FilePath()), 0600u);
}

TEST_F(SettingsContainerTest, ToastHistoryGoesOnPastAPlantedLockAndFifo)
{
    using namespace testsupport;
    const QString path = platform::ToastHistory::FilePath();
    // A directory in place of the lock file means the lock cannot be taken, so the history has to
    // manage without it.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral(".lock")));
    // Opening this path with a plain blocking read would wait for a writer, hence the time limit
    // around both calls.
    ASSERT_TRUE(PlantFifo(path));
    QList<platform::ToastHistory::Entry> history;
    FinishesWithin("the toast history", [&] {
        platform::ToastHistory::Add({QStringLiteral("t"), QStringLiteral("g"), 7, QStringLiteral("a")});
        history = platform::ToastHistory::GetHistory();
    });
    // The added entry is returned despite both obstacles, and the FIFO contributes no entries of
    // its own.
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.first().NotificationId, 7u);
    EXPECT_FALSE(IsLink(path));
    EXPECT_EQ(ModeOf(path), 0600u);
}
