/*
 * Keeps what Reddit's JSON says of subreddits in two shapes, with a JsonMap on each record type
 * for the JSON mapper. SideBar::SubInfo wraps one SideBar::Data, an object QML can bind to;
 * Models::SubReddit leads through data, children and each child's data to plain Models::Data1
 * values. The pointers and the children list can be empty, so check them on the way down. Flags
 * are optional, which keeps "not given" apart from false. In SideBar::Data the setters behind
 * CONSTANT properties send no signal, so those fields have to be filled before a view reads them.
 */
#pragma once
// Records of a subreddit's about page and of subreddit listings.
// Text setters that notify on change still store a text that compares equal (an empty text for a
// null one), so a record keeps exactly what it was given (the list files tell the two apart).
#include "core/models/JsonMapping.h"
#include "core/bindable/ViewModelBase.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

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
    // Static and returned by const reference, so the mapper can get at the map before a record
    // exists and callers share it instead of building their own. It is typed to this class: the
    // other Data, in Models, has its own map.
    static const jsonmap::RecordMap<Data> &JsonMap();
    QString banner_img() const { return m_banner_img; }
    // Sends no signal, because the property is CONSTANT and QML reads such a value without
    // watching it. Called after a view has read the record, it changes the field but leaves the
    // view showing the old value. The same holds for the other plain setters of this class.
    void setBanner_img(const QString &value) { m_banner_img = value; }
    QString submit_text_html() const { return m_submit_text_html; }
    void setSubmit_text_html(const QString &value) { m_submit_text_html = value; }
    std::optional<bool> user_is_banned() const { return m_user_is_banned; }
    // The optional cannot be read by QML as it is, so each optional flag with a property has such
    // a Value twin. An empty optional becomes an invalid QVariant, which QML sees as undefined;
    // true and false pass through. A view that tests !user_is_banned therefore treats unknown like
    // false, and needs === false to tell them apart.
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
    // A null and an empty QString compare equal, so SetIfChanged alone would drop a change between
    // them. With m_display_name null and value "", it returns false and the second assignment
    // stores the empty text without a signal. Views lose nothing by that, since both show as no
    // text.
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
    // The field stays raw JSON, so whatever was received is kept without being forced into one
    // type. toVariant() turns it into what QML can use: an array becomes a list, a number stays a
    // number and JSON null arrives as null. Views must therefore check the kind of value before
    // indexing into it.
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
    // No second assignment as in setDisplay_name: two equal integers are identical, so skipping
    // the store loses nothing. The property is writable, so a view's assignment comes through here
    // as well.
    void setAccounts_active(qint32 value) { SetIfChanged(m_accounts_active, value, "accounts_active"); }
    std::optional<bool> public_traffic() const { return m_public_traffic; }
    QVariant public_trafficValue() const { return m_public_traffic ? QVariant(*m_public_traffic) : QVariant(); }
    void setPublic_traffic(std::optional<bool> value) { m_public_traffic = value; }
    // Has no Q_PROPERTY, so it is for C++ callers and cannot be read from QML. An empty optional
    // means no size was given, which differs from a list without numbers. Check both before taking
    // the first or second element.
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
    // A double holds whole numbers exactly up to 9007199254740992, while a qint32 ends at
    // 2147483647, so a large count of seconds fits here without overflow. Narrowing the type would
    // bring that limit back.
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
    // The one optional flag here that can change while views show it, hence a signal instead of
    // CONSTANT. The property has no WRITE, so QML cannot assign it; C++ code has to call this
    // setter once the new state is known.
    void setUser_is_subscriber(std::optional<bool> value) { SetAndNotify(m_user_is_subscriber, value, "user_is_subscriber"); }

signals:
    // Each signal carries the name its setter passes as text plus "Changed", as with
    // "display_name" and display_nameChanged. The compiler does not check that text, so rename the
    // property, the text and the signal together.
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
    // A default QJsonValue is JSON null, not undefined, so a record whose size was never set
    // already gives QML null here. The optional flags differ: unset, they give undefined.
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
    // Zero is also the value of a count that was never set, as a plain integer has no empty state.
    // Code that must tell "no subscribers" from "not given" cannot do so with these fields;
    // Models::Data1 can.
    qint32 m_accounts_active = 0;
    qint32 m_subscribers = 0;
    qint32 m_comment_score_hide_mins = 0;
    // The flags start empty rather than false, so a record that has not been filled claims nothing
    // about the user or the subreddit.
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
    // Null until a record is put in, so test it before use. Copying a SubInfo copies the pointer
    // and not the record: both copies then show the same Data, and a change made through one is
    // seen through the other.
    std::shared_ptr<Data> data;
    static const jsonmap::RecordMap<SubInfo> &JsonMap();
};
} // namespace SideBar

// Subreddit listings: "/subreddits/default.json", "/subreddits/mine/subscriber.json", search.
namespace Models {

// One subreddit of a subreddit listing.
struct Data1
{
    // Unlike SideBar::Data this is a plain value without signals: it can be copied freely, but a
    // view bound to a copy would not hear of changes. Field names match those of the about record,
    // yet several types differ, so copying between the two needs care field by field.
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
    // Typed as a list of integers here, while the about record keeps the same field as raw JSON.
    // Empty means no size was given; a list that is present may still hold fewer than two numbers.
    std::optional<QList<qint32>> icon_size;
    QString suggested_comment_sort;
    QString icon_img;
    QString header_title;
    QString description;
    std::optional<bool> user_is_muted;
    QString submit_link_label;
    // Raw JSON, in contrast to the qint32 of the about record, so null survives. Reading it with
    // toInt() would turn null into 0 and lose that difference.
    QJsonValue accounts_active;
    std::optional<bool> public_traffic;
    std::optional<QList<qint32>> header_size;
    // Optional, so "not given" and 0 stay apart. Handing it to SideBar::Data::setSubscribers needs
    // a choice for the empty case, for instance value_or(0); dereferencing an empty optional is
    // undefined behaviour.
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

// One step of the listing between the page and the subreddit itself. Copies are cheap and shallow,
// since the Data1 behind them is shared: editing it through one Child changes it for the others
// that point to it.
struct Child
{
    QString kind;
    std::shared_ptr<Data1> data;
    static const jsonmap::RecordMap<Child> &JsonMap();
};

// A page of a listing. It shares its short name with SideBar::Data but is an unrelated type;
// within this namespace a bare Data means this one, so qualify the name where both are in reach.
struct Data
{
    QString modhash;
    // Two kinds of "nothing" are possible: no list at all, and a list without entries. Test the
    // optional before looping, then each entry's data pointer, as neither is guaranteed by the
    // types.
    std::optional<QList<Child>> children;
    QString after;
    // Kept as raw JSON, unlike after, and JSON null by default. Use isString() before treating it
    // as text.
    QJsonValue before;
    static const jsonmap::RecordMap<Data> &JsonMap();
};

// A subreddit listing (default, subscribed, search).
struct SubReddit
{
    QString kind;
    // Null in a fresh SubReddit. A full walk is data, then children, then each child's data, with
    // a test at each of these steps.
    std::shared_ptr<Data> data;
    static const jsonmap::RecordMap<SubReddit> &JsonMap();
};

} // namespace Models
