#include "SystemInfo.h"

namespace platform {
namespace {
QString &Family()
{
    static QString family = QStringLiteral("Windows.Desktop");
    return family;
}
} // namespace

PackageVersion CurrentPackageVersion()
{
    return {BRINDLECAP_VERSION_MAJOR, BRINDLECAP_VERSION_MINOR, BRINDLECAP_VERSION_BUILD, BRINDLECAP_VERSION_REVISION};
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
