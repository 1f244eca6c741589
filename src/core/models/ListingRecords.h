/*
 * Mirrors the nesting of the reply in plain structs: SubPosts leads to Data, Data to its Child
 * entries, and each Child to one post held as Data2. Nested objects sit behind shared pointers and
 * arrays behind std::optional, so code that walks down must test both before going on, as
 * PostCollectionBuilder does. Each struct ties its fields to JSON keys through a static JsonMap().
 * The builder also writes to a post's url and post_hint, so these records are not read-only input
 * once a list has been built.
 */
#pragma once
// Records of a post listing reply ({"kind":"Listing","data":{...}}) and the awards that posts and
// comments carry.
#include "core/models/JsonMapping.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

// One rendition of an award's icon; the JSON's width and height are not kept.
struct ResizedIcons
{
    QString url;
    static const jsonmap::RecordMap<ResizedIcons> &JsonMap();
};

// One award on a post or comment. Setting resized_icons also picks the icon shown in url.
struct AllAwardsModel
{
    std::optional<qint32> count;
    QString url;

    const std::optional<QList<ResizedIcons>> &resized_icons() const { return m_resized_icons; }
    void setResized_icons(std::optional<QList<ResizedIcons>> value);
    static const jsonmap::RecordMap<AllAwardsModel> &JsonMap();

private:
    std::optional<QList<ResizedIcons>> m_resized_icons;
};

namespace SubRedditPostsModel {

// Width, height and scrolling are optional, so a value that was never set stays distinct from 0 or
// false.
struct MediaEmbed
{
    QString content;
    std::optional<qint32> width;
    std::optional<bool> scrolling;
    std::optional<qint32> height;
    static const jsonmap::RecordMap<MediaEmbed> &JsonMap();
};

struct SecureMediaEmbed
{
    QString content;
    std::optional<qint32> width;
    std::optional<bool> scrolling;
    std::optional<qint32> height;
    static const jsonmap::RecordMap<SecureMediaEmbed> &JsonMap();
};

struct SecureMedia
{
    QString event_id;
    QString type;
    static const jsonmap::RecordMap<SecureMedia> &JsonMap();
};

// The playable file of a video hosted by the service.
struct RedditVideo
{
    QString fallback_url;
    static const jsonmap::RecordMap<RedditVideo> &JsonMap();
};

struct Media
{
    // A video needs two tests before use: BuildPost takes fallback_url only when reddit_video is
    // set and the text is not null.
    QString event_id;
    QString type;
    std::shared_ptr<RedditVideo> reddit_video;
    static const jsonmap::RecordMap<Media> &JsonMap();
};

struct Source
{
    QString url;
    // Starts at 0, so an unset size cannot be told from a real zero.
    qint32 width = 0;
    qint32 height = 0;
    static const jsonmap::RecordMap<Source> &JsonMap();
};

struct Resolution
{
    QString url;
    qint32 width = 0;
    qint32 height = 0;
    static const jsonmap::RecordMap<Resolution> &JsonMap();
};

struct Gif
{
    std::shared_ptr<Source> source;
    static const jsonmap::RecordMap<Gif> &JsonMap();
};

struct Mp4
{
    std::shared_ptr<Source> source;
    static const jsonmap::RecordMap<Mp4> &JsonMap();
};

struct Variants
{
    // The animated preview is read from mp4 alone; a post with just a gif variant yields none.
    std::shared_ptr<Gif> gif;
    std::shared_ptr<Mp4> mp4;
    static const jsonmap::RecordMap<Variants> &JsonMap();
};

struct Image
{
    std::shared_ptr<Source> source;
    // BuildPost takes the entry at index 3, or the last one when there are fewer, so the order of
    // this list matters.
    std::optional<QList<Resolution>> resolutions;
    std::shared_ptr<Variants> variants;
    QString id;
    static const jsonmap::RecordMap<Image> &JsonMap();
};

struct Preview
{
    std::optional<QList<Image>> images;
    static const jsonmap::RecordMap<Preview> &JsonMap();
};

// One post as the service sends it (kind "t3").
struct Data2
{
    QString domain;
    // Kept as raw JSON, so null, text, a number or a flag can each be held without loss.
    QJsonValue banned_by;
    std::shared_ptr<MediaEmbed> media_embed;
    QString subreddit;
    QString selftext_html;
    QString selftext;
    // Has three states: true is an upvote, false a downvote, and no value means no vote.
    std::optional<bool> likes;
    QString suggested_sort;
    std::optional<QList<QJsonValue>> user_reports;
    std::shared_ptr<SecureMedia> secure_media;
    QJsonValue link_flair_text;
    QString id;
    QJsonValue from_kind;
    qint32 gilded = 0;
    bool archived = false;
    bool clicked = false;
    QJsonValue report_reasons;
    QString author;
    std::shared_ptr<Media> media;
    qint32 score = 0;
    QJsonValue approved_by;
    bool over_18 = false;
    bool hidden = false;
    std::shared_ptr<Preview> preview;
    qint32 num_comments = 0;
    QString thumbnail;
    QString subreddit_id;
    bool hide_score = false;
    QJsonValue edited;
    QJsonValue link_flair_css_class;
    QString author_flair_css_class;
    qint32 downs = 0;
    std::shared_ptr<SecureMediaEmbed> secure_media_embed;
    bool saved = false;
    QJsonValue removal_reason;
    // A null text is replaced by "link" while the post is built.
    QString post_hint;
    bool stickied = false;
    QJsonValue from;
    bool is_self = false;
    QJsonValue from_id;
    QString permalink;
    bool locked = false;
    QString name;
    double created = 0;
    // A null text makes BuildPost drop the post, whereas an empty one does not.
    QString url;
    QString author_flair_text;
    bool quarantine = false;
    QString title;
    double created_utc = 0;
    QJsonValue distinguished;
    std::optional<QList<QJsonValue>> mod_reports;
    bool visited = false;
    QJsonValue num_reports;
    qint32 ups = 0;
    std::optional<QList<AllAwardsModel>> all_awardings;
    static const jsonmap::RecordMap<Data2> &JsonMap();
};

struct Child
{
    // Build skips entries of kind "t1", so a mixed listing yields just its posts.
    QString kind;
    std::shared_ptr<Data2> data;
    static const jsonmap::RecordMap<Child> &JsonMap();
};

// The listing body.
struct Data
{
    QString modhash;
    // No value and an empty list both give an empty post list, while a null data in SubPosts gives
    // no list at all.
    std::optional<QList<Child>> children;
    QString after;
    QJsonValue before;
    static const jsonmap::RecordMap<Data> &JsonMap();
};

// A whole listing reply.
struct SubPosts
{
    QString kind;
    std::shared_ptr<Data> data;
    static const jsonmap::RecordMap<SubPosts> &JsonMap();
};

} // namespace SubRedditPostsModel
