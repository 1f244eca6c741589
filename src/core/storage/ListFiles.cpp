#include "core/storage/ListFiles.h"

#include "core/session/ServiceHosts.h"
#include "platform/ApplicationData.h"
#include "platform/Notices.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>
#include <map>
#include <memory>

Q_LOGGING_CATEGORY(lcListFiles, "brindlecap.storage")

namespace {
// One lock per file: saves of a file never interleave, and a reader that puts an unreadable file
// aside cannot move away a file that a save has just completed.
QMutex &LockFor(const QString &fileName)
{
    static QMutex guard;
    static std::map<QString, std::unique_ptr<QMutex>> locks;
    QMutexLocker lock(&guard);
    auto &m = locks[fileName];
    if (!m)
        m = std::make_unique<QMutex>();
    return *m;
}

enum class ReadOutcome { Missing, Unreadable, Read };

constexpr qint64 kMaxListBytes = 16 * 1024 * 1024;

// Told once per file and run, however often it is put aside.
void TellUnreadable(const QString &fileName, const QString &aside)
{
    static QMutex guard;
    static QSet<QString> told;
    {
        QMutexLocker lock(&guard);
        if (told.contains(fileName))
            return;
        told.insert(fileName);
    }
    platform::Notices::Instance().Post(
        QStringLiteral("The list file was damaged and has been kept as %1.").arg(aside));
}

// Reads the file's bytes and parses them; an unreadable file is renamed aside, never deleted.
template <typename Parse>
ReadOutcome ReadListFile(const QString &fileName, Parse parse)
{
    QMutexLocker lock(&LockFor(fileName));
    const QString path = ListFiles::PathOf(fileName);
    const platform::FileRead read = platform::ReadRegularFile(path, kMaxListBytes);
    if (read.status == platform::FileRead::Missing)
        return ReadOutcome::Missing;
    if (read.status == platform::FileRead::Read && parse(read.bytes))
        return ReadOutcome::Read;
    const QString aside = platform::KeepAside(path, QStringLiteral(".unreadable"));
    if (aside.isNull()) {
        qCWarning(lcListFiles) << "unreadable list file could not be kept aside:" << path;
    } else {
        qCWarning(lcListFiles) << "unreadable list file kept aside as" << aside;
        TellUnreadable(fileName, aside);
    }
    return ReadOutcome::Unreadable;
}

// Icons on the service's own host are stored as paths and completed with the host when read: a
// service that moves (the demo's and the tests' take a new port on every start) would otherwise
// leave the list pointing at the old address.
QString ServiceOrigin()
{
    const QUrl host(ServiceHosts::PublicWebHost());
    return host.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash).toString();
}

bool IsServicePath(const QString &icon)
{
    return icon.startsWith(QLatin1Char('/')) && !icon.startsWith(QStringLiteral("//"));
}

std::shared_ptr<SubRedditInfo> WithIcon(const SubRedditInfo &entry, const QString &icon)
{
    auto copy = std::make_shared<SubRedditInfo>();
    copy->setDescription(entry.Description());
    copy->setFavorite(entry.Favorite());
    copy->setID(entry.ID());
    copy->setIconImage(icon);
    copy->setIsMulti(entry.IsMulti());
    copy->setName(entry.Name());
    copy->setUrl(entry.Url());
    copy->setAlwaysTopOfList(entry.alwaysTopOfList());
    return copy;
}

std::shared_ptr<SubRedditCollection> LoadInfoList(const QString &fileName)
{
    std::optional<StoredListXml::SubRedditInfoList> list;
    const auto outcome = ReadListFile(fileName, [&](const QByteArray &bytes) {
        list = StoredListXml::ReadSubRedditInfoList(bytes);
        return list.has_value();
    });
    if (outcome != ReadOutcome::Read)
        return nullptr;
    // An i:nil entry is legal in the file and means nothing: no caller ever sees a null entry.
    list->removeIf([](const auto &entry) { return !entry; });
    const QString origin = ServiceOrigin();
    for (const auto &entry : *list)
        if (entry && IsServicePath(entry->IconImage()))
            entry->setIconImage(origin + entry->IconImage());
    return std::make_shared<SubRedditCollection>(std::move(*list));
}

bool SaveInfoList(const QString &fileName, const std::shared_ptr<SubRedditCollection> &list)
{
    StoredListXml::SubRedditInfoList items = list ? list->Items() : StoredListXml::SubRedditInfoList();
    // The shown entries stay as they are: the paths go to copies.
    const QString origin = ServiceOrigin() + QLatin1Char('/');
    for (auto &entry : items)
        if (entry && entry->IconImage().startsWith(origin))
            entry = WithIcon(*entry, entry->IconImage().mid(origin.size() - 1));
    const QByteArray bytes = StoredListXml::ToBytes(items);
    return !bytes.isEmpty() && ListFiles::WriteWhole(fileName, bytes);
}
} // namespace

namespace ListFiles {
QString PathOf(const QString &fileName)
{
    return QDir(platform::LocalFolder()).filePath(fileName);
}

QString UnreadablePathOf(const QString &fileName)
{
    return PathOf(fileName) + QStringLiteral(".unreadable");
}

bool WriteWhole(const QString &fileName, const QByteArray &bytes)
{
    QMutexLocker lock(&LockFor(fileName));
    const QString path = PathOf(fileName);
    return platform::EnsureOwnerFolder(QFileInfo(path).absolutePath()) && platform::ReplaceFile(path, bytes);
}
} // namespace ListFiles

QCoro::Task<bool> SaveLoadFavSubs::SaveFullSubRedditList(std::shared_ptr<SubRedditCollection> list)
{
    co_return SaveInfoList(FullListFile, list);
}

QCoro::Task<std::shared_ptr<SubRedditCollection>> SaveLoadFavSubs::LoadFullSubRedditList()
{
    co_return LoadInfoList(FullListFile);
}

QCoro::Task<bool> SaveLoadFavSubs::SaveMySubRedditList(std::shared_ptr<SubRedditCollection> list)
{
    co_return SaveInfoList(FavoritesFile, list);
}

QCoro::Task<std::shared_ptr<SubRedditCollection>> SaveLoadFavSubs::LoadFavSubs()
{
    auto list = LoadInfoList(FavoritesFile);
    co_return list ? list : std::make_shared<SubRedditCollection>();
}

QCoro::Task<bool> SaveLoadFavSubs::SavePinnedSubList(std::shared_ptr<SubRedditCollection> list)
{
    co_return SaveInfoList(PinnedFile, list);
}

QCoro::Task<std::shared_ptr<SubRedditCollection>> SaveLoadFavSubs::LoadPinnedSubs()
{
    if (auto list = LoadInfoList(PinnedFile))
        co_return list;
    auto pins = std::make_shared<SubRedditCollection>();
    pins->Add(DefaultPin());
    co_return pins;
}

QCoro::Task<bool> SaveLoadFavSubs::DeleteMySavedSubs()
{
    QMutexLocker lock(&LockFor(FavoritesFile));
    const QString path = ListFiles::PathOf(FavoritesFile);
    co_return QFile::exists(path) && QFile::remove(path);
}

std::shared_ptr<SubRedditInfo> SaveLoadFavSubs::DefaultPin()
{
    auto pin = std::make_shared<SubRedditInfo>();
    pin->setName(QStringLiteral("Brindlecap"));
    pin->setDescription(QStringLiteral("brindlecap"));
    const QString id = platform::ApplicationData::LocalSettings().LookupText(DefaultPinIdKey);
    pin->setID(id.isNull() ? QStringLiteral("") : id); // empty, never absent
    pin->setUrl(QStringLiteral("/r/Brindlecap"));
    return pin;
}

QCoro::Task<bool> SaveLoadViewedPostHistory::Save(StoredListXml::ViewedPostList history)
{
    const QByteArray bytes = StoredListXml::ToBytes(history);
    co_return !bytes.isEmpty() && ListFiles::WriteWhole(HistoryFile, bytes);
}

QCoro::Task<StoredListXml::ViewedPostList> SaveLoadViewedPostHistory::Load()
{
    std::optional<StoredListXml::ViewedPostList> list;
    ReadListFile(HistoryFile, [&](const QByteArray &bytes) {
        list = StoredListXml::ReadViewedPostList(bytes);
        return list.has_value();
    });
    co_return list ? std::move(*list) : StoredListXml::ViewedPostList();
}
