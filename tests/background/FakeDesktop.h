/*
 * Starts the fake desktop as a child process and reads back what it recorded, one JSON object per
 * line. Callers check `ready` before anything else. Commands go in through its standard input and
 * each is answered by one line, while Entries() reads the journal file anew on every call.
 */
#pragma once
// brindlecap-fakedesktop on the test's session bus, and its journal.
#include "TestSupport.h"

#include <QDBusConnection>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

class FakeDesktop
{
public:
    explicit FakeDesktop(QStringList options = {})
    {
        m_journal = testsupport::TempHome() + QStringLiteral("/fakedesktop-journal.jsonl");
        QFile::remove(m_journal);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral(FAKEDESKTOP_PROGRAM), QStringList{QStringLiteral("--journal"), m_journal} + options);
        // Also ends when the process dies, leaving `ready` false. Reading the READY line takes it
        // out of the pipe, so that the first Command() does not mistake it for its answer.
        ready = testsupport::WaitUntil([this] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; })
            && m_process.readLine().trimmed() == "READY";
    }
    ~FakeDesktop()
    {
        m_process.closeWriteChannel();
        m_process.terminate();
        m_process.waitForFinished(5000);
    }

    // The journal's entries, of one member when given.
    QList<QJsonObject> Entries(const QString &member = {}) const
    {
        QList<QJsonObject> out;
        QFile file(m_journal);
        if (!file.open(QIODevice::ReadOnly))
            return out;
        // The piece after the last newline is empty and a half-written line does not parse; both
        // give an empty object and are skipped.
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (!entry.isEmpty() && (member.isEmpty() || entry.value(QLatin1String("member")).toString() == member))
                out.append(entry);
        }
        return out;
    }
    // The badge this process sent last (other test programs on the bus send theirs too); -1 when none.
    int LastOwnBadge() const
    {
        // Entries come in file order, so the last match wins. The sender is compared with this
        // process's unique bus name.
        int count = -1;
        for (const QJsonObject &update : Entries(QStringLiteral("Update")))
            if (update.value(QLatin1String("sender")).toString() == QDBusConnection::sessionBus().baseService())
                count = update.value(QLatin1String("properties")).toObject().value(QLatin1String("count")).toInt();
        return count;
    }
    void ClearJournal() { QFile(m_journal).resize(0); }

    // Runs one command and waits until it is done.
    void Command(const QString &line)
    {
        m_process.write(line.toUtf8() + '\n');
        m_process.waitForBytesWritten(5000);
        // A failed ASSERT returns from Command() alone; the calling test goes on.
        ASSERT_TRUE(testsupport::WaitUntil([this] { return m_process.canReadLine(); }));
        m_process.readLine();
    }

    bool ready = false;

private:
    QString m_journal;
    QProcess m_process;
};
