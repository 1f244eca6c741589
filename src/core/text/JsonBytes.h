#pragma once
// A walk over a JSON text's bytes that passes over its strings whole (escapes included).
#include <QByteArray>

namespace jsonbytes {

// Calls visit(i, c) for each byte outside strings from `from` on (a string's quotes included)
// until visit answers false; answers where it stopped, or json.size().
template <typename Visit>
qsizetype Walk(const QByteArray &json, qsizetype from, Visit visit)
{
    bool inString = false;
    for (qsizetype i = from, n = json.size(); i < n; ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (!visit(i, c))
            return i;
    }
    return json.size();
}

} // namespace jsonbytes
