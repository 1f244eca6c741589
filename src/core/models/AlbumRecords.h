/*
 * Holds one album reply as plain structs: RootObject points to a Data, which lists its Image
 * records in order. Members whose kind of value is fixed are strings or optionals, and those kept
 * as QJsonValue hold whatever JSON value came. The static JsonMap of each struct links its members
 * to keys, so a new member also needs an entry there.
 */
#pragma once
// Records of the image host's album and gallery replies.
#include "core/models/JsonMapping.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace ImgurAlbumJsonModel {

// One picture, in album order.
struct Image
{
    QString id;
    // Raw JSON here but a QString in Data, while description is the other way round, so code for
    // one struct does not carry over to the other.
    QJsonValue title;
    QString description;
    std::optional<qint64> datetime; // seconds since 1970
    QString type;
    std::optional<bool> animated;
    std::optional<qint32> width;
    std::optional<qint32> height;
    std::optional<qint32> size;
    std::optional<qint32> views;
    QJsonValue bandwidth;
    QJsonValue vote;
    std::optional<bool> favorite;
    QJsonValue nsfw;
    QJsonValue section;
    QJsonValue account_url;
    std::optional<qint64> account_id;
    std::optional<bool> is_ad;
    // None and an empty list are different states, so test the optional before reading the list.
    std::optional<QList<QJsonValue>> tags;
    std::optional<bool> in_gallery;
    QString link;
    QJsonValue comment_count;
    QJsonValue ups;
    QJsonValue downs;
    QJsonValue points;
    QJsonValue score;
    static const jsonmap::RecordMap<Image> &JsonMap();
};

// The album.
struct Data
{
    QString id;
    QString title;
    QJsonValue description;
    std::optional<qint64> datetime; // seconds since 1970
    QString cover;
    std::optional<qint32> cover_width;
    std::optional<qint32> cover_height;
    QString account_url;
    std::optional<qint64> account_id;
    QString privacy;
    QString layout;
    std::optional<qint32> views;
    QString link;
    std::optional<qint32> ups;
    std::optional<qint32> downs;
    std::optional<qint32> points;
    std::optional<qint32> score;
    std::optional<bool> is_album;
    QJsonValue vote;
    std::optional<bool> favorite;
    std::optional<bool> nsfw;
    QString section;
    std::optional<qint32> comment_count;
    QString topic;
    std::optional<qint64> topic_id;
    std::optional<qint32> images_count;
    std::optional<bool> in_gallery;
    std::optional<bool> is_ad;
    std::optional<QList<QJsonValue>> tags;
    // Image must be complete at this point, hence its place above Data.
    std::optional<QList<Image>> images;
    static const jsonmap::RecordMap<Data> &JsonMap();
};

// An album or gallery reply of the image host.
struct RootObject
{
    // Null until an album has been read, so check it before use.
    std::shared_ptr<Data> data;
    std::optional<bool> success;
    std::optional<qint32> status;
    static const jsonmap::RecordMap<RootObject> &JsonMap();
};

} // namespace ImgurAlbumJsonModel
