#include "core/session/ReplyDocument.h"

#include "core/text/JsonBytes.h"

namespace service {

QJsonDocument ReplyDocument(const QByteArray &json)
{
    // Counted outside strings: each '[' or '{' opens a container, each ',' adds a value.
    qsizetype containers = 0;
    qsizetype values = 0;
    jsonbytes::Walk(json, 0, [&](qsizetype, char c) {
        if (c == '[' || c == '{')
            ++containers;
        else if (c == ',')
            ++values;
        return true;
    });
    if (containers > MaxDocumentContainers || values > MaxDocumentValues)
        return {};
    return QJsonDocument::fromJson(json);
}

} // namespace service
