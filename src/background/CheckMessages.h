#pragma once
#include "background/BackgroundClient.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

namespace background {

// One inbox check: the unread items no earlier run announced become one notification, the badge
// follows the notifications shown, and the companion flashes the chosen lights.
class CheckMessages
{
public:
    static inline const QString NotifiedFile = QStringLiteral("notifiedposts.txt");
    static inline const QString GroupName = QStringLiteral("toast");
    static inline const QString MultipleTag = QStringLiteral("123456789");

    struct Item {
        QString name;
        QString author;
        QString body;
    };

    QCoro::Task<> CheckInbox();

    // Empty when the file is missing or unreadable.
    static QStringList LoadNotifiedPosts();
    static bool SaveNotifiedPosts(const QStringList &names);
    // The listing's children (name, author and body only); none when it is not a listing.
    static std::optional<QList<Item>> ParseUnread(const QByteArray &json);
    static QCoro::Task<> CheckGlimraAndSendCommand();

private:
    BackgroundClient m_client;
};

} // namespace background
