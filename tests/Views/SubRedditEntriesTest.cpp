// The two subreddit entries: the favourite box, the multireddit rule and the default logo.
#include "Converters/Converters.h"
#include "ViewsFixture.h"

#include <QSignalSpy>

namespace {
// The caller must hold the returned pointer for as long as a view shows the entry, since the tests
// hand the view only the raw pointer.
std::shared_ptr<SubRedditInfo> Entry(bool multi, bool favorite, const QString &icon = {})
{
    auto entry = std::make_shared<SubRedditInfo>();
    entry->setName(QStringLiteral("pics"));
    entry->setDescription(QStringLiteral("Pictures"));
    entry->setIsMulti(multi);
    entry->setFavorite(favorite);
    entry->setIconImage(icon);
    return entry;
}
} // namespace

TEST_F(ViewsTest, SubredditEntries)
{
    QQuickItem *view = Create(QStringLiteral("SubRedditTitleView"));
    ASSERT_TRUE(view);
    auto *box = Named(view, "favoriteBox");
    ASSERT_TRUE(box);

    // The multireddit comes first and the same view then takes a plain entry, so the box must come
    // back as well as hide.
    auto multi = Entry(true, false);
    view->setProperty("SubRedditInfo", QVariant::fromValue(multi.get()));
    Settle();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(Text(view, "tbName"), "pics");

    const QString icon = QString::fromStdString(service->BaseUrl()) + QStringLiteral("/icons/pics.png");
    auto entry = Entry(false, false, icon);
    view->setProperty("SubRedditInfo", QVariant::fromValue(entry.get()));
    Settle();
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->property("checked").toBool());
    EXPECT_EQ(Named(view, "img")->property("source").toUrl(), QUrl(icon));
    // Image.Ready: the icon came from the loopback service.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Named(view, "img")->property("status").toInt() == 1; }));

    // Attached before the click, so that the one announcement it causes is counted.
    QSignalSpy announced(entry.get(), &SubRedditInfo::FavoriteChanged);
    Click(box);
    EXPECT_TRUE(entry->Favorite());
    EXPECT_EQ(announced.size(), 1);
    // The same state again announces nothing; a change in code reaches the box.
    entry->setFavorite(true);
    EXPECT_EQ(announced.size(), 1);
    // The box must still follow the entry after a click has changed its state, so the click may
    // not cut the link between them.
    entry->setFavorite(false);
    EXPECT_FALSE(box->property("checked").toBool());

    QQuickItem *result = Create(QStringLiteral("SubRedditTitleViewSearchResult"));
    auto bare = Entry(false, false);
    result->setProperty("SubRedditInfo", QVariant::fromValue(bare.get()));
    Settle();
    // This entry has no icon, so the default logo takes its place.
    EXPECT_EQ(Named(result, "img")->property("source").toUrl(), converters::Converters::kDefaultSubLogo);
    EXPECT_EQ(Text(result, "tbDesc"), "Pictures");
    // The search result has no favourite box at all, whereas the title view has one and hides it
    // for a multireddit.
    EXPECT_EQ(Named(result, "favoriteBox"), nullptr);
}
