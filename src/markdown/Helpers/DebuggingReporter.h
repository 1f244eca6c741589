#pragma once
#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcMarkdown)

namespace Markdown::Helpers::DebuggingReporter {

// A fault the user does not see: logged as a warning of brindlecap.markdown.
void ReportCriticalError(const QString &errorText);

} // namespace Markdown::Helpers::DebuggingReporter
