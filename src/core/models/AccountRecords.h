/*
 * Plain structs and one QObject hold the account data. AccountInfo and AccessTokenModel are flat,
 * while ProfileModel holds a shared Data tree that leads through Features down to single
 * experiments. The member types tell how much is known about absence: an empty optional or a null
 * pointer means that no value was stored, while a plain bool or number only shows its default.
 * Each struct's static JsonMap() ties its members to JSON keys.
 */
#pragma once
// Records of the signed-in account, a user's about page and the sign-in token reply.
#include "core/models/JsonMapping.h"
#include "core/bindable/ViewModelBase.h"

#include <QJsonValue>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

// The signed-in account ("/api/v1/me", a bare object).
struct AccountInfo
{
    // Not optional, so "not given" looks the same as false; Data::is_employee can tell the two
    // apart.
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
    // Kept as a raw JSON value, null by default, so a reader must check its type before using it
    // as a number.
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
    // Starts at 0, so a 0 here cannot be told from a lifetime that was never given.
    qint32 expires_in = 0;
    QString refresh_token;
    QString scope;
    static const jsonmap::RecordMap<AccessTokenModel> &JsonMap();
};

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
        // Three states: true, false and not given. Testing the optional itself only asks whether
        // it is set; value_or(false) reads an unset switch as off.
        std::optional<bool> live_happening_now;
        std::optional<bool> adserver_reporting;
        // Null until an experiment is stored, so check it before reading variant. Copying Features
        // copies the pointer, and both copies then share one Experiment.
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

    // The payload of the profile, held by ProfileModel behind a shared_ptr. It is declared after
    // Features because one of its members names that type.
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
    // Assigns without raising PropertyChanged, and kind is declared CONSTANT, so a QML binding
    // that has read it is not refreshed. Set it before the object reaches a view.
    void setKind(const QString &value) { m_kind = value; }
    // Hands out the shared Data itself, not a copy: a change made through it is seen by every
    // holder. The pointer is null while no data was set. It is not a Q_PROPERTY, so QML cannot
    // bind to it as it does to kind.
    std::shared_ptr<ProfileModel::Data> data() const { return m_data; }
    void setData(const std::shared_ptr<ProfileModel::Data> &value) { m_data = value; }

private:
    QString m_kind;
    // Shared ownership: whoever took the pointer from data() keeps the Data alive after this
    // object is gone.
    std::shared_ptr<ProfileModel::Data> m_data;
};
