// What the app leaves out of its log, and how it tells a sound server is there.
#include "TestSupport.h"
#include "platform/LogFilters.h"
#include "platform/SoundServer.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A message handler is a plain function without state of its own, so what it keeps has to live at
// file scope. SetUp empties it before each test.
QStringList g_logged;

// Stores each message as category|text, so a test can check both at once. A missing category
// becomes an empty text before the bar.
void Keep(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    g_logged << QStringLiteral("%1|%2").arg(QLatin1String(context.category ? context.category : ""), message);
}

// Sets the variables for its lifetime (a null value unsets), then puts them back.
class Environment
{
public:
    // Keeps the old value before changing each variable, with null for one that was not set, so
    // the destructor can tell unset from empty. Only the name's pointer is stored, so names must
    // outlive the object, as literals do.
    Environment(std::initializer_list<std::pair<const char *, QByteArray>> values)
    {
        for (const auto &[name, value] : values) {
            m_old.append({name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
        }
    }
    ~Environment()
    {
        for (const auto &[name, value] : m_old)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

private:
    QList<std::pair<const char *, QByteArray>> m_old;
};

std::string Logged()
{
    return g_logged.join(u'\n').toStdString();
}
std::string Lines(const QStringList &lines)
{
    return lines.join(u'\n').toStdString();
}

// The filters go in once for the process, over the handler that keeps what reaches the log.
class LogFilters : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { previous = qInstallMessageHandler(Keep); }
    // Puts the earlier handler back and clears the category rules, so neither reaches the suites
    // run after this one.
    static void TearDownTestSuite()
    {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
    }
    void SetUp() override { g_logged.clear(); }
    static inline QtMessageHandler previous = nullptr;
};
} // namespace

TEST_F(LogFilters, TheSoundServerIsFoundWhereItListensAndItsAbsenceSaidOnce)
{
    // A system-wide socket would also answer in the cases below that expect silence.
    if (QFileInfo::exists(QStringLiteral("/run/pulse/native")) || QFileInfo::exists(QStringLiteral("/var/run/pulse/native")))
        GTEST_SKIP() << "this machine runs a system-wide sound server";
    QTemporaryDir dir;
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime + QStringLiteral("/pulse"));
    // Given an absolute path, the server listens at exactly that path, so the folder has to be
    // made first.
    QLocalServer listening;
    ASSERT_TRUE(listening.listen(runtime + QStringLiteral("/pulse/native")));
    const QByteArray socket = listening.fullServerName().toUtf8();
    const QByteArray nowhere = dir.filePath(QStringLiteral("nothing-here")).toUtf8();

    // An empty initializer is a null value, which Environment turns into an unset variable. The
    // fifth case names a dead socket while the runtime folder has a live one: a named server is
    // decisive, and the folder is not tried after it.
    const struct {
        const char *what;
        QByteArray pulseServer, runtimeDir;
        bool answers;
    } cases[] = {
        {"the runtime folder's socket", {}, runtime.toUtf8(), true},
        {"a runtime folder without one", {}, dir.path().toUtf8(), false},
        {"no runtime folder", {}, {}, false},
        {"a named socket that listens", "unix:" + socket, {}, true},
        {"a named socket that does not", "unix:" + nowhere, runtime.toUtf8(), false},
        {"a named path that does not", nowhere, {}, false},
        {"a server on another host, on trust", "tcp:sound.example:4713", {}, true},
    };
    for (const auto &c : cases) {
        // Made anew in each round and undone at its end. PULSE_RUNTIME_PATH is unset throughout,
        // so the machine's own value cannot decide a case.
        Environment environment{{"PULSE_SERVER", c.pulseServer}, {"PULSE_RUNTIME_PATH", {}}, {"XDG_RUNTIME_DIR", c.runtimeDir}};
        EXPECT_EQ(platform::SoundServerAnswers(), c.answers) << c.what;
    }
    // Four of the seven cases find no server, yet the line appears once.
    EXPECT_EQ(Logged(), "brindlecap.sound|no sound server here: videos play without sound");

    // From then on the media library's complaints about it stay out; its other warnings do not.
    g_logged.clear();
    // Of these four warnings the first two are dropped. The third has the right category but
    // another text, and the fourth the right text but another category, so both must match for a
    // message to be left out.
    QMessageLogger(nullptr, 0, nullptr).warning("PulseAudioService: pa_context_connect() failed");
    QMessageLogger(nullptr, 0, nullptr, "qt.multimedia.player").warning("Warning: \"Failed to connect: Connection refused\"");
    QMessageLogger(nullptr, 0, nullptr, "qt.multimedia.player").warning("Warning: \"Could not decode stream.\"");
    QMessageLogger(nullptr, 0, nullptr, "qt.network.ssl").warning("Warning: \"Failed to connect: Connection refused\"");
    EXPECT_EQ(Logged(), Lines({"qt.multimedia.player|Warning: \"Could not decode stream.\"",
                               "qt.network.ssl|Warning: \"Failed to connect: Connection refused\""}));
}

TEST_F(LogFilters, TheLibrariesStartNoiseStaysOutAndNothingElse)
{
    platform::LeaveOutLibraryStartNoise();
    const QLoggingCategory report("qt.webenginecontext");
    EXPECT_FALSE(report.isInfoEnabled());
    // Only the information level is switched off; a warning of the same category still gets
    // through.
    EXPECT_TRUE(report.isWarningEnabled());
    for (const char *type : {"QWebEngineCertificateError", "QWebEngineFullScreenRequest", "QWebEngineLoadingInfo", "QWebEngineNewWindowRequest"})
        QMessageLogger(nullptr, 0, nullptr).warning("%s is neither a QObject, nor default- and copy-constructible. You should not use it as a QML type.", type);
    // Names a type whose full message is dropped above, but lacks the closing sentence. It is
    // logged, so the type name alone is not enough to leave a message out.
    QMessageLogger(nullptr, 0, nullptr).warning("QWebEngineLoadingInfo is neither a QObject, nor default- and copy-constructible.");
    EXPECT_EQ(Logged(), Lines({"default|QWebEngineNewWindowRequest is neither a QObject, nor default- and copy-constructible. You "
                               "should not use it as a QML type.",
                               "default|QWebEngineLoadingInfo is neither a QObject, nor default- and copy-constructible."}));
}
