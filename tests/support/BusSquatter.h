#pragma once
// Another program of the user holding names on the session bus first (tests/platform/BusSquatter.cpp),
// and the calls it was sent.
#include "TestSupport.h"

#include <QProcess>
#include <QStringList>

class BusSquatter
{
public:
    BusSquatter(const QString &program, const QStringList &names)
    {
        m_process.start(program, names);
        ready = testsupport::WaitUntil([this] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; })
            && m_process.readLine().trimmed() == "READY";
    }
    ~BusSquatter()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(5000);
    }
    // The calls received so far, "member arg|arg" each.
    QStringList Calls()
    {
        m_process.waitForReadyRead(0); // what it has written by now
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            if (line.startsWith(QLatin1String("CALL ")))
                m_calls << line.mid(5);
        }
        return m_calls;
    }
    qint64 Pid() const { return m_process.processId(); }

    bool ready = false;

private:
    QProcess m_process;
    QStringList m_calls;
};
