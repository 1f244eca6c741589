/*
 * Lists, for each account record, which JSON key belongs to which member. Each JsonMap() builds
 * its table once, on the first call, and returns a reference to that same table from then on. The
 * profile tables form a chain: ProfileModel holds Data, Data holds Features, and some Features
 * members hold an Experiment, each level describing only its own members. Keys and member names
 * are written separately, so renaming a member leaves its key as it is.
 */
#include "core/models/AccountRecords.h"

using jsonmap::Field;

// The function-local static is built on first use, so it does not depend on the start-up order of
// other static objects, and C++ lets one thread build it while others wait. The reference stays
// valid until static objects are destroyed at exit; callers do not own it.
const jsonmap::RecordMap<AccountInfo> &AccountInfo::JsonMap()
{
    // Eighteen rows for eighteen members, in the order of the header, so the two lists can be
    // compared line by line. A member added to the struct needs a row here; the compiler does not
    // notice a missing one.
    static const jsonmap::RecordMap<AccountInfo> map{
        jsonmap::Field<&AccountInfo::is_employee>("is_employee"),
        jsonmap::Field<&AccountInfo::name>("name"),
        jsonmap::Field<&AccountInfo::created>("created"),
        jsonmap::Field<&AccountInfo::hide_from_robots>("hide_from_robots"),
        jsonmap::Field<&AccountInfo::is_suspended>("is_suspended"),
        jsonmap::Field<&AccountInfo::created_utc>("created_utc"),
        jsonmap::Field<&AccountInfo::link_karma>("link_karma"),
        jsonmap::Field<&AccountInfo::in_beta>("in_beta"),
        jsonmap::Field<&AccountInfo::comment_karma>("comment_karma"),
        jsonmap::Field<&AccountInfo::over_18>("over_18"),
        jsonmap::Field<&AccountInfo::is_gold>("is_gold"),
        jsonmap::Field<&AccountInfo::is_mod>("is_mod"),
        jsonmap::Field<&AccountInfo::id>("id"),
        jsonmap::Field<&AccountInfo::gold_expiration>("gold_expiration"),
        jsonmap::Field<&AccountInfo::inbox_count>("inbox_count"),
        jsonmap::Field<&AccountInfo::has_verified_email>("has_verified_email"),
        jsonmap::Field<&AccountInfo::gold_creddits>("gold_creddits"),
        jsonmap::Field<&AccountInfo::suspension_expiration_utc>("suspension_expiration_utc"),
    };
    return map;
}

// The five keys are the standard OAuth 2.0 token response names, so they must keep this exact
// spelling even if the members are renamed.
const jsonmap::RecordMap<AccessTokenModel> &AccessTokenModel::JsonMap()
{
    static const jsonmap::RecordMap<AccessTokenModel> map{
        jsonmap::Field<&AccessTokenModel::access_token>("access_token"),
        jsonmap::Field<&AccessTokenModel::token_type>("token_type"),
        jsonmap::Field<&AccessTokenModel::expires_in>("expires_in"),
        jsonmap::Field<&AccessTokenModel::refresh_token>("refresh_token"),
        jsonmap::Field<&AccessTokenModel::scope>("scope"),
    };
    return map;
}

// One table serves the type behind all the shared_ptr<Experiment> members of Features, so a new
// experiment field needs one row here rather than one for each switch.
const jsonmap::RecordMap<ProfileModel::Experiment> &ProfileModel::Experiment::JsonMap()
{
    static const jsonmap::RecordMap<ProfileModel::Experiment> map{
        jsonmap::Field<&ProfileModel::Experiment::variant>("variant"),
        jsonmap::Field<&ProfileModel::Experiment::experiment_id>("experiment_id"),
    };
    return map;
}

// Seven rows point at a shared_ptr<Experiment>, the other 38 at an optional bool. The rows do not
// show which is which: the type comes with the member pointer, so changing a member's type in the
// header changes its row without an edit here.
const jsonmap::RecordMap<ProfileModel::Features> &ProfileModel::Features::JsonMap()
{
    // Key and member are the same text in each row. A copied row with only one of the two edited
    // still compiles and would tie a key to the wrong member, for example "ads_auction" to
    // ads_prefs, as both are optional bools.
    static const jsonmap::RecordMap<ProfileModel::Features> map{
        jsonmap::Field<&ProfileModel::Features::live_happening_now>("live_happening_now"),
        jsonmap::Field<&ProfileModel::Features::adserver_reporting>("adserver_reporting"),
        jsonmap::Field<&ProfileModel::Features::mweb_xpromo_interstitial_fp_v2>("mweb_xpromo_interstitial_fp_v2"),
        jsonmap::Field<&ProfileModel::Features::ads_auto_refund>("ads_auto_refund"),
        jsonmap::Field<&ProfileModel::Features::mweb_xpromo_interstitial_listing_android>("mweb_xpromo_interstitial_listing_android"),
        jsonmap::Field<&ProfileModel::Features::mobile_web_targeting>("mobile_web_targeting"),
        jsonmap::Field<&ProfileModel::Features::ads_auction>("ads_auction"),
        jsonmap::Field<&ProfileModel::Features::adzerk_do_not_track>("adzerk_do_not_track"),
        jsonmap::Field<&ProfileModel::Features::whitelisted_pms>("whitelisted_pms"),
        jsonmap::Field<&ProfileModel::Features::show_rules_on_submit_page>("show_rules_on_submit_page"),
        jsonmap::Field<&ProfileModel::Features::sticky_comments>("sticky_comments"),
        jsonmap::Field<&ProfileModel::Features::upgrade_cookies>("upgrade_cookies"),
        jsonmap::Field<&ProfileModel::Features::ads_prefs>("ads_prefs"),
        jsonmap::Field<&ProfileModel::Features::mweb_xpromo_interstitial_listing_ios>("mweb_xpromo_interstitial_listing_ios"),
        jsonmap::Field<&ProfileModel::Features::legacy_search_pref>("legacy_search_pref"),
        jsonmap::Field<&ProfileModel::Features::orangereds_as_emails>("orangereds_as_emails"),
        jsonmap::Field<&ProfileModel::Features::mweb_xpromo_interstitial_fp_ios>("mweb_xpromo_interstitial_fp_ios"),
        jsonmap::Field<&ProfileModel::Features::expando_events>("expando_events"),
        jsonmap::Field<&ProfileModel::Features::eu_cookie_policy>("eu_cookie_policy"),
        jsonmap::Field<&ProfileModel::Features::utm_comment_links>("utm_comment_links"),
        jsonmap::Field<&ProfileModel::Features::force_https>("force_https"),
        jsonmap::Field<&ProfileModel::Features::mobile_native_banner>("mobile_native_banner"),
        jsonmap::Field<&ProfileModel::Features::do_not_track>("do_not_track"),
        jsonmap::Field<&ProfileModel::Features::outbound_clicktracking>("outbound_clicktracking"),
        jsonmap::Field<&ProfileModel::Features::image_uploads>("image_uploads"),
        jsonmap::Field<&ProfileModel::Features::new_loggedin_cache_policy>("new_loggedin_cache_policy"),
        jsonmap::Field<&ProfileModel::Features::mweb_xpromo_interstitial_listing_v2>("mweb_xpromo_interstitial_listing_v2"),
        jsonmap::Field<&ProfileModel::Features::https_redirect>("https_redirect"),
        jsonmap::Field<&ProfileModel::Features::screenview_events>("screenview_events"),
        jsonmap::Field<&ProfileModel::Features::pause_ads>("pause_ads"),
        jsonmap::Field<&ProfileModel::Features::programmatic_ads>("programmatic_ads"),
        jsonmap::Field<&ProfileModel::Features::give_hsts_grants>("give_hsts_grants"),
        jsonmap::Field<&ProfileModel::Features::new_report_dialog>("new_report_dialog"),
        jsonmap::Field<&ProfileModel::Features::moat_tracking>("moat_tracking"),
        jsonmap::Field<&ProfileModel::Features::subreddit_rules>("subreddit_rules"),
        jsonmap::Field<&ProfileModel::Features::mobile_settings>("mobile_settings"),
        jsonmap::Field<&ProfileModel::Features::adzerk_reporting_2>("adzerk_reporting_2"),
        jsonmap::Field<&ProfileModel::Features::activity_service_write>("activity_service_write"),
        jsonmap::Field<&ProfileModel::Features::ads_auto_extend>("ads_auto_extend"),
        jsonmap::Field<&ProfileModel::Features::interest_targeting>("interest_targeting"),
        jsonmap::Field<&ProfileModel::Features::post_embed>("post_embed"),
        jsonmap::Field<&ProfileModel::Features::scroll_events>("scroll_events"),
        jsonmap::Field<&ProfileModel::Features::mweb_xpromo_interstitial_fp_android>("mweb_xpromo_interstitial_fp_android"),
        jsonmap::Field<&ProfileModel::Features::adblock_test>("adblock_test"),
        jsonmap::Field<&ProfileModel::Features::activity_service_read>("activity_service_read"),
    };
    return map;
}

// The "features" row leads to a nested record through a shared_ptr, which starts null in Data.
// Keys that also occur in AccountInfo are listed again because the two structs share no base.
const jsonmap::RecordMap<ProfileModel::Data> &ProfileModel::Data::JsonMap()
{
    // Some keys shared with AccountInfo differ in type: is_employee is an optional bool here and a
    // plain bool there, so a row copied between the tables can mean something else.
    static const jsonmap::RecordMap<ProfileModel::Data> map{
        jsonmap::Field<&ProfileModel::Data::is_employee>("is_employee"),
        jsonmap::Field<&ProfileModel::Data::features>("features"),
        jsonmap::Field<&ProfileModel::Data::is_friend>("is_friend"),
        jsonmap::Field<&ProfileModel::Data::is_suspended>("is_suspended"),
        jsonmap::Field<&ProfileModel::Data::gold_expiration>("gold_expiration"),
        jsonmap::Field<&ProfileModel::Data::id>("id"),
        jsonmap::Field<&ProfileModel::Data::suspension_expiration_utc>("suspension_expiration_utc"),
        jsonmap::Field<&ProfileModel::Data::over_18>("over_18"),
        jsonmap::Field<&ProfileModel::Data::is_gold>("is_gold"),
        jsonmap::Field<&ProfileModel::Data::is_mod>("is_mod"),
        jsonmap::Field<&ProfileModel::Data::has_verified_email>("has_verified_email"),
        jsonmap::Field<&ProfileModel::Data::has_mod_mail>("has_mod_mail"),
        jsonmap::Field<&ProfileModel::Data::hide_from_robots>("hide_from_robots"),
        jsonmap::Field<&ProfileModel::Data::modhash>("modhash"),
        jsonmap::Field<&ProfileModel::Data::link_karma>("link_karma"),
        jsonmap::Field<&ProfileModel::Data::inbox_count>("inbox_count"),
        jsonmap::Field<&ProfileModel::Data::has_mail>("has_mail"),
        jsonmap::Field<&ProfileModel::Data::name>("name"),
        jsonmap::Field<&ProfileModel::Data::created>("created"),
        jsonmap::Field<&ProfileModel::Data::gold_creddits>("gold_creddits"),
        jsonmap::Field<&ProfileModel::Data::created_utc>("created_utc"),
        jsonmap::Field<&ProfileModel::Data::in_beta>("in_beta"),
        jsonmap::Field<&ProfileModel::Data::comment_karma>("comment_karma"),
    };
    return map;
}

// m_kind and m_data are private. Their member pointers can be named here because this is a member
// of ProfileModel; the same table in an ordinary free function would not compile.
const jsonmap::RecordMap<ProfileModel> &ProfileModel::JsonMap()
{
    // The rows name the members themselves, not setKind or setData, so logic added to those
    // setters would not run for a value written through these pointers. The keys go without the m_
    // prefix.
    static const jsonmap::RecordMap<ProfileModel> map{

        jsonmap::Field<&ProfileModel::m_kind>("kind"),
        jsonmap::Field<&ProfileModel::m_data>("data"),
    };
    return map;
}
