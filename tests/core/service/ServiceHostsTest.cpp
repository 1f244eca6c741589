/*
 * Checks which host names, client ids and timeouts the app ends up with, and how a request path is
 * joined to a base host. The settings tests store a value under one of the keys ServiceHosts
 * exposes, then call the matching getter and expect either that value or the built-in default.
 * They reset the app state first, because the settings store is reached through a static accessor
 * and outlives a test. Resolve takes both of its parts as arguments, so its test needs no
 * settings.
 */
#include "core/session/ServiceHosts.h"
#include "TestSupport.h"
#include "platform/ApplicationData.h"

#include <gtest/gtest.h>

TEST(ServiceHostsTest, DefaultsAreTheRealHostsAndIds)
{
    // A setting left by an earlier test in the same process would override the defaults checked
    // here.
    testsupport::ResetAppState();
    EXPECT_EQ(ServiceHosts::PublicWebHost(), QStringLiteral("https://www.reddit.com"));
    EXPECT_EQ(ServiceHosts::OAuthApiHost(), QStringLiteral("https://oauth.reddit.com"));
    EXPECT_EQ(ServiceHosts::ImageHost(), QStringLiteral("https://api.imgur.com"));
    EXPECT_EQ(ServiceHosts::OAuthClientId(), QStringLiteral("Qw7xKp2LzT4mYe"));
    EXPECT_EQ(ServiceHosts::ImageHostClientId(), QStringLiteral("e6c04a9d2f51b83"));
    EXPECT_EQ(ServiceHosts::TransferTimeout(), std::chrono::milliseconds(30000));
    EXPECT_EQ(ServiceHosts::RequestDeadline(), std::chrono::milliseconds(60000));
}

TEST(ServiceHostsTest, ResolveKeepsThePathOnTheHost)
{
    const struct {
        const char *host, *path, *url; // url null: refused
    } cases[] = {
        {"https://oauth.reddit.com", "/r/pics/hot.json?count=25&&after=t3_x", "https://oauth.reddit.com/r/pics/hot.json?count=25&&after=t3_x"},
        {"https://oauth.reddit.com", "/search.json?q=a%2Bb%26c", "https://oauth.reddit.com/search.json?q=a%2Bb%26c"},
        {"http://[::1]:9000", "/api/vote", "http://[::1]:9000/api/vote"},
        {"https://oauth.reddit.com", ".evil.example/r/x", nullptr},
        {"https://oauth.reddit.com", "@evil.example/r/x", nullptr},
        {"https://oauth.reddit.com", "//evil.example/r/x", nullptr},
        // Dot segments would reach another endpoint with the token; dots inside a name are fine.
        {"https://oauth.reddit.com", "/r/x/../../api/v1/me", nullptr},
        {"https://oauth.reddit.com", "/r/x/%2e%2E/%2E./api/v1/me", nullptr},
        {"https://oauth.reddit.com", "/r/./x", nullptr},
        {"https://oauth.reddit.com", "/r/x/..", nullptr},
        {"https://oauth.reddit.com", "/r/x/.?a=b", nullptr},
        {"https://oauth.reddit.com", "/r/x.y/...json?after=../z", "https://oauth.reddit.com/r/x.y/...json?after=../z"},
        // The base itself must be a plain web host.
        {"https://user@oauth.reddit.com", "/r/x", nullptr},
        {"http://service.example", "/r/x", nullptr},
        {"", "/r/x", nullptr},
    };
    for (const auto &c : cases) {
        // Names the host and path in a failure message, since the cases share the same check
        // lines.
        SCOPED_TRACE(std::string(c.host) + " " + c.path);
        const auto url = ServiceHosts::Resolve(QString::fromLatin1(c.host), QString::fromLatin1(c.path));
        if (!c.url) {
            EXPECT_FALSE(url);
            continue;
        }
        // ASSERT, because the next line dereferences the result, which is empty for a refused
        // path.
        ASSERT_TRUE(url);
        // Compared fully encoded, so q=a%2Bb%26c must come out with its escapes intact. Decoded,
        // the %26 would become a separator and cut the search text short.
        EXPECT_EQ(url->toString(QUrl::FullyEncoded), QString::fromLatin1(c.url));
    }
}

TEST(ServiceHostsTest, SettingsAreUsedOnlyWhenSafe)
{
    testsupport::ResetAppState();
    auto &local = platform::ApplicationData::LocalSettings();
    const struct {
        // A variant rather than a text, so the table can also store a number: qint32(5) has to
        // give the default host.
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
        // Each case overwrites the key without a reset. A refused value that follows an accepted
        // one must therefore give the default, not the last good host.
        local.Insert(ServiceHosts::PublicWebHostKey, c.value);
        EXPECT_EQ(ServiceHosts::PublicWebHost(), QString::fromLatin1(c.host));
    }

    local.Insert(ServiceHosts::OAuthClientIdKey, QStringLiteral("abc-DEF_123"));
    EXPECT_EQ(ServiceHosts::OAuthClientId(), QStringLiteral("abc-DEF_123"));
    // The whole value is refused because of the line break; it is not cut down to "abc".
    local.Insert(ServiceHosts::OAuthClientIdKey, QStringLiteral("abc\r\nX-Injected: 1"));
    EXPECT_EQ(ServiceHosts::OAuthClientId(), QStringLiteral("Qw7xKp2LzT4mYe"));

    local.Insert(ServiceHosts::TransferTimeoutKey, qint32(250));
    EXPECT_EQ(ServiceHosts::TransferTimeout(), std::chrono::milliseconds(250));
    // Zero does not mean "no timeout": it falls back to 30000 ms, as does a text that is no
    // number.
    local.Insert(ServiceHosts::TransferTimeoutKey, qint32(0));
    EXPECT_EQ(ServiceHosts::TransferTimeout(), std::chrono::milliseconds(30000));
    local.Insert(ServiceHosts::TransferTimeoutKey, QStringLiteral("soon"));
    EXPECT_EQ(ServiceHosts::TransferTimeout(), std::chrono::milliseconds(30000));
    local.Insert(ServiceHosts::RequestDeadlineKey, qint32(900));
    EXPECT_EQ(ServiceHosts::RequestDeadline(), std::chrono::milliseconds(900));
    // A negative deadline is refused in the same way, so the 900 ms stored before it does not
    // linger.
    local.Insert(ServiceHosts::RequestDeadlineKey, qint32(-1));
    EXPECT_EQ(ServiceHosts::RequestDeadline(), std::chrono::milliseconds(60000));
}

TEST(ServiceHostsTest, MediaHostNamesDefaultAndTakePlainNamesOnly)
{
    testsupport::ResetAppState();
    EXPECT_EQ(ServiceHosts::ServiceImageHostName(), QStringLiteral("i.redd.it"));
    EXPECT_EQ(ServiceHosts::ServiceVideoHostName(), QStringLiteral("v.redd.it"));
    EXPECT_EQ(ServiceHosts::UploadHostLabel(), QStringLiteral("reddituploads"));
    EXPECT_EQ(ServiceHosts::WebDomain(), QStringLiteral("reddit.com"));
    auto &local = platform::ApplicationData::LocalSettings();
    // These settings hold a bare name, without the scheme that the host settings above carry.
    local.Insert(ServiceHosts::ServiceVideoHostNameKey, QStringLiteral("clips.example"));
    EXPECT_EQ(ServiceHosts::ServiceVideoHostName(), QStringLiteral("clips.example"));
    // A scheme and slashes make this no plain name. The default is answered, not the "x" inside
    // the address.
    local.Insert(ServiceHosts::WebDomainKey, QStringLiteral("http://x/"));
    EXPECT_EQ(ServiceHosts::WebDomain(), QStringLiteral("reddit.com"));
    local.Insert(ServiceHosts::WebDomainKey, QStringLiteral("a b"));
    EXPECT_EQ(ServiceHosts::WebDomain(), QStringLiteral("reddit.com"));
}
