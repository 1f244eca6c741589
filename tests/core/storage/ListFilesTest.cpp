#include "core/storage/ListFiles.h"
#include "TestSupport.h"
#include "platform/ApplicationData.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>



namespace {
class ListFiles_ : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::ResetAppState(); }
};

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

QStringList Names(const std::shared_ptr<SubRedditCollection> &list)
{
    QStringList names;
    for (const auto &info : *list)
        names << info->Name();
    return names;
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

TEST_F(ListFiles_, FirstRunResults)
{
    EXPECT_EQ(testsupport::Run(SaveLoadFavSubs::LoadFullSubRedditList()), nullptr);
    const auto favourites = testsupport::Run(SaveLoadFavSubs::LoadFavSubs());
    ASSERT_TRUE(favourites);
    EXPECT_EQ(favourites->Count(), 0);
    EXPECT_TRUE(testsupport::Run(SaveLoadViewedPostHistory::Load()).isEmpty());
    EXPECT_FALSE(testsupport::Run(SaveLoadFavSubs::DeleteMySavedSubs()));

    const auto pins = testsupport::Run(SaveLoadFavSubs::LoadPinnedSubs());
    ASSERT_EQ(pins->Count(), 1);
    const auto &pin = *pins->At(0);
    EXPECT_EQ(pin.Name(), "Brindlecap");
    EXPECT_EQ(pin.Description(), "brindlecap");
    EXPECT_EQ(pin.Url(), "/r/Brindlecap");
    EXPECT_EQ(pin.ID(), "");
    EXPECT_TRUE(pin.IconImage().isNull());
    EXPECT_FALSE(pin.alwaysTopOfList() || pin.IsMulti() || pin.Favorite());

    platform::ApplicationData::LocalSettings().Insert(SaveLoadFavSubs::DefaultPinIdKey, QStringLiteral("3kd9x"));
    EXPECT_EQ(testsupport::Run(SaveLoadFavSubs::LoadPinnedSubs())->At(0)->ID(), "3kd9x");
    // Nothing is written by reading.
    EXPECT_FALSE(QFile::exists(ListFiles::PathOf(SaveLoadFavSubs::PinnedFile)));
}

TEST_F(ListFiles_, SaveAndLoadEachFile)
{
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
        EXPECT_EQ(FileBytes(ListFiles::PathOf(f.file)), StoredListXml::ToBytes(shorter->Items()));
        EXPECT_EQ(Names(testsupport::Run(f.load())), QStringList{"pics"});

        // An empty list stays empty (no default pin).
        ASSERT_TRUE(testsupport::Run(f.save(std::make_shared<SubRedditCollection>())));
        const auto empty = testsupport::Run(f.load());
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->Count(), 0);
    }
    // Writing leaves no temporary files behind.
    EXPECT_EQ(QDir(platform::LocalFolder()).entryList(QDir::Files).size(), 3);

    StoredListXml::ViewedPostList history{ViewedPostModel{"18n2k3a", 187, "1703080000"}, ViewedPostModel{"18n1zq9", 402, "1703080100"}};
    ASSERT_TRUE(testsupport::Run(SaveLoadViewedPostHistory::Save(history)));
    const auto back = testsupport::Run(SaveLoadViewedPostHistory::Load());
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[1]->Article, "18n1zq9");
    EXPECT_EQ(back[1]->CommentCount, 402);

    EXPECT_TRUE(testsupport::Run(SaveLoadFavSubs::DeleteMySavedSubs()));
    EXPECT_FALSE(QFile::exists(ListFiles::PathOf(SaveLoadFavSubs::FavoritesFile)));
    EXPECT_TRUE(QFile::exists(ListFiles::PathOf(SaveLoadFavSubs::PinnedFile)));
    EXPECT_TRUE(QFile::exists(ListFiles::PathOf(SaveLoadFavSubs::FullListFile)));
}

TEST_F(ListFiles_, UnreadableFileIsKeptAside)
{
    const QByteArray whole = StoredListXml::ToBytes(Collection({"pics", "AskHistorians"})->Items());
    const struct
    {
        const char *name;
        QByteArray bytes;
    } bad[] = {
        {"cut off", whole.left(whole.size() / 2)},
        {"another root", StoredListXml::ToBytes(StoredListXml::ViewedPostList{})},
        {"empty file", QByteArray()},
    };
    for (const auto &b : bad) {
        SCOPED_TRACE(b.name);
        testsupport::ResetAppState();
        const QString pinned = ListFiles::PathOf(SaveLoadFavSubs::PinnedFile);
        WriteFile(pinned, b.bytes);
        const auto pins = testsupport::Run(SaveLoadFavSubs::LoadPinnedSubs());
        ASSERT_EQ(pins->Count(), 1);
        EXPECT_EQ(pins->At(0)->Name(), "Brindlecap");
        EXPECT_FALSE(QFile::exists(pinned));
        const QString aside = ListFiles::UnreadablePathOf(SaveLoadFavSubs::PinnedFile);
        EXPECT_EQ(FileBytes(aside), b.bytes);
        // The next save cannot destroy what was kept aside.
        ASSERT_TRUE(testsupport::Run(SaveLoadFavSubs::SavePinnedSubList(pins)));
        EXPECT_EQ(FileBytes(aside), b.bytes);
        EXPECT_EQ(Names(testsupport::Run(SaveLoadFavSubs::LoadPinnedSubs())), QStringList{"Brindlecap"});
    }

    WriteFile(ListFiles::PathOf(SaveLoadFavSubs::FullListFile), whole.left(40));
    EXPECT_EQ(testsupport::Run(SaveLoadFavSubs::LoadFullSubRedditList()), nullptr);
    EXPECT_TRUE(QFile::exists(ListFiles::UnreadablePathOf(SaveLoadFavSubs::FullListFile)));
    WriteFile(ListFiles::PathOf(SaveLoadFavSubs::FavoritesFile), "not xml");
    EXPECT_EQ(testsupport::Run(SaveLoadFavSubs::LoadFavSubs())->Count(), 0);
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
    EXPECT_FALSE(testsupport::Run(SaveLoadFavSubs::SavePinnedSubList(Collection({"pics"}))));
    EXPECT_TRUE(QFileInfo(ListFiles::PathOf(SaveLoadFavSubs::PinnedFile)).isDir());
}
