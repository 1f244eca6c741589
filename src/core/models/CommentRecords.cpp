/*
 * Maps the JSON of comment pages onto records and works out the few fields that depend on others.
 * The tables nest as the page does: a listing holds data, data holds children, and a child's
 * record can hold replies that are again a listing. Most keys go straight into their member. In
 * Data2, four keys have readers of their own, because storing them must also update a derived
 * field or a flag. Two setters at the end keep the same derived fields right when the app changes
 * a record later, so a change to such a rule has to be made in both places.
 */
#include "core/models/CommentRecords.h"

#include <QJsonArray>

using jsonmap::Element;
using jsonmap::Field;

namespace {
// "[]" or "[ ]" in UTF-8 text: those bytes stand for the same characters in the text decoded.
bool HasEmptyLink(std::string_view text)
{
    // Looks at every opening bracket, not just the first. In "a [b] [ ](x)" the bracket at 2 is
    // followed by "b" and is passed over, and the one at 6 is followed by " ]" and gives true.
    // Exactly one space is accepted, so "[  ]" with two does not count.
    for (size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at + 1)) {
        // A bracket at the very end is fine: at + 1 then equals the size, for which substr gives
        // an empty view and does not throw.
        const std::string_view rest = text.substr(at + 1);
        if (rest.starts_with(']') || rest.starts_with(" ]"))
            return true;
    }
    return false;
}
} // namespace

const jsonmap::RecordMap<modelComments::MediaEmbed> &modelComments::MediaEmbed::JsonMap()
{
    // The struct has no members, so the table has no entries, and the contents of an embed cannot
    // be written back later.
    static const jsonmap::RecordMap<modelComments::MediaEmbed> map{};
    return map;
}

const jsonmap::RecordMap<modelComments::SecureMediaEmbed> &modelComments::SecureMediaEmbed::JsonMap()
{
    static const jsonmap::RecordMap<modelComments::SecureMediaEmbed> map{};
    return map;
}

const jsonmap::RecordMap<modelComments::Child> &modelComments::Child::JsonMap()
{
    // The data entry closes the circle: a child's Data2 can hold Replies, whose Data lists
    // children again.
    static const jsonmap::RecordMap<modelComments::Child> map{
        Field<&Child::kind>("kind"),
        Field<&Child::data>("data"),
    };
    return map;
}

const jsonmap::RecordMap<modelComments::Data> &modelComments::Data::JsonMap()
{
    static const jsonmap::RecordMap<modelComments::Data> map{
        Field<&Data::modhash>("modhash"),
        Field<&Data::children>("children"),
        Field<&Data::after>("after"),
        Field<&Data::before>("before"),
    };
    return map;
}

const jsonmap::RecordMap<modelComments::Comments> &modelComments::Comments::JsonMap()
{
    static const jsonmap::RecordMap<modelComments::Comments> map{
        Field<&Comments::kind>("kind"),
        Field<&Comments::data>("data"),
    };
    return map;
}

const jsonmap::RecordMap<modelComments::Replies> &modelComments::Replies::JsonMap()
{
    static const jsonmap::RecordMap<modelComments::Replies> map{
        Field<&Replies::kind>("kind"),
        Field<&Replies::data>("data"),
    };
    return map;
}

// The reader stores straight into the fields: nobody listens to a record being read (and it may
// be read on a pool thread), but the setters' derived fields are derived all the same.
const jsonmap::RecordMap<modelComments::Data2> &modelComments::Data2::JsonMap()
{
    // The map can name private members because JsonMap belongs to the class. Fields the app works
    // out for display, such as m_commentDepth, m_isOP and m_ShowChildren, have no key here and
    // keep their defaults until their setters are called.
    static const jsonmap::RecordMap<modelComments::Data2> map{

        jsonmap::Field<&modelComments::Data2::m_domain>("domain"),
        jsonmap::Field<&modelComments::Data2::m_context>("context"),
        jsonmap::Field<&modelComments::Data2::m_link_title>("link_title"),
        jsonmap::Field<&modelComments::Data2::m_banned_by>("banned_by"),
        jsonmap::Field<&modelComments::Data2::m_media_embed>("media_embed"),
        jsonmap::Field<&modelComments::Data2::m_subreddit>("subreddit"),
        jsonmap::Field<&modelComments::Data2::m_selftext_html>("selftext_html"),
        jsonmap::Field<&modelComments::Data2::m_selftext>("selftext"),
        jsonmap::Field<&modelComments::Data2::m_suggested_sort>("suggested_sort"),
        jsonmap::Field<&modelComments::Data2::m_user_reports>("user_reports"),
        jsonmap::Field<&modelComments::Data2::m_secure_media>("secure_media"),
        jsonmap::Field<&modelComments::Data2::m_link_flair_text>("link_flair_text"),
        jsonmap::Field<&modelComments::Data2::m_id>("id"),
        jsonmap::Field<&modelComments::Data2::m_from_kind>("from_kind"),
        jsonmap::Field<&modelComments::Data2::m_gilded>("gilded"),
        jsonmap::Field<&modelComments::Data2::m_archived>("archived"),
        jsonmap::Field<&modelComments::Data2::m_clicked>("clicked"),
        jsonmap::Field<&modelComments::Data2::m_report_reasons>("report_reasons"),
        jsonmap::Field<&modelComments::Data2::m_author>("author"),
        jsonmap::Field<&modelComments::Data2::m_media>("media"),
        jsonmap::Field<&modelComments::Data2::m_name>("name"),
        jsonmap::Field<&modelComments::Data2::m_approved_by>("approved_by"),
        jsonmap::Field<&modelComments::Data2::m_over_18>("over_18"),
        jsonmap::Field<&modelComments::Data2::m_hidden>("hidden"),
        jsonmap::Field<&modelComments::Data2::m_thumbnail>("thumbnail"),
        jsonmap::Field<&modelComments::Data2::m_subreddit_id>("subreddit_id"),
        jsonmap::Field<&modelComments::Data2::m_edited>("edited"),
        jsonmap::Field<&modelComments::Data2::m_link_flair_css_class>("link_flair_css_class"),
        jsonmap::Field<&modelComments::Data2::m_author_flair_css_class>("author_flair_css_class"),
        jsonmap::Field<&modelComments::Data2::m_downs>("downs"),
        jsonmap::Field<&modelComments::Data2::m_mod_reports>("mod_reports"),
        jsonmap::Field<&modelComments::Data2::m_secure_media_embed>("secure_media_embed"),
        jsonmap::Field<&modelComments::Data2::m_saved>("saved"),
        jsonmap::Field<&modelComments::Data2::m_removal_reason>("removal_reason"),
        jsonmap::Field<&modelComments::Data2::m_stickied>("stickied"),
        jsonmap::Field<&modelComments::Data2::m_from>("from"),
        jsonmap::Field<&modelComments::Data2::m_is_self>("is_self"),
        jsonmap::Field<&modelComments::Data2::m_from_id>("from_id"),
        jsonmap::Field<&modelComments::Data2::m_permalink>("permalink"),
        jsonmap::Field<&modelComments::Data2::m_locked>("locked"),
        jsonmap::Field<&modelComments::Data2::m_hide_score>("hide_score"),
        jsonmap::Field<&modelComments::Data2::m_created>("created"),
        jsonmap::Field<&modelComments::Data2::m_url>("url"),
        jsonmap::Field<&modelComments::Data2::m_author_flair_text>("author_flair_text"),
        jsonmap::Field<&modelComments::Data2::m_quarantine>("quarantine"),
        jsonmap::Field<&modelComments::Data2::m_title>("title"),
        jsonmap::Field<&modelComments::Data2::m_created_utc>("created_utc"),
        jsonmap::Field<&modelComments::Data2::m_ups>("ups"),
        jsonmap::Field<&modelComments::Data2::m_upvote_ratio>("upvote_ratio"),
        jsonmap::Field<&modelComments::Data2::m_num_comments>("num_comments"),
        jsonmap::Field<&modelComments::Data2::m_visited>("visited"),
        jsonmap::Field<&modelComments::Data2::m_num_reports>("num_reports"),
        jsonmap::Field<&modelComments::Data2::m_distinguished>("distinguished"),
        jsonmap::Field<&modelComments::Data2::m_link_id>("link_id"),
        jsonmap::Field<&modelComments::Data2::m_replies>("replies"),
        jsonmap::Field<&modelComments::Data2::m_parent_id>("parent_id"),
        jsonmap::Custom<&Data2::m_controversiality>("controversiality",
         [](Data2 &r, Element e) {
             // Converted into a local first, so a value that fails to convert leaves the record as
             // it was.
             std::optional<qint32> v;
             if (!jsonmap::Convert(e, v))
                 return false;
             // The setter is used here because it derives m_IsControversial and raises no signal.
             r.setControversiality(v);
             return true;
         }),
        jsonmap::Field<&modelComments::Data2::m_body_html>("body_html"),
        jsonmap::Field<&modelComments::Data2::m_score_hidden>("score_hidden"),
        jsonmap::Custom<&Data2::m_New>("new",
         [](Data2 &r, Element e) {
             // Repeats the rule of setNew without its signals, so the two must give the same text.
             std::optional<bool> v;
             if (!jsonmap::Convert(e, v))
                 return false;
             // A null on a fresh record equals the none already there, so the button text stays
             // empty for a record without a read state.
             if (v != r.m_New) {
                 r.m_New = v;
                 r.m_MarkAsButtonText = v == true ? QStringLiteral("mark as read") : QStringLiteral("mark as unread");
             }
             return true;
         }),
        jsonmap::Field<&modelComments::Data2::m_likes>("likes"),
        jsonmap::Field<&modelComments::Data2::m_score>("score"),
        jsonmap::Custom<&Data2::m_body>("body",
         [](Data2 &r, Element e) {
             // The body is stored first, and if that fails the flag is left alone, so it still
             // belongs to the old body.
             if (!jsonmap::MemberOf<&Data2::m_body>::Read(r, e))
                 return false;
             // The view points into the parsed document and is gone with it, so only the yes or no
             // is kept.
             std::string_view text;
             if (e.get(text) == simdjson::SUCCESS)
                 r.m_bodyHasEmptyLink = HasEmptyLink(text);
             else
                 r.m_bodyHasEmptyLink.reset();
             return true;
         }),
        jsonmap::FieldSpec<Data2>{"all_awardings",
         [](Data2 &r, Element e) {
             // An empty array makes no list object but only sets the flag, and all_awardings()
             // builds the list on demand. The flag is assigned for every value, so reading a
             // filled list over an empty one clears it.
             simdjson::dom::array array;
             r.m_awardingsUnmade = e.get(array) == simdjson::SUCCESS && array.size() == 0;
             if (r.m_awardingsUnmade) {
                 // Drops a list from an earlier read: while the flag is set, the pointer has to be
                 // null.
                 r.m_all_awardings.reset();
                 return true;
             }
             return jsonmap::Convert(e, r.m_all_awardings);
         },
         [](const Data2 &r) { return r.m_awardingsUnmade ? QJsonValue(QJsonArray()) : jsonmap::ToJson(r.m_all_awardings); }},
    };
    return map;
}

void modelComments::Data2::setControversiality(std::optional<qint32> value)
{
    // An equal value returns before the derived flag is touched, so a flag set by hand through
    // setIsControversial survives it.
    if (m_controversiality == value)
        return;
    m_controversiality = value;
    // 1 gives true, while 0, a negative number and none give false.
    m_IsControversial = value && *value > 0;
}

void modelComments::Data2::setNew(std::optional<bool> value)
{
    if (m_New == value)
        return;
    // Both the value and the text are stored before NewChanged goes out, so its listeners see a
    // matching pair. None counts as not true and gives "mark as unread".
    m_New = value;
    setMarkAsButtonText(value == true ? QStringLiteral("mark as read") : QStringLiteral("mark as unread"));
    OnPropertyChanged(QStringLiteral("New"));
}
