/*
 * Models a comment page as a tree that the app can show and change. A page is made of Comments
 * listings, and each leads through Data and Child to a Data2, whose Replies lead back to Data for
 * the next level down. Data2 is also a QML object: the reader fills its private fields directly,
 * the app then adds display state such as depth and collapse, and QML follows through properties
 * and signals. Properties marked CONSTANT have setters that raise no signal, so they need their
 * values before a view binds to them. The other setters go through the change helpers inherited
 * from Votable.
 */
#pragma once
// Records of a comment page (a post listing and a comment listing) and of comment listings.
// Text setters that notify on change still store a text that compares equal (an empty text for a
// null one), so a record keeps exactly what it was given (the list files tell the two apart).
#include "core/models/JsonMapping.h"
#include "core/models/ListingRecords.h"
#include "core/models/Votable.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <utility>

namespace modelComments {
// The types refer to each other in a circle, from Data2 to Replies to Data to Child and back. A
// shared_ptr can be declared on a type that is only named, so this line is enough for Child, and
// the full class can come last.
class Data2;

// Read and dropped: the comment page's embeds carry nothing the app uses.
struct MediaEmbed
{
    static const jsonmap::RecordMap<MediaEmbed> &JsonMap();
};
// Kept as a type of its own beside MediaEmbed, since each record type brings its own JsonMap.
struct SecureMediaEmbed
{
    static const jsonmap::RecordMap<SecureMediaEmbed> &JsonMap();
};

// A plain value that is copied along with its list. The copy shares the same Data2, so a change
// made through one copy is seen through the other.
struct Child
{
    QString kind; // "t3" the post, "t1" a comment, "more" a stub for replies not sent
    // A QObject cannot be copied, so the record is held by pointer. The shared_ptr owns it, which
    // means the record must not be given a QObject parent as well, or both would delete it.
    std::shared_ptr<Data2> data;
    static const jsonmap::RecordMap<Child> &JsonMap();
};

// Serves both levels of the tree: the listings of the page and the replies below a comment. Not to
// be confused with Data2, which is the single entry.
struct Data
{
    QString modhash;
    // None until a list is read, which is not the same as a list with no children. Test the
    // optional before looping over it.
    std::optional<QList<Child>> children;
    // Raw JSON, so a null stays distinct from an empty string.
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
    // Leads to the same Data type as a top listing, so a walk over the page can treat replies and
    // the listing itself alike. The pointer may be null.
    std::shared_ptr<Data> data;
    static const jsonmap::RecordMap<Replies> &JsonMap();
};

// Used by the comment loader while computing depths.
struct CommentDepth
{
    // Joins a comment to its depth by name instead of by pointer, so an entry does not keep the
    // record alive.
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
    // How many replies a collapse took out of the list (theirs included), 0 while shown.
    Q_PROPERTY(int HiddenReplies READ HiddenReplies WRITE setHiddenReplies NOTIFY HiddenRepliesChanged)
    Q_PROPERTY(bool isCommenter READ isCommenter WRITE setIsCommenter NOTIFY isCommenterChanged)
    Q_PROPERTY(QString body READ body WRITE setBody NOTIFY bodyChanged)
public:
    using Votable::Votable;
    // The table reads into the m_ members and not through the setters below. A setter that gains a
    // side effect therefore needs the same effect in the reader, as controversiality, new and body
    // have.
    static const jsonmap::RecordMap<Data2> &JsonMap();
    QString domain() const { return m_domain; }
    // A plain store without a signal, the pattern for the properties marked CONSTANT. Called after
    // a view has bound to the property, it would leave the old value on screen.
    void setDomain(const QString &value) { m_domain = value; }
    QString context() const { return m_context; }
    void setContext(const QString &value) { m_context = value; }
    QString link_title() const { return m_link_title; }
    void setLink_title(const QString &value) { m_link_title = value; }
    QJsonValue banned_by() const { return m_banned_by; }
    // The twin for QML, which works with a QVariant, while C++ code uses the getter above and
    // keeps the exact JSON kind. The other getters ending in Value do the same for their fields.
    QVariant banned_byValue() const { return m_banned_by.toVariant(); }
    void setBanned_by(const QJsonValue &value) { m_banned_by = value; }
    // Has no property, so it can be reached from C++ only.
    std::shared_ptr<MediaEmbed> media_embed() const { return m_media_embed; }
    void setMedia_embed(const std::shared_ptr<MediaEmbed> &value) { m_media_embed = value; }
    QString subreddit() const { return m_subreddit; }
    void setSubreddit(const QString &value) { m_subreddit = value; }
    QString selftext_html() const { return m_selftext_html; }
    // Qt compares a null QString and an empty one as equal. With a null field and an empty value
    // the helper reports no change and raises no signal, and the assignment after it still turns
    // the null into an empty text. The other text setters of this shape work the same way.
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
    // Needs no second assignment: a JSON null and an empty JSON string compare as different, so
    // the helper already stores one over the other.
    void setLink_flair_text(const QJsonValue &value) { SetIfChanged(m_link_flair_text, value, "link_flair_text"); }
    QString id() const { return m_id; }
    void setId(const QString &value) { m_id = value; }
    QJsonValue from_kind() const { return m_from_kind; }
    QVariant from_kindValue() const { return m_from_kind.toVariant(); }
    void setFrom_kind(const QJsonValue &value) { m_from_kind = value; }
    qint32 gilded() const { return m_gilded; }
    // Leaves m_isGilded alone, and the reader does not set that flag either, so whoever needs
    // isGilded has to call setIsGilded.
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
    // Returns a reference where most text getters return a copy, which saves work in a walk over
    // many comments. The reference lasts only as long as the record and shows later changes, so
    // take a copy to keep the old text.
    const QString &author() const { return m_author; }
    void setAuthor(const QString &value) { m_author = value; }
    QJsonValue media() const { return m_media; }
    QVariant mediaValue() const { return m_media.toVariant(); }
    void setMedia(const QJsonValue &value) { m_media = value; }
    const QString &name() const { return m_name; }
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
    // Gives QML three answers: true, false, or an invalid QVariant, which arrives as undefined
    // when the value is not known. A plain bool would make unknown look like false.
    QVariant editedValue() const { return m_edited ? QVariant(*m_edited) : QVariant(); }
    void setEdited(std::optional<bool> value) { m_edited = value; }
    QJsonValue link_flair_css_class() const { return m_link_flair_css_class; }
    QVariant link_flair_css_classValue() const { return m_link_flair_css_class.toVariant(); }
    void setLink_flair_css_class(const QJsonValue &value) { SetIfChanged(m_link_flair_css_class, value, "link_flair_css_class"); }
    QString author_flair_css_class() const { return m_author_flair_css_class; }
    void setAuthor_flair_css_class(const QString &value) { if (!SetIfChanged(m_author_flair_css_class, value, "author_flair_css_class")) m_author_flair_css_class = value; }
    qint32 downs() const { return m_downs; }
    // Changes this count alone; ups and score are separate fields with setters of their own and
    // are not recalculated.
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
    const QString &link_id() const { return m_link_id; }
    void setLink_id(const QString &value) { m_link_id = value; }
    // By reference, so looking at the replies does not touch the shared count. Copy the pointer if
    // setReplies may run while the replies are in use, since it can release the old ones.
    const std::shared_ptr<Replies> &replies() const { return m_replies; }
    void setReplies(const std::shared_ptr<Replies> &value) { m_replies = value; }
    const QString &parent_id() const { return m_parent_id; }
    void setParent_id(const QString &value) { m_parent_id = value; }
    std::optional<qint32> controversiality() const { return m_controversiality; }
    QVariant controversialityValue() const { return m_controversiality ? QVariant(*m_controversiality) : QVariant(); }
    // Also derives m_IsControversial, but only when the number differs from the stored one.
    void setControversiality(std::optional<qint32> value);
    bool IsControversial() const { return m_IsControversial; }
    // Overrides the derived flag until the number next changes. After setControversiality(1) and
    // setIsControversial(false), another setControversiality(1) leaves false standing, while
    // setControversiality(2) brings back true.
    void setIsControversial(bool value) { m_IsControversial = value; }
    QString body_html() const { return m_body_html; }
    void setBody_html(const QString &value) { if (!SetIfChanged(m_body_html, value, "body_html")) m_body_html = value; }
    std::optional<bool> score_hidden() const { return m_score_hidden; }
    QVariant score_hiddenValue() const { return m_score_hidden ? QVariant(*m_score_hidden) : QVariant(); }
    void setScore_hidden(std::optional<bool> value) { m_score_hidden = value; }
    qint32 commentDepth() const { return m_commentDepth; }
    // Not part of the JSON, so it stays 0 until set from outside. The property is CONSTANT, so the
    // depth has to be there before the row is shown.
    void setCommentDepth(qint32 value) { m_commentDepth = value; }
    bool isOP() const { return m_isOP; }
    void setIsOP(bool value) { m_isOP = value; }
    bool isInContext() const { return m_isInContext; }
    void setIsInContext(bool value) { m_isInContext = value; }
    bool IsNew() const { return m_IsNew; }
    // Independent of New despite the similar name: setNew does not touch this flag, and this
    // setter changes neither New nor the button text.
    void setIsNew(bool value) { SetIfChanged(m_IsNew, value, "IsNew"); }
    std::optional<bool> New() const { return m_New; }
    QVariant NewValue() const { return m_New ? QVariant(*m_New) : QVariant(); }
    // Keeps MarkAsButtonText in step: true gives "mark as read", while false and none give "mark
    // as unread".
    void setNew(std::optional<bool> value);
    QString MarkAsButtonText() const { return m_MarkAsButtonText; }
    // A text set here by hand lasts until New next takes a different value, because setNew then
    // writes its own.
    void setMarkAsButtonText(const QString &value) { SetIfChanged(m_MarkAsButtonText, value, "MarkAsButtonText"); }
    std::optional<bool> likes() const { return m_likes; }
    QVariant likesValue() const { return m_likes ? QVariant(*m_likes) : QVariant(); }
    // Three states: true, false and none for no vote. Neither score nor ups is adjusted here, so a
    // caller that changes a vote has to update those itself.
    void setLikes(std::optional<bool> value) { SetAndNotify(m_likes, value, "likes"); }
    qint32 score() const { return m_score; }
    void setScore(qint32 value) { SetIfChanged(m_score, value, "score"); }
    bool ShowChildren() const { return m_ShowChildren; }
    void setShowChildren(bool value) { SetAndNotify(m_ShowChildren, value, "ShowChildren"); }
    qint32 HiddenReplies() const { return m_HiddenReplies; }
    // Does not touch ShowChildren, and setShowChildren does not touch this count, so collapsing or
    // expanding a comment takes both calls.
    void setHiddenReplies(qint32 value) { SetIfChanged(m_HiddenReplies, value, "HiddenReplies"); }
    bool isCommenter() const { return m_isCommenter; }
    void setIsCommenter(bool value) { SetIfChanged(m_isCommenter, value, "isCommenter"); }
    const QString &body() const { return m_body; }
    void setBody(const QString &value)
    {
        // Cleared before the body is stored, so a listener to bodyChanged cannot pick up the
        // answer that belonged to the old text. It is cleared for an equal text too, which costs
        // no more than an answer that is no longer known.
        m_bodyHasEmptyLink.reset();
        SetIfChanged(m_body, value, "body");
    }
    // Whether the body as read holds an empty link text ("[]" or "[ ]"), seen in its bytes while
    // they were at hand; none when not known (a body that was no string, or one set since).
    std::optional<bool> bodyHasEmptyLink() const { return m_bodyHasEmptyLink; }
    // An empty list as read is made when first asked for: most comments have none, and each has a
    // list object of its own all the same (the setter compares the list object).
    std::shared_ptr<QList<AllAwardsModel>> all_awardings() const
    {
        // The list is made once: clearing the flag makes later calls return the same object, so
        // handing it back to the setter counts as no change. This const getter writes to mutable
        // members, so two threads must not call it on one record at the same time without a lock.
        if (m_awardingsUnmade) {
            m_all_awardings = std::make_shared<QList<AllAwardsModel>>();
            m_awardingsUnmade = false;
        }
        // Null when no list was ever read or set, so callers have to check. Only a list read as []
        // is turned into an object.
        return m_all_awardings;
    }
    // An unmade list has a null pointer, so comparing it with a null value would find them equal,
    // although the record was read as [] and now changes to no list. That case therefore skips the
    // comparison. The flag is cleared before the value is stored, otherwise a listener calling
    // all_awardings() would replace the new value with an empty list.
    void setAll_awardings(const std::shared_ptr<QList<AllAwardsModel>> &value)
    {
        // A list not made yet is no list a caller could hand back.
        if (std::exchange(m_awardingsUnmade, false))
            SetAndNotify(m_all_awardings, value, "all_awardings");
        else
            SetIfChanged(m_all_awardings, value, "all_awardings");
    }

signals:
    // The setters pass the property name as text, for example "selftext_html" for this signal, and
    // the compiler does not check that text. A rename has to be made in the setter, the Q_PROPERTY
    // line and here together.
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
    // Raised by setNew itself through OnPropertyChanged, after the button text has been updated.
    void NewChanged();
    void MarkAsButtonTextChanged();
    void likesChanged();
    void scoreChanged();
    void ShowChildrenChanged();
    void HiddenRepliesChanged();
    void isCommenterChanged();
    void bodyChanged();
    // No property uses this signal, so it serves listeners in C++ only.
    void all_awardingsChanged();

private:
    // What the comment page's walk reads of every comment first, side by side: on a long page the
    // walk finds the records out of the cache, and these share a few lines of it instead of seven.
    QString m_name;
    QString m_parent_id;
    QString m_author;
    QString m_link_id;
    QString m_body;
    // Owns the whole subtree below this comment, so dropping the pointer frees every reply that
    // nobody else holds.
    std::shared_ptr<Replies> m_replies;
    // A plain number cannot say that its key was missing: absent and 0 look the same here. Fields
    // where that difference matters are optionals.
    qint32 m_gilded = 0;
    std::optional<bool> m_likes;
    // Describes m_body exactly as it was read. Code that writes m_body has to set this again or
    // reset it, as the reader and setBody do.
    std::optional<bool> m_bodyHasEmptyLink;
    // The rest grouped by size rather than in the service's order: a smaller record is faster to build.
    QString m_domain;
    QString m_context;
    QString m_link_title;
    // The QJsonValue fields start as JSON null and keep whatever kind of value arrives.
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
    QJsonValue m_media;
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
    QString m_body_html;
    // Empty until New first takes a value, since neither setNew nor the reader writes it when
    // nothing changed.
    QString m_MarkAsButtonText;
    // Mutable so that the const getter can create the list late. Inside the class, read it
    // together with m_awardingsUnmade, because a null here can mean either no list or an empty
    // one.
    mutable std::shared_ptr<QList<AllAwardsModel>> m_all_awardings;
    double m_created = 0;
    double m_created_utc = 0;
    double m_upvote_ratio = 0;
    qint32 m_downs = 0;
    qint32 m_ups = 0;
    qint32 m_num_comments = 0;
    std::optional<qint32> m_controversiality;
    // Display state, worked out from the place in the page and not sent by the service.
    qint32 m_commentDepth = 0;
    qint32 m_score = 0;
    qint32 m_HiddenReplies = 0;
    std::optional<bool> m_edited;
    std::optional<bool> m_score_hidden;
    // None until known, and the starting point for the comparison in setNew and in the reader.
    std::optional<bool> m_New;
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
    // Derived from m_controversiality, whose default of none matches false here.
    bool m_IsControversial = false;
    bool m_isOP = false;
    bool m_isInContext = false;
    bool m_IsNew = false;
    // Starts as false, so a record counts as collapsed until the app says otherwise.
    bool m_ShowChildren = false;
    bool m_isCommenter = false;
    // While this is true, m_all_awardings is null. The reader sets both together, and the getter
    // and the setter clear the flag when they put something in the pointer. It also makes the
    // record write [] back without ever building the list.
    mutable bool m_awardingsUnmade = false; // read as [], the list not made yet
};

} // namespace modelComments
