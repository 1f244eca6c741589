#pragma once
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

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

// Type-presence query: answers true only for the facilities this platform really has (the
// application view, whose title-bar row the main page draws itself). Tests switch types on and off.
bool IsTypePresent(const QString &typeName);
void SetTypePresent(const QString &typeName, bool present);

// The current view's user-interaction mode: "Mouse" here; "Touch" reachable for tests.
QString UserInteractionMode();
void SetUserInteractionMode(const QString &mode);
// A phone used by touch: the family "Windows.Mobile" with the interaction mode "Touch".
bool IsTouchPhone();

// The clock every time text reads, in UTC. Tests pin it; an invalid time restores the real one.
QDateTime UtcNow();
void SetUtcNowForTests(const QDateTime &now);

// The device family for the markup, read afresh on each call.
class VersionInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE static QString DeviceFamily() { return platform::DeviceFamily(); }
};

} // namespace platform
