/*
 * Ties the keys of subreddit replies to the record members that hold their values, for two
 * families of records: SideBar and Models. Each JsonMap builds its table on the first call and
 * returns a reference to that one table from then on. Both families pair an envelope of "kind" and
 * "data" with a record of subreddit properties, and Models adds a listing level with children and
 * paging keys between its envelopes. The tables hold no reply data; they only say which key
 * belongs to which member.
 */
#include "core/models/SubredditRecords.h"

using jsonmap::Field;

// The keys lack the m_ prefix of the members, so each entry spells out both. Because the table is
// built inside a member function, it may name the members whatever their access.
const jsonmap::RecordMap<SideBar::Data> &SideBar::Data::JsonMap()
{
    // A function-local static is initialised once, even when several threads make the first call
    // together, and lives until the program ends, so callers may keep the reference. The member is
    // a template argument, so renaming it without changing its entry stops the build; the key is a
    // plain string, and a typo in it would compile. accounts_active, subscribers and
    // comment_score_hide_mins use NullableField, the others Field.
    static const jsonmap::RecordMap<SideBar::Data> map{

        jsonmap::Field<&SideBar::Data::m_banner_img>("banner_img"),
        jsonmap::Field<&SideBar::Data::m_submit_text_html>("submit_text_html"),
        jsonmap::Field<&SideBar::Data::m_user_is_banned>("user_is_banned"),
        jsonmap::Field<&SideBar::Data::m_wiki_enabled>("wiki_enabled"),
        jsonmap::Field<&SideBar::Data::m_show_media>("show_media"),
        jsonmap::Field<&SideBar::Data::m_id>("id"),
        jsonmap::Field<&SideBar::Data::m_user_is_contributor>("user_is_contributor"),
        jsonmap::Field<&SideBar::Data::m_submit_text>("submit_text"),
        jsonmap::Field<&SideBar::Data::m_display_name>("display_name"),
        jsonmap::Field<&SideBar::Data::m_header_img>("header_img"),
        jsonmap::Field<&SideBar::Data::m_description_html>("description_html"),
        jsonmap::Field<&SideBar::Data::m_title>("title"),
        jsonmap::Field<&SideBar::Data::m_collapse_deleted_comments>("collapse_deleted_comments"),
        jsonmap::Field<&SideBar::Data::m_public_description>("public_description"),
        jsonmap::Field<&SideBar::Data::m_over18>("over18"),
        jsonmap::Field<&SideBar::Data::m_public_description_html>("public_description_html"),
        jsonmap::Field<&SideBar::Data::m_icon_size>("icon_size"),
        jsonmap::Field<&SideBar::Data::m_suggested_comment_sort>("suggested_comment_sort"),
        jsonmap::Field<&SideBar::Data::m_icon_img>("icon_img"),
        jsonmap::Field<&SideBar::Data::m_header_title>("header_title"),
        jsonmap::Field<&SideBar::Data::m_description>("description"),
        jsonmap::Field<&SideBar::Data::m_user_is_muted>("user_is_muted"),
        jsonmap::Field<&SideBar::Data::m_submit_link_label>("submit_link_label"),
        jsonmap::NullableField<&SideBar::Data::m_accounts_active>("accounts_active"),
        jsonmap::Field<&SideBar::Data::m_public_traffic>("public_traffic"),
        jsonmap::Field<&SideBar::Data::m_header_size>("header_size"),
        jsonmap::NullableField<&SideBar::Data::m_subscribers>("subscribers"),
        jsonmap::Field<&SideBar::Data::m_submit_text_label>("submit_text_label"),
        jsonmap::Field<&SideBar::Data::m_lang>("lang"),
        jsonmap::Field<&SideBar::Data::m_key_color>("key_color"),
        jsonmap::Field<&SideBar::Data::m_name>("name"),
        jsonmap::Field<&SideBar::Data::m_created>("created"),
        jsonmap::Field<&SideBar::Data::m_url>("url"),
        jsonmap::Field<&SideBar::Data::m_quarantine>("quarantine"),
        jsonmap::Field<&SideBar::Data::m_hide_ads>("hide_ads"),
        jsonmap::Field<&SideBar::Data::m_created_utc>("created_utc"),
        jsonmap::Field<&SideBar::Data::m_banner_size>("banner_size"),
        jsonmap::Field<&SideBar::Data::m_user_is_moderator>("user_is_moderator"),
        jsonmap::Field<&SideBar::Data::m_user_sr_theme_enabled>("user_sr_theme_enabled"),
        jsonmap::Field<&SideBar::Data::m_show_media_preview>("show_media_preview"),
        jsonmap::NullableField<&SideBar::Data::m_comment_score_hide_mins>("comment_score_hide_mins"),
        jsonmap::Field<&SideBar::Data::m_subreddit_type>("subreddit_type"),
        jsonmap::Field<&SideBar::Data::m_submission_type>("submission_type"),
        jsonmap::Field<&SideBar::Data::m_user_is_subscriber>("user_is_subscriber"),
    };
    return map;
}

// The envelope around the sidebar's properties: "kind" sits beside "data" in the object and not
// inside it.
const jsonmap::RecordMap<SideBar::SubInfo> &SideBar::SubInfo::JsonMap()
{
    // The short names work here because Field comes from the using-declaration at the top and
    // SubInfo is looked up in the class's own scope.
    static const jsonmap::RecordMap<SideBar::SubInfo> map{
        Field<&SubInfo::kind>("kind"),
        Field<&SubInfo::data>("data"),
    };
    return map;
}


// Covers the same keys as SideBar::Data except show_media and show_media_preview, which have no
// entry here. A key added for one record is not picked up by the other, so a property needed in
// both has to be entered twice.
const jsonmap::RecordMap<Models::Data1> &Models::Data1::JsonMap()
{
    // All entries use Field, including the three that SideBar::Data maps with NullableField. An
    // entry moved between the two tables therefore needs its kind checked against the member,
    // besides the member's prefix.
    static const jsonmap::RecordMap<Models::Data1> map{
        jsonmap::Field<&Models::Data1::banner_img>("banner_img"),
        jsonmap::Field<&Models::Data1::submit_text_html>("submit_text_html"),
        jsonmap::Field<&Models::Data1::user_is_banned>("user_is_banned"),
        jsonmap::Field<&Models::Data1::wiki_enabled>("wiki_enabled"),
        jsonmap::Field<&Models::Data1::id>("id"),
        jsonmap::Field<&Models::Data1::user_is_contributor>("user_is_contributor"),
        jsonmap::Field<&Models::Data1::submit_text>("submit_text"),
        jsonmap::Field<&Models::Data1::display_name>("display_name"),
        jsonmap::Field<&Models::Data1::header_img>("header_img"),
        jsonmap::Field<&Models::Data1::description_html>("description_html"),
        jsonmap::Field<&Models::Data1::title>("title"),
        jsonmap::Field<&Models::Data1::collapse_deleted_comments>("collapse_deleted_comments"),
        jsonmap::Field<&Models::Data1::public_description>("public_description"),
        jsonmap::Field<&Models::Data1::over18>("over18"),
        jsonmap::Field<&Models::Data1::public_description_html>("public_description_html"),
        jsonmap::Field<&Models::Data1::icon_size>("icon_size"),
        jsonmap::Field<&Models::Data1::suggested_comment_sort>("suggested_comment_sort"),
        jsonmap::Field<&Models::Data1::icon_img>("icon_img"),
        jsonmap::Field<&Models::Data1::header_title>("header_title"),
        jsonmap::Field<&Models::Data1::description>("description"),
        jsonmap::Field<&Models::Data1::user_is_muted>("user_is_muted"),
        jsonmap::Field<&Models::Data1::submit_link_label>("submit_link_label"),
        jsonmap::Field<&Models::Data1::accounts_active>("accounts_active"),
        jsonmap::Field<&Models::Data1::public_traffic>("public_traffic"),
        jsonmap::Field<&Models::Data1::header_size>("header_size"),
        jsonmap::Field<&Models::Data1::subscribers>("subscribers"),
        jsonmap::Field<&Models::Data1::submit_text_label>("submit_text_label"),
        jsonmap::Field<&Models::Data1::lang>("lang"),
        jsonmap::Field<&Models::Data1::key_color>("key_color"),
        jsonmap::Field<&Models::Data1::name>("name"),
        jsonmap::Field<&Models::Data1::created>("created"),
        jsonmap::Field<&Models::Data1::url>("url"),
        jsonmap::Field<&Models::Data1::quarantine>("quarantine"),
        jsonmap::Field<&Models::Data1::hide_ads>("hide_ads"),
        jsonmap::Field<&Models::Data1::created_utc>("created_utc"),
        jsonmap::Field<&Models::Data1::banner_size>("banner_size"),
        jsonmap::Field<&Models::Data1::user_is_moderator>("user_is_moderator"),
        jsonmap::Field<&Models::Data1::user_sr_theme_enabled>("user_sr_theme_enabled"),
        jsonmap::Field<&Models::Data1::comment_score_hide_mins>("comment_score_hide_mins"),
        jsonmap::Field<&Models::Data1::subreddit_type>("subreddit_type"),
        jsonmap::Field<&Models::Data1::submission_type>("submission_type"),
        jsonmap::Field<&Models::Data1::user_is_subscriber>("user_is_subscriber"),
    };
    return map;
}

// The envelope of one listing element. In Reddit's API "kind" names the type of the thing in
// "data", for example t5 for a subreddit.
const jsonmap::RecordMap<Models::Child> &Models::Child::JsonMap()
{
    static const jsonmap::RecordMap<Models::Child> map{
        jsonmap::Field<&Models::Child::kind>("kind"),
        jsonmap::Field<&Models::Child::data>("data"),
    };
    return map;
}

// The body of a listing: its elements and the keys for moving between pages. In Reddit's API
// "after" is the name to request the next page from and is null on the last page; "before" does
// the same in the other direction.
const jsonmap::RecordMap<Models::Data> &Models::Data::JsonMap()
{
    static const jsonmap::RecordMap<Models::Data> map{
        jsonmap::Field<&Models::Data::modhash>("modhash"),
        jsonmap::Field<&Models::Data::children>("children"),
        jsonmap::Field<&Models::Data::after>("after"),
        jsonmap::Field<&Models::Data::before>("before"),
    };
    return map;
}

// The outermost object of a subreddit listing. Its shape equals that of Child, but here "data" is
// the listing body with its children, not the properties of a single subreddit.
const jsonmap::RecordMap<Models::SubReddit> &Models::SubReddit::JsonMap()
{
    // Only these two top-level keys are mapped; the paging keys have to be reached through "data".
    static const jsonmap::RecordMap<Models::SubReddit> map{
        jsonmap::Field<&Models::SubReddit::kind>("kind"),
        jsonmap::Field<&Models::SubReddit::data>("data"),
    };
    return map;
}
