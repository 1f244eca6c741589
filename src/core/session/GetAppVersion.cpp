/*
 * Reads the package version on each call and joins its four numbers with dots; the User-Agent text
 * is built on that result.
 */
#include "core/session/GetAppVersion.h"

#include "platform/SystemInfo.h"

QString GetAppVersion::Get()
{
    const auto v = platform::CurrentPackageVersion();
    return QStringLiteral("%1.%2.%3.%4").arg(v.Major).arg(v.Minor).arg(v.Build).arg(v.Revision);
}

QString GetAppVersion::UserAgent()
{
    return QStringLiteral("linux:Brindlecap:v") + Get() + QStringLiteral(" (by /u/morvane)");
}
