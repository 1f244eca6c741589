#include "TestSupport.h"
#include "platform/ApplicationData.h"
#include "platform/Notices.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>

using platform::ApplicationData;
using platform::SettingsContainer;

class SettingsContainerTest : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::ResetAppState(); }
};

TEST_F(SettingsContainerTest, KeepsTheFourTypesAcrossInstances)
{
    auto &local = ApplicationData::LocalSettings();
    ASSERT_TRUE(local.Insert(QStringLiteral("Text"), QStringLiteral("Dark")));
    ASSERT_TRUE(local.Insert(QStringLiteral("Flag"), true));
    ASSERT_TRUE(local.Insert(QStringLiteral("Count"), qint32(-7)));
    ASSERT_TRUE(local.Insert(QStringLiteral("Ratio"), 2.5));
    EXPECT_FALSE(local.Insert(QStringLiteral("List"), QStringList{QStringLiteral("x")}));

    // A second container on the same file reads what the first wrote, types intact.
    SettingsContainer other(QStringLiteral("local.json"));
    EXPECT_EQ(other.Lookup(QStringLiteral("Text"))->typeId(), QMetaType::QString);
    EXPECT_EQ(other.Lookup(QStringLiteral("Flag"))->typeId(), QMetaType::Bool);
    EXPECT_EQ(other.Lookup(QStringLiteral("Count"))->typeId(), QMetaType::Int);
    EXPECT_EQ(other.Lookup(QStringLiteral("Count"))->toInt(), -7);
    EXPECT_EQ(other.Lookup(QStringLiteral("Ratio"))->typeId(), QMetaType::Double);
    EXPECT_FALSE(other.HasKey(QStringLiteral("List")));

    EXPECT_TRUE(other.Remove(QStringLiteral("Flag")));
    EXPECT_FALSE(other.Remove(QStringLiteral("Flag")));
    EXPECT_FALSE(local.HasKey(QStringLiteral("Flag"))); // seen by the first container too
    EXPECT_FALSE(local.Lookup(QStringLiteral("Missing")).has_value());
}

TEST_F(SettingsContainerTest, WritesAtomicallyAndConcurrentWritersLoseNothing)
{
    auto &local = ApplicationData::LocalSettings();
    local.Insert(QStringLiteral("Mine"), QStringLiteral("kept"));
    const QString writer = qEnvironmentVariable("SETTINGS_WRITER");
    ASSERT_FALSE(writer.isEmpty());
    // Three other processes write at once, while this one writes too.
    QList<QProcess *> processes;
    for (const char *prefix : {"a", "b", "c"}) {
        auto *p = new QProcess;
        p->start(writer, {QString::fromLatin1(prefix), QStringLiteral("40")});
        processes.append(p);
    }
    for (int i = 0; i < 40; ++i)
        local.Insert(QStringLiteral("self-%1").arg(i), qint32(i));
    for (auto *p : processes) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0);
        delete p;
    }
    SettingsContainer fresh(QStringLiteral("local.json"));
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
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"AppTheme\": [\"text\", \"Li");
    }
    platform::Notices::Instance().TakePending();
    QSignalSpy posted(&platform::Notices::Instance(), &platform::Notices::Posted);
    SettingsContainer reader(QStringLiteral("local.json"));
    EXPECT_FALSE(reader.HasKey(QStringLiteral("AppTheme"))); // starts empty
    EXPECT_TRUE(reader.Insert(QStringLiteral("AppTheme"), QStringLiteral("Dark")));

    QFile aside(path + QStringLiteral(".corrupt"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("{\"AppTheme\": [\"text\", \"Li")); // nothing of the user's lost
    EXPECT_EQ(posted.count(), 1);
    EXPECT_TRUE(platform::Notices::Instance().TakePending().first().contains(QStringLiteral(".corrupt")));

    // A value of a kind the file form does not know is skipped, the rest read.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"A": ["text", "x"], "B": ["int32", "not a number"], "C": 5, "D": ["bool", true]})");
    }
    SettingsContainer mixed(QStringLiteral("local.json"));
    EXPECT_EQ(mixed.Keys().size(), 2);
    EXPECT_TRUE(mixed.Lookup(QStringLiteral("D"))->toBool());
}
