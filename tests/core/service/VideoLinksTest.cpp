/*
 * Checks that a video id is taken out of watch links and short links, and that the watch address
 * is built back from an id. The site names come from settings, so the second test swaps them for
 * local addresses and expects both directions to follow.
 */
#include "core/session/VideoLinks.h"
#include "core/session/MediaHosts.h"
#include "TestSupport.h"
#include "platform/ApplicationData.h"

#include <gtest/gtest.h>

TEST(VideoLinksTest, IdFromTheLink)
{
    testsupport::ResetAppState();
    const struct {
        const char *link; // null: absent
        const char *id;   // null: none
    } cases[] = {
        {"https://www.youtube.com/watch?v=dQw4w9WgXcQ", "dQw4w9WgXcQ"},
        {"https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=42s&list=PL1", "dQw4w9WgXcQ"}, // further keys
        {"https://www.youtube.com/watch?feature=share&v=a_b-C", "a_b-C"},
        {"https://www.youtube.com/watch?pv=1&v=abc123", "abc123"},  // only the key "v"
        {"https://www.youtube.com/watch?pv=1", nullptr},
        {"https://www.youtube.com/watch?v=one&v=two", "two"},        // the last wins
        {"https://m.youtube.com/watch?v=mob1le", "mob1le"},
        {"https://youtu.be/short_1", "short_1"},
        {"http://youtu.be/short_1?t=10", "short_1"},                 // the query stays out of the id
        {"https://youtu.be/short_1/extra", "short_1"},
        {"https://www.youtube.com/watch?v=", nullptr},               // empty "v="
        {"https://www.youtube.com/watch", nullptr},
        {"https://www.youtube.com/watch?v=ab%2Fcd", nullptr},        // bad characters
        {"https://www.youtube.com/watch?v=ab\"cd", nullptr},
        {"https://youtu.be/", nullptr},
        {"https://example.org/short_1", nullptr},                    // not the short-link host
        {"", nullptr},
        {nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link ? c.link : "(absent)");
        // An absent link and an empty one are different inputs, nullopt and "", and both must give
        // no id.
        const auto link = c.link ? std::optional<QString>(QString::fromUtf8(c.link)) : std::nullopt;
        const auto id = VideoLinks::ParseYouTubeId(link);
        if (c.id) {
            ASSERT_TRUE(id.has_value());
            EXPECT_EQ(*id, QString::fromLatin1(c.id));
        } else {
            // The streamed text is evaluated only when the check fails, which is when id holds a
            // value, so the dereference is sound.
            EXPECT_FALSE(id.has_value()) << id->toStdString();
        }
    }
    EXPECT_EQ(VideoLinks::WatchAddress(QStringLiteral("abc")).toString(), QStringLiteral("https://www.youtube.com/watch?v=abc"));
}

TEST(VideoLinksTest, HostsAreSettings)
{
    testsupport::ResetAppState();
    auto &settings = platform::ApplicationData::LocalSettings();
    // The name may include a port, and a link must then carry the same port to match.
    settings.Insert(MediaHosts::VideoSiteShortLinkNameKey, QStringLiteral("127.0.0.1:8123"));
    settings.Insert(MediaHosts::VideoSiteWebNameKey, QStringLiteral("127.0.0.1:8124"));
    EXPECT_EQ(VideoLinks::ParseYouTubeId(QStringLiteral("http://127.0.0.1:8123/xyz")), QStringLiteral("xyz"));
    // The setting replaces the default short-link host instead of adding to it, so the usual one
    // is no longer recognised.
    EXPECT_FALSE(VideoLinks::ParseYouTubeId(QStringLiteral("https://youtu.be/xyz")));
    EXPECT_EQ(VideoLinks::WatchAddress(QStringLiteral("xyz")).toString(), QStringLiteral("https://127.0.0.1:8124/watch?v=xyz"));
    // An unusable setting is ignored.
    settings.Insert(MediaHosts::VideoSiteWebNameKey, QStringLiteral("bad host/"));
    EXPECT_EQ(VideoLinks::WatchAddress(QStringLiteral("xyz")).toString(), QStringLiteral("https://www.youtube.com/watch?v=xyz"));
    // Puts the default hosts back for whichever test runs next in this process.
    testsupport::ResetAppState();
}
