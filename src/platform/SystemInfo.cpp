#include "platform/SystemInfo.h"

#include <optional>

namespace platform {
namespace {
QString &Family()
{
    static QString family = QStringLiteral("Windows.Desktop");
    return family;
}
} // namespace

std::optional<PackageVersion> &Override()
{
    static std::optional<PackageVersion> version;
    return version;
}

PackageVersion CurrentPackageVersion()
{
    if (Override())
        return *Override();
    return {BRINDLECAP_VERSION_MAJOR, BRINDLECAP_VERSION_MINOR, BRINDLECAP_VERSION_BUILD, BRINDLECAP_VERSION_REVISION};
}

void OverridePackageVersion(const PackageVersion &version)
{
    Override() = version;
}

QString DeviceFamily()
{
    return Family();
}

void SetDeviceFamily(const QString &family)
{
    Family() = family;
}

bool IsTypePresent(const QString &typeName)
{
    // No phone status bar, no hardware back buttons, no system title-bar colouring on the Linux desktop.
    Q_UNUSED(typeName);
    return false;
}

} // namespace platform
