#pragma once
#include <QString>

class GetAppVersion
{
public:
    // The package version's four parts, "major.minor.build.revision".
    static QString Get();
    // What every request of the app and its background program names itself as:
    // "linux:Brindlecap:v<version> (by /u/morvane)".
    static QString UserAgent();
};
