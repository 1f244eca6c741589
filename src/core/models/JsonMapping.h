#pragma once
// One mapping from the service's JSON objects to records, shared by every record type.
//
// Each record type owns a table of field descriptors (JSON key + reader), built once. Reading an
// object walks its members once: a member whose key equals a field's name is taken for that
// field; failing that, a key differing only in letter case is taken unless an exact key for the
// same field exists. Fields are then converted in table order, so setter logic that derives one
// field from another sees them in declaration order.
//
// Long lists of records (a comment page's top-level comments) are mapped on several threads; the
// result is the same as on one. The readers hand every bindable record to the application thread.
//
// Conversions: absent keys leave defaults; null gives no string / no object / no list / no value,
// and fails plain numbers and booleans; "" where an object or a list is expected gives none; a
// number where a boolean is expected is true when not zero; "any JSON value" keeps a QJsonValue.
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QVarLengthArray>
#include <functional>
#include <memory>
#include <optional>
#include <simdjson.h>
#include <string_view>
#include <type_traits>
#include <vector>

namespace jsonmap {

using Element = simdjson::dom::element;

template <typename R>
struct FieldSpec
{
    std::string_view key;
    // False on a conversion error, which fails the whole read.
    bool (*read)(R &record, Element value);
    // The field's value back as JSON (tools and tests print records with it).
    QJsonValue (*dump)(const R &record);
};

// Key lookup shared by all tables: folded-key hash, exact match preferred.
class KeyIndex
{
public:
    explicit KeyIndex(std::vector<std::string_view> keys);
    struct Hit
    {
        int index = -1;
        bool exact = false;
    };
    Hit Find(std::string_view key) const;
    int Count() const { return int(m_keys.size()); }
    int Id() const { return m_id; }

private:
    int m_id = 0;
    std::vector<std::string_view> m_keys;
    std::vector<std::string> m_folded;
    std::vector<int> m_slots; // field index + 1, 0 empty
    size_t m_mask = 0;
    // Exact keys by a hash of a few of their bytes: most keys looked up are a field's own or no
    // field's, and those need no folding.
    std::vector<int> m_exactSlots; // field index + 1, 0 empty
    size_t m_exactMask = 0;
    bool m_upperKeys = false; // a field's key has a capital letter
};

// The key path of the last failed read on this thread ("data.children.score"), for messages.
void NoteFailedKey(std::string_view key);
std::string TakeFailedPath();

// How a field's member was picked. Not a character type: the stores through it then cannot alias
// the key cache, which the pick loop would otherwise read again after every store.
enum class Pick : unsigned char { None, Folded, Exact };

// Picks, for each field, the member that fills it; returns false when value is not an object.
bool Choose(const KeyIndex &index, Element value, Element *chosen, Pick *state);

template <typename R>
class RecordMap
{
public:
    RecordMap(std::initializer_list<FieldSpec<R>> fields) : m_fields(fields), m_index(Keys(m_fields)) {}

    bool Read(R &record, Element value) const
    {
        const int n = int(m_fields.size());
        QVarLengthArray<Element, 128> chosen(n);
        QVarLengthArray<Pick, 128> state(n);
        std::fill(state.begin(), state.end(), Pick::None);
        if (!Choose(m_index, value, chosen.data(), state.data()))
            return false;
        for (int i = 0; i < n; ++i) {
            if (state[i] != Pick::None && !m_fields[size_t(i)].read(record, chosen[i])) {
                NoteFailedKey(m_fields[size_t(i)].key);
                return false;
            }
        }
        return true;
    }

    QJsonObject Dump(const R &record) const
    {
        QJsonObject object;
        for (const auto &f : m_fields)
            object.insert(QLatin1String(f.key.data(), qsizetype(f.key.size())), f.dump(record));
        return object;
    }

    const std::vector<FieldSpec<R>> &Fields() const { return m_fields; }

private:
    static std::vector<std::string_view> Keys(const std::vector<FieldSpec<R>> &fields)
    {
        std::vector<std::string_view> keys;
        keys.reserve(fields.size());
        for (const auto &f : fields)
            keys.push_back(f.key);
        return keys;
    }
    std::vector<FieldSpec<R>> m_fields;
    KeyIndex m_index;
};

// ---- conversions -------------------------------------------------------------------------------

// Text: a JSON string (an empty one stays an empty, non-null QString); null gives a null QString;
// numbers and booleans give their JSON text; objects and arrays are conversion errors.
bool Convert(Element e, QString &out);
bool Convert(Element e, qint32 &out);
// Ids and epoch times: the service's message ids are already past 32 bits.
bool Convert(Element e, qint64 &out);
bool Convert(Element e, double &out);
bool Convert(Element e, float &out);
bool Convert(Element e, bool &out);
bool Convert(Element e, std::optional<bool> &out);
bool Convert(Element e, std::optional<qint32> &out);
bool Convert(Element e, std::optional<qint64> &out);
bool Convert(Element e, QJsonValue &out);
QJsonValue ToJsonValue(Element e);
QString ToQString(std::string_view s);

// The last few short values read into one text field on this thread. Such values repeat from one
// record of a kind to the next ("t1", a subreddit's name and id) or a few records on (the parent of
// siblings whose replies come between them, an author who answers twice): the repeat shares the
// string built for the first instead of building it again. A value's place is chosen by its length
// and last byte.
struct RecentText
{
    static constexpr size_t Capacity = 32;
    static constexpr size_t Places = 4;
    struct Place
    {
        QString text;
        size_t size = Capacity + 1; // none yet
        char bytes[Capacity];
    };
    Place places[Places];
};
bool Convert(Element e, QString &out, RecentText &recent);

template <typename T>
concept MappedRecord = requires { T::JsonMap(); };

// ---- what one reply may make --------------------------------------------------------------------

// The memory, counted by the records' own sizes, that the records of one reply may take. Real
// replies take far less: a comment page of 5,000 comments (11 MB) counts 7 MiB, so a page of real
// shape as large as the reply cap lets through (64 MB) still maps; a listing (100 posts at most)
// counts well under 1 MiB. Without a bound a small hostile reply of empty objects makes gigabytes
// (a 48 MB listing of two million empty posts took 2.4 GB); past it the read fails.
inline constexpr size_t MaxRecordBytes = 64 * 1024 * 1024;

// Takes `bytes` from the allowance of the reply being read (shared by all threads mapping it);
// false once the allowance is spent, which fails the read.
bool Spend(size_t bytes);
// Whether the reply last parsed on this thread ran past its allowance.
bool Overspent();

// What one record counts: its own size; a bindable one also its object's private part.
template <typename T>
inline constexpr size_t RecordCost = sizeof(T) + (std::is_base_of_v<QObject, T> ? 160 : 0);

// ---- lists on several threads -------------------------------------------------------------------

// Lists with fewer items are mapped on the calling thread alone.
inline constexpr size_t ParallelMinItems = 16;

// Replies smaller than this (256 KiB) are mapped on the calling thread alone: real-shaped comment
// pages of 200 comments (0.47 MB) and 500 (1.2 MB) read to records in a fifth to a third less time
// shared, on a loaded machine too; a page of 50 (0.12 MB) and the listings (under 80 KB) gain
// nothing from it. 0 shares every long list.
qsizetype ParallelMinBytes();
void SetParallelMinBytes(qsizetype bytes);

// How many threads a long list may use, the calling one included; 1 maps everything on the caller.
// Defaults to the machine's cores, at most 6: the work is bound by memory, and more threads than
// that gained nothing in the benchmark.
int MapThreads();
void SetMapThreads(int threads);

// Whether a list of count records is mapped on several threads here (never inside such a mapping, nor
// for a reply below ParallelMinBytes).
bool SharesOut(size_t count);

// Runs map(i) for every i below count, on this thread and on helper threads, and answers whether
// all succeeded. A failed item is dropped (drop(i)) on the thread that built it, and the failure
// reported is the one of the lowest failed index, as a run in order would report it. Bindable
// records built on a helper are handed to the application's thread before the helper takes the next
// item (a helper cannot hand them to the caller's pool thread, nor can the caller pull them).
bool MapItems(size_t count, const std::function<bool(size_t)> &map, const std::function<void(size_t)> &drop);

// Called for each bindable record the mapping builds, so that its builder can hand it over.
void NoteBuilt(QObject *record);

// The thread that bindable records are handed to: the application's (none without an application).
QThread *HandOverThread();

// Collects the bindable records built on this thread while it lives (helpers hand over their own);
// HandOver moves them to the application's thread. The readers are the one place that does this, so
// no caller can forget it.
class BuiltRecords
{
public:
    BuiltRecords();
    ~BuiltRecords();
    BuiltRecords(const BuiltRecords &) = delete;
    BuiltRecords &operator=(const BuiltRecords &) = delete;
    void Note(QObject *record);
    void HandOver();

private:
    std::vector<QObject *> *m_outer;
    std::vector<QObject *> m_built;
};

template <typename T>
inline bool ReadRecord(Element e, T &record)
{
    return T::JsonMap().Read(record, e);
}

// Object of a record type: null or "" gives none.
template <MappedRecord T>
bool Convert(Element e, std::shared_ptr<T> &out)
{
    if (e.is_null()) {
        out.reset();
        return true;
    }
    if (e.is_string()) {
        std::string_view s;
        if (e.get(s) == simdjson::SUCCESS && s.empty()) {
            out.reset();
            return true;
        }
        return false;
    }
    if (!Spend(RecordCost<T> + 16))
        return false;
    auto record = std::make_shared<T>();
    if (!ReadRecord(e, *record))
        return false;
    if constexpr (std::is_base_of_v<QObject, T>)
        NoteBuilt(record.get());
    out = std::move(record);
    return true;
}

template <typename T>
bool ConvertItem(Element e, T &out)
{
    if constexpr (MappedRecord<T>)
        return ReadRecord(e, out);
    else
        return Convert(e, out);
}

// List: null or "" gives none; each item converted in array order.
template <typename T>
bool Convert(Element e, std::optional<QList<T>> &out)
{
    if (e.is_null()) {
        out.reset();
        return true;
    }
    simdjson::dom::array array;
    if (e.get(array) != simdjson::SUCCESS) {
        std::string_view s;
        if (e.is_string() && e.get(s) == simdjson::SUCCESS && s.empty()) {
            out.reset();
            return true;
        }
        return false;
    }
    QList<T> list;
    const size_t count = array.size();
    // Before any cell is made: a reply of millions of empty items stops here.
    if (!Spend(count * RecordCost<T>))
        return false;
    if constexpr (MappedRecord<T>) {
        if (SharesOut(count)) {
            std::vector<Element> items;
            items.reserve(count);
            for (Element item : array)
                items.push_back(item);
            list.resize(qsizetype(count));
            T *cells = list.data();
            if (!MapItems(
                    count, [&](size_t i) { return ReadRecord(items[i], cells[i]); }, [&](size_t i) { cells[i] = T{}; }))
                return false;
            out = std::move(list);
            return true;
        }
    }
    list.reserve(qsizetype(count));
    for (Element item : array) {
        T value{};
        if (!ConvertItem(item, value))
            return false;
        list.push_back(std::move(value));
    }
    out = std::move(list);
    return true;
}

// A list held by pointer, for fields whose setters compare the list object itself.
template <typename T>
bool Convert(Element e, std::shared_ptr<QList<T>> &out)
{
    std::optional<QList<T>> list;
    if (!Convert(e, list))
        return false;
    out = list ? std::make_shared<QList<T>>(std::move(*list)) : nullptr;
    return true;
}

// ---- back to JSON -------------------------------------------------------------------------------
inline QJsonValue ToJson(const QString &v) { return v.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(v); }
inline QJsonValue ToJson(qint32 v) { return QJsonValue(v); }
inline QJsonValue ToJson(qint64 v) { return QJsonValue(v); }
inline QJsonValue ToJson(double v) { return QJsonValue(v); }
inline QJsonValue ToJson(float v) { return QJsonValue(double(v)); }
inline QJsonValue ToJson(bool v) { return QJsonValue(v); }
inline QJsonValue ToJson(const QJsonValue &v) { return v; }
template <typename T>
QJsonValue ToJson(const std::optional<T> &v);
template <typename T>
QJsonValue ToJson(const QList<T> &list);
template <MappedRecord T>
QJsonValue ToJson(const T &record);
template <typename T>
QJsonValue ToJson(const std::shared_ptr<T> &p);
template <typename T>
QJsonValue ToJson(const std::optional<T> &v)
{
    return v ? ToJson(*v) : QJsonValue(QJsonValue::Null);
}
template <typename T>
QJsonValue ToJson(const QList<T> &list)
{
    QJsonArray array;
    for (const auto &item : list)
        array.append(ToJson(item));
    return array;
}
template <MappedRecord T>
QJsonValue ToJson(const T &record)
{
    return T::JsonMap().Dump(record);
}
template <typename T>
QJsonValue ToJson(const std::shared_ptr<T> &p)
{
    return p ? ToJson(*p) : QJsonValue(QJsonValue::Null);
}

// A descriptor that stores straight into a member.
template <auto Member>
struct MemberOf;
template <typename R, typename T, T R::*Member>
struct MemberOf<Member>
{
    using Record = R;
    static bool Read(R &record, Element e)
    {
        if constexpr (std::is_same_v<T, QString>) {
            thread_local RecentText recent;
            return Convert(e, record.*Member, recent);
        } else {
            return Convert(e, record.*Member);
        }
    }
    static QJsonValue Dump(const R &record) { return ToJson(record.*Member); }
};

template <auto Member>
constexpr FieldSpec<typename MemberOf<Member>::Record> Field(std::string_view key)
{
    return {key, &MemberOf<Member>::Read, &MemberOf<Member>::Dump};
}

// A plain number that the service sends as null where it has no value (subreddit about pages:
// "accounts_active" is null in almost every reply): null keeps the record's empty value instead of
// failing the whole read.
template <auto Member>
struct NullKeepsEmpty
{
    using Record = typename MemberOf<Member>::Record;
    static bool Read(Record &record, Element e) { return e.is_null() || MemberOf<Member>::Read(record, e); }
};
template <auto Member>
constexpr FieldSpec<typename MemberOf<Member>::Record> NullableField(std::string_view key)
{
    return {key, &NullKeepsEmpty<Member>::Read, &MemberOf<Member>::Dump};
}

// A descriptor whose reader has logic of its own (a setter's derivations); dumps the member.
template <auto Member>
constexpr FieldSpec<typename MemberOf<Member>::Record> Custom(std::string_view key,
                                                            bool (*read)(typename MemberOf<Member>::Record &, Element))
{
    return {key, read, &MemberOf<Member>::Dump};
}

// Parses bytes with this thread's parser; the element stays valid until the next Parse on the thread.
// A reply refused only for a lone surrogate escape, bytes that are not UTF-8 or nesting past the
// parser's depth is read repaired (see Repaired).
bool Parse(const QByteArray &json, Element &root);
// The reply with lone surrogate escapes written "\\ufffd", bytes that are not UTF-8 as U+FFFD,
// and each array or object opening deeper than `maxDepth` cut: the innermost value around it
// named `cutKey` becomes "", or without one the value itself null.
QByteArray Repaired(const QByteArray &json, int maxDepth, const QByteArray &cutKey);

} // namespace jsonmap
