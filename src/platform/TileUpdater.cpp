/*
 * Stores the tile's notifications as a compact JSON array in one file and reads them back. Update
 * writes the whole array each time, so nothing of the previous tile remains, and Clear is an
 * Update with no entries. Read keeps to the same limit on entries as Update.
 */
#include "platform/TileUpdater.h"

#include "platform/Paths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform {

const QList<TileUpdater::Template> &TileUpdater::Templates()
{
    static const QList<Template> templates{
        {"TileSquareText01", 3, false},
        {"TileWideText01", 3, false},
        {"TileSquarePeekImageAndText04", 1, true},
        {"TileWidePeekImageAndText01", 1, true},
        {"TileSquare310x310ImageAndTextOverlay02", 2, true},
        {"TileSquareText04", 1, false},
        {"TileWideText04", 1, false},
        {"TileSquare310x310TextList02", 1, false},
    };
    return templates;
}

QString TileUpdater::FilePath()
{
    return LocalFolder() + QStringLiteral("/livetile.json");
}

bool TileUpdater::Update(const QList<Notification> &notifications)
{
    QJsonArray array;
    for (const Notification &n : notifications.mid(0, MaxNotifications)) {
        array.append(QJsonObject{{QStringLiteral("template"), n.Template},
                                 {QStringLiteral("texts"), QJsonArray::fromStringList(n.Texts)},
                                 {QStringLiteral("image"), n.Image}});
    }
    return ReplaceFile(FilePath(), QJsonDocument(array).toJson(QJsonDocument::Compact));
}

bool TileUpdater::Clear()
{
    return Update({});
}

QList<TileUpdater::Notification> TileUpdater::Read()
{
    QList<Notification> out;
    // A status other than Read gives an empty list, and so do bytes that are not a JSON array,
    // because a failed parse yields a document whose array is empty.
    const FileRead read = ReadRegularFile(FilePath(), 1024 * 1024);
    if (read.status != FileRead::Read)
        return out;
    for (const QJsonValue &v : QJsonDocument::fromJson(read.bytes).array()) {
        const QJsonObject o = v.toObject();
        QStringList texts;
        for (const QJsonValue &t : o.value(QLatin1String("texts")).toArray())
            texts << t.toString();
        // Missing or mistyped fields become empty strings, so an odd entry still takes one of the
        // five places.
        out.append({o.value(QLatin1String("template")).toString(), texts, o.value(QLatin1String("image")).toString()});
        if (out.size() == MaxNotifications)
            break;
    }
    return out;
}

} // namespace platform
