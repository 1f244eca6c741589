/*
 * Ties the keys of a flair selector reply to record members, one static table per record, built on
 * its first JsonMap call and shared by reference afterwards.
 */
#include "core/models/FlairRecords.h"

using jsonmap::Field;

const jsonmap::RecordMap<FlairModel::Choice> &FlairModel::Choice::JsonMap()
{
    // Keys match exactly first, then ignoring ASCII case: "Flair_Text" fills flair_text unless the
    // exact key is there too.
    static const jsonmap::RecordMap<FlairModel::Choice> map{
        Field<&Choice::flair_css_class>("flair_css_class"),
        Field<&Choice::flair_template_id>("flair_template_id"),
        Field<&Choice::flair_text_editable>("flair_text_editable"),
        Field<&Choice::flair_position>("flair_position"),
        Field<&Choice::flair_text>("flair_text"),
    };
    return map;
}


const jsonmap::RecordMap<FlairModel::Current> &FlairModel::Current::JsonMap()
{
    // The QJsonValue members keep a JSON null as Null; flair_position, a QString, turns it into a
    // null string.
    static const jsonmap::RecordMap<FlairModel::Current> map{
        jsonmap::Field<&FlairModel::Current::flair_css_class>("flair_css_class"),
        jsonmap::Field<&FlairModel::Current::flair_template_id>("flair_template_id"),
        jsonmap::Field<&FlairModel::Current::flair_text>("flair_text"),
        jsonmap::Field<&FlairModel::Current::flair_position>("flair_position"),
    };
    return map;
}

const jsonmap::RecordMap<FlairModel::RootObject> &FlairModel::RootObject::JsonMap()
{
    static const jsonmap::RecordMap<FlairModel::RootObject> map{
        jsonmap::Field<&FlairModel::RootObject::current>("current"),
        jsonmap::Field<&FlairModel::RootObject::choices>("choices"),
    };
    return map;
}
