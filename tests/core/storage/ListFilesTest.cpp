/*
 * Checks that saved subreddit lists and the viewed-post history come back from disk as they were
 * written, and that damaged or awkward files cost neither data nor a hang. The fixture tests go
 * through the save and load coroutines and then look at the files themselves, while the
 * StoredListXml tests feed documents straight to the parser. A file that cannot be read is
 * expected to move to an ".unreadable" name, after which the load gives the same result as if
 * nothing had been saved. Tests that try several files in a loop reset the app state for each one,
 * because copies set aside earlier affect the name the next one gets.
 */
#include "core/storage/ListFiles.h"
#include "HostileHome.h"
#include "TestSupport.h"
#include "platform/ApplicationData.h"
#include "platform/Notices.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>



namespace {
// Resetting before each test is what lets FirstRunResults expect that no list has been saved yet.
class ListFiles_ : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::ResetAppState(); }
};

// Fills in only the name and the address, so "pics" gets "/r/pics/" and every other field keeps
// its default. Entries stay in the order given, which the load checks rely on.
std::shared_ptr<SubRedditCollection> Collection(std::initializer_list<const char *> names)
{
    auto list = std::make_shared<SubRedditCollection>();
    for (const char *name : names) {
        auto info = std::make_shared<SubRedditInfo>();
        info->setName(QString::fromLatin1(name));
        info->setUrl(QStringLiteral("/r/%1/").arg(QLatin1String(name)));
        list->Add(info);
    }
    return list;
}

// The list is dereferenced without a check, so a load that may return null has to be tested for
// that first.
QStringList Names(const std::shared_ptr<SubRedditCollection> &list)
{
    QStringList names;
    for (const auto &info : *list)
        names << info->Name();
    return names;
}

// A missing file and an empty one both give an empty array; only a match with non-empty bytes also
// proves that the file exists.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    // QFile does not create missing folders, and after a reset the target folder may not be there
    // yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

TEST_F(ListFiles_, FirstRunResults)
{
    // With nothing saved, the full list is null while the favourites are an empty collection, so
    // callers can tell "not fetched yet" from "empty" only for the full list.
    EXPECT_EQ(testsupport::Run(SaveLoadFavSubs::LoadFullSubRedditList()), nullptr);
    const auto favourites = testsupport::Run(SaveLoadFavSubs::LoadFavSubs());
    ASSERT_TRUE(favourites);
    EXPECT_EQ(favourites->Count(), 0);
    EXPECT_TRUE(testsupport::Run(SaveLoadViewedPostHistory::Load()).isEmpty());
    // Deleting reports whether there was a file to remove; SaveAndLoadEachFile sees the true
    // result once favourites have been saved.
    EXPECT_FALSE(testsupport::Run(SaveLoadFavSubs::DeleteMySavedSubs()));

    // Pins differ from the other lists: when no file exists, the load supplies one default entry
    // instead of an empty collection.
    const auto pins = testsupport::Run(SaveLoadFavSubs::LoadPinnedSubs());
    ASSERT_EQ(pins->Count(), 1);
    const auto &pin = *pins->At(0);
    EXPECT_EQ(pin.Name(), "Brindlecap");
    EXPECT_EQ(pin.Description(), "brindlecap");
    EXPECT_EQ(pin.Url(), "/r/Brindlecap");
    EXPECT_EQ(pin.ID(), "");
    EXPECT_TRUE(pin.IconImage().isNull());
    EXPECT_FALSE(pin.alwaysTopOfList() || pin.IsMulti() || pin.Favorite());

    // The default pin takes its ID from this setting at load time, so a value stored after the
    // first load shows up in the second.
    platform::ApplicationData::LocalSettings().Insert(SaveLoadFavSubs::DefaultPinIdKey, QStringLiteral("3kd9x"));
    EXPECT_EQ(testsupport::Run(SaveLoadFavSubs::LoadPinnedSubs())->At(0)->ID(), "3kd9x");
    // Nothing is written by reading.
    EXPECT_FALSE(QFile::exists(ListFiles::PathOf(SaveLoadFavSubs::PinnedFile)));
}

TEST_F(ListFiles_, SaveAndLoadEachFile)
{
    // The three lists share the same save and load signatures, so one table drives the same checks
    // through each pair and its file.
    const struct
    {
        const char *name;
        std::function<QCoro::Task<bool>(std::shared_ptr<SubRedditCollection>)> save;
        std::function<QCoro::Task<std::shared_ptr<SubRedditCollection>>()> load;
        QString file;
    } files[] = {
        {"full list", SaveLoadFavSubs::SaveFullSubRedditList, SaveLoadFavSubs::LoadFullSubRedditList, SaveLoadFavSubs::FullListFile},
        {"favourites", SaveLoadFavSubs::SaveMySubRedditList, SaveLoadFavSubs::LoadFavSubs, SaveLoadFavSubs::FavoritesFile},
        {"pins", SaveLoadFavSubs::SavePinnedSubList, SaveLoadFavSubs::LoadPinnedSubs, SaveLoadFavSubs::PinnedFile},
    };
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(testsupport::Run(f.save(Collection({"pics", "AskHistorians", "videos"}))));
        EXPECT_EQ(Names(testsupport::Run(f.load())), (QStringList{"pics", "AskHistorians", "videos"}));

        // A shorter list replaces the whole file.
        const auto shorter = Collection({"pics"});
        ASSERT_TRUE(testsupport::Run(f.save(shorter)));
        // Comparing raw bytes with a fresh serialization would reveal any tail left over from the
        // longer, three-entry file.
        EXPECT_EQ(FileBytes(ListFiles::PathOf(f.file)), StoredListXml::ToBytes(shorter->Items()));
        EXPECT_EQ(Names(testsupport::Run(f.load())), QStringList{"pics"});

        // An empty list stays empty (no default pin).
        ASSERT_TRUE(testsupport::Run(f.save(std::make_shared<SubRedditCollection>())));
        // For the full list a missing file loads as null, so a non-null result also shows that the
        // empty list was really stored.
        const auto empty = testsupport::Run(f.load());
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->Count(), 0);
    }
    // Writing leaves no temporary files behind.
    EXPECT_EQ(QDir(platform::LocalFolder()).entryList(QDir::Files).size(), 3);

    // The history is saved only after the file count above, so the three files counted there are
    // exactly the full list, the favourites and the pins.
    StoredListXml::ViewedPostList history{ViewedPostModel{"18n2k3a", 187, "1703080000"}, ViewedPostModel{"18n1zq9", 402, "1703080100"}};
    ASSERT_TRUE(testsupport::Run(SaveLoadViewedPostHistory::Save(history)));
    const auto back = testsupport::Run(SaveLoadViewedPostHistory::Load());
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[1]->Article, "18n1zq9");
    EXPECT_EQ(back[1]->CommentCount, 402);

    // Only the favourites file goes; the other two lists must outlive the deletion.
    EXPECT_TRUE(testsupport::Run(SaveLoadFavSubs::DeleteMySavedSubs()));
    EXPECT_FALSE(QFile::exists(ListFiles::PathOf(SaveLoadFavSubs::FavoritesFile)));
    EXPECT_TRUE(QFile::exists(ListFiles::PathOf(SaveLoadFavSubs::PinnedFile)));
    EXPECT_TRUE(QFile::exists(ListFiles::PathOf(SaveLoadFavSubs::FullListFile)));
}

TEST_F(ListFiles_, UnreadableFileIsKeptAside)
{
    // A well-formed list, so the pieces cut from it below fail because they are incomplete and not
    // because of their content.
    const QByteArray whole = StoredListXml::ToBytes(Collection({"pics", "AskHistorians"})->Items());
    // Each case must be refused for a different reason: a document that stops halfway, valid XML
    // of the wrong kind, no bytes at all, and a list one entry over MaxEntries.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } bad[] = {
        {"cut off", whole.left(whole.size() / 2)},
        {"another root", StoredListXml::ToBytes(StoredListXml::ViewedPostList{})},
        {"empty file", QByteArray()},
        {"more entries than the app writes", "<ArrayOfSubRedditInfo xmlns=\"http://schemas.datacontract.org/2004/07/Brindlecap.Models\">"
                                                 + QByteArray("<SubRedditInfo/>").repeated(StoredListXml::MaxEntries + 1)
                                                 + "</ArrayOfSubRedditInfo>"},
    };
    // Drains notices raised earlier, so that the count after the loop covers these cases alone.
    platform::Notices::Instance().TakePending();
    for (const auto &b : bad) {
        SCOPED_TRACE(b.name);
        // Without the reset, the copy kept for the previous case would still hold the first
        // ".unreadable" name and this one would land under a numbered name instead.
        testsupport::ResetAppState();
        const QString pinned = ListFiles::PathOf(SaveLoadFavSubs::PinnedFile);
        WriteFile(pinned, b.bytes);
        const auto pins = testsupport::Run(SaveLoadFavSubs::LoadPinnedSubs());
        ASSERT_EQ(pins->Count(), 1);
        EXPECT_EQ(pins->At(0)->Name(), "Brindlecap");
        // The bad file is moved, not copied, so the next load does not meet the same bytes again.
        EXPECT_FALSE(QFile::exists(pinned));
        const QString aside = ListFiles::UnreadablePathOf(SaveLoadFavSubs::PinnedFile);
        EXPECT_EQ(FileBytes(aside), b.bytes);
        // The next save cannot destroy what was kept aside.
        ASSERT_TRUE(testsupport::Run(SaveLoadFavSubs::SavePinnedSubList(pins)));
        EXPECT_EQ(FileBytes(aside), b.bytes);
        EXPECT_EQ(Names(testsupport::Run(SaveLoadFavSubs::LoadPinnedSubs())), QStringList{"Brindlecap"});
    }
    // Told once, as a damaged settings file is, not at every read.
    const QStringList told = platform::Notices::Instance().TakePending().filter(SaveLoadFavSubs::PinnedFile);
    // Four bad files passed through the same path, yet a single notice is expected, and it has to
    // tell the user where the copy was put.
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(ListFiles::UnreadablePathOf(SaveLoadFavSubs::PinnedFile)));

    // The other files are set aside in the same way, but each load falls back to its own empty
    // result: null for the full list, an empty collection for favourites and no entries for the
    // history.
    WriteFile(ListFiles::PathOf(SaveLoadFavSubs::FullListFile), whole.left(40));
    EXPECT_EQ(testsupport::Run(SaveLoadFavSubs::LoadFullSubRedditList()), nullptr);
    EXPECT_TRUE(QFile::exists(ListFiles::UnreadablePathOf(SaveLoadFavSubs::FullListFile)));
    WriteFile(ListFiles::PathOf(SaveLoadFavSubs::FavoritesFile), "not xml");
    EXPECT_EQ(testsupport::Run(SaveLoadFavSubs::LoadFavSubs())->Count(), 0);
    // The XML is well formed, but "12a" is not a number. One bad field makes the whole file
    // unreadable; the entry is not dropped or read as 12.
    WriteFile(ListFiles::PathOf(SaveLoadViewedPostHistory::HistoryFile),
              "<ArrayOfViewedPostModel xmlns=\"http://schemas.datacontract.org/2004/07/Brindlecap.Models\"><ViewedPostModel>"
              "<CommentCount>12a</CommentCount></ViewedPostModel></ArrayOfViewedPostModel>");
    EXPECT_TRUE(testsupport::Run(SaveLoadViewedPostHistory::Load()).isEmpty());
    EXPECT_TRUE(QFile::exists(ListFiles::UnreadablePathOf(SaveLoadViewedPostHistory::HistoryFile)));
}

TEST_F(ListFiles_, SaveFailsWhenTheFolderCannotBeWritten)
{
    // A directory where the file should be: the rename cannot replace it.
    QDir().mkpath(ListFiles::PathOf(SaveLoadFavSubs::PinnedFile));
    // The failure has to come back as false, and the directory in the way must still be there
    // afterwards.
    EXPECT_FALSE(testsupport::Run(SaveLoadFavSubs::SavePinnedSubList(Collection({"pics"}))));
    EXPECT_TRUE(QFileInfo(ListFiles::PathOf(SaveLoadFavSubs::PinnedFile)).isDir());
}

// Each case plants something awkward where the pins belong, then loads, adds an entry and saves
// under a time limit. Afterwards the path must hold an ordinary private file with the new list,
// and nothingLost checks what became of the planted content.
TEST_F(ListFiles_, HostileHomeNeverHangsAndLosesNothing)
{
    using namespace testsupport;
    // A umask of 0 strips no permission bits, so the 0600 and 0700 checked below have to come from
    // the modes that the creating code asks for.
    const Umask permissive(0); // what is created is owner-only all the same
    const QByteArray theirs = StoredListXml::ToBytes(Collection({"theirs"})->Items());
    // White space after the root element is legal XML, so this is a valid list of 17,825,792
    // spaces and more. Only its size, above the limit of 16,777,216 bytes, can get it refused.
    const QByteArray huge = StoredListXml::ToBytes(Collection({"mine"})->Items()) + QByteArray(17 * 1024 * 1024, ' ');
    const QByteArray mine = StoredListXml::ToBytes(Collection({"mine"})->Items());
    // A plain open for reading waits on a FIFO until a writer appears, and /dev/zero has no end,
    // so both could hang a load. The links show two further rules: a link to a readable file is
    // followed when loading, and saving writes neither to its target nor creates a missing one.
    const struct
    {
        const char *name;
        // The outside folder stands for places that do not belong to the app; link targets go
        // there, so a write through the link would be noticed.
        std::function<void(const QString &path, const QString &outside)> plant;
        QStringList loaded; // the pins read at first
        std::function<void(const QString &path, const QString &outside)> nothingLost;
        bool unreadable = false; // mode 0200: needs the read override dropped as root
    } cases[] = {
        {"FIFO", [](const QString &p, const QString &) { ASSERT_TRUE(PlantFifo(p)); }, {"Brindlecap"},
         [](const QString &p, const QString &) { EXPECT_FALSE(QFileInfo(p + ".unreadable").isFile()); }},
        {"link to /dev/zero", [](const QString &p, const QString &) { ASSERT_TRUE(PlantLink(p, "/dev/zero")); }, {"Brindlecap"},
         [](const QString &p, const QString &) { EXPECT_EQ(QFileInfo(p + ".unreadable").symLinkTarget(), "/dev/zero"); }},
        {"file over 16 MiB", [&](const QString &p, const QString &) { ASSERT_TRUE(Plant(p, huge)); }, {"Brindlecap"},
         [&](const QString &p, const QString &) { EXPECT_EQ(BytesOf(p + ".unreadable"), huge); }},
        {"link to a foreign file",
         [&](const QString &p, const QString &o) { ASSERT_TRUE(Plant(o + "/theirs.txt", theirs) && PlantLink(p, o + "/theirs.txt")); },
         {"theirs"}, [&](const QString &, const QString &o) { EXPECT_EQ(BytesOf(o + "/theirs.txt"), theirs); }},
        {"dangling link", [](const QString &p, const QString &o) { ASSERT_TRUE(PlantLink(p, o + "/made-here.txt")); }, {"Brindlecap"},
         [](const QString &, const QString &o) { EXPECT_FALSE(QFileInfo::exists(o + "/made-here.txt")); }},
        {"write-only file", [&](const QString &p, const QString &) { ASSERT_TRUE(Plant(p, mine, QFileDevice::WriteOwner)); },
         {"Brindlecap"}, [&](const QString &p, const QString &) { EXPECT_EQ(BytesOf(p + ".unreadable"), mine); }, true},
        {"second and later corruptions",
         [](const QString &p, const QString &) {
             // Takes all five names a copy can have, from ".unreadable" to ".unreadable.4", each
             // with its own content so that an overwritten one can be recognised.
             for (const char *n : {"", ".1", ".2", ".3", ".4"})
                 ASSERT_TRUE(Plant(p + ".unreadable" + n, QByteArray("copy") + n));
             ASSERT_TRUE(Plant(p, "not xml"));
         },
         {"Brindlecap"},
         [](const QString &p, const QString &) {
             // A few copies at most; the first ones stay.
             for (const char *n : {"", ".1", ".2", ".3"})
                 EXPECT_EQ(BytesOf(p + ".unreadable" + n), QByteArray("copy") + n);
             // With every name taken, the last one is reused: "copy.4" gives way to "not xml",
             // while the four older copies stay and no sixth name appears.
             EXPECT_EQ(BytesOf(p + ".unreadable.4"), "not xml");
             EXPECT_FALSE(QFileInfo::exists(p + ".unreadable.5"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ResetAppState();
        const QString path = ListFiles::PathOf(SaveLoadFavSubs::PinnedFile);
        const QString outside = FreshOutsideFolder(TempHome());
        c.plant(path, outside);

        // These carry the outcome out of the timed block, so the checks can run after it has
        // finished.
        QStringList loaded;
        bool saved = false;
        bool canShow = true;
        // Loading and saving are timed together, since either could block on what was planted.
        FinishesWithin(c.name, [&] {
            WithoutReadOverride noOverride;
            // For other cases the left side is false and canShow stays true. For the write-only
            // file it becomes true only if the read override is off and the file really cannot be
            // read; otherwise the case would prove nothing.
            if (c.unreadable && !(canShow = noOverride.Active() && CannotRead(path)))
                return;
            auto pins = QCoro::waitFor(SaveLoadFavSubs::LoadPinnedSubs());
            loaded = Names(pins);
            // The added entry makes the saved list differ from the loaded one, so the reload below
            // cannot pass on old content.
            pins->Add(Collection({"added"})->At(0));
            saved = QCoro::waitFor(SaveLoadFavSubs::SavePinnedSubList(pins));
        });
        // An environment that cannot show the case counts as a failure and not as a silent pass,
        // but the remaining cases still run.
        if (!canShow) {
            ADD_FAILURE() << "the write-only file stays readable here (root could not drop its read override)";
            continue;
        }
        EXPECT_EQ(loaded, c.loaded);
        ASSERT_TRUE(saved);
        // Saving must replace the link itself. Had it written through the link, the path would
        // still be one and the foreign file would have changed.
        EXPECT_FALSE(IsLink(path));
        EXPECT_EQ(ModeOf(path), 0600u);
        EXPECT_EQ(ModeOf(platform::LocalFolder()), 0700u);
        // For the foreign file this is "theirs" and "added": what was read through the link now
        // lives in the app's own file.
        EXPECT_EQ(Names(testsupport::Run(SaveLoadFavSubs::LoadPinnedSubs())), c.loaded + QStringList{"added"});
        c.nothingLost(path, outside);
    }
}

// Guards against a reader whose result depends on how many attributes a tag carries or on what
// their quoted values contain.
TEST(StoredListXml, ManyAttributesReadAsFewDo)
{
    QByteArray many;
    // Even numbers give a0='q"' and odd ones a1="x>y'". Each value holds the other kind of quote,
    // and the odd ones also a ">", so a scan that ignores quoting would end the value or the tag
    // too early.
    for (int i = 0; i < 2000; ++i)
        many += " a" + QByteArray::number(i) + (i % 2 ? "=\"x>y'\"" : "='q\"'");
    // The root tag is left open on purpose: each case adds its own attributes, if any, and then
    // the closing ">".
    const QByteArray root = "<ArrayOfSubRedditInfo xmlns=\"http://schemas.datacontract.org/2004/07/Brindlecap.Models\" "
                            "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"";
    // The last two cases are refused. Repeating a7 breaks the XML rule that attribute names in a
    // tag are unique, and turning " a" into " xmlns:a" makes 2000 namespace declarations out of
    // the same text.
    const struct
    {
        const char *name;
        QByteArray doc;
        std::optional<QStringList> names; // none: unreadable; a null name is a nil entry
    } cases[] = {
        {"on an entry", root + "><SubRedditInfo" + many + "><Name>pics</Name></SubRedditInfo></ArrayOfSubRedditInfo>",
         QStringList{"pics"}},
        {"on the root", root + many + "><SubRedditInfo><Name>pics</Name></SubRedditInfo></ArrayOfSubRedditInfo>", QStringList{"pics"}},
        {"beside i:nil", root + "><SubRedditInfo" + many + " i:nil=\"true\"/><SubRedditInfo><Name>x</Name></SubRedditInfo></ArrayOfSubRedditInfo>",
         QStringList{QString(), "x"}},
        {"one given twice", root + "><SubRedditInfo" + many + " a7='again'><Name>pics</Name></SubRedditInfo></ArrayOfSubRedditInfo>",
         std::nullopt},
        {"thousands of namespaces", root + "><SubRedditInfo" + QByteArray(many).replace(" a", " xmlns:a") + "/></ArrayOfSubRedditInfo>",
         std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto list = StoredListXml::ReadSubRedditInfoList(c.doc);
        // Compared before the contents, because an unreadable document has no list to look into.
        ASSERT_EQ(list.has_value(), c.names.has_value());
        if (!list)
            continue;
        QStringList names;
        // A nil entry keeps its place as a null pointer, so it must be checked before its name is
        // read.
        for (const auto &info : *list)
            names << (info ? info->Name() : QString());
        EXPECT_EQ(names, *c.names);
    }
}

// Every list as many entries long as the app allows reads; one entry more is refused, not read into
// a million records.
TEST(StoredListXml, EntriesPastTheBoundAreRefused)
{
    // Builds a list of count copies of entry followed by last. Since last is an entry of its own,
    // a caller that passes one has to lower count by one.
    const auto document = [](const char *root, const char *ns, const QByteArray &entry, qsizetype count, const QByteArray &last = {}) {
        QByteArray doc = QByteArray("<") + root + " xmlns=\"" + ns + "\">";
        // Reserving the full size up front avoids repeated regrowth while the entries are
        // appended; the 64 spare bytes leave room for the closing tag.
        doc.reserve(doc.size() + entry.size() * count + last.size() + 64);
        for (qsizetype i = 0; i < count; ++i)
            doc += entry;
        return doc + last + "</" + root + ">";
    };
    const QByteArray models = StoredListXml::ModelsNamespace;
    const QByteArray nil = "<SubRedditInfo xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" i:nil=\"true\"/>";
    const QByteArray some = "<SubRedditInfo><Name>pics</Name></SubRedditInfo>";
    // Tries both sides of the boundary: exactly MaxEntries must read and one more must not.
    for (const qsizetype count : {StoredListXml::MaxEntries, StoredListXml::MaxEntries + 1}) {
        SCOPED_TRACE(count);
        const bool reads = count <= StoredListXml::MaxEntries;
        // count - 1 empty entries plus the named one make count in total. Finding "pics" at the
        // end shows that the list was read to its last entry and not cut short.
        const auto infos =
            StoredListXml::ReadSubRedditInfoList(document("ArrayOfSubRedditInfo", models, "<SubRedditInfo/>", count - 1, some));
        ASSERT_EQ(infos.has_value(), reads);
        if (infos) {
            EXPECT_EQ(infos->size(), count);
            EXPECT_EQ(infos->last()->Name(), "pics");
        }
        // Nil entries become null pointers but count towards the bound like full ones.
        EXPECT_EQ(StoredListXml::ReadSubRedditInfoList(document("ArrayOfSubRedditInfo", models, nil, count)).has_value(), reads);
        EXPECT_EQ(StoredListXml::ReadViewedPostList(document("ArrayOfViewedPostModel", models, "<ViewedPostModel/>", count)).has_value(),
                  reads);
        // String lists use another namespace and reader, and the same bound has to hold there.
        EXPECT_EQ(StoredListXml::ReadStringList(document("ArrayOfstring", StoredListXml::ArraysNamespace, "<string/>", count)).has_value(),
                  reads);
        // Other elements count too: skipping them costs no memory, but a walk without end.
        EXPECT_EQ(StoredListXml::ReadSubRedditInfoList(document("ArrayOfSubRedditInfo", models, "<Other/>", count)).has_value(), reads);
    }
}

// The demo's and the tests' service takes a new port on every start: icons on its own host must
// still load from a list saved in an earlier run; icons elsewhere are kept as they were.
TEST_F(ListFiles_, IconsOnTheServiceHostFollowItToAnotherPort)
{
    auto &local = platform::ApplicationData::LocalSettings();
    // The service address of the earlier run, in force while the list is saved.
    local.Insert(QStringLiteral("PublicWebHost"), QStringLiteral("http://127.0.0.1:41001"));
    const struct
    {
        const char *name;
        QString saved;
        QString loaded;
    } kCases[] = {
        {"on the service host", QStringLiteral("http://127.0.0.1:41001/icons/pics.png"), QStringLiteral("http://127.0.0.1:42002/icons/pics.png")},
        {"on another host", QStringLiteral("https://styles.example.net/icon.png?s=1"), QStringLiteral("https://styles.example.net/icon.png?s=1")},
        {"on the same host, other port", QStringLiteral("http://127.0.0.1:5/icons/x.png"), QStringLiteral("http://127.0.0.1:5/icons/x.png")},
        {"none", QString(), QString()},
    };
    auto list = std::make_shared<SubRedditCollection>();
    for (const auto &c : kCases) {
        auto info = std::make_shared<SubRedditInfo>();
        // The case label doubles as the entry's name, which lets the last loop confirm that order
        // and names survived.
        info->setName(QString::fromLatin1(c.name));
        info->setIconImage(c.saved);
        info->setFavorite(true);
        list->Add(info);
    }
    ASSERT_TRUE(testsupport::Run(SaveLoadFavSubs::SaveFullSubRedditList(list)));
    // The shown entries keep their whole addresses.
    EXPECT_EQ(list->At(0)->IconImage(), kCases[0].saved);
    // Changing the setting between save and load plays the part of a restart on a new port.
    local.Insert(QStringLiteral("PublicWebHost"), QStringLiteral("http://127.0.0.1:42002"));
    const auto loaded = testsupport::Run(SaveLoadFavSubs::LoadFullSubRedditList());
    ASSERT_TRUE(loaded);
    // The loop below indexes the loaded list by case, so the counts have to agree first.
    ASSERT_EQ(loaded->Count(), std::size(kCases));
    for (size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(kCases[i].name);
        EXPECT_EQ(loaded->At(i)->IconImage(), kCases[i].loaded);
        EXPECT_EQ(loaded->At(i)->Name(), QString::fromLatin1(kCases[i].name));
        // Adjusting the icon address must leave the entry's other fields alone.
        EXPECT_TRUE(loaded->At(i)->Favorite());
    }
}
