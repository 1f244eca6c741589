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

} // namespace FormBody
