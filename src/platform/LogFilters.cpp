/*
 * Puts a message handler in front of the one already in place, drops known library lines and
 * passes the rest on unchanged. Two switches start off and decide which group of lines is dropped;
 * turning on either one installs the handler.
 */
#include "platform/LogFilters.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QString>
#include <atomic>
#include <cstring>
#include <mutex>

namespace platform {

namespace {
std::atomic<bool> g_startNoise{false};
std::atomic<bool> g_soundComplaints{false};
QtMessageHandler g_next = nullptr;

bool IsStartNoise(QtMsgType type, const QString &message)
{
    // Compiled once, on first use. The anchors keep a longer message that merely quotes this text
    // in the log.
    static const QRegularExpression unfit(QStringLiteral(
        "^QWebEngine(CertificateError|FullScreenRequest|LoadingInfo) is neither a QObject, nor default- and "
        "copy-constructible\\. You should not use it as a QML type\\.$"));
    return type == QtWarningMsg && unfit.match(message).hasMatch();
}

bool IsSoundServerComplaint(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtWarningMsg)
        return false;
    if (message == QLatin1String("PulseAudioService: pa_context_connect() failed"))
        return true;
    // The category may be null, so it is tested before strcmp reads it. Only the start of the
    // message is compared; whatever follows does not matter.
    return context.category && std::strcmp(context.category, "qt.multimedia.player") == 0
        && message.startsWith(QLatin1String("Warning: \"Failed to connect: "));
}

void Filter(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (LeftOutOfLog(type, context, message))
        return;
    if (g_next)
        g_next(type, context, message);
    else
        qt_message_output(type, context, message);
}

void Install()
{
    static std::once_flag once;
    // Installing twice would return Filter as the previous handler, and Filter would then call
    // itself without end.
    std::call_once(once, [] { g_next = qInstallMessageHandler(Filter); });
}
} // namespace

bool LeftOutOfLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The switches are tested first, so a group that is off costs no text matching.
    return (g_startNoise && IsStartNoise(type, message)) || (g_soundComplaints && IsSoundServerComplaint(type, context, message));
}

void LeaveOutLibraryStartNoise()
{
    // The environment's rules (QT_LOGGING_RULES) still come after these.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    g_startNoise = true;
    Install();
}

void LeaveOutSoundServerComplaints()
{
    g_soundComplaints = true;
    Install();
}

} // namespace platform
