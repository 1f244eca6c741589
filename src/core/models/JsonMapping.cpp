#include "core/models/JsonMapping.h"

#include "core/text/JsonBytes.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <array>
#include <vector>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jsonmap {

namespace {
// The value of an element whose type was already checked.
template <typename T>
T Get(Element e)
{
    T value{};
    if (e.get(value) != simdjson::SUCCESS)
        return T{};
    return value;
}

inline unsigned char Fold(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

inline size_t FoldedHash(std::string_view key)
{
    size_t h = 1469598103934665603ull;
    for (unsigned char c : key) {
        h ^= Fold(c);
        h *= 1099511628211ull;
    }
    return h;
}

// A hash of the length and the first and last bytes, a few multiplies whatever the key's length.
inline size_t QuickHash(std::string_view key)
{
    const size_t n = key.size();
    const char *p = key.data();
    uint64_t head = 0, tail = 0;
    if (n >= 8) {
        std::memcpy(&head, p, 8);
        std::memcpy(&tail, p + n - 8, 8);
    } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        head = a;
        tail = b;
    } else if (n > 0) {
        head = uint64_t(static_cast<unsigned char>(p[0])) | uint64_t(static_cast<unsigned char>(p[n / 2])) << 8
               | uint64_t(static_cast<unsigned char>(p[n - 1])) << 16;
    }
    const uint64_t h = head * 0x9E3779B97F4A7C15ull ^ (tail + n) * 0xC2B2AE3D27D4EB4Full;
    return size_t(h ^ (h >> 29));
}

inline bool HasCapital(std::string_view key)
{
    for (unsigned char c : key) {
        if (c >= 'A' && c <= 'Z')
            return true;
    }
    return false;
}

inline bool FoldedEqual(std::string_view key, const std::string &folded)
{
    if (key.size() != folded.size())
        return false;
    for (size_t i = 0; i < key.size(); ++i) {
        if (Fold(static_cast<unsigned char>(key[i])) != static_cast<unsigned char>(folded[i]))
            return false;
    }
    return true;
}
} // namespace

namespace {
std::atomic<int> nextIndexId{0};

// Short keys compared in machine words.
inline bool SameBytes(const char *a, const char *b, size_t n)
{
    if (n >= 8) {
        uint64_t x, y;
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y)
                return false;
        }
        if (i == n)
            return true;
        std::memcpy(&x, a + n - 8, 8);
        std::memcpy(&y, b + n - 8, 8);
        return x == y;
    }
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// Objects of one kind come with their keys in the same order: the keys met at each position of
// the last object of a kind are remembered (per thread, in one buffer), so most lookups are one
// comparison.
struct Shape
{
    struct Seen
    {
        uint32_t offset = 0;
        uint32_t size = 0;
        KeyIndex::Hit hit;
    };
    std::vector<Seen> seen;
    std::string bytes;

    bool Matches(size_t position, std::string_view key, KeyIndex::Hit &hit) const
    {
        if (position >= seen.size())
            return false;
        const Seen &s = seen[position];
        if (s.size != key.size() || !SameBytes(bytes.data() + s.offset, key.data(), key.size()))
            return false;
        hit = s.hit;
        return true;
    }

    void Remember(size_t position, std::string_view key, KeyIndex::Hit hit)
    {
        // Odd inputs (ever-changing keys) must not grow this without end.
        if (position >= 512)
            return;
        if (bytes.size() + key.size() > 64 * 1024) {
            seen.clear();
            bytes.clear();
        }
        if (position >= seen.size())
            seen.resize(position + 1);
        seen[position] = {uint32_t(bytes.size()), uint32_t(key.size()), hit};
        bytes.append(key);
    }
};

// One record type is read from objects of a few kinds, each with keys of its own (a comment page's
// post, its comments and its "more" stubs are all read as one record): a shape for each kind, told
// apart by the first key.
struct Shapes
{
    static constexpr size_t Kinds = 4;
    std::array<Shape, Kinds> kinds;
    size_t next = 0; // the one a new kind takes

    Shape &For(std::string_view firstKey)
    {
        KeyIndex::Hit unused;
        for (Shape &shape : kinds) {
            if (shape.Matches(0, firstKey, unused))
                return shape;
        }
        for (Shape &shape : kinds) {
            if (shape.seen.empty())
                return shape;
        }
        Shape &taken = kinds[next];
        next = (next + 1) % Kinds;
        taken.seen.clear();
        taken.bytes.clear();
        return taken;
    }
};

Shape &ShapeOf(int indexId, std::string_view firstKey)
{
    thread_local std::vector<Shapes> shapes;
    if (size_t(indexId) >= shapes.size())
        shapes.resize(size_t(indexId) + 1);
    return shapes[size_t(indexId)].For(firstKey);
}
} // namespace

KeyIndex::KeyIndex(std::vector<std::string_view> keys) : m_id(nextIndexId++), m_keys(std::move(keys))
{
    size_t size = 8;
    while (size < m_keys.size() * 3)
        size <<= 1;
    m_mask = size - 1;
    m_slots.assign(size, 0);
    m_folded.reserve(m_keys.size());
    for (size_t i = 0; i < m_keys.size(); ++i) {
        std::string folded(m_keys[i]);
        for (char &c : folded)
            c = char(Fold(static_cast<unsigned char>(c)));
        m_folded.push_back(std::move(folded));
        size_t slot = FoldedHash(m_keys[i]) & m_mask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & m_mask;
        m_slots[slot] = int(i) + 1;
        m_upperKeys = m_upperKeys || HasCapital(m_keys[i]);
    }
    size_t exactSize = 16;
    while (exactSize < m_keys.size() * 4)
        exactSize <<= 1;
    m_exactMask = exactSize - 1;
    m_exactSlots.assign(exactSize, 0);
    // In field order, so that of two fields with one key the first is found, as by the folded table.
    for (size_t i = 0; i < m_keys.size(); ++i) {
        size_t slot = QuickHash(m_keys[i]) & m_exactMask;
        while (m_exactSlots[slot] != 0)
            slot = (slot + 1) & m_exactMask;
        m_exactSlots[slot] = int(i) + 1;
    }
}

KeyIndex::Hit KeyIndex::Find(std::string_view key) const
{
    for (size_t slot = QuickHash(key) & m_exactMask; const int entry = m_exactSlots[slot]; slot = (slot + 1) & m_exactMask) {
        const size_t i = size_t(entry - 1);
        if (m_keys[i].size() == key.size() && SameBytes(m_keys[i].data(), key.data(), key.size()))
            return {int(i), true};
    }
    // With no capital on either side, a key that folds to a field's is that field's own.
    if (!m_upperKeys && !HasCapital(key))
        return {};
    Hit hit;
    size_t slot = FoldedHash(key) & m_mask;
    while (const int entry = m_slots[slot]) {
        const size_t i = size_t(entry - 1);
        if (FoldedEqual(key, m_folded[i])) {
            if (m_keys[i] == key)
                return {int(i), true};
            if (hit.index < 0)
                hit.index = int(i);
        }
        slot = (slot + 1) & m_mask;
    }
    return hit;
}

namespace {
thread_local std::string failedPath;
}

void NoteFailedKey(std::string_view key)
{
    failedPath = failedPath.empty() ? std::string(key) : std::string(key) + "." + failedPath;
}

std::string TakeFailedPath()
{
    return std::exchange(failedPath, std::string());
}

bool Choose(const KeyIndex &index, Element value, Element *chosen, Pick *state)
{
    simdjson::dom::object object;
    if (value.get(object) != simdjson::SUCCESS)
        return false;
    const auto end = object.end();
    auto it = object.begin();
    if (it == end)
        return true;
    Shape &shape = ShapeOf(index.Id(), it.key());
    size_t position = 0;
    for (; it != end; ++it, ++position) {
        const std::string_view key = it.key();
        KeyIndex::Hit hit;
        if (!shape.Matches(position, key, hit)) {
            hit = index.Find(key);
            shape.Remember(position, key, hit);
        }
        if (hit.index < 0)
            continue;
        if (hit.exact) {
            chosen[hit.index] = it.value();
            state[hit.index] = Pick::Exact;
        } else if (state[hit.index] == Pick::None) {
            chosen[hit.index] = it.value();
            state[hit.index] = Pick::Folded;
        }
    }
    return true;
}

namespace {
// The allowance of one reply: helpers mapping a shared list spend their caller's.
struct Allowance
{
    std::atomic<size_t> spent{0};
    std::atomic<bool> over{false};
};
thread_local Allowance ownAllowance;
thread_local Allowance *sharedAllowance = nullptr;
// Spent here but not yet added to the allowance: one atomic add per this much, not per record.
thread_local size_t unflushed = 0;
constexpr size_t FlushBytes = 256 * 1024;

Allowance &CurrentAllowance()
{
    return sharedAllowance ? *sharedAllowance : ownAllowance;
}

bool Flush()
{
    Allowance &allowance = CurrentAllowance();
    const size_t spent = allowance.spent.fetch_add(unflushed, std::memory_order_relaxed) + unflushed;
    unflushed = 0;
    if (spent > MaxRecordBytes)
        allowance.over.store(true, std::memory_order_relaxed);
    return !allowance.over.load(std::memory_order_relaxed);
}

void StartAllowance()
{
    ownAllowance.spent.store(0, std::memory_order_relaxed);
    ownAllowance.over.store(false, std::memory_order_relaxed);
    unflushed = 0;
}
} // namespace

bool Spend(size_t bytes)
{
    unflushed += bytes;
    return unflushed < FlushBytes || Flush();
}

bool Overspent()
{
    return CurrentAllowance().over.load(std::memory_order_relaxed);
}

namespace {
std::atomic<int> mapThreads{0}; // 0 until first asked
std::atomic<qsizetype> parallelMinBytes{256 * 1024};
thread_local qsizetype parsedBytes = 0; // of the reply last parsed on this thread
thread_local int sharedListDepth = 0;
thread_local std::vector<QObject *> *builtHere = nullptr;

struct SharedList
{
    size_t count = 0;
    const std::function<bool(size_t)> *map = nullptr;
    const std::function<void(size_t)> *drop = nullptr;
    QThread *target = nullptr;
    Allowance *allowance = nullptr;
    std::atomic<size_t> next{0};
    std::atomic<size_t> failed{0};

    std::mutex mutex;
    std::condition_variable idle;
    int active = 0;
    bool closed = false;
    std::string failedPath;

    void Fail(size_t index, std::string path)
    {
        std::lock_guard lock(mutex);
        if (index < failed.load()) {
            failed.store(index);
            failedPath = std::move(path);
        }
    }

    void Work(bool helper)
    {
        ++sharedListDepth;
        Allowance *const outerAllowance = sharedAllowance;
        const size_t outerUnflushed = std::exchange(unflushed, 0);
        if (helper)
            sharedAllowance = allowance;
        std::vector<QObject *> built;
        for (;;) {
            const size_t i = next.fetch_add(1);
            // Items after a failure need not be read: the lowest failure decides.
            if (i >= count || i > failed.load())
                break;
            built.clear();
            std::vector<QObject *> *const outer = builtHere;
            if (helper)
                builtHere = &built;
            const bool ok = (*map)(i);
            builtHere = outer;
            if (ok) {
                // Only the building thread may hand a record over; the caller's own go at the end.
                if (target)
                    for (QObject *record : built)
                        record->moveToThread(target);
            } else {
                (*drop)(i);
                Fail(i, TakeFailedPath());
            }
        }
        // What this thread spent counts before the caller looks at the allowance.
        Flush();
        sharedAllowance = outerAllowance;
        unflushed = outerUnflushed;
        --sharedListDepth;
    }

    void Help()
    {
        {
            std::lock_guard lock(mutex);
            if (closed)
                return;
            ++active;
        }
        Work(true);
        std::lock_guard lock(mutex);
        if (--active == 0)
            idle.notify_all();
    }
};
} // namespace

int MapThreads()
{
    int n = mapThreads.load();
    if (n == 0) {
        n = std::clamp(QThread::idealThreadCount(), 1, 6);
        mapThreads.store(n);
    }
    return n;
}

void SetMapThreads(int threads)
{
    mapThreads.store(std::max(threads, 1));
}

qsizetype ParallelMinBytes()
{
    return parallelMinBytes.load();
}

void SetParallelMinBytes(qsizetype bytes)
{
    parallelMinBytes.store(std::max<qsizetype>(bytes, 0));
}

bool SharesOut(size_t count)
{
    return count >= ParallelMinItems && sharedListDepth == 0 && parsedBytes >= parallelMinBytes.load()
           && MapThreads() > 1;
}

void NoteBuilt(QObject *record)
{
    if (builtHere)
        builtHere->push_back(record);
}

QThread *HandOverThread()
{
    auto *app = QCoreApplication::instance();
    return app ? app->thread() : nullptr;
}

BuiltRecords::BuiltRecords() : m_outer(builtHere)
{
    builtHere = &m_built;
}

BuiltRecords::~BuiltRecords()
{
    builtHere = m_outer;
}

void BuiltRecords::Note(QObject *record)
{
    if (record)
        m_built.push_back(record);
}

void BuiltRecords::HandOver()
{
    QThread *target = HandOverThread();
    if (target && target != QThread::currentThread())
        for (QObject *record : m_built)
            record->moveToThread(target);
    m_built.clear();
}

bool MapItems(size_t count, const std::function<bool(size_t)> &map, const std::function<void(size_t)> &drop)
{
    auto list = std::make_shared<SharedList>();
    list->count = count;
    list->map = &map;
    list->drop = &drop;
    list->target = HandOverThread();
    if (!list->target)
        list->target = QThread::currentThread();
    list->allowance = &CurrentAllowance();
    list->failed.store(count);
    const int helpers = std::min<int>(MapThreads() - 1, int(count) - 1);
    // The shared pool: the loaders that call this run there too, and the application waits for it
    // before it exits.
    QThreadPool *pool = QThreadPool::globalInstance();
    for (int i = 0; i < helpers; ++i)
        pool->start([list] { list->Help(); });
    list->Work(false);
    {
        // A helper that has not started yet finds the list closed and does nothing, so the caller
        // never waits for a pool busy with other lists.
        std::unique_lock lock(list->mutex);
        list->closed = true;
        list->idle.wait(lock, [&] { return list->active == 0; });
    }
    if (list->failed.load() == count)
        return true;
    failedPath = std::move(list->failedPath);
    return false;
}

namespace {
// Whether every byte is ASCII, sixteen at a time (the compiler leaves the byte loop scalar).
bool IsAscii(const char *p, size_t n)
{
    size_t i = 0;
#if defined(__SSE2__)
    __m128i any = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16)
        any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i)));
    if (_mm_movemask_epi8(any) != 0)
        return false;
#endif
    unsigned char high = 0;
    for (; i < n; ++i)
        high |= static_cast<unsigned char>(p[i]);
    return (high & 0x80) == 0;
}
} // namespace

QString ToQString(std::string_view s)
{
    if (s.empty())
        return QStringLiteral("");
    // Most of a reply is ASCII, which widens as Latin-1 does (Qt's widening is vectorised), several
    // times faster than the general decoder, which takes everything else.
    if (!IsAscii(s.data(), s.size()))
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

namespace {
QString NumberText(Element e)
{
    int64_t i;
    uint64_t u;
    double d;
    if (e.get(i) == simdjson::SUCCESS)
        return QString::number(i);
    if (e.get(u) == simdjson::SUCCESS)
        return QString::number(u);
    if (e.get(d) == simdjson::SUCCESS)
        return QString::number(d, 'g', 17);
    return {};
}
} // namespace

bool Convert(Element e, QString &out)
{
    switch (e.type()) {
    case simdjson::dom::element_type::STRING: {
        out = ToQString(Get<std::string_view>(e));
        return true;
    }
    case simdjson::dom::element_type::NULL_VALUE:
        out = QString();
        return true;
    case simdjson::dom::element_type::BOOL: {
        out = Get<bool>(e) ? QStringLiteral("true") : QStringLiteral("false");
        return true;
    }
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64:
    case simdjson::dom::element_type::DOUBLE:
        out = NumberText(e);
        return true;
    default:
        return false;
    }
}

bool Convert(Element e, QString &out, RecentText &recent)
{
    std::string_view s;
    if (e.get(s) != simdjson::SUCCESS)
        return Convert(e, out);
    if (s.size() > RecentText::Capacity || s.empty()) {
        out = ToQString(s);
        return true;
    }
    RecentText::Place &place = recent.places[(s.size() + static_cast<unsigned char>(s.back())) % RecentText::Places];
    if (s.size() != place.size || std::memcmp(s.data(), place.bytes, s.size()) != 0) {
        place.text = ToQString(s);
        place.size = s.size();
        std::memcpy(place.bytes, s.data(), s.size());
    }
    out = place.text;
    return true;
}

namespace {
// Whole numbers only, within the type's range; a float with a fraction or out of range is an error.
template <typename Int>
bool ToInt(Element e, Int &out)
{
    int64_t i;
    if (e.get(i) == simdjson::SUCCESS) {
        if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max())
            return false;
        out = Int(i);
        return true;
    }
    double d;
    if (e.is_double() && e.get(d) == simdjson::SUCCESS) {
        // 2^63 itself is not representable: compare against the bounds as doubles, upper bound open.
        if (!std::isfinite(d) || d != std::floor(d) || d < double(std::numeric_limits<Int>::min())
            || d >= -double(std::numeric_limits<Int>::min()))
            return false;
        out = Int(d);
        return true;
    }
    return false;
}

bool ToInt32(Element e, qint32 &out)
{
    return ToInt<qint32>(e, out);
}

bool ToBool(Element e, bool &out)
{
    switch (e.type()) {
    case simdjson::dom::element_type::BOOL:
        return e.get(out) == simdjson::SUCCESS;
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64:
    case simdjson::dom::element_type::DOUBLE: {
        double d = 0;
        if (e.get(d) != simdjson::SUCCESS)
            return false;
        out = d != 0;
        return true;
    }
    default:
        return false;
    }
}
} // namespace

bool Convert(Element e, qint32 &out)
{
    return ToInt32(e, out);
}

bool Convert(Element e, qint64 &out)
{
    return ToInt<qint64>(e, out);
}

bool Convert(Element e, double &out)
{
    return e.is_number() && e.get(out) == simdjson::SUCCESS;
}

bool Convert(Element e, float &out)
{
    double d;
    if (!e.is_number() || e.get(d) != simdjson::SUCCESS)
        return false;
    out = float(d);
    return true;
}

bool Convert(Element e, bool &out)
{
    return ToBool(e, out);
}

bool Convert(Element e, std::optional<bool> &out)
{
    if (e.is_null()) {
        out.reset();
        return true;
    }
    bool b = false;
    if (!ToBool(e, b))
        return false;
    out = b;
    return true;
}

bool Convert(Element e, std::optional<qint32> &out)
{
    if (e.is_null()) {
        out.reset();
        return true;
    }
    qint32 v = 0;
    if (!ToInt32(e, v))
        return false;
    out = v;
    return true;
}

bool Convert(Element e, std::optional<qint64> &out)
{
    if (e.is_null()) {
        out.reset();
        return true;
    }
    qint64 v = 0;
    if (!ToInt<qint64>(e, v))
        return false;
    out = v;
    return true;
}

namespace {
// False once the reply's allowance is spent; `out` is then incomplete.
bool BuildJsonValue(Element e, QJsonValue &out);

bool BuildJsonArray(simdjson::dom::array array, QJsonValue &out)
{
    if (!Spend(array.size() * sizeof(QJsonValue)))
        return false;
    QJsonArray built;
    for (Element item : array) {
        QJsonValue value;
        if (!BuildJsonValue(item, value))
            return false;
        built.append(value);
    }
    out = built;
    return true;
}

bool BuildJsonObject(simdjson::dom::object object, QJsonValue &out)
{
    const size_t size = object.size();
    if (!Spend(size * 2 * sizeof(QJsonValue)))
        return false;
    // An object keeps its keys sorted, each insert moving the keys after it: members inserted in
    // key order go at the end, so a long object is not built in quadratic time. Of equal keys the
    // last wins, as when inserted in reply order.
    std::vector<std::pair<std::string_view, Element>> members;
    members.reserve(size);
    for (const auto field : object)
        members.emplace_back(field.key, field.value);
    if (members.size() > 16)
        std::stable_sort(members.begin(), members.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QJsonObject built;
    for (const auto &[key, element] : members) {
        QJsonValue value;
        if (!BuildJsonValue(element, value))
            return false;
        built.insert(ToQString(key), value);
    }
    out = built;
    return true;
}

bool BuildJsonValue(Element e, QJsonValue &out)
{
    switch (e.type()) {
    case simdjson::dom::element_type::ARRAY:
        return BuildJsonArray(Get<simdjson::dom::array>(e), out);
    case simdjson::dom::element_type::OBJECT:
        return BuildJsonObject(Get<simdjson::dom::object>(e), out);
    default:
        out = ToJsonValue(e);
        return true;
    }
}
} // namespace

QJsonValue ToJsonValue(Element e)
{
    switch (e.type()) {
    case simdjson::dom::element_type::NULL_VALUE:
        return QJsonValue(QJsonValue::Null);
    case simdjson::dom::element_type::BOOL: {
        return QJsonValue(Get<bool>(e));
    }
    case simdjson::dom::element_type::INT64: {
        return QJsonValue(qint64(Get<int64_t>(e)));
    }
    case simdjson::dom::element_type::UINT64: {
        return QJsonValue(double(Get<uint64_t>(e)));
    }
    case simdjson::dom::element_type::DOUBLE: {
        return QJsonValue(Get<double>(e));
    }
    case simdjson::dom::element_type::STRING: {
        return QJsonValue(ToQString(Get<std::string_view>(e)));
    }
    case simdjson::dom::element_type::ARRAY:
    case simdjson::dom::element_type::OBJECT: {
        QJsonValue value;
        BuildJsonValue(e, value);
        return value;
    }
    }
    return {};
}

bool Convert(Element e, QJsonValue &out)
{
    return BuildJsonValue(e, out);
}

namespace {
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The code unit of the "\uXXXX" escape at `at`, or -1.
int EscapedUnit(const QByteArray &json, qsizetype at)
{
    if (at + 6 > json.size() || json[at] != '\\' || json[at + 1] != 'u')
        return -1;
    int unit = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const int digit = HexDigit(json[i]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

bool IsHigh(int unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLow(int unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The end of the string, array or object that opens at `at` (one past it), strings skipped whole.
qsizetype EndOfValue(const QByteArray &json, qsizetype at)
{
    int nesting = 0;
    const qsizetype end = jsonbytes::Walk(json, at, [&nesting](qsizetype, char c) {
        if (c == '{' || c == '[')
            ++nesting;
        else if ((c == '}' || c == ']') && --nesting == 0)
            return false;
        return true;
    });
    return end < json.size() ? end + 1 : end;
}
} // namespace

QByteArray Repaired(const QByteArray &bytes, int maxDepth, const QByteArray &cutKey)
{
    // Bytes that are not UTF-8 become U+FFFD.
    const QByteArray json = QString::fromUtf8(bytes).toUtf8();
    QByteArray out;
    out.reserve(json.size() + qsizetype(simdjson::SIMDJSON_PADDING));
    struct Open {
        qsizetype in, out; // where the value starts in each
        bool cuttable;     // the value of `cutKey`
    };
    std::vector<Open> open;
    bool inString = false;
    qsizetype stringStart = 0;
    bool keyIsCut = false; // the last string closed was `cutKey`, and a ':' followed it
    bool afterColon = false;
    for (qsizetype i = 0; i < json.size();) {
        const char c = json[i];
        if (inString) {
            if (c == '\\') {
                const int unit = EscapedUnit(json, i);
                if (IsHigh(unit) && IsLow(EscapedUnit(json, i + 6))) {
                    out += json.mid(i, 12);
                    i += 12;
                } else if (IsHigh(unit) || IsLow(unit)) {
                    out += "\\ufffd"; // a lone half of a pair
                    i += 6;
                } else {
                    out += json.mid(i, 2);
                    i += 2;
                }
                continue;
            }
            if (c == '"') {
                inString = false;
                keyIsCut = QByteArrayView(json).sliced(stringStart, i - stringStart) == cutKey;
            }
        } else if (c == '"') {
            inString = true;
            stringStart = i + 1;
            afterColon = false;
        } else if (c == ':') {
            afterColon = true;
            out += c;
            ++i;
            continue;
        } else if (c == '{' || c == '[') {
            if (int(open.size()) >= maxDepth) {
                // Cut the innermost enclosing value of `cutKey` (else this one): as if it were empty.
                auto cut = std::find_if(open.rbegin(), open.rend(), [](const Open &o) { return o.cuttable; });
                if (cut != open.rend()) {
                    out.truncate(cut->out);
                    out += "\"\"";
                    i = EndOfValue(json, cut->in);
                    open.erase(std::next(cut).base(), open.end());
                } else {
                    out += "null";
                    i = EndOfValue(json, i);
                }
                afterColon = false;
                continue;
            }
            open.push_back({i, out.size(), afterColon && keyIsCut});
        } else if ((c == '}' || c == ']') && !open.empty()) {
            open.pop_back();
        }
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '"')
            afterColon = false;
        out += c;
        ++i;
    }
    return out;
}

bool Parse(const QByteArray &json, Element &root)
{
    thread_local simdjson::dom::parser parser;
    parsedBytes = json.size();
    StartAllowance();
    const bool padded = json.capacity() - json.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
    auto result = parser.parse(reinterpret_cast<const uint8_t *>(json.constData()), size_t(json.size()), !padded);
    const simdjson::error_code error = result.get(root);
    if (error == simdjson::SUCCESS)
        return true;
    // One bad string or a thread nested past the parser's depth would refuse the whole reply:
    // read what can be read (U+FFFD for what is not text, deeper replies cut).
    if (error != simdjson::DEPTH_ERROR && error != simdjson::STRING_ERROR && error != simdjson::UTF8_ERROR)
        return false;
    // Comment trees are what nests deep: a cut drops the replies past it, not the rest of the page.
    const QByteArray repaired = Repaired(json, int(parser.max_depth()) - 2, QByteArrayLiteral("replies"));
    auto again = parser.parse(reinterpret_cast<const uint8_t *>(repaired.constData()), size_t(repaired.size()), true);
    return again.get(root) == simdjson::SUCCESS;
}

} // namespace jsonmap
