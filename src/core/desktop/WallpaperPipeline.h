#pragma once
#include <QCoroTask>
#include <QString>
#include <optional>

// Desktop and lock-screen pictures from subreddits: the first picture post of the screen's
// orientation is downloaded into the local folder and handed to the desktop. Each step is
// guarded on its own; a remembered title is written only when the desktop took the picture.
class WallpaperPipeline
{
public:
    enum class Purpose { Wallpaper, Lockscreen };
    // Pictures larger than this are refused.
    static constexpr qsizetype MaxPictureBytes = 40 * 1024 * 1024;

    struct PostChoice {
        std::optional<QString> url;
        std::optional<QString> title;
    };

    // None when the listing could not be had.
    static QCoro::Task<std::optional<PostChoice>> GetUrlForImage(QString subreddit, QString orientation);
    // The walk over a listing's children.
    static PostChoice ChoosePost(const QByteArray &listing, const QString &orientation);
    // The full path of the written file; empty when anything failed.
    static QCoro::Task<QString> SaveImage(QString url, Purpose purpose);
    static QCoro::Task<bool> Apply(QString path, Purpose purpose);
    // The picture of that purpose saved last; empty when none.
    static QString StoredFile(Purpose purpose);

    // One purpose from a chosen subreddit and orientation (the settings page's choosers, and the
    // background run's own lock-screen request): the title is remembered once the desktop took it;
    // a post whose picture the desktop refused is offered again from its saved file, not fetched.
    static QCoro::Task<> ApplyChoice(Purpose purpose, QString subreddit, QString orientation);
    // The background run over the local settings.
    static QCoro::Task<> Run();

private:
    // The picture file for the post: the one saved last when the desktop refused this post before,
    // else fetched now; empty when anything failed.
    static QCoro::Task<QString> SavedOrFetched(PostChoice choice, Purpose purpose);
    static void Remember(const QString &title, Purpose purpose, bool taken);
};
