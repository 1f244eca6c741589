#include "core/app/ServiceHosts.h"
#include "TestSupport.h"
#include "platform/ApplicationData.h"

#include <gtest/gtest.h>

TEST(ServiceHostsTest, DefaultsAreTheRealHostsAndIds)
{
    testsupport::ResetAppState();
    EXPECT_EQ(ServiceHosts::PublicWebHost(), QStringLiteral("https://www.reddit.com"));
    EXPECT_EQ(ServiceHosts::OAuthApiHost(), QStringLiteral("https://oauth.reddit.com"));
    EXPECT_EQ(ServiceHosts::ImageHost(), QStringLiteral("https://api.imgur.com"));
    EXPECT_EQ(ServiceHosts::OAuthClientId(), QStringLiteral("Qw7xKp2LzT4mYe"));
    EXPECT_EQ(ServiceHosts::ImageHostClientId(), QStringLiteral("e6c04a9d2f51b83"));
    EXPECT_EQ(ServiceHosts::TransferTimeout(), std::chrono::milliseconds(30000));
}

TEST(ServiceHostsTest, SettingsAreUsedOnlyWhenSafe)
{
    testsupport::ResetAppState();
    auto &local = platform::ApplicationData::LocalSettings();
    const struct {
        QVariant value;
        const char *host; // what PublicWebHost() answers
    } cases[] = {
        {QStringLiteral("http://127.0.0.1:41234"), "http://127.0.0.1:41234"},
        {QStringLiteral("http://localhost:8080/"), "http://localhost:8080"},
        {QStringLiteral("http://[::1]:9000"), "http://[::1]:9000"},
        {QStringLiteral("https://service.example"), "https://service.example"},
        // Tokens would cross the network in the clear, or the value is no host at all.
        {QStringLiteral("http://service.example"), "https://www.reddit.com"},
        {QStringLiteral("http://127.0.0.1.example"), "https://www.reddit.com"},
        {QStringLiteral("file:///etc"), "https://www.reddit.com"},
        {QStringLiteral("https://user:pw@service.example"), "https://www.reddit.com"},
        {QStringLiteral("https://service.example/path"), "https://www.reddit.com"},
        {QStringLiteral("not a url"), "https://www.reddit.com"},
        {qint32(5), "https://www.reddit.com"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        local.Insert(ServiceHosts::PublicWebHostKey, c.value);
        EXPECT_EQ(ServiceHosts::PublicWebHost(), QString::fromLatin1(c.host));
    }

    local.Insert(ServiceHosts::OAuthClientIdKey, QStringLiteral("abc-DEF_123"));
    EXPECT_EQ(ServiceHosts::OAuthClientId(), QStringLiteral("abc-DEF_123"));
    local.Insert(ServiceHosts::OAuthClientIdKey, QStringLiteral("abc\r\nX-Injected: 1"));
    EXPECT_EQ(ServiceHosts::OAuthClientId(), QStringLiteral("Qw7xKp2LzT4mYe"));

    local.Insert(ServiceHosts::TransferTimeoutKey, qint32(250));
    EXPECT_EQ(ServiceHosts::TransferTimeout(), std::chrono::milliseconds(250));
    local.Insert(ServiceHosts::TransferTimeoutKey, qint32(0));
    EXPECT_EQ(ServiceHosts::TransferTimeout(), std::chrono::milliseconds(30000));
    local.Insert(ServiceHosts::TransferTimeoutKey, QStringLiteral("soon"));
    EXPECT_EQ(ServiceHosts::TransferTimeout(), std::chrono::milliseconds(30000));
}

TEST(ServiceHostsTest, MediaHostNamesDefaultAndTakePlainNamesOnly)
{
    testsupport::ResetAppState();
    EXPECT_EQ(ServiceHosts::ServiceImageHostName(), QStringLiteral("i.redd.it"));
    EXPECT_EQ(ServiceHosts::ServiceVideoHostName(), QStringLiteral("v.redd.it"));
    EXPECT_EQ(ServiceHosts::UploadHostLabel(), QStringLiteral("reddituploads"));
    EXPECT_EQ(ServiceHosts::WebDomain(), QStringLiteral("reddit.com"));
    auto &local = platform::ApplicationData::LocalSettings();
    local.Insert(ServiceHosts::ServiceVideoHostNameKey, QStringLiteral("clips.example"));
    EXPECT_EQ(ServiceHosts::ServiceVideoHostName(), QStringLiteral("clips.example"));
    local.Insert(ServiceHosts::WebDomainKey, QStringLiteral("http://x/"));
    EXPECT_EQ(ServiceHosts::WebDomain(), QStringLiteral("reddit.com"));
    local.Insert(ServiceHosts::WebDomainKey, QStringLiteral("a b"));
    EXPECT_EQ(ServiceHosts::WebDomain(), QStringLiteral("reddit.com"));
}
