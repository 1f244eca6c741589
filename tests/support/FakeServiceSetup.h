#pragma once
// The fake service as the suites start it, and the app's settings pointed at it. For the test
// programs that link the fake service and the app's core.
#include "FakeService.h"
#include "FakeServiceStart.h"
#include "core/session/ServiceHosts.h"
#include "platform/ApplicationData.h"

#include <QNetworkProxy>
#include <memory>
#include <string>

namespace testsupport {

// On loopback with no proxy between, over that data folder; null when it did not start.
inline std::unique_ptr<fakeservice::FakeService> StartFakeService(const std::string &dataDir)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    return StartFakeServiceOn(dataDir);
}

// Every host setting on it; with `media`, each media host on its origin too.
inline void PointHostsAt(const fakeservice::FakeService &service, bool media = false)
{
    auto &local = platform::ApplicationData::LocalSettings();
    const QString base = QString::fromStdString(service.BaseUrl());
    for (const QString &key : {ServiceHosts::PublicWebHostKey, ServiceHosts::OAuthApiHostKey, ServiceHosts::ImageHostKey})
        local.Insert(key, base);
    if (media)
        for (const auto &[key, value] : service.MediaSettings())
            local.Insert(QString::fromStdString(key), QString::fromStdString(value));
}

// The demo account, signed in with the tokens the demo service takes.
inline void StoreDemoAccount()
{
    auto &roaming = platform::ApplicationData::RoamingSettings();
    roaming.Insert(QStringLiteral("AccountName"), QStringLiteral("demo_user"));
    roaming.Insert(QStringLiteral("AccessToken"), QStringLiteral("demo-access-token"));
    roaming.Insert(QStringLiteral("RefreshToken"), QStringLiteral("demo-refresh-token"));
}

} // namespace testsupport
