/*
 * Holds one multireddit per RootObject, whose data carries the details and the subreddits it
 * gathers.
 */
#pragma once
// Records of the user's multireddits ("/api/multi/mine", an array).
#include "core/models/JsonMapping.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace MultiRedditsModel {

struct Subreddit
{
    QString name;
    static const jsonmap::RecordMap<Subreddit> &JsonMap();
};

struct Data
{
    bool can_edit = false;
    QString display_name;
    QString name;
    QString description_html;
    double created = 0;
    // Raw JSON, so a null stays distinct from a text.
    QJsonValue copied_from;
    QJsonValue icon_url;
    // No value differs from an empty list; test it before looping.
    std::optional<QList<Subreddit>> subreddits;
    double created_utc = 0;
    QString key_color;
    QString visibility;
    QString icon_name;
    QString weighting_scheme;
    QString path;
    QString description_md;
    static const jsonmap::RecordMap<Data> &JsonMap();
};

struct RootObject
{
    QString kind;
    // May be null, so check it before reading any detail.
    std::shared_ptr<Data> data;
    static const jsonmap::RecordMap<RootObject> &JsonMap();
};

} // namespace MultiRedditsModel
