#pragma once
#include <QtGlobal>

class QMessageLogContext;
class QString;

namespace platform {

// Lines the libraries print at every start about their own state, never the app's or the user's,
// are left out of the log: the web engine's start-up report (it stays there for QT_LOGGING_RULES)
// and Qt 6.4's web engine module naming three of its own types as unfit for QML. First thing in
// the process, before the web engine starts.
void LeaveOutLibraryStartNoise();

// From now on, also the media library's complaints that no sound server answers, one or two for
// every player and every source; the app has said it once in its own words.
void LeaveOutSoundServerComplaints();

// What the two above leave out, as things stand.
bool LeftOutOfLog(QtMsgType type, const QMessageLogContext &context, const QString &message);

} // namespace platform
