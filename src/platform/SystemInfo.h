#pragma once
#include <QString>

namespace platform {

struct PackageVersion {
    int Major = 0, Minor = 0, Build = 0, Revision = 0;
};
// From the CMake project version.
PackageVersion CurrentPackageVersion();
// Replaces the reported version (tests of the first-run migration).
void OverridePackageVersion(const PackageVersion &version);

// "Windows.Desktop" on this platform; the phone and Xbox branches stay reachable for tests.
QString DeviceFamily();
void SetDeviceFamily(const QString &family);

// Type-presence query: answers true only for the facilities this platform really has.
bool IsTypePresent(const QString &typeName);

} // namespace platform
