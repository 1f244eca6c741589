#pragma once
// A home for the app started as its own process in the demo, as scripts/run makes one: every host
// setting on the fake service, its tokens in the owner-only token file when signed in, and the
// environment that points the programs at that home.
#include "FakeService.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

namespace testsupport {

inline bool WriteJson(const QString &path, const QJsonObject &object)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.write(QJsonDocument(object).toJson()) > 0;
}

// Empties `home` and fills it; the environment to start the app and its background program with.
inline QProcessEnvironment MakeDemoHome(const QString &home, const fakeservice::FakeService &service, bool signedIn)
{
    QDir(home).removeRecursively();
    QDir().mkpath(home + QStringLiteral("/config/brindlecap"));
    QDir().mkpath(home + QStringLiteral("/data"));
    QJsonObject settings;
    const QString url = QString::fromStdString(service.BaseUrl());
    for (const char *key : {"PublicWebHost", "OAuthApiHost", "ImageHost"})
        settings.insert(QLatin1String(key), QJsonArray{QStringLiteral("text"), url});
    for (const auto &[key, value] : service.MediaSettings())
        settings.insert(QString::fromStdString(key), QJsonArray{QStringLiteral("text"), QString::fromStdString(value)});
    WriteJson(home + QStringLiteral("/config/brindlecap/local.json"), settings);
    if (signedIn) {
        WriteJson(home + QStringLiteral("/config/brindlecap/roaming.json"),
                  {{QStringLiteral("AccountName"), QJsonArray{QStringLiteral("text"), QStringLiteral("demo_user")}}});
        WriteJson(home + QStringLiteral("/config/brindlecap/secrets.json"),
                  {{QStringLiteral("AccessToken"), QStringLiteral("demo-access-token")},
                   {QStringLiteral("RefreshToken"), QStringLiteral("demo-refresh-token")}});
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("BRINDLECAP_SECRET_STORE"), QStringLiteral("file"));
    return environment;
}

} // namespace testsupport
