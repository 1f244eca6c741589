/*
 * Checks the order that SideListOrder::Sorted gives a list of subreddits when handed a collator
 * for one language. Entries marked to stay on top lead, favourites follow, and the rest go by name
 * as that language sorts it. Entries that compare equal keep the order they came in.
 */
#include "core/models/SideListOrder.h"

#include <gtest/gtest.h>

namespace {
// An entry with neither flag is sorted by name alone.
std::shared_ptr<SubRedditInfo> Entry(const char16_t *name, bool favorite = false, bool top = false)
{
    auto e = std::make_shared<SubRedditInfo>();
    e->setName(QString::fromUtf16(name));
    e->setFavorite(favorite);
    e->setAlwaysTopOfList(top);
    return e;
}

QStringList Names(const QList<std::shared_ptr<SubRedditInfo>> &entries)
{
    QStringList names;
    for (const auto &e : entries)
        names << e->Name();
    return names;
}
} // namespace

TEST(SideListOrder, FixedThenFavouritesThenNamesByLanguage)
{
    // The same letter moves with the language: "Äpple" comes between "apple" and "Banana" in
    // en_US, but after "Zebra" in sv_SE.
    const struct {
        const char *locale;
        QList<std::shared_ptr<SubRedditInfo>> in;
        QStringList out;
    } cases[] = {
        // Code-point order would put "Banana" first and "zebra" before "Äpple" under C.
        {"C", {Entry(u"Banana"), Entry(u"apple"), Entry(u"zebra", true), Entry(u"all", true, true), Entry(u"frontpage", true, true)},
         {"all", "frontpage", "zebra", "apple", "Banana"}},
        {"en_US", {Entry(u"Banana"), Entry(u"apple"), Entry(u"\u00c4pple")}, {"apple", "\u00c4pple", "Banana"}},
        {"sv_SE", {Entry(u"\u00c4pple"), Entry(u"Zebra"), Entry(u"apple")}, {"apple", "Zebra", "\u00c4pple"}},
        {"de_DE", {Entry(u"Birne"), Entry(u"\u00c4pfel")}, {"\u00c4pfel", "Birne"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(Names(SideListOrder::Sorted(c.in, SideListOrder::NameCollator(QLocale(QString::fromLatin1(c.locale))))), c.out);
    }
}

TEST(SideListOrder, EqualKeysKeepTheirOrder)
{
    // Same name twice (a multireddit and a subreddit, say): the earlier stays first.
    const auto first = Entry(u"pics");
    const auto second = Entry(u"pics");
    const auto sorted = SideListOrder::Sorted({Entry(u"zoo"), first, second}, SideListOrder::NameCollator(QLocale::c()));
    // Compares pointers, since the names are equal and could not show a swap. "zoo" sorts last,
    // which leaves the pair at 0 and 1.
    EXPECT_EQ(sorted[0], first);
    EXPECT_EQ(sorted[1], second);
}
