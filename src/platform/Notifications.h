#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// Our own record of the notifications the app and the background program have shown (the desktop
// keeps no history we can query). Stored in the local folder, shared by both processes.
class ToastHistory
{
public:
    struct Entry {
        QString Tag;
        QString Group;
        quint32 NotificationId = 0; // the desktop notification server's id, 0 when unknown
        QString Argument;
        // The action keys the notification was shown with: the only ones it answers to.
        QStringList Actions;
    };

    static QList<Entry> GetHistory();
    static void Add(const Entry &entry);
    // Removes the entries of a group and closes their notifications on the desktop.
    static void RemoveGroup(const QString &group);
    static void Remove(const QString &tag, const QString &group);
    static void Clear();
    static QString FilePath();
};

// The launcher badge: the unread count shown on the app's dock or task-bar entry, sent as the
// launcher-entry "Update" signal over the session bus.
class BadgeUpdater
{
public:
    static constexpr const char *AppUri = "application://brindlecap.desktop";
    // The number badge; 0 hides it.
    static void SetCount(int count);
    // The count sent last by this process, -1 before any.
    static int LastCount();
};

} // namespace platform
