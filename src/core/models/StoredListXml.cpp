/*
 * Turns the stored lists into XML documents and back. Writing goes from StartRoot through one
 * element per entry to Finish, which closes the root and reports the writer's error state. Reading
 * first passes the bytes through WithoutSurplusAttributes, then ReadDocument walks the root's
 * children and hands matching ones to a lambda, which for records calls ReadEntry with a table of
 * properties. The order in which Write puts out properties and the order of those tables must
 * agree, because ReadEntry only looks forward. A failure at any depth travels up as false and ends
 * in std::nullopt, so a partly filled list is not returned.
 */
#include "core/models/StoredListXml.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <string_view>
#include <algorithm>
#include <vector>

namespace StoredListXml {

namespace {
// Converted once, on first use, and shared afterwards, so the comparison made for each element
// read needs no new string.
const QString &Ns()
{
    static const QString ns = QString::fromLatin1(ModelsNamespace);
    return ns;
}
const QString &Xsi()
{
    static const QString ns = QString::fromLatin1(InstanceNamespace);
    return ns;
}

const QString &ArraysNs()
{
    static const QString ns = QString::fromLatin1(ArraysNamespace);
    return ns;
}

// Leaves the root open; the entries follow and Finish closes it. The default namespace declared
// here covers the later elements, which are written without a prefix, and the reading side matches
// on it. Declaring the prefix i at the root lets WriteNil's attributes use it; without that the
// writer would make up a prefix of its own.
void StartRoot(QXmlStreamWriter &w, const QString &root, const QString &ns = Ns())
{
    w.writeStartElement(root);
    w.writeDefaultNamespace(ns);
    w.writeNamespace(Xsi(), QStringLiteral("i"));
}

// An empty element needs no end call, but the attribute has to follow at once, while the tag can
// still take one.
void WriteNil(QXmlStreamWriter &w, const QString &name)
{
    w.writeEmptyElement(name);
    w.writeAttribute(Xsi(), QStringLiteral("nil"), QStringLiteral("true"));
}

// The characters XML 1.0 allows. The gap from 0xD800 to 0xDFFF holds the surrogates, which XmlText
// therefore has to handle itself, as it passes in one UTF-16 unit at a time.
bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// XML 1.0 cannot carry control characters, U+FFFE/U+FFFF or lone surrogates; they are dropped so
// that one odd title cannot make the whole list unreadable.
QString XmlText(const QString &value)
{
    // The first pass only looks. A string with no surrogate and no forbidden unit is returned as
    // it is, without building a copy; a single surrogate, even in a valid pair, sends the string
    // on to the filtering pass.
    bool clean = true;
    for (QChar c : value) {
        if (c.isSurrogate() || !IsXmlChar(c.unicode())) {
            clean = false;
            break;
        }
    }
    if (clean)
        return value;
    QString out;
    out.reserve(value.size());
    const QChar *p = value.constData();
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A valid pair is kept whole and both units are consumed. A high surrogate at the end, or
        // before anything but a low one, matches neither branch and is dropped: the units a,
        // 0xD83D, b come out as "ab".
        if (p[i].isHighSurrogate() && i + 1 < n && p[i + 1].isLowSurrogate()) {
            out.append(p[i]);
            out.append(p[i + 1]);
            ++i;
        } else if (!p[i].isSurrogate() && IsXmlChar(p[i].unicode())) {
            out.append(p[i]);
        }
    }
    return out;
}

// Keeps null and empty apart in the file: null becomes a nil element, while an empty string
// becomes an element without text, which ElementText gives back as empty but not null.
void WriteText(QXmlStreamWriter &w, const QString &name, const QString &value)
{
    if (value.isNull()) {
        WriteNil(w, name);
        return;
    }
    w.writeStartElement(name);
    w.writeCharacters(XmlText(value));
    w.writeEndElement();
}

void WriteBool(QXmlStreamWriter &w, const QString &name, bool value)
{
    w.writeTextElement(name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

// QString::number ignores the user's locale, so no group separators get into the file and ParseInt
// can read the value back.
void WriteInt(QXmlStreamWriter &w, const QString &name, qint32 value)
{
    w.writeTextElement(name, QString::number(value));
}

// The writer remembers a failed write, so this one check covers the elements written before it.
// The device is neither flushed nor closed here.
bool Finish(QIODevice &device, QXmlStreamWriter &w)
{
    w.writeEndElement();
    return !w.hasError();
}

// ---- reading ----

bool IsNil(const QXmlStreamReader &r)
{
    // The lookup goes by namespace, so the prefix need not be i. An absent attribute gives an
    // empty view, which equals neither word, and the element counts as present.
    const QStringView nil = r.attributes().value(Xsi(), QStringLiteral("nil"));
    const QStringView trimmed = nil.trimmed();
    return trimmed == u"true" || trimmed == u"1";
}

// Moves to the next child element of the current element; false at its end tag or on an error
// (stray text, a DTD, bad XML). Whitespace, comments and processing instructions are passed over.
bool NextChild(QXmlStreamReader &r, bool &failed)
{
    // The caller must have consumed the previous child up to its end tag, by reading its text or
    // skipping it. Otherwise this loop would step into that child and take its end tag for the
    // parent's.
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::EndElement:
            return false;
        case QXmlStreamReader::Characters:
            if (!r.isWhitespace()) {
                failed = true;
                return false;
            }
            break;
        // StartDocument turns up only on the first call, when ReadDocument looks for the root.
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            break;
        // A DTD, an unresolved entity reference, an early end of the document and a parse error
        // all arrive here.
        default:
            failed = true;
            return false;
        }
    }
    // atEnd is also true after a parse error, so an error raised while the caller was skipping the
    // previous child is reported here, without another read.
    failed = true;
    return false;
}

// Text of an element without child elements; null with `failed` on an error.
QString ElementText(QXmlStreamReader &r, bool &failed)
{
    // Leaves the reader on the element's end tag, as NextChild needs it. A nested element raises a
    // reader error, so markup inside a text property fails the read.
    QString text = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (r.hasError()) {
        failed = true;
        return {};
    }
    // Null is reserved for nil elements, so an element without text must give an empty string that
    // is not null.
    return text.isNull() ? QStringLiteral("") : text;
}

// Takes the four xs:boolean spellings, with outer whitespace allowed. Case matters: "True" is
// refused, and `out` then keeps its old value.
bool ParseBool(QStringView text, bool &out)
{
    const QStringView t = text.trimmed();
    if (t == u"true" || t == u"1")
        out = true;
    else if (t == u"false" || t == u"0")
        out = false;
    else
        return false;
    return true;
}

bool ParseInt(QStringView text, qint32 &out)
{
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return false;
    // xs:int: optional sign, decimal digits only.
    qsizetype start = (t.front() == u'+' || t.front() == u'-') ? 1 : 0;
    // A lone "+" or "-" has no digits.
    if (start == t.size())
        return false;
    for (qsizetype i = start; i < t.size(); ++i) {
        if (t[i] < u'0' || t[i] > u'9')
            return false;
    }
    bool ok = false;
    // Converting to 64 bits first lets values just outside qint32 be seen and refused: 2147483648
    // converts and then fails the range check, while 99999999999999999999 already clears `ok`.
    const qint64 value = (t.front() == u'+' ? t.mid(1) : t).toLongLong(&ok);
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return false;
    out = qint32(value);
    return true;
}

// Decides how ReadEntry parses an element's text and which setter it calls.
enum class Kind { Text, Bool, Int };

// One child element of a stored record: its local name and how to store its value. ReadEntry calls
// only the setter that `kind` selects, so that one must be set; the tables leave the other two
// null. The setters are plain function pointers, so the lambdas in the tables cannot capture
// anything.
template <typename R>
struct Property
{
    const char16_t *name;
    Kind kind;
    // One of the three, by kind.
    void (*setText)(R &, const QString &);
    void (*setBool)(R &, bool);
    void (*setInt)(R &, qint32);
};

// Reads the entry the reader stands on into `record`, matching children against the properties in
// their written order: each child is looked for only among the properties after the last matched.
template <typename R, size_t N>
bool ReadEntry(QXmlStreamReader &r, R &record, const Property<R> (&props)[N])
{
    // The lowest index that may still match; it only grows. In kInfoProps, ID has index 2 and
    // moves it to 3, so a Favorite (index 1) or a second ID after that is not found and is
    // skipped. Properties that are not matched keep the value the record started with.
    size_t next = 0;
    bool failed = false;
    while (NextChild(r, failed)) {
        size_t found = N;
        // A known name in another namespace does not count as a match.
        if (r.namespaceUri() == Ns()) {
            for (size_t i = next; i < N; ++i) {
                if (r.name() == QStringView(props[i].name)) {
                    found = i;
                    break;
                }
            }
        }
        // An unmatched child is passed over with everything inside it and does not fail the entry,
        // so files with extra elements remain readable.
        if (found == N) {
            r.skipCurrentElement();
            continue;
        }
        const Property<R> &p = props[found];
        next = found + 1;
        // The attributes belong to the start tag, so this has to be asked before the text is read
        // and the reader moves on.
        const bool nil = IsNil(r);
        if (p.kind == Kind::Text) {
            if (nil) {
                r.skipCurrentElement();
                // Stores null, the counterpart of WriteText's nil element.
                p.setText(record, QString());
            } else {
                const QString text = ElementText(r, failed);
                if (failed)
                    return false;
                p.setText(record, text);
            }
            continue;
        }
        // Booleans and numbers have no absent state in the record, so nil fails the entry and,
        // through ReadDocument, the whole list.
        if (nil)
            return false;
        const QString text = ElementText(r, failed);
        if (failed)
            return false;
        if (p.kind == Kind::Bool) {
            bool v = false;
            if (!ParseBool(text, v))
                return false;
            p.setBool(record, v);
        } else {
            qint32 v = 0;
            if (!ParseInt(text, v))
                return false;
            p.setInt(record, v);
        }
    }
    // NextChild returns false both at the entry's end tag and on an error; these flags tell the
    // two apart. On success the reader stands on the entry's end tag, from where ReadDocument
    // looks for the next one.
    return !failed && !r.hasError();
}

// Same order as the Write for SubRedditInfoList: by character code, which puts the lower-case
// alwaysTopOfList last. Were Url written before Name, ReadEntry would already be past Name and
// skip it, so a new property needs the same place in both.
const Property<SubRedditInfo> kInfoProps[] = {
    {u"Description", Kind::Text, [](SubRedditInfo &s, const QString &v) { s.setDescription(v); }, nullptr, nullptr},
    {u"Favorite", Kind::Bool, nullptr, [](SubRedditInfo &s, bool v) { s.setFavorite(v); }, nullptr},
    {u"ID", Kind::Text, [](SubRedditInfo &s, const QString &v) { s.setID(v); }, nullptr, nullptr},
    {u"IconImage", Kind::Text, [](SubRedditInfo &s, const QString &v) { s.setIconImage(v); }, nullptr, nullptr},
    {u"IsMulti", Kind::Bool, nullptr, [](SubRedditInfo &s, bool v) { s.setIsMulti(v); }, nullptr},
    {u"Name", Kind::Text, [](SubRedditInfo &s, const QString &v) { s.setName(v); }, nullptr, nullptr},
    {u"Url", Kind::Text, [](SubRedditInfo &s, const QString &v) { s.setUrl(v); }, nullptr, nullptr},
    {u"alwaysTopOfList", Kind::Bool, nullptr, [](SubRedditInfo &s, bool v) { s.setAlwaysTopOfList(v); }, nullptr},
};

// Follows the same order rule, against the Write for ViewedPostList. ViewedTimestamp is taken as
// text, so its format is not checked on reading.
const Property<ViewedPostModel> kViewedProps[] = {
    {u"Article", Kind::Text, [](ViewedPostModel &m, const QString &v) { m.Article = v; }, nullptr, nullptr},
    {u"CommentCount", Kind::Int, nullptr, nullptr, [](ViewedPostModel &m, qint32 v) { m.CommentCount = v; }},
    {u"ViewedTimestamp", Kind::Text, [](ViewedPostModel &m, const QString &v) { m.ViewedTimestamp = v; }, nullptr, nullptr},
};

// QXmlStreamReader checks each attribute of a tag against all before it, so a tag with 100k
// attributes takes minutes. Tags with more than a few are rewritten first, in one pass, keeping
// only what the reader uses (namespace declarations and i:nil) after checking the names are
// unique. None when such a tag is not well-formed or declares too many namespaces; the bytes as
// they are when there is nothing to rewrite or the document is not one this pass understands.
std::optional<QByteArray> WithoutSurplusAttributes(const QByteArray &bytes)
{
    // A tag with 16 attributes stays as it is, for the reader to check; the 17th makes it a tag to
    // rewrite. A rewritten tag may keep up to 64 namespace declarations.
    constexpr size_t kFewAttributes = 16;
    constexpr size_t kMaxDeclarations = 64;
    const std::string_view in(bytes.constData(), size_t(bytes.size()));
    QByteArray out;
    size_t copied = 0; // in[copied, pos) still to be copied to out
    size_t pos = 0;
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    // Both vectors hold views into `in`, so scanning copies no attribute. They live outside the
    // loop so that their storage is reused from tag to tag.
    std::vector<std::pair<std::string_view, std::string_view>> attributes; // name, whole text
    std::vector<std::string_view> names;
    // Gives the position just past `end`, or the end of the input when it is missing. An unclosed
    // comment or tag thus ends the scan, and the error is left to the reader.
    auto skipTo = [&](size_t from, std::string_view end) {
        const size_t at = in.find(end, from);
        return at == std::string_view::npos ? in.size() : at + end.size();
    };
    // Jumps from one "<" to the next. Comments, CDATA sections and processing instructions are
    // skipped whole, because a "<" inside them opens no tag.
    while ((pos = in.find('<', pos)) != std::string_view::npos) {
        const std::string_view rest = in.substr(pos);
        if (rest.starts_with("<!--")) {
            pos = skipTo(pos + 4, "-->");
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            pos = skipTo(pos + 9, "]]>");
            continue;
        }
        if (rest.starts_with("<?")) {
            pos = skipTo(pos + 2, "?>");
            continue;
        }
        if (rest.starts_with("<!"))
            return bytes; // a DTD: left to the reader, which refuses it
        if (rest.starts_with("</")) {
            pos = skipTo(pos + 2, ">");
            continue;
        }
        // A start tag: <name (space name = "value")* /?>
        size_t i = pos + 1;
        while (i < in.size() && !isSpace(in[i]) && in[i] != '>' && in[i] != '/')
            ++i;
        const size_t nameEnd = i;
        attributes.clear();
        for (;;) {
            const size_t gap = i;
            while (i < in.size() && isSpace(in[i]))
                ++i;
            if (i >= in.size())
                return bytes;
            if (in[i] == '>' || in[i] == '/')
                break;
            // Attributes must be separated by whitespace; a="1"b="2" is not well-formed. As with
            // the other irregular tags in this loop, the input goes back untouched and the reader
            // judges it.
            if (i == gap)
                return bytes;
            const size_t start = i;
            while (i < in.size() && !isSpace(in[i]) && in[i] != '=' && in[i] != '>' && in[i] != '/')
                ++i;
            const std::string_view name = in.substr(start, i - start);
            while (i < in.size() && isSpace(in[i]))
                ++i;
            if (i >= in.size() || in[i] != '=')
                return bytes;
            ++i;
            while (i < in.size() && isSpace(in[i]))
                ++i;
            if (i >= in.size() || (in[i] != '"' && in[i] != '\''))
                return bytes;
            // The closing quote has to be the same character as the opening one, so a value may
            // hold the other quote, "/" or ">" without ending the attribute or the tag.
            const size_t close = in.find(in[i], i + 1);
            if (close == std::string_view::npos)
                return bytes;
            i = close + 1;
            // The whole text runs from the name to the closing quote, so a kept attribute can be
            // copied back exactly as it was written.
            attributes.emplace_back(name, in.substr(start, i - start));
        }
        // `i` stands on "/" or ">" beyond the last quoted value, so the next ">" is the tag's own.
        const size_t tagEnd = skipTo(i, ">");
        if (attributes.size() > kFewAttributes) {
            names.clear();
            for (const auto &attribute : attributes)
                names.push_back(attribute.first);
            // Sorting brings equal names next to each other, so one pass over neighbours finds a
            // repeat instead of comparing each name with all before it.
            std::sort(names.begin(), names.end());
            if (std::adjacent_find(names.begin(), names.end()) != names.end())
                return std::nullopt; // an attribute given twice
            // Starts the new tag with "<" and the element name; the kept attributes follow, each
            // after one space, then the original tail from `i`, which preserves a self-closing
            // "/". With 17 attributes of which one is i:nil, only i:nil remains.
            QByteArray tag(in.data() + pos, qsizetype(nameEnd - pos));
            size_t declarations = 0;
            for (const auto &[name, text] : attributes) {
                // Declarations must survive, since the prefixes of this tag, of its kept nil
                // attribute and of its descendants are resolved through them.
                const bool declaration = name == "xmlns" || name.starts_with("xmlns:");
                // Any prefix will do here, because prefixes are free to choose; IsNil later checks
                // the namespace behind it.
                const bool nil = name.ends_with(":nil");
                // Counted per rewritten tag: the 64th declaration is kept, the 65th gives up on
                // the document.
                if (declaration && ++declarations > kMaxDeclarations)
                    return std::nullopt;
                if (declaration || nil)
                    tag += ' ' + QByteArray(text.data(), qsizetype(text.size()));
            }
            tag += QByteArray(in.data() + i, qsizetype(tagEnd - i));
            // The stretch since the last rewritten tag goes out unchanged, then the new tag.
            // `copied` moves behind the old tag, so its text is not copied again.
            out += QByteArray(in.data() + copied, qsizetype(pos - copied));
            out += tag;
            copied = tagEnd;
        }
        pos = tagEnd;
    }
    // A rewrite moves `copied` past the end of a tag, so it can be 0 only when nothing was
    // rewritten.
    if (copied == 0)
        return bytes;
    out += QByteArray(in.data() + copied, qsizetype(in.size() - copied));
    return out;
}

// Walks the root's children: entries of the item name are read, anything else is skipped.
template <typename Entry, typename ReadOne>
bool ReadDocument(QXmlStreamReader &r, const QString &rootName, const QString &itemName, ReadOne readOne,
                  const QString &ns = Ns())
{
    // With namespace processing on, name() is the local name and namespaceUri() the resolved
    // namespace, which the comparisons here and in ReadEntry depend on.
    r.setNamespaceProcessing(true);
    bool failed = false;
    if (!NextChild(r, failed) || r.name() != rootName || r.namespaceUri() != ns)
        return false;
    qsizetype entries = 0;
    while (NextChild(r, failed)) {
        // Elements that are skipped count as well, so the limit bounds all children of the root
        // and not just the records made. The 100001st child ends the read.
        if (++entries > MaxEntries)
            return false;
        if (r.name() != itemName || r.namespaceUri() != ns) {
            r.skipCurrentElement();
            continue;
        }
        // `readOne` must leave the reader on the entry's end tag, ready for the next NextChild.
        if (!readOne(r))
            return false;
    }
    if (failed || r.hasError())
        return false;
    // Only whitespace and comments may follow the root.
    while (!r.atEnd()) {
        // Reading on to the end makes the parser check what follows the root; a second root
        // element, for instance, raises an error there.
        const auto token = r.readNext();
        if (token == QXmlStreamReader::EndDocument || token == QXmlStreamReader::Invalid)
            break;
        if (token == QXmlStreamReader::Characters && !r.isWhitespace())
            return false;
    }
    return !r.hasError();
}
} // namespace

// The sequence of properties is part of the format and has to stay in step with kInfoProps.
bool Write(QIODevice &device, const SubRedditInfoList &list)
{
    QXmlStreamWriter w(&device);
    StartRoot(w, QStringLiteral("ArrayOfSubRedditInfo"));
    for (const auto &info : list) {
        // A null entry is written, not dropped, so the entries after it keep their positions when
        // read back.
        if (!info) {
            WriteNil(w, QStringLiteral("SubRedditInfo"));
            continue;
        }
        w.writeStartElement(QStringLiteral("SubRedditInfo"));
        WriteText(w, QStringLiteral("Description"), info->Description());
        WriteBool(w, QStringLiteral("Favorite"), info->Favorite());
        WriteText(w, QStringLiteral("ID"), info->ID());
        WriteText(w, QStringLiteral("IconImage"), info->IconImage());
        WriteBool(w, QStringLiteral("IsMulti"), info->IsMulti());
        WriteText(w, QStringLiteral("Name"), info->Name());
        WriteText(w, QStringLiteral("Url"), info->Url());
        WriteBool(w, QStringLiteral("alwaysTopOfList"), info->alwaysTopOfList());
        w.writeEndElement();
    }
    return Finish(device, w);
}

// Built like the subreddit list; its properties follow kViewedProps, and an entry without a value
// becomes a nil element.
bool Write(QIODevice &device, const ViewedPostList &list)
{
    QXmlStreamWriter w(&device);
    StartRoot(w, QStringLiteral("ArrayOfViewedPostModel"));
    for (const auto &entry : list) {
        if (!entry) {
            WriteNil(w, QStringLiteral("ViewedPostModel"));
            continue;
        }
        w.writeStartElement(QStringLiteral("ViewedPostModel"));
        WriteText(w, QStringLiteral("Article"), entry->Article);
        WriteInt(w, QStringLiteral("CommentCount"), entry->CommentCount);
        WriteText(w, QStringLiteral("ViewedTimestamp"), entry->ViewedTimestamp);
        w.writeEndElement();
    }
    return Finish(device, w);
}

namespace {
// Overload resolution on List picks the Write to use. The QStringList overload is defined further
// down but declared in the header, so it is found here too.
template <typename List>
QByteArray BytesOf(const List &list)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer has to be open before the writer uses it, or the writes would fail.
    buffer.open(QIODevice::WriteOnly);
    if (!Write(buffer, list))
        return {};
    return bytes;
}
} // namespace

QByteArray ToBytes(const SubRedditInfoList &list)
{
    return BytesOf(list);
}

QByteArray ToBytes(const ViewedPostList &list)
{
    return BytesOf(list);
}

// Uses the arrays namespace for root and items, the one ReadStringList asks for. Null and empty
// strings both come out as elements without text, so both are read back as empty.
bool Write(QIODevice &device, const QStringList &list)
{
    QXmlStreamWriter w(&device);
    StartRoot(w, QStringLiteral("ArrayOfstring"), ArraysNs());
    for (const QString &entry : list)
        w.writeTextElement(QStringLiteral("string"), entry);
    return Finish(device, w);
}

QByteArray ToBytes(const QStringList &list)
{
    return BytesOf(list);
}

std::optional<QStringList> ReadStringList(const QByteArray &original)
{
    const auto bytes = WithoutSurplusAttributes(original);
    if (!bytes)
        return std::nullopt;
    QXmlStreamReader r(*bytes);
    QStringList list;
    const bool ok = ReadDocument<QString>(r, QStringLiteral("ArrayOfstring"), QStringLiteral("string"),
                                          [&](QXmlStreamReader &reader) {
                                              // A nil item adds nothing, so later strings move up
                                              // one index compared with the file.
                                              if (IsNil(reader)) {
                                                  reader.skipCurrentElement();
                                                  // skipCurrentElement returns nothing; a failure
                                                  // shows only in the reader's error state.
                                                  return !reader.hasError();
                                              }
                                              bool failed = false;
                                              QString text = ElementText(reader, failed);
                                              if (failed)
                                                  return false;
                                              list.append(std::move(text));
                                              return true;
                                          },
                                          ArraysNs());
    if (!ok)
        return std::nullopt;
    return list;
}

std::optional<SubRedditInfoList> ReadSubRedditInfoList(const QByteArray &original)
{
    const auto bytes = WithoutSurplusAttributes(original);
    if (!bytes)
        return std::nullopt;
    QXmlStreamReader r(*bytes);
    SubRedditInfoList list;
    const bool ok = ReadDocument<SubRedditInfo>(r, QStringLiteral("ArrayOfSubRedditInfo"), QStringLiteral("SubRedditInfo"),
                                                [&](QXmlStreamReader &reader) {
                                                    if (IsNil(reader)) {
                                                        reader.skipCurrentElement();
                                                        // An absent entry keeps its place as a null pointer,
                                                        // so users of the list must test entries before
                                                        // dereferencing them; Write does.
                                                        list.append(nullptr);
                                                        return !reader.hasError();
                                                    }
                                                    // Filled completely before it is appended, so an
                                                    // entry that fails halfway does not reach the list.
                                                    auto info = std::make_shared<SubRedditInfo>();
                                                    if (!ReadEntry(reader, *info, kInfoProps))
                                                        return false;
                                                    list.append(std::move(info));
                                                    return true;
                                                });
    if (!ok)
        return std::nullopt;
    return list;
}

std::optional<ViewedPostList> ReadViewedPostList(const QByteArray &original)
{
    const auto bytes = WithoutSurplusAttributes(original);
    if (!bytes)
        return std::nullopt;
    QXmlStreamReader r(*bytes);
    ViewedPostList list;
    const bool ok = ReadDocument<ViewedPostModel>(r, QStringLiteral("ArrayOfViewedPostModel"), QStringLiteral("ViewedPostModel"),
                                                  [&](QXmlStreamReader &reader) {
                                                      if (IsNil(reader)) {
                                                          reader.skipCurrentElement();
                                                          // This nullopt is one absent entry inside the list;
                                                          // the nullopt returned by the function means the
                                                          // whole document was refused.
                                                          list.append(std::nullopt);
                                                          return !reader.hasError();
                                                      }
                                                      ViewedPostModel entry;
                                                      if (!ReadEntry(reader, entry, kViewedProps))
                                                          return false;
                                                      list.append(std::move(entry));
                                                      return true;
                                                  });
    if (!ok)
        return std::nullopt;
    return list;
}

// Reads from the device's current position to its end. A device that yields nothing gives empty
// bytes, which fail for want of a root element.
std::optional<SubRedditInfoList> ReadSubRedditInfoList(QIODevice &device)
{
    return ReadSubRedditInfoList(device.readAll());
}

// Holds the whole rest of the device in memory before parsing starts, like the overload above.
std::optional<ViewedPostList> ReadViewedPostList(QIODevice &device)
{
    return ReadViewedPostList(device.readAll());
}

} // namespace StoredListXml
