#pragma once
#include <QString>
#include <QUrl>
#include <utility>

// Form bodies for the service's POSTs. Every typed value goes through Value(): its UTF-8 bytes,
// all but A-Z a-z 0-9 "-" "." "_" "~" as "%" and two upper-case hex digits. The service decodes
// "%xx" in values and splits only at "&", so nothing typed can add or change a field, and no "+"
// is left for the client's "+" rewrite to touch.
namespace FormBody {

inline QString Value(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// "name=value&..." in the order given; values are encoded, names are the app's own.
inline QString Fields(std::initializer_list<std::pair<QString, QString>> fields)
{
    QString body;
    for (const auto &[name, value] : fields) {
        if (!body.isEmpty())
            body += QLatin1Char('&');
        body += name + QLatin1Char('=') + Value(value);
    }
    return body;
}

// Whether an id the service sent is one: base-36 digits, as every id it gives. Sent as it came, an id
// of another form could add a field ("x&dir=1") or name other things as well ("x,t3_y").
inline bool IsId(QStringView id)
{
    if (id.isEmpty() || id.size() > 16)
        return false;
    for (const QChar c : id)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z')))
            return false;
    return true;
}

// A thing's full name, `kind` ("t1_", "t3_" ...) and the id; null when the id is not one.
inline QString Fullname(QLatin1StringView kind, const QString &id)
{
    return IsId(id) ? kind + id : QString();
}

// The paging fields for what comes after the item `kind` + `id` when `count` are shown
// ("count=25&after=t3_abc"); null when the id is not one, and nothing more is asked for.
inline QString PageAfter(qsizetype count, QLatin1StringView kind, const QString &id)
{
    const QString after = Fullname(kind, id);
    return after.isNull() ? QString() : QStringLiteral("count=%1&after=%2").arg(count).arg(after);
}

// Whether a name the service sent is a full name: "t1_" to "t6_" and an id.
inline bool IsFullname(QStringView name)
{
    return name.size() > 3 && name[0] == u't' && name[1] >= u'1' && name[1] <= u'6' && name[2] == u'_' && IsId(name.sliced(3));
}

} // namespace FormBody
