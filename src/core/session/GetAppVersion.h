#pragma once
#include <QString>

class GetAppVersion
{
public:
    // The package version's four parts, "major.minor.build.revision".
    static QString Get();
};
