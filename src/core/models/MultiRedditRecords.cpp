/*
 * Supplies the field tables that tie the multireddit records to their JSON keys. Each JsonMap()
 * builds its table once, on the first call, and returns a reference that stays valid from then on.
 * RootObject leads to Data, and Data to its Subreddit entries, each type bringing its own table.
 */
#include "core/models/MultiRedditRecords.h"

using jsonmap::Field;

// Just the name is mapped, so nothing else about a member subreddit is kept.
const jsonmap::RecordMap<MultiRedditsModel::Subreddit> &MultiRedditsModel::Subreddit::JsonMap()
{
    static const jsonmap::RecordMap<MultiRedditsModel::Subreddit> map{
        jsonmap::Field<&MultiRedditsModel::Subreddit::name>("name"),
    };
    return map;
}

// Every key equals its field name here. The key is the service's spelling, so it must stay put
// when a field is renamed, and a new field needs an entry of its own to be mapped.
const jsonmap::RecordMap<MultiRedditsModel::Data> &MultiRedditsModel::Data::JsonMap()
{
    static const jsonmap::RecordMap<MultiRedditsModel::Data> map{
        jsonmap::Field<&MultiRedditsModel::Data::can_edit>("can_edit"),
        jsonmap::Field<&MultiRedditsModel::Data::display_name>("display_name"),
        jsonmap::Field<&MultiRedditsModel::Data::name>("name"),
        jsonmap::Field<&MultiRedditsModel::Data::description_html>("description_html"),
        jsonmap::Field<&MultiRedditsModel::Data::created>("created"),
        jsonmap::Field<&MultiRedditsModel::Data::copied_from>("copied_from"),
        jsonmap::Field<&MultiRedditsModel::Data::icon_url>("icon_url"),
        jsonmap::Field<&MultiRedditsModel::Data::subreddits>("subreddits"),
        jsonmap::Field<&MultiRedditsModel::Data::created_utc>("created_utc"),
        jsonmap::Field<&MultiRedditsModel::Data::key_color>("key_color"),
        jsonmap::Field<&MultiRedditsModel::Data::visibility>("visibility"),
        jsonmap::Field<&MultiRedditsModel::Data::icon_name>("icon_name"),
        jsonmap::Field<&MultiRedditsModel::Data::weighting_scheme>("weighting_scheme"),
        jsonmap::Field<&MultiRedditsModel::Data::path>("path"),
        jsonmap::Field<&MultiRedditsModel::Data::description_md>("description_md"),
    };
    return map;
}

const jsonmap::RecordMap<MultiRedditsModel::RootObject> &MultiRedditsModel::RootObject::JsonMap()
{
    static const jsonmap::RecordMap<MultiRedditsModel::RootObject> map{
        jsonmap::Field<&MultiRedditsModel::RootObject::kind>("kind"),
        jsonmap::Field<&MultiRedditsModel::RootObject::data>("data"),
    };
    return map;
}
