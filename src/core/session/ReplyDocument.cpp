#include "core/session/ReplyDocument.h"

namespace service {

QJsonDocument ReplyDocument(const QByteArray &json)
{
    // Counted outside strings: each '[' or '{' opens a container, each ',' adds a value.
    qsizetype containers = 0;
    qsizetype values = 0;
    bool inString = false;
    for (qsizetype i = 0, n = json.size(); i < n; ++i) {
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
        else if (c == '[' || c == '{')
            ++containers;
        else if (c == ',')
            ++values;
    }
    if (containers > MaxDocumentContainers || values > MaxDocumentValues)
        return {};
    return QJsonDocument::fromJson(json);
}

} // namespace service
