#pragma once
// Records of the service's JSON replies and of the image host's album replies. Field names are the
// service's keys; every record is filled by the one mapping of JsonMapping.h. Records start empty,
// 0 or false; null, "" and absent keys follow the mapping's rules.
#include "core/models/JsonMapping.h"
#include "core/models/ObservableCollection.h"
#include "core/bindable/ViewModelBase.h"
#include "core/models/Votable.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>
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
    QString event_id;
    QString type;
    std::shared_ptr<RedditVideo> reddit_video;
    static const jsonmap::RecordMap<Media> &JsonMap();
};

struct Source
{
    QString url;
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
    std::shared_ptr<Gif> gif;
    std::shared_ptr<Mp4> mp4;
    static const jsonmap::RecordMap<Variants> &JsonMap();
};

struct Image
{
    std::shared_ptr<Source> source;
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
    QJsonValue banned_by;
    std::shared_ptr<MediaEmbed> media_embed;
    QString subreddit;
    QString selftext_html;
    QString selftext;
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
    QString post_hint;
    bool stickied = false;
    QJsonValue from;
    bool is_self = false;
    QJsonValue from_id;
    QString permalink;
    bool locked = false;
    QString name;
    double created = 0;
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
    QString kind;
    std::shared_ptr<Data2> data;
    static const jsonmap::RecordMap<Child> &JsonMap();
};

// The listing body.
struct Data
{
    QString modhash;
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

namespace modelComments {
class Data2;

// Read and dropped: the comment page's embeds carry nothing the app uses.
struct MediaEmbed
{
    static const jsonmap::RecordMap<MediaEmbed> &JsonMap();
};
struct SecureMediaEmbed
{
    static const jsonmap::RecordMap<SecureMediaEmbed> &JsonMap();
};

struct Child
{
    QString kind; // "t3" the post, "t1" a comment, "more" a stub for replies not sent
    std::shared_ptr<Data2> data;
    static const jsonmap::RecordMap<Child> &JsonMap();
};

struct Data
{
    QString modhash;
    std::optional<QList<Child>> children;
    QJsonValue after;
    QJsonValue before;
    static const jsonmap::RecordMap<Data> &JsonMap();
};

// One listing of a comment page's two-element array.
struct Comments
{
    QString kind;
    std::shared_ptr<Data> data;
    static const jsonmap::RecordMap<Comments> &JsonMap();
};

// A comment's nested replies; the service's "" for no replies reads as none.
struct Replies
{
    QString kind;
    std::shared_ptr<Data> data;
    static const jsonmap::RecordMap<Replies> &JsonMap();
};

// Used by the comment loader while computing depths.
struct CommentDepth
{
    QString commentName;
    qint32 commentDepth = 0;
};

// A comment (or the post entry of a comment page) plus the app's display state of it.

class Data2 : public Votable
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Comment)
    QML_UNCREATABLE("records are made by the app")
    Q_PROPERTY(QString domain READ domain CONSTANT)
    Q_PROPERTY(QString context READ context CONSTANT)
    Q_PROPERTY(QString link_title READ link_title CONSTANT)
    Q_PROPERTY(QVariant banned_by READ banned_byValue CONSTANT)
    Q_PROPERTY(QString subreddit READ subreddit CONSTANT)
    Q_PROPERTY(QString selftext_html READ selftext_html WRITE setSelftext_html NOTIFY selftext_htmlChanged)
    Q_PROPERTY(QString selftext READ selftext WRITE setSelftext NOTIFY selftextChanged)
    Q_PROPERTY(QVariant suggested_sort READ suggested_sortValue CONSTANT)
    Q_PROPERTY(QVariant secure_media READ secure_mediaValue CONSTANT)
    Q_PROPERTY(QVariant link_flair_text READ link_flair_textValue NOTIFY link_flair_textChanged)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QVariant from_kind READ from_kindValue CONSTANT)
    Q_PROPERTY(int gilded READ gilded CONSTANT)
    Q_PROPERTY(bool isGilded READ isGilded CONSTANT)
    Q_PROPERTY(bool archived READ archived CONSTANT)
    Q_PROPERTY(bool clicked READ clicked WRITE setClicked NOTIFY clickedChanged)
    Q_PROPERTY(QVariant report_reasons READ report_reasonsValue CONSTANT)
    Q_PROPERTY(QString author READ author CONSTANT)
    Q_PROPERTY(QVariant media READ mediaValue CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QVariant approved_by READ approved_byValue CONSTANT)
    Q_PROPERTY(bool over_18 READ over_18 CONSTANT)
    Q_PROPERTY(bool hidden READ hidden WRITE setHidden NOTIFY hiddenChanged)
    Q_PROPERTY(QString thumbnail READ thumbnail CONSTANT)
    Q_PROPERTY(QString subreddit_id READ subreddit_id CONSTANT)
    Q_PROPERTY(QVariant edited READ editedValue CONSTANT)
    Q_PROPERTY(QVariant link_flair_css_class READ link_flair_css_classValue NOTIFY link_flair_css_classChanged)
    Q_PROPERTY(QString author_flair_css_class READ author_flair_css_class WRITE setAuthor_flair_css_class NOTIFY author_flair_css_classChanged)
    Q_PROPERTY(int downs READ downs WRITE setDowns NOTIFY downsChanged)
    Q_PROPERTY(bool saved READ saved WRITE setSaved NOTIFY savedChanged)
    Q_PROPERTY(QVariant removal_reason READ removal_reasonValue CONSTANT)
    Q_PROPERTY(bool stickied READ stickied CONSTANT)
    Q_PROPERTY(QVariant from READ fromValue CONSTANT)
    Q_PROPERTY(bool is_self READ is_self CONSTANT)
    Q_PROPERTY(QVariant from_id READ from_idValue CONSTANT)
    Q_PROPERTY(QString permalink READ permalink CONSTANT)
    Q_PROPERTY(bool locked READ locked WRITE setLocked NOTIFY lockedChanged)
    Q_PROPERTY(bool hide_score READ hide_score CONSTANT)
    Q_PROPERTY(double created READ created CONSTANT)
    Q_PROPERTY(QString url READ url CONSTANT)
    Q_PROPERTY(QString author_flair_text READ author_flair_text WRITE setAuthor_flair_text NOTIFY author_flair_textChanged)
    Q_PROPERTY(bool quarantine READ quarantine CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(double created_utc READ created_utc CONSTANT)
    Q_PROPERTY(int ups READ ups WRITE setUps NOTIFY upsChanged)
    Q_PROPERTY(double upvote_ratio READ upvote_ratio CONSTANT)
    Q_PROPERTY(int num_comments READ num_comments WRITE setNum_comments NOTIFY num_commentsChanged)
    Q_PROPERTY(bool visited READ visited WRITE setVisited NOTIFY visitedChanged)
    Q_PROPERTY(QVariant num_reports READ num_reportsValue CONSTANT)
    Q_PROPERTY(QString distinguished READ distinguished CONSTANT)
    Q_PROPERTY(QString link_id READ link_id CONSTANT)
    Q_PROPERTY(QString parent_id READ parent_id CONSTANT)
    Q_PROPERTY(QVariant controversiality READ controversialityValue NOTIFY controversialityChanged)
    Q_PROPERTY(bool IsControversial READ IsControversial CONSTANT)
    Q_PROPERTY(QString body_html READ body_html WRITE setBody_html NOTIFY body_htmlChanged)
    Q_PROPERTY(QVariant score_hidden READ score_hiddenValue CONSTANT)
    Q_PROPERTY(int commentDepth READ commentDepth CONSTANT)
    Q_PROPERTY(bool isOP READ isOP CONSTANT)
    Q_PROPERTY(bool isInContext READ isInContext CONSTANT)
    Q_PROPERTY(bool IsNew READ IsNew WRITE setIsNew NOTIFY IsNewChanged)
    Q_PROPERTY(QVariant New READ NewValue NOTIFY NewChanged)
    Q_PROPERTY(QString MarkAsButtonText READ MarkAsButtonText WRITE setMarkAsButtonText NOTIFY MarkAsButtonTextChanged)
    Q_PROPERTY(QVariant likes READ likesValue NOTIFY likesChanged)
    Q_PROPERTY(int score READ score WRITE setScore NOTIFY scoreChanged)
    Q_PROPERTY(bool ShowChildren READ ShowChildren WRITE setShowChildren NOTIFY ShowChildrenChanged)
    Q_PROPERTY(bool isCommenter READ isCommenter WRITE setIsCommenter NOTIFY isCommenterChanged)
    Q_PROPERTY(QString body READ body WRITE setBody NOTIFY bodyChanged)
public:
    using Votable::Votable;
    static const jsonmap::RecordMap<Data2> &JsonMap();
    QString domain() const { return m_domain; }
    void setDomain(const QString &value) { m_domain = value; }
    QString context() const { return m_context; }
    void setContext(const QString &value) { m_context = value; }
    QString link_title() const { return m_link_title; }
    void setLink_title(const QString &value) { m_link_title = value; }
    QJsonValue banned_by() const { return m_banned_by; }
    QVariant banned_byValue() const { return m_banned_by.toVariant(); }
    void setBanned_by(const QJsonValue &value) { m_banned_by = value; }
    std::shared_ptr<MediaEmbed> media_embed() const { return m_media_embed; }
    void setMedia_embed(const std::shared_ptr<MediaEmbed> &value) { m_media_embed = value; }
    QString subreddit() const { return m_subreddit; }
    void setSubreddit(const QString &value) { m_subreddit = value; }
    QString selftext_html() const { return m_selftext_html; }
    void setSelftext_html(const QString &value) { if (!SetIfChanged(m_selftext_html, value, "selftext_html")) m_selftext_html = value; }
    QString selftext() const { return m_selftext; }
    void setSelftext(const QString &value) { if (!SetIfChanged(m_selftext, value, "selftext")) m_selftext = value; }
    QJsonValue suggested_sort() const { return m_suggested_sort; }
    QVariant suggested_sortValue() const { return m_suggested_sort.toVariant(); }
    void setSuggested_sort(const QJsonValue &value) { m_suggested_sort = value; }
    std::optional<QList<QJsonValue>> user_reports() const { return m_user_reports; }
    void setUser_reports(const std::optional<QList<QJsonValue>> &value) { m_user_reports = value; }
    QJsonValue secure_media() const { return m_secure_media; }
    QVariant secure_mediaValue() const { return m_secure_media.toVariant(); }
    void setSecure_media(const QJsonValue &value) { m_secure_media = value; }
    QJsonValue link_flair_text() const { return m_link_flair_text; }
    QVariant link_flair_textValue() const { return m_link_flair_text.toVariant(); }
    void setLink_flair_text(const QJsonValue &value) { SetIfChanged(m_link_flair_text, value, "link_flair_text"); }
    QString id() const { return m_id; }
    void setId(const QString &value) { m_id = value; }
    QJsonValue from_kind() const { return m_from_kind; }
    QVariant from_kindValue() const { return m_from_kind.toVariant(); }
    void setFrom_kind(const QJsonValue &value) { m_from_kind = value; }
    qint32 gilded() const { return m_gilded; }
    void setGilded(qint32 value) { m_gilded = value; }
    bool isGilded() const { return m_isGilded; }
    void setIsGilded(bool value) { m_isGilded = value; }
    bool archived() const { return m_archived; }
    void setArchived(bool value) { m_archived = value; }
    bool clicked() const { return m_clicked; }
    void setClicked(bool value) { SetIfChanged(m_clicked, value, "clicked"); }
    QJsonValue report_reasons() const { return m_report_reasons; }
    QVariant report_reasonsValue() const { return m_report_reasons.toVariant(); }
    void setReport_reasons(const QJsonValue &value) { m_report_reasons = value; }
    QString author() const { return m_author; }
    void setAuthor(const QString &value) { m_author = value; }
    QJsonValue media() const { return m_media; }
    QVariant mediaValue() const { return m_media.toVariant(); }
    void setMedia(const QJsonValue &value) { m_media = value; }
    QString name() const { return m_name; }
    void setName(const QString &value) { m_name = value; }
    QJsonValue approved_by() const { return m_approved_by; }
    QVariant approved_byValue() const { return m_approved_by.toVariant(); }
    void setApproved_by(const QJsonValue &value) { m_approved_by = value; }
    bool over_18() const { return m_over_18; }
    void setOver_18(bool value) { m_over_18 = value; }
    bool hidden() const { return m_hidden; }
    void setHidden(bool value) { SetIfChanged(m_hidden, value, "hidden"); }
    QString thumbnail() const { return m_thumbnail; }
    void setThumbnail(const QString &value) { m_thumbnail = value; }
    QString subreddit_id() const { return m_subreddit_id; }
    void setSubreddit_id(const QString &value) { m_subreddit_id = value; }
    std::optional<bool> edited() const { return m_edited; }
    QVariant editedValue() const { return m_edited ? QVariant(*m_edited) : QVariant(); }
    void setEdited(std::optional<bool> value) { m_edited = value; }
    QJsonValue link_flair_css_class() const { return m_link_flair_css_class; }
    QVariant link_flair_css_classValue() const { return m_link_flair_css_class.toVariant(); }
    void setLink_flair_css_class(const QJsonValue &value) { SetIfChanged(m_link_flair_css_class, value, "link_flair_css_class"); }
    QString author_flair_css_class() const { return m_author_flair_css_class; }
    void setAuthor_flair_css_class(const QString &value) { if (!SetIfChanged(m_author_flair_css_class, value, "author_flair_css_class")) m_author_flair_css_class = value; }
    qint32 downs() const { return m_downs; }
    void setDowns(qint32 value) { SetIfChanged(m_downs, value, "downs"); }
    std::optional<QList<QJsonValue>> mod_reports() const { return m_mod_reports; }
    void setMod_reports(const std::optional<QList<QJsonValue>> &value) { m_mod_reports = value; }
    std::shared_ptr<SecureMediaEmbed> secure_media_embed() const { return m_secure_media_embed; }
    void setSecure_media_embed(const std::shared_ptr<SecureMediaEmbed> &value) { m_secure_media_embed = value; }
    bool saved() const { return m_saved; }
    void setSaved(bool value) { SetIfChanged(m_saved, value, "saved"); }
    QJsonValue removal_reason() const { return m_removal_reason; }
    QVariant removal_reasonValue() const { return m_removal_reason.toVariant(); }
    void setRemoval_reason(const QJsonValue &value) { m_removal_reason = value; }
    bool stickied() const { return m_stickied; }
    void setStickied(bool value) { m_stickied = value; }
    QJsonValue from() const { return m_from; }
    QVariant fromValue() const { return m_from.toVariant(); }
    void setFrom(const QJsonValue &value) { m_from = value; }
    bool is_self() const { return m_is_self; }
    void setIs_self(bool value) { m_is_self = value; }
    QJsonValue from_id() const { return m_from_id; }
    QVariant from_idValue() const { return m_from_id.toVariant(); }
    void setFrom_id(const QJsonValue &value) { m_from_id = value; }
    QString permalink() const { return m_permalink; }
    void setPermalink(const QString &value) { m_permalink = value; }
    bool locked() const { return m_locked; }
    void setLocked(bool value) { SetIfChanged(m_locked, value, "locked"); }
    bool hide_score() const { return m_hide_score; }
    void setHide_score(bool value) { m_hide_score = value; }
    double created() const { return m_created; }
    void setCreated(double value) { m_created = value; }
    QString url() const { return m_url; }
    void setUrl(const QString &value) { m_url = value; }
    QString author_flair_text() const { return m_author_flair_text; }
    void setAuthor_flair_text(const QString &value) { if (!SetIfChanged(m_author_flair_text, value, "author_flair_text")) m_author_flair_text = value; }
    bool quarantine() const { return m_quarantine; }
    void setQuarantine(bool value) { m_quarantine = value; }
    QString title() const { return m_title; }
    void setTitle(const QString &value) { m_title = value; }
    double created_utc() const { return m_created_utc; }
    void setCreated_utc(double value) { m_created_utc = value; }
    qint32 ups() const { return m_ups; }
    void setUps(qint32 value) { SetIfChanged(m_ups, value, "ups"); }
    double upvote_ratio() const { return m_upvote_ratio; }
    void setUpvote_ratio(double value) { m_upvote_ratio = value; }
    qint32 num_comments() const { return m_num_comments; }
    void setNum_comments(qint32 value) { SetIfChanged(m_num_comments, value, "num_comments"); }
    bool visited() const { return m_visited; }
    void setVisited(bool value) { SetIfChanged(m_visited, value, "visited"); }
    QJsonValue num_reports() const { return m_num_reports; }
    QVariant num_reportsValue() const { return m_num_reports.toVariant(); }
    void setNum_reports(const QJsonValue &value) { m_num_reports = value; }
    QString distinguished() const { return m_distinguished; }
    void setDistinguished(const QString &value) { m_distinguished = value; }
    QString link_id() const { return m_link_id; }
    void setLink_id(const QString &value) { m_link_id = value; }
    std::shared_ptr<Replies> replies() const { return m_replies; }
    void setReplies(const std::shared_ptr<Replies> &value) { m_replies = value; }
    QString parent_id() const { return m_parent_id; }
    void setParent_id(const QString &value) { m_parent_id = value; }
    std::optional<qint32> controversiality() const { return m_controversiality; }
    QVariant controversialityValue() const { return m_controversiality ? QVariant(*m_controversiality) : QVariant(); }
    void setControversiality(std::optional<qint32> value);
    bool IsControversial() const { return m_IsControversial; }
    void setIsControversial(bool value) { m_IsControversial = value; }
    QString body_html() const { return m_body_html; }
    void setBody_html(const QString &value) { if (!SetIfChanged(m_body_html, value, "body_html")) m_body_html = value; }
    std::optional<bool> score_hidden() const { return m_score_hidden; }
    QVariant score_hiddenValue() const { return m_score_hidden ? QVariant(*m_score_hidden) : QVariant(); }
    void setScore_hidden(std::optional<bool> value) { m_score_hidden = value; }
    qint32 commentDepth() const { return m_commentDepth; }
    void setCommentDepth(qint32 value) { m_commentDepth = value; }
    bool isOP() const { return m_isOP; }
    void setIsOP(bool value) { m_isOP = value; }
    bool isInContext() const { return m_isInContext; }
    void setIsInContext(bool value) { m_isInContext = value; }
    bool IsNew() const { return m_IsNew; }
    void setIsNew(bool value) { SetIfChanged(m_IsNew, value, "IsNew"); }
    std::optional<bool> New() const { return m_New; }
    QVariant NewValue() const { return m_New ? QVariant(*m_New) : QVariant(); }
    void setNew(std::optional<bool> value);
    QString MarkAsButtonText() const { return m_MarkAsButtonText; }
    void setMarkAsButtonText(const QString &value) { SetIfChanged(m_MarkAsButtonText, value, "MarkAsButtonText"); }
    std::optional<bool> likes() const { return m_likes; }
    QVariant likesValue() const { return m_likes ? QVariant(*m_likes) : QVariant(); }
    void setLikes(std::optional<bool> value) { SetAndNotify(m_likes, value, "likes"); }
    qint32 score() const { return m_score; }
    void setScore(qint32 value) { SetIfChanged(m_score, value, "score"); }
    bool ShowChildren() const { return m_ShowChildren; }
    void setShowChildren(bool value) { SetAndNotify(m_ShowChildren, value, "ShowChildren"); }
    bool isCommenter() const { return m_isCommenter; }
    void setIsCommenter(bool value) { SetIfChanged(m_isCommenter, value, "isCommenter"); }
    QString body() const { return m_body; }
    void setBody(const QString &value) { SetIfChanged(m_body, value, "body"); }
    std::shared_ptr<QList<AllAwardsModel>> all_awardings() const { return m_all_awardings; }
    void setAll_awardings(const std::shared_ptr<QList<AllAwardsModel>> &value) { SetIfChanged(m_all_awardings, value, "all_awardings"); } // compares the list object

signals:
    void selftext_htmlChanged();
    void selftextChanged();
    void link_flair_textChanged();
    void clickedChanged();
    void hiddenChanged();
    void link_flair_css_classChanged();
    void author_flair_css_classChanged();
    void downsChanged();
    void savedChanged();
    void lockedChanged();
    void author_flair_textChanged();
    void upsChanged();
    void num_commentsChanged();
    void visitedChanged();
    void body_htmlChanged();
    void IsNewChanged();
    void controversialityChanged();
    void NewChanged();
    void MarkAsButtonTextChanged();
    void likesChanged();
    void scoreChanged();
    void ShowChildrenChanged();
    void isCommenterChanged();
    void bodyChanged();
    void all_awardingsChanged();

private:
    // Grouped by size rather than in the service's order: a smaller record is faster to build.
    QString m_domain;
    QString m_context;
    QString m_link_title;
    QJsonValue m_banned_by;
    std::shared_ptr<MediaEmbed> m_media_embed;
    QString m_subreddit;
    QString m_selftext_html;
    QString m_selftext;
    QJsonValue m_suggested_sort;
    std::optional<QList<QJsonValue>> m_user_reports;
    QJsonValue m_secure_media;
    QJsonValue m_link_flair_text;
    QString m_id;
    QJsonValue m_from_kind;
    QJsonValue m_report_reasons;
    QString m_author;
    QJsonValue m_media;
    QString m_name;
    QJsonValue m_approved_by;
    QString m_thumbnail;
    QString m_subreddit_id;
    QJsonValue m_link_flair_css_class;
    QString m_author_flair_css_class;
    std::optional<QList<QJsonValue>> m_mod_reports;
    std::shared_ptr<SecureMediaEmbed> m_secure_media_embed;
    QJsonValue m_removal_reason;
    QJsonValue m_from;
    QJsonValue m_from_id;
    QString m_permalink;
    QString m_url;
    QString m_author_flair_text;
    QString m_title;
    QJsonValue m_num_reports;
    QString m_distinguished;
    QString m_link_id;
    std::shared_ptr<Replies> m_replies;
    QString m_parent_id;
    QString m_body_html;
    QString m_MarkAsButtonText;
    QString m_body;
    std::shared_ptr<QList<AllAwardsModel>> m_all_awardings;
    double m_created = 0;
    double m_created_utc = 0;
    double m_upvote_ratio = 0;
    qint32 m_gilded = 0;
    qint32 m_downs = 0;
    qint32 m_ups = 0;
    qint32 m_num_comments = 0;
    std::optional<qint32> m_controversiality;
    qint32 m_commentDepth = 0;
    qint32 m_score = 0;
    std::optional<bool> m_edited;
    std::optional<bool> m_score_hidden;
    std::optional<bool> m_New;
    std::optional<bool> m_likes;
    bool m_isGilded = false;
    bool m_archived = false;
    bool m_clicked = false;
    bool m_over_18 = false;
    bool m_hidden = false;
    bool m_saved = false;
    bool m_stickied = false;
    bool m_is_self = false;
    bool m_locked = false;
    bool m_hide_score = false;
    bool m_quarantine = false;
    bool m_visited = false;
    bool m_IsControversial = false;
    bool m_isOP = false;
    bool m_isInContext = false;
    bool m_IsNew = false;
    bool m_ShowChildren = false;
    bool m_isCommenter = false;
};

} // namespace modelComments

namespace Messages {
struct RootObject;

// One message.
struct Data2
{
    QString body;
    std::optional<bool> was_comment;
    std::optional<qint64> first_message;
    QString name;
    QString first_message_name;
    double created = 0;
    QString dest;
    QString author;
    double created_utc = 0;
    QString body_html;
    QString subreddit;
    QString parent_id;
    QString context;
    std::shared_ptr<RootObject> replies;
    QString id;
    std::optional<bool> New;
    QJsonValue distinguished;
    QString subject;
    QString link_title;
    std::optional<bool> likes;
    static const jsonmap::RecordMap<Data2> &JsonMap();
};

struct Child
{
    QString kind;
    std::shared_ptr<Data2> data;
    static const jsonmap::RecordMap<Child> &JsonMap();
};

struct Data
{
    QString modhash;
    std::optional<QList<Child>> children;
    QString after;
    QJsonValue before;
    static const jsonmap::RecordMap<Data> &JsonMap();
};

// An inbox listing.
struct RootObject
{
    QString kind;
    std::shared_ptr<Data> data;
    static const jsonmap::RecordMap<RootObject> &JsonMap();
};

// One message of a conversation.
struct SingleMessage
{
    QString MessageContent;
    double Time = 0;
    QString Link_Id;
    QString Author;
    bool IsCurrentUser = false;
    std::optional<bool> New;
    QString Name;
};

// One conversation as the inbox shows it.

class MessageThread : public ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records are made by the app")
    Q_PROPERTY(QString Parent_Id READ Parent_Id CONSTANT)
    Q_PROPERTY(QString Subject READ Subject CONSTANT)
    Q_PROPERTY(QString ToUser READ ToUser CONSTANT)
    Q_PROPERTY(QString LastMessageText READ LastMessageText WRITE setLastMessageText NOTIFY LastMessageTextChanged)
    Q_PROPERTY(QString LastMessageAuthor READ LastMessageAuthor WRITE setLastMessageAuthor NOTIFY LastMessageAuthorChanged)
    Q_PROPERTY(double LastMessageTime READ LastMessageTime WRITE setLastMessageTime NOTIFY LastMessageTimeChanged)
    Q_PROPERTY(bool New READ New WRITE setNew NOTIFY NewChanged)
    Q_PROPERTY(QString MarkAsButtonText READ MarkAsButtonText WRITE setMarkAsButtonText NOTIFY MarkAsButtonTextChanged)
    Q_PROPERTY(ObservableCollectionBase *MessagesList READ MessagesListObject NOTIFY MessagesListChanged)
public:
    using ViewModelBase::ViewModelBase;
    QString Parent_Id() const { return m_Parent_Id; }
    void setParent_Id(const QString &value) { m_Parent_Id = value; }
    QString Subject() const { return m_Subject; }
    void setSubject(const QString &value) { m_Subject = value; }
    QString ToUser() const { return m_ToUser; }
    void setToUser(const QString &value) { m_ToUser = value; }
    QString LastMessageText() const { return m_LastMessageText; }
    void setLastMessageText(const QString &value) { if (!SetIfChanged(m_LastMessageText, value, "LastMessageText")) m_LastMessageText = value; }
    QString LastMessageAuthor() const { return m_LastMessageAuthor; }
    void setLastMessageAuthor(const QString &value) { if (!SetIfChanged(m_LastMessageAuthor, value, "LastMessageAuthor")) m_LastMessageAuthor = value; }
    double LastMessageTime() const { return m_LastMessageTime; }
    void setLastMessageTime(double value) { SetIfChanged(m_LastMessageTime, value, "LastMessageTime"); }
    std::shared_ptr<ObservableCollection<Messages::SingleMessage>> MessagesList() const { return m_MessagesList; }
    void setMessagesList(const std::shared_ptr<ObservableCollection<Messages::SingleMessage>> &value) { bindable::KeepInCpp(value.get()); SetIfChanged(m_MessagesList, value, "MessagesList"); }
    bool New() const { return m_New; }
    void setNew(bool value);
    QString MarkAsButtonText() const { return m_MarkAsButtonText; }
    void setMarkAsButtonText(const QString &value) { SetIfChanged(m_MarkAsButtonText, value, "MarkAsButtonText"); }
    ObservableCollectionBase *MessagesListObject() const { return m_MessagesList.get(); }

signals:
    void LastMessageTextChanged();
    void LastMessageAuthorChanged();
    void LastMessageTimeChanged();
    void MessagesListChanged();
    void NewChanged();
    void MarkAsButtonTextChanged();

private:
    QString m_Parent_Id;
    QString m_Subject;
    QString m_ToUser;
    QString m_LastMessageText;
    QString m_LastMessageAuthor;
    double m_LastMessageTime = 0;
    std::shared_ptr<ObservableCollection<Messages::SingleMessage>> m_MessagesList;
    bool m_New = false;
    QString m_MarkAsButtonText;
};

} // namespace Messages


// The signed-in account ("/api/v1/me", a bare object).
struct AccountInfo
{
    bool is_employee = false;
    QString name;
    double created = 0;
    std::optional<bool> hide_from_robots;
    std::optional<bool> is_suspended;
    double created_utc = 0;
    qint32 link_karma = 0;
    std::optional<bool> in_beta;
    qint32 comment_karma = 0;
    std::optional<bool> over_18;
    std::optional<bool> is_gold;
    std::optional<bool> is_mod;
    QString id;
    QJsonValue gold_expiration;
    qint32 inbox_count = 0;
    std::optional<bool> has_verified_email;
    qint32 gold_creddits = 0;
    QJsonValue suspension_expiration_utc;
    static const jsonmap::RecordMap<AccountInfo> &JsonMap();
};

// The token reply of the sign-in code exchange.
struct AccessTokenModel
{
    QString access_token;
    QString token_type;
    qint32 expires_in = 0;
    QString refresh_token;
    QString scope;
    static const jsonmap::RecordMap<AccessTokenModel> &JsonMap();
};


namespace FlairModel {
// One selectable flair; flair_template_id is sent back when it is chosen.
struct Choice
{
    Q_GADGET
    Q_PROPERTY(QString flair_css_class MEMBER flair_css_class)
    Q_PROPERTY(QString flair_template_id MEMBER flair_template_id)
    Q_PROPERTY(bool flair_text_editable MEMBER flair_text_editable)
    Q_PROPERTY(QString flair_position MEMBER flair_position)
    Q_PROPERTY(QString flair_text MEMBER flair_text)
public:
    QString flair_css_class;
    QString flair_template_id;
    bool flair_text_editable = false;
    QString flair_position;
    QString flair_text;
    static const jsonmap::RecordMap<Choice> &JsonMap();
};


// The post's present flair.
struct Current
{
    QJsonValue flair_css_class;
    QJsonValue flair_template_id;
    QJsonValue flair_text;
    QString flair_position;
    static const jsonmap::RecordMap<Current> &JsonMap();
};

struct RootObject
{
    std::shared_ptr<Current> current;
    std::optional<QList<Choice>> choices;
    static const jsonmap::RecordMap<RootObject> &JsonMap();
};

} // namespace FlairModel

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
    QJsonValue copied_from;
    QJsonValue icon_url;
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
    std::shared_ptr<Data> data;
    static const jsonmap::RecordMap<RootObject> &JsonMap();
};

} // namespace MultiRedditsModel

// A user's about page ("/user/NAME/about.json").

class ProfileModel : public ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records are made by the app")
    Q_PROPERTY(QString kind READ kind CONSTANT)
public:
public:
    // An experiment the user takes part in; every experiment of the feature switches has this shape.
    struct Experiment
    {
        QString variant;
        qint64 experiment_id = 0;
        static const jsonmap::RecordMap<Experiment> &JsonMap();
    };

    // The service's feature switches of the user.
    struct Features
    {
        std::optional<bool> live_happening_now;
        std::optional<bool> adserver_reporting;
        std::shared_ptr<Experiment> mweb_xpromo_interstitial_fp_v2;
        std::optional<bool> ads_auto_refund;
        std::shared_ptr<Experiment> mweb_xpromo_interstitial_listing_android;
        std::optional<bool> mobile_web_targeting;
        std::optional<bool> ads_auction;
        std::optional<bool> adzerk_do_not_track;
        std::optional<bool> whitelisted_pms;
        std::shared_ptr<Experiment> show_rules_on_submit_page;
        std::optional<bool> sticky_comments;
        std::optional<bool> upgrade_cookies;
        std::optional<bool> ads_prefs;
        std::shared_ptr<Experiment> mweb_xpromo_interstitial_listing_ios;
        std::optional<bool> legacy_search_pref;
        std::optional<bool> orangereds_as_emails;
        std::shared_ptr<Experiment> mweb_xpromo_interstitial_fp_ios;
        std::optional<bool> expando_events;
        std::optional<bool> eu_cookie_policy;
        std::optional<bool> utm_comment_links;
        std::optional<bool> force_https;
        std::optional<bool> mobile_native_banner;
        std::optional<bool> do_not_track;
        std::optional<bool> outbound_clicktracking;
        std::optional<bool> image_uploads;
        std::optional<bool> new_loggedin_cache_policy;
        std::shared_ptr<Experiment> mweb_xpromo_interstitial_listing_v2;
        std::optional<bool> https_redirect;
        std::optional<bool> screenview_events;
        std::optional<bool> pause_ads;
        std::optional<bool> programmatic_ads;
        std::optional<bool> give_hsts_grants;
        std::optional<bool> new_report_dialog;
        std::optional<bool> moat_tracking;
        std::optional<bool> subreddit_rules;
        std::optional<bool> mobile_settings;
        std::optional<bool> adzerk_reporting_2;
        std::optional<bool> activity_service_write;
        std::optional<bool> ads_auto_extend;
        std::optional<bool> interest_targeting;
        std::optional<bool> post_embed;
        std::optional<bool> scroll_events;
        std::shared_ptr<Experiment> mweb_xpromo_interstitial_fp_android;
        std::optional<bool> adblock_test;
        std::optional<bool> activity_service_read;
        static const jsonmap::RecordMap<Features> &JsonMap();
    };

    struct Data
    {
        std::optional<bool> is_employee;
        std::shared_ptr<Features> features;
        std::optional<bool> is_friend;
        std::optional<bool> is_suspended;
        QJsonValue gold_expiration;
        QString id;
        QJsonValue suspension_expiration_utc;
        std::optional<bool> over_18;
        std::optional<bool> is_gold;
        std::optional<bool> is_mod;
        std::optional<bool> has_verified_email;
        std::optional<bool> has_mod_mail;
        std::optional<bool> hide_from_robots;
        QJsonValue modhash;
        qint32 link_karma = 0;
        qint32 inbox_count = 0;
        std::optional<bool> has_mail;
        QString name;
        double created = 0;
        qint32 gold_creddits = 0;
        double created_utc = 0;
        std::optional<bool> in_beta;
        qint32 comment_karma = 0;
        static const jsonmap::RecordMap<Data> &JsonMap();
    };

    using ViewModelBase::ViewModelBase;
    static const jsonmap::RecordMap<ProfileModel> &JsonMap();
    QString kind() const { return m_kind; }
    void setKind(const QString &value) { m_kind = value; }
    std::shared_ptr<ProfileModel::Data> data() const { return m_data; }
    void setData(const std::shared_ptr<ProfileModel::Data> &value) { m_data = value; }

private:
    QString m_kind;
    std::shared_ptr<ProfileModel::Data> m_data;
};


namespace SideBar {
// A subreddit's about record as the side bar shows it.

class Data : public ViewModelBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SubredditAbout)
    QML_UNCREATABLE("records are made by the app")
    Q_PROPERTY(QString banner_img READ banner_img CONSTANT)
    Q_PROPERTY(QString submit_text_html READ submit_text_html CONSTANT)
    Q_PROPERTY(QVariant user_is_banned READ user_is_bannedValue CONSTANT)
    Q_PROPERTY(QVariant wiki_enabled READ wiki_enabledValue CONSTANT)
    Q_PROPERTY(QVariant show_media READ show_mediaValue CONSTANT)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QVariant user_is_contributor READ user_is_contributorValue CONSTANT)
    Q_PROPERTY(QString submit_text READ submit_text CONSTANT)
    Q_PROPERTY(QString display_name READ display_name WRITE setDisplay_name NOTIFY display_nameChanged)
    Q_PROPERTY(QString header_img READ header_img CONSTANT)
    Q_PROPERTY(QString description_html READ description_html CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QVariant collapse_deleted_comments READ collapse_deleted_commentsValue CONSTANT)
    Q_PROPERTY(QString public_description READ public_description CONSTANT)
    Q_PROPERTY(QVariant over18 READ over18Value CONSTANT)
    Q_PROPERTY(QString public_description_html READ public_description_html CONSTANT)
    Q_PROPERTY(QVariant icon_size READ icon_sizeValue CONSTANT)
    Q_PROPERTY(QVariant suggested_comment_sort READ suggested_comment_sortValue CONSTANT)
    Q_PROPERTY(QString icon_img READ icon_img CONSTANT)
    Q_PROPERTY(QString header_title READ header_title CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QVariant user_is_muted READ user_is_mutedValue CONSTANT)
    Q_PROPERTY(QVariant submit_link_label READ submit_link_labelValue CONSTANT)
    Q_PROPERTY(int accounts_active READ accounts_active WRITE setAccounts_active NOTIFY accounts_activeChanged)
    Q_PROPERTY(QVariant public_traffic READ public_trafficValue CONSTANT)
    Q_PROPERTY(int subscribers READ subscribers WRITE setSubscribers NOTIFY subscribersChanged)
    Q_PROPERTY(QVariant submit_text_label READ submit_text_labelValue CONSTANT)
    Q_PROPERTY(QString lang READ lang CONSTANT)
    Q_PROPERTY(QString key_color READ key_color CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(double created READ created CONSTANT)
    Q_PROPERTY(QString url READ url CONSTANT)
    Q_PROPERTY(QVariant quarantine READ quarantineValue CONSTANT)
    Q_PROPERTY(QVariant hide_ads READ hide_adsValue CONSTANT)
    Q_PROPERTY(double created_utc READ created_utc CONSTANT)
    Q_PROPERTY(QVariant banner_size READ banner_sizeValue CONSTANT)
    Q_PROPERTY(QVariant user_is_moderator READ user_is_moderatorValue CONSTANT)
    Q_PROPERTY(QVariant user_sr_theme_enabled READ user_sr_theme_enabledValue CONSTANT)
    Q_PROPERTY(QVariant show_media_preview READ show_media_previewValue CONSTANT)
    Q_PROPERTY(int comment_score_hide_mins READ comment_score_hide_mins CONSTANT)
    Q_PROPERTY(QString subreddit_type READ subreddit_type CONSTANT)
    Q_PROPERTY(QString submission_type READ submission_type CONSTANT)
    Q_PROPERTY(QVariant user_is_subscriber READ user_is_subscriberValue NOTIFY user_is_subscriberChanged)
public:
    using ViewModelBase::ViewModelBase;
    static const jsonmap::RecordMap<Data> &JsonMap();
    QString banner_img() const { return m_banner_img; }
    void setBanner_img(const QString &value) { m_banner_img = value; }
    QString submit_text_html() const { return m_submit_text_html; }
    void setSubmit_text_html(const QString &value) { m_submit_text_html = value; }
    std::optional<bool> user_is_banned() const { return m_user_is_banned; }
    QVariant user_is_bannedValue() const { return m_user_is_banned ? QVariant(*m_user_is_banned) : QVariant(); }
    void setUser_is_banned(std::optional<bool> value) { m_user_is_banned = value; }
    std::optional<bool> wiki_enabled() const { return m_wiki_enabled; }
    QVariant wiki_enabledValue() const { return m_wiki_enabled ? QVariant(*m_wiki_enabled) : QVariant(); }
    void setWiki_enabled(std::optional<bool> value) { m_wiki_enabled = value; }
    std::optional<bool> show_media() const { return m_show_media; }
    QVariant show_mediaValue() const { return m_show_media ? QVariant(*m_show_media) : QVariant(); }
    void setShow_media(std::optional<bool> value) { m_show_media = value; }
    QString id() const { return m_id; }
    void setId(const QString &value) { m_id = value; }
    std::optional<bool> user_is_contributor() const { return m_user_is_contributor; }
    QVariant user_is_contributorValue() const { return m_user_is_contributor ? QVariant(*m_user_is_contributor) : QVariant(); }
    void setUser_is_contributor(std::optional<bool> value) { m_user_is_contributor = value; }
    QString submit_text() const { return m_submit_text; }
    void setSubmit_text(const QString &value) { m_submit_text = value; }
    QString display_name() const { return m_display_name; }
    void setDisplay_name(const QString &value) { if (!SetIfChanged(m_display_name, value, "display_name")) m_display_name = value; }
    QString header_img() const { return m_header_img; }
    void setHeader_img(const QString &value) { m_header_img = value; }
    QString description_html() const { return m_description_html; }
    void setDescription_html(const QString &value) { m_description_html = value; }
    QString title() const { return m_title; }
    void setTitle(const QString &value) { m_title = value; }
    std::optional<bool> collapse_deleted_comments() const { return m_collapse_deleted_comments; }
    QVariant collapse_deleted_commentsValue() const { return m_collapse_deleted_comments ? QVariant(*m_collapse_deleted_comments) : QVariant(); }
    void setCollapse_deleted_comments(std::optional<bool> value) { m_collapse_deleted_comments = value; }
    QString public_description() const { return m_public_description; }
    void setPublic_description(const QString &value) { m_public_description = value; }
    std::optional<bool> over18() const { return m_over18; }
    QVariant over18Value() const { return m_over18 ? QVariant(*m_over18) : QVariant(); }
    void setOver18(std::optional<bool> value) { m_over18 = value; }
    QString public_description_html() const { return m_public_description_html; }
    void setPublic_description_html(const QString &value) { m_public_description_html = value; }
    QJsonValue icon_size() const { return m_icon_size; }
    QVariant icon_sizeValue() const { return m_icon_size.toVariant(); }
    void setIcon_size(const QJsonValue &value) { m_icon_size = value; }
    QJsonValue suggested_comment_sort() const { return m_suggested_comment_sort; }
    QVariant suggested_comment_sortValue() const { return m_suggested_comment_sort.toVariant(); }
    void setSuggested_comment_sort(const QJsonValue &value) { m_suggested_comment_sort = value; }
    QString icon_img() const { return m_icon_img; }
    void setIcon_img(const QString &value) { m_icon_img = value; }
    QString header_title() const { return m_header_title; }
    void setHeader_title(const QString &value) { m_header_title = value; }
    QString description() const { return m_description; }
    void setDescription(const QString &value) { m_description = value; }
    std::optional<bool> user_is_muted() const { return m_user_is_muted; }
    QVariant user_is_mutedValue() const { return m_user_is_muted ? QVariant(*m_user_is_muted) : QVariant(); }
    void setUser_is_muted(std::optional<bool> value) { m_user_is_muted = value; }
    QJsonValue submit_link_label() const { return m_submit_link_label; }
    QVariant submit_link_labelValue() const { return m_submit_link_label.toVariant(); }
    void setSubmit_link_label(const QJsonValue &value) { m_submit_link_label = value; }
    qint32 accounts_active() const { return m_accounts_active; }
    void setAccounts_active(qint32 value) { SetIfChanged(m_accounts_active, value, "accounts_active"); }
    std::optional<bool> public_traffic() const { return m_public_traffic; }
    QVariant public_trafficValue() const { return m_public_traffic ? QVariant(*m_public_traffic) : QVariant(); }
    void setPublic_traffic(std::optional<bool> value) { m_public_traffic = value; }
    std::optional<QList<qint32>> header_size() const { return m_header_size; }
    void setHeader_size(const std::optional<QList<qint32>> &value) { m_header_size = value; }
    qint32 subscribers() const { return m_subscribers; }
    void setSubscribers(qint32 value) { SetIfChanged(m_subscribers, value, "subscribers"); }
    QJsonValue submit_text_label() const { return m_submit_text_label; }
    QVariant submit_text_labelValue() const { return m_submit_text_label.toVariant(); }
    void setSubmit_text_label(const QJsonValue &value) { m_submit_text_label = value; }
    QString lang() const { return m_lang; }
    void setLang(const QString &value) { m_lang = value; }
    QString key_color() const { return m_key_color; }
    void setKey_color(const QString &value) { m_key_color = value; }
    QString name() const { return m_name; }
    void setName(const QString &value) { m_name = value; }
    double created() const { return m_created; }
    void setCreated(double value) { m_created = value; }
    QString url() const { return m_url; }
    void setUrl(const QString &value) { m_url = value; }
    std::optional<bool> quarantine() const { return m_quarantine; }
    QVariant quarantineValue() const { return m_quarantine ? QVariant(*m_quarantine) : QVariant(); }
    void setQuarantine(std::optional<bool> value) { m_quarantine = value; }
    std::optional<bool> hide_ads() const { return m_hide_ads; }
    QVariant hide_adsValue() const { return m_hide_ads ? QVariant(*m_hide_ads) : QVariant(); }
    void setHide_ads(std::optional<bool> value) { m_hide_ads = value; }
    double created_utc() const { return m_created_utc; }
    void setCreated_utc(double value) { m_created_utc = value; }
    QJsonValue banner_size() const { return m_banner_size; }
    QVariant banner_sizeValue() const { return m_banner_size.toVariant(); }
    void setBanner_size(const QJsonValue &value) { m_banner_size = value; }
    std::optional<bool> user_is_moderator() const { return m_user_is_moderator; }
    QVariant user_is_moderatorValue() const { return m_user_is_moderator ? QVariant(*m_user_is_moderator) : QVariant(); }
    void setUser_is_moderator(std::optional<bool> value) { m_user_is_moderator = value; }
    std::optional<bool> user_sr_theme_enabled() const { return m_user_sr_theme_enabled; }
    QVariant user_sr_theme_enabledValue() const { return m_user_sr_theme_enabled ? QVariant(*m_user_sr_theme_enabled) : QVariant(); }
    void setUser_sr_theme_enabled(std::optional<bool> value) { m_user_sr_theme_enabled = value; }
    std::optional<bool> show_media_preview() const { return m_show_media_preview; }
    QVariant show_media_previewValue() const { return m_show_media_preview ? QVariant(*m_show_media_preview) : QVariant(); }
    void setShow_media_preview(std::optional<bool> value) { m_show_media_preview = value; }
    qint32 comment_score_hide_mins() const { return m_comment_score_hide_mins; }
    void setComment_score_hide_mins(qint32 value) { m_comment_score_hide_mins = value; }
    QString subreddit_type() const { return m_subreddit_type; }
    void setSubreddit_type(const QString &value) { m_subreddit_type = value; }
    QString submission_type() const { return m_submission_type; }
    void setSubmission_type(const QString &value) { m_submission_type = value; }
    std::optional<bool> user_is_subscriber() const { return m_user_is_subscriber; }
    QVariant user_is_subscriberValue() const { return m_user_is_subscriber ? QVariant(*m_user_is_subscriber) : QVariant(); }
    void setUser_is_subscriber(std::optional<bool> value) { SetAndNotify(m_user_is_subscriber, value, "user_is_subscriber"); }

signals:
    void display_nameChanged();
    void accounts_activeChanged();
    void subscribersChanged();
    void user_is_subscriberChanged();

private:
    QString m_banner_img;
    QString m_submit_text_html;
    QString m_id;
    QString m_submit_text;
    QString m_display_name;
    QString m_header_img;
    QString m_description_html;
    QString m_title;
    QString m_public_description;
    QString m_public_description_html;
    QJsonValue m_icon_size;
    QJsonValue m_suggested_comment_sort;
    QString m_icon_img;
    QString m_header_title;
    QString m_description;
    QJsonValue m_submit_link_label;
    std::optional<QList<qint32>> m_header_size;
    QJsonValue m_submit_text_label;
    QString m_lang;
    QString m_key_color;
    QString m_name;
    QString m_url;
    QJsonValue m_banner_size;
    QString m_subreddit_type;
    QString m_submission_type;
    double m_created = 0;
    double m_created_utc = 0;
    qint32 m_accounts_active = 0;
    qint32 m_subscribers = 0;
    qint32 m_comment_score_hide_mins = 0;
    std::optional<bool> m_user_is_banned;
    std::optional<bool> m_wiki_enabled;
    std::optional<bool> m_show_media;
    std::optional<bool> m_user_is_contributor;
    std::optional<bool> m_collapse_deleted_comments;
    std::optional<bool> m_over18;
    std::optional<bool> m_user_is_muted;
    std::optional<bool> m_public_traffic;
    std::optional<bool> m_quarantine;
    std::optional<bool> m_hide_ads;
    std::optional<bool> m_user_is_moderator;
    std::optional<bool> m_user_sr_theme_enabled;
    std::optional<bool> m_show_media_preview;
    std::optional<bool> m_user_is_subscriber;
};


// A subreddit's about page ("/r/NAME/about.json").
struct SubInfo
{
    QString kind;
    std::shared_ptr<Data> data;
    static const jsonmap::RecordMap<SubInfo> &JsonMap();
};
} // namespace SideBar

// Subreddit listings: "/subreddits/default.json", "/subreddits/mine/subscriber.json", search.
namespace Models {

// One subreddit of a subreddit listing.
struct Data1
{
    QString banner_img;
    QString submit_text_html;
    std::optional<bool> user_is_banned;
    std::optional<bool> wiki_enabled;
    QString id;
    std::optional<bool> user_is_contributor;
    QString submit_text;
    QString display_name;
    QString header_img;
    QString description_html;
    QString title;
    std::optional<bool> collapse_deleted_comments;
    QString public_description;
    std::optional<bool> over18;
    QString public_description_html;
    std::optional<QList<qint32>> icon_size;
    QString suggested_comment_sort;
    QString icon_img;
    QString header_title;
    QString description;
    std::optional<bool> user_is_muted;
    QString submit_link_label;
    QJsonValue accounts_active;
    std::optional<bool> public_traffic;
    std::optional<QList<qint32>> header_size;
    std::optional<qint32> subscribers;
    QString submit_text_label;
    QString lang;
    QString key_color;
    QString name;
    double created = 0;
    QString url;
    std::optional<bool> quarantine;
    std::optional<bool> hide_ads;
    double created_utc = 0;
    std::optional<QList<qint32>> banner_size;
    std::optional<bool> user_is_moderator;
    std::optional<bool> user_sr_theme_enabled;
    std::optional<qint32> comment_score_hide_mins;
    QString subreddit_type;
    QString submission_type;
    std::optional<bool> user_is_subscriber;
    static const jsonmap::RecordMap<Data1> &JsonMap();
};

struct Child
{
    QString kind;
    std::shared_ptr<Data1> data;
    static const jsonmap::RecordMap<Child> &JsonMap();
};

struct Data
{
    QString modhash;
    std::optional<QList<Child>> children;
    QString after;
    QJsonValue before;
    static const jsonmap::RecordMap<Data> &JsonMap();
};

// A subreddit listing (default, subscribed, search).
struct SubReddit
{
    QString kind;
    std::shared_ptr<Data> data;
    static const jsonmap::RecordMap<SubReddit> &JsonMap();
};

} // namespace Models

namespace ImgurAlbumJsonModel {

// One picture, in album order.
struct Image
{
    QString id;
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
    std::optional<QList<Image>> images;
    static const jsonmap::RecordMap<Data> &JsonMap();
};

// An album or gallery reply of the image host.
struct RootObject
{
    std::shared_ptr<Data> data;
    std::optional<bool> success;
    std::optional<qint32> status;
    static const jsonmap::RecordMap<RootObject> &JsonMap();
};

} // namespace ImgurAlbumJsonModel
