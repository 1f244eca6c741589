#pragma once
// The four list files of the local folder. Each holds one whole list and is always written whole:
// to a temporary file that is then renamed into place, one save of a file at a time. No operation
// throws; each failure has the fixed result its callers rely on, and a damaged file is told once.
#include "core/models/ObservableCollection.h"
#include "core/models/StoredListXml.h"
#include "core/models/ViewRecords.h"

#include <QCoroTask>
#include <QString>
#include <memory>

using SubRedditCollection = ObservableCollection<SubRedditInfo>;

class SaveLoadFavSubs
{
public:
    static inline const QString FullListFile = QStringLiteral("SavedSubRedditList.txt");
    static inline const QString FavoritesFile = QStringLiteral("FavoriteSubs.txt");
    static inline const QString PinnedFile = QStringLiteral("PinnedSubs.txt");
    // Local setting holding the service id of the default pin; empty text when not set.
    static inline const QString DefaultPinIdKey = QStringLiteral("DefaultPinID");

    // True when written, false on any failure.
    static QCoro::Task<bool> SaveFullSubRedditList(std::shared_ptr<SubRedditCollection> list);
    // The stored side list, or null when the file is missing or unreadable.
    static QCoro::Task<std::shared_ptr<SubRedditCollection>> LoadFullSubRedditList();
    static QCoro::Task<bool> SaveMySubRedditList(std::shared_ptr<SubRedditCollection> list);
    // The stored favourites, or a new empty collection.
    static QCoro::Task<std::shared_ptr<SubRedditCollection>> LoadFavSubs();
    static QCoro::Task<bool> SavePinnedSubList(std::shared_ptr<SubRedditCollection> list);
    // The stored pins, or a new collection holding only the default pin.
    static QCoro::Task<std::shared_ptr<SubRedditCollection>> LoadPinnedSubs();
    // True when the favourites file was deleted; false when there was none or it stayed.
    static QCoro::Task<bool> DeleteMySavedSubs();

    // The app's own subreddit, pinned until the user changes the pins.
    static std::shared_ptr<SubRedditInfo> DefaultPin();
};

class SaveLoadViewedPostHistory
{
public:
    static inline const QString HistoryFile = QStringLiteral("SavedHistory.txt");

    static QCoro::Task<bool> Save(StoredListXml::ViewedPostList history);
    // The stored history, or a new empty list.
    static QCoro::Task<StoredListXml::ViewedPostList> Load();
};

namespace ListFiles {
// The path of a list file in the local folder.
QString PathOf(const QString &fileName);
// Where an unreadable list file is kept aside before its reader returns its failure result; later
// ones go to NAME.unreadable.1, .2, ... so the first stays.
QString UnreadablePathOf(const QString &fileName);
// Writes the bytes in place of the file (owner-only temporary file + rename, so a link there is
// replaced, not followed); false on any failure.
bool WriteWhole(const QString &fileName, const QByteArray &bytes);
} // namespace ListFiles
