#pragma once
#include "background/BackgroundClient.h"
#include "platform/TileUpdater.h"

#include <QCoroTask>

namespace background {

// Fills the tile with the karma and the first posts of the chosen listing. A run that fails
// keeps the tile as it was; it is cleared only when off or signed out.
class LiveTileTask
{
public:
    QCoro::Task<> Run();

    static bool GetIsLiveTileEnabled();
    void GetLiveTileSettings();
    // The listing path for the chosen subreddit; none for a name that is not one.
    QString ListingPath() const;

    QString liveTileSubReddit;
    bool includeStickyPosts = false;
    bool showKarma = false;

private:
    void AddKarmaToTile(const QString &user, const QString &linkKarma, const QString &commentKarma);
    void AddPostWithImageToTile(const QString &title, const QString &selfText, const QString &image);
    void AddPostToTile(const QString &title);
    void Add(const char *templateName, QStringList texts, const QString &image = {});
    QCoro::Task<bool> GetPostsAndAddToTile();

    BackgroundClient m_client;
    QList<platform::TileUpdater::Notification> m_tile;
};

} // namespace background
