/*
 * Answers questions about version, device, input mode and time from process-wide values that
 * setters can replace. Each value sits in a function-local static, made on first use, and its
 * accessor returns a reference through which the setters write.
 */
#include "platform/SystemInfo.h"

#include <QSet>
#include <optional>

namespace platform {
namespace {
QString &Family()
{
    static QString family = QStringLiteral("Windows.Desktop");
    return family;
}
QSet<QString> &PresentTypes()
{
    static QSet<QString> types{QStringLiteral("Windows.UI.ViewManagement.ApplicationView")};
    return types;
}
QString &InteractionMode()
{
    static QString mode = QStringLiteral("Mouse");
    return mode;
}
QDateTime &PinnedNow()
{
    static QDateTime now;
    return now;
}
} // namespace

std::optional<PackageVersion> &Override()
{
    static std::optional<PackageVersion> version;
    return version;
}

PackageVersion CurrentPackageVersion()
{
    // An override wins over the build's version numbers until the process ends, as nothing here
    // clears it.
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
    // No phone status bar and no hardware back buttons on the Linux desktop.
    return PresentTypes().contains(typeName);
}

void SetTypePresent(const QString &typeName, bool present)
{
    if (present)
        PresentTypes().insert(typeName);
    else
        PresentTypes().remove(typeName);
}

QString UserInteractionMode()
{
    return InteractionMode();
}

void SetUserInteractionMode(const QString &mode)
{
    InteractionMode() = mode;
}

bool IsTouchPhone()
{
    // Both values must match: with the family set to "Windows.Mobile" and the mode still at its
    // default "Mouse", this is false.
    return Family() == QLatin1String("Windows.Mobile") && InteractionMode() == QLatin1String("Touch");
}

QDateTime UtcNow()
{
    // A default-made QDateTime is invalid, so the real clock runs until a time is pinned, and
    // pinning an invalid one brings it back. A pinned 12:00 at UTC+2 reads as 10:00.
    return PinnedNow().isValid() ? PinnedNow().toUTC() : QDateTime::currentDateTimeUtc();
}

void SetUtcNowForTests(const QDateTime &now)
{
    PinnedNow() = now;
}

} // namespace platform
