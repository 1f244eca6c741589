#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// The app's tile: up to five notifications kept in "livetile.json" in the local folder, which
// the running app shows in its tray.
class TileUpdater
{
public:
    static constexpr int MaxNotifications = 5;

    struct Template {
        const char *name;
        int texts;
        bool image;
    };
    // The eight tile templates: how many texts each holds and whether it shows a picture.
    static const QList<Template> &Templates();

    struct Notification {
        QString Template;
        QStringList Texts; // by position; empty ones leave the template's placeholder
        QString Image;
    };

    // Replaces the tile with the first MaxNotifications entries; false when not written.
    static bool Update(const QList<Notification> &notifications);
    static bool Clear();
    static QList<Notification> Read();
    static QString FilePath();
};

} // namespace platform
