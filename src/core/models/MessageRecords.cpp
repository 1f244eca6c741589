/*
 * Supplies the field tables for the inbox records and the one thread setter that does more than
 * store its value. Each JsonMap() builds its table in a function-local static on the first call
 * and returns the same object by reference afterwards. The tables follow the nesting RootObject,
 * Data, Child, Data2, and the replies field of Data2 leads back to RootObject.
 */
#include "core/models/MessageRecords.h"

using jsonmap::Field;

// The field New is tied to the key "new", a reserved word in C++; the other keys equal their field
// names. Renaming a field must leave its key as it is.
const jsonmap::RecordMap<Messages::Data2> &Messages::Data2::JsonMap()
{
    static const jsonmap::RecordMap<Messages::Data2> map{
        jsonmap::Field<&Messages::Data2::body>("body"),
        jsonmap::Field<&Messages::Data2::was_comment>("was_comment"),
        jsonmap::Field<&Messages::Data2::first_message>("first_message"),
        jsonmap::Field<&Messages::Data2::name>("name"),
        jsonmap::Field<&Messages::Data2::first_message_name>("first_message_name"),
        jsonmap::Field<&Messages::Data2::created>("created"),
        jsonmap::Field<&Messages::Data2::dest>("dest"),
        jsonmap::Field<&Messages::Data2::author>("author"),
        jsonmap::Field<&Messages::Data2::created_utc>("created_utc"),
        jsonmap::Field<&Messages::Data2::body_html>("body_html"),
        jsonmap::Field<&Messages::Data2::subreddit>("subreddit"),
        jsonmap::Field<&Messages::Data2::parent_id>("parent_id"),
        jsonmap::Field<&Messages::Data2::context>("context"),
        jsonmap::Field<&Messages::Data2::replies>("replies"),
        jsonmap::Field<&Messages::Data2::id>("id"),
        jsonmap::Field<&Messages::Data2::New>("new"),
        jsonmap::Field<&Messages::Data2::distinguished>("distinguished"),
        jsonmap::Field<&Messages::Data2::subject>("subject"),
        jsonmap::Field<&Messages::Data2::link_title>("link_title"),
        jsonmap::Field<&Messages::Data2::likes>("likes"),
    };
    return map;
}

const jsonmap::RecordMap<Messages::Child> &Messages::Child::JsonMap()
{
    static const jsonmap::RecordMap<Messages::Child> map{
        jsonmap::Field<&Messages::Child::kind>("kind"),
        jsonmap::Field<&Messages::Child::data>("data"),
    };
    return map;
}

const jsonmap::RecordMap<Messages::Data> &Messages::Data::JsonMap()
{
    static const jsonmap::RecordMap<Messages::Data> map{
        jsonmap::Field<&Messages::Data::modhash>("modhash"),
        jsonmap::Field<&Messages::Data::children>("children"),
        jsonmap::Field<&Messages::Data::after>("after"),
        jsonmap::Field<&Messages::Data::before>("before"),
    };
    return map;
}

const jsonmap::RecordMap<Messages::RootObject> &Messages::RootObject::JsonMap()
{
    static const jsonmap::RecordMap<Messages::RootObject> map{
        jsonmap::Field<&Messages::RootObject::kind>("kind"),
        jsonmap::Field<&Messages::RootObject::data>("data"),
    };
    return map;
}

// Keeps the button text in step with the flag, since the button offers the opposite state:
// setNew(true) on a fresh thread gives "mark as read", and a later setNew(false) gives "mark as
// unread". Setting the value already held leaves both alone.
void Messages::MessageThread::setNew(bool value)
{
    if (m_New == value)
        return;
    m_New = value;
    // The text changes before New is announced, so a handler of New already reads the matching
    // label.
    setMarkAsButtonText(value ? QStringLiteral("mark as read") : QStringLiteral("mark as unread"));
    OnPropertyChanged(QStringLiteral("New"));
}
