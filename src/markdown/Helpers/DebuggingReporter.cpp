/*
 * Writes error texts to the markdown logging category as warnings, without quotes or escapes.
 */
#include "markdown/Helpers/DebuggingReporter.h"

Q_LOGGING_CATEGORY(lcMarkdown, "brindlecap.markdown")

namespace Markdown::Helpers::DebuggingReporter {

void ReportCriticalError(const QString &errorText)
{
    qCWarning(lcMarkdown).noquote() << errorText;
}

} // namespace Markdown::Helpers::DebuggingReporter
