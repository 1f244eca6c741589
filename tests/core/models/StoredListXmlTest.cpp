/*
 * Pins down the XML form in which lists of subreddits, viewed posts and plain strings are stored,
 * and what the readers accept. Lists are written with ToBytes, compared byte for byte with the
 * expected text, then read back to see that null, empty and escaped values survive. Hand-written
 * documents then test the reader's limits: unknown or misplaced elements are passed over, while
 * bad values, stray text and a wrong root fail the whole read. Each reader returns a value that
 * tests false on failure.
 */
#include "core/models/StoredListXml.h"

#include <gtest/gtest.h>

namespace {
// The root attributes shared by both record lists: the default namespace, without which the reader
// refuses the root, and the i prefix that the nil marks depend on.
const QByteArray kHead = "xmlns=\"http://schemas.datacontract.org/2004/07/Brindlecap.Models\" "
                         "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"";

// A null QString and an empty one are different inputs here: null is written as a nil element,
// empty as an element with no text.
std::shared_ptr<SubRedditInfo> Info(const QString &name, const QString &description, const QString &id,
                                    const QString &icon, const QString &url, bool top, bool multi, bool favorite)
{
    auto info = std::make_shared<SubRedditInfo>();
    info->setName(name);
    info->setDescription(description);
    info->setID(id);
    info->setIconImage(icon);
    info->setUrl(url);
    info->setAlwaysTopOfList(top);
    info->setIsMulti(multi);
    info->setFavorite(favorite);
    return info;
}

// The inner text is pasted in unescaped, so a case can pass elements, comments or stray text.
QByteArray Entry(const char *inner)
{
    return QByteArray("<SubRedditInfo>") + inner + "</SubRedditInfo>";
}
QByteArray Doc(const QByteArray &body)
{
    return "<ArrayOfSubRedditInfo " + kHead + ">" + body + "</ArrayOfSubRedditInfo>";
}
} // namespace

TEST(StoredListXml, WritesTheExactForm)
{
    // An empty list is a single self-closed root, with no XML declaration before it.
    EXPECT_EQ(StoredListXml::ToBytes(StoredListXml::SubRedditInfoList{}), "<ArrayOfSubRedditInfo " + kHead + "/>");
    EXPECT_EQ(StoredListXml::ToBytes(StoredListXml::ViewedPostList{}), "<ArrayOfViewedPostModel " + kHead + "/>");

    // Between them the entries cover empty texts, null texts, a missing entry, and characters that
    // must be escaped.
    const StoredListXml::SubRedditInfoList list{
        Info("frontpage", "", "", "", "/", true, false, false),
        Info("Brindlecap", QString(), "2abc9", QString(), "/r/Brindlecap", false, false, true),
        nullptr,
        Info("Tom & <Jerry>", "\"quoted\"", "x", "https://a/b?c=1&d=2", "/r/tom/", false, true, false),
    };
    // The elements stand in code-point order: ID comes before IconImage because "D" sorts before
    // "c", and alwaysTopOfList is last because lower case follows upper case. The reader relies on
    // this order, so a new field has to go in its sorted place.
    const QByteArray expected = Doc(
        "<SubRedditInfo><Description></Description><Favorite>false</Favorite><ID></ID><IconImage></IconImage>"
        "<IsMulti>false</IsMulti><Name>frontpage</Name><Url>/</Url><alwaysTopOfList>true</alwaysTopOfList></SubRedditInfo>"
        "<SubRedditInfo><Description i:nil=\"true\"/><Favorite>true</Favorite><ID>2abc9</ID><IconImage i:nil=\"true\"/>"
        "<IsMulti>false</IsMulti><Name>Brindlecap</Name><Url>/r/Brindlecap</Url><alwaysTopOfList>false</alwaysTopOfList></SubRedditInfo>"
        "<SubRedditInfo i:nil=\"true\"/>"
        "<SubRedditInfo><Description>&quot;quoted&quot;</Description><Favorite>false</Favorite><ID>x</ID>"
        "<IconImage>https://a/b?c=1&amp;d=2</IconImage><IsMulti>true</IsMulti><Name>Tom &amp; &lt;Jerry&gt;</Name>"
        "<Url>/r/tom/</Url><alwaysTopOfList>false</alwaysTopOfList></SubRedditInfo>");
    const QByteArray written = StoredListXml::ToBytes(list);
    // Compared as std::string, which gtest prints as readable text when the two differ.
    EXPECT_EQ(written.toStdString(), expected.toStdString());

    const auto back = StoredListXml::ReadSubRedditInfoList(written);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 4);
    EXPECT_TRUE(back->at(0)->Description().isEmpty());
    // isEmpty() is also true for a null string, so this second check is what proves that the empty
    // text did not turn into null.
    EXPECT_FALSE(back->at(0)->Description().isNull());
    EXPECT_TRUE(back->at(0)->alwaysTopOfList());
    EXPECT_TRUE(back->at(1)->Description().isNull()); // absent, not empty
    EXPECT_TRUE(back->at(1)->IconImage().isNull());
    EXPECT_TRUE(back->at(1)->Favorite());
    // The null entry keeps its place in the list, so the entry after it is still at index 3.
    EXPECT_EQ(back->at(2), nullptr);
    EXPECT_EQ(back->at(3)->Name(), "Tom & <Jerry>");
    EXPECT_EQ(back->at(3)->IconImage(), "https://a/b?c=1&d=2");
    EXPECT_TRUE(back->at(3)->IsMulti());

    // The second record has a null article, a negative count and an empty timestamp, which must
    // come out as nil, -4 and an empty element.
    StoredListXml::ViewedPostList history{ViewedPostModel{"18n2k3a", 187, "1703080000"},
                                          ViewedPostModel{QString(), -4, ""}};
    const QByteArray historyBytes = StoredListXml::ToBytes(history);
    EXPECT_EQ(historyBytes.toStdString(),
              ("<ArrayOfViewedPostModel " + kHead
               + "><ViewedPostModel><Article>18n2k3a</Article><CommentCount>187</CommentCount><ViewedTimestamp>1703080000"
                 "</ViewedTimestamp></ViewedPostModel><ViewedPostModel><Article i:nil=\"true\"/><CommentCount>-4</CommentCount>"
                 "<ViewedTimestamp></ViewedTimestamp></ViewedPostModel></ArrayOfViewedPostModel>")
                  .toStdString());
    const auto historyBack = StoredListXml::ReadViewedPostList(historyBytes);
    ASSERT_TRUE(historyBack);
    ASSERT_EQ(historyBack->size(), 2);
    EXPECT_EQ(historyBack->at(0)->CommentCount, 187);
    EXPECT_TRUE(historyBack->at(1)->Article.isNull());
    EXPECT_EQ(historyBack->at(1)->CommentCount, -4);
}

TEST(StoredListXml, TextXmlCannotCarryIsDropped)
{
    // A control character or a lone surrogate in a title must not make the whole list unreadable.
    const QString odd = QStringLiteral("Bell\u0007 and ") + QChar(0xD800) + QStringLiteral(" Tromsø ") + QString::fromUcs4(U"\U0001F600");
    const auto bytes = StoredListXml::ToBytes({Info("pics", odd, "2qh0u", QString(), "/r/pics/", false, false, false)});
    const auto back = StoredListXml::ReadSubRedditInfoList(bytes);
    ASSERT_TRUE(back);
    // The two spaces are right: one ended " and " and one began " Tromsø ", and only the surrogate
    // between them was dropped. The emoji stays, because its two surrogates form a valid pair.
    EXPECT_EQ(back->at(0)->Description(), QStringLiteral("Bell and  Tromsø ") + QString::fromUcs4(U"\U0001F600"));
    EXPECT_EQ(back->at(0)->Name(), "pics");
}

TEST(StoredListXml, ReadingRules)
{
    // A failing case must break one rule only, so most build on Doc, which supplies a valid root.
    // The cut-off document keeps 60 bytes, which ends inside the root's start tag.
    const struct
    {
        const char *name;
        QByteArray doc;
        int count; // -1: the read fails
        // Runs only after the count has matched, so it may index the list freely; null where the
        // count says enough.
        std::function<void(const StoredListXml::SubRedditInfoList &)> check;
    } cases[] = {
        {"missing element leaves the default, later ones still read",
         Doc(Entry("<Description>d</Description><Favorite>true</Favorite><ID>i</ID><IsMulti>true</IsMulti><Name>n</Name>")), 1,
         [](const auto &l) {
             // IconImage is absent between ID and IsMulti. It stays null, and reading carries on
             // with the elements that follow.
             EXPECT_TRUE(l[0]->IconImage().isNull());
             EXPECT_TRUE(l[0]->IsMulti());
             EXPECT_EQ(l[0]->Name(), "n");
             EXPECT_TRUE(l[0]->Url().isNull());
         }},
        {"element out of order is ignored", Doc(Entry("<Name>n</Name><Description>d</Description><Url>/u</Url>")), 1,
         [](const auto &l) {
             EXPECT_EQ(l[0]->Name(), "n");
             // Description belongs before Name, so once Name has been read it comes too late and
             // is dropped. Url belongs after Name and is still read.
             EXPECT_TRUE(l[0]->Description().isNull());
             EXPECT_EQ(l[0]->Url(), "/u");
         }},
        {"repeated element is ignored", Doc(Entry("<Name>first</Name><Name>second</Name>")), 1,
         [](const auto &l) { EXPECT_EQ(l[0]->Name(), "first"); }},
        {"stray element between entries is skipped",
         Doc(Entry("<Name>a</Name>") + "<Other><SubRedditInfo><Name>inner</Name></SubRedditInfo></Other>" + Entry("<Name>b</Name>")), 2,
         [](const auto &l) {
             // The SubRedditInfo inside the stray element is skipped along with it, so the list
             // holds two entries and not three.
             EXPECT_EQ(l[0]->Name(), "a");
             EXPECT_EQ(l[1]->Name(), "b");
         }},
        {"element of another namespace is skipped",
         Doc(Entry("<x:Name xmlns:x=\"urn:other\">no</x:Name><Url>/u</Url>")), 1,
         [](const auto &l) {
             // The local name matches, but the namespace does not, so the text "no" must not
             // become the name.
             EXPECT_TRUE(l[0]->Name().isNull());
             EXPECT_EQ(l[0]->Url(), "/u");
         }},
        {"whitespace and comments pass", Doc("\n  <!-- c -->" + Entry(" <Name>a</Name>\n") + "\n"), 1, nullptr},
        {"xs:boolean and xs:int forms", Doc(Entry("<Favorite> 1 </Favorite><IsMulti>0</IsMulti>")), 1,
         [](const auto &l) {
             // The spaces around the 1 are trimmed before the value is judged.
             EXPECT_TRUE(l[0]->Favorite());
             EXPECT_FALSE(l[0]->IsMulti());
         }},
        {"bad boolean fails", Doc(Entry("<Favorite>yes</Favorite>")), -1, nullptr},
        {"nil boolean fails", Doc(Entry("<Favorite i:nil=\"true\"/>")), -1, nullptr},
        {"stray text in the list fails", Doc("text" + Entry("")), -1, nullptr},
        {"stray text in an entry fails", Doc(Entry("oops<Name>n</Name>")), -1, nullptr},
        {"another root fails", "<ArrayOfViewedPostModel " + kHead + "/>", -1, nullptr},
        {"root outside the namespace fails", "<ArrayOfSubRedditInfo/>", -1, nullptr},
        {"cut-off document fails", Doc(Entry("<Name>n</Name>")).left(60), -1, nullptr},
        {"not XML fails", "", -1, nullptr},
        {"a DTD fails", "<!DOCTYPE x [<!ENTITY a \"b\">]>" + Doc(""), -1, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto list = StoredListXml::ReadSubRedditInfoList(c.doc);
        if (c.count < 0) {
            // A failed read gives no list at all, not the entries read up to the fault, so there
            // is nothing more to check.
            EXPECT_FALSE(list);
            continue;
        }
        // A failed ASSERT leaves the whole test, so the cases after it do not run.
        ASSERT_TRUE(list);
        ASSERT_EQ(list->size(), c.count);
        if (c.check)
            c.check(*list);
    }

    // The number must fill the whole element: "12a" fails the read and is not taken as 12.
    const QByteArray bad = "<ArrayOfViewedPostModel " + kHead
                           + "><ViewedPostModel><Article>a</Article><CommentCount>12a</CommentCount></ViewedPostModel>"
                             "</ArrayOfViewedPostModel>";
    EXPECT_FALSE(StoredListXml::ReadViewedPostList(bad));
    // One more than 2147483647, the largest 32-bit signed value. The read fails instead of
    // wrapping to a negative count.
    const QByteArray big = "<ArrayOfViewedPostModel " + kHead
                           + "><ViewedPostModel><CommentCount>2147483648</CommentCount></ViewedPostModel></ArrayOfViewedPostModel>";
    EXPECT_FALSE(StoredListXml::ReadViewedPostList(big));
}

TEST(StoredListXml, StringListForm)
{
    // The null string is written as an empty element, not as nil, unlike the texts of the records
    // above.
    const QStringList names{QStringLiteral("t4_a"), QStringLiteral("t1_<b>&"), QString()};
    const QByteArray written = StoredListXml::ToBytes(names);
    EXPECT_EQ(written.toStdString(),
              "<ArrayOfstring xmlns=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\" "
              "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><string>t4_a</string>"
              "<string>t1_&lt;b&gt;&amp;</string><string></string></ArrayOfstring>");
    // The null string comes back as an empty entry, so the list still has three. QString counts
    // null and empty as equal, so this comparison accepts either.
    EXPECT_EQ(StoredListXml::ReadStringList(written), (QStringList{"t4_a", "t1_<b>&", ""}));
    // Another root or namespace is not this list; nil entries are passed over.
    EXPECT_FALSE(StoredListXml::ReadStringList("<ArrayOfstring><string>x</string></ArrayOfstring>"));
    EXPECT_FALSE(StoredListXml::ReadStringList("not xml"));
    // A nil string is left out and the list gets shorter, whereas a nil record in the subreddit
    // list keeps its place as a null entry.
    EXPECT_EQ(StoredListXml::ReadStringList("<ArrayOfstring xmlns=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\" "
                                            "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><string i:nil=\"true\"/>"
                                            "<string>y</string></ArrayOfstring>"),
              (QStringList{"y"}));
}
