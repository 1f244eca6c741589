/*
 * Reads the text of a reply as JSON and answers two kinds of question: was the request accepted,
 * and what did it create. The acceptance checks demand an object at the top and look at fixed
 * keys. The finders take an array or an object and search it depth first, stopping at the first
 * match. Each call parses the reply afresh, so the calls need no order.
 */
#include "core/service/ComposeReplies.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace ComposeReplies {
namespace {

std::optional<QJsonObject> Object(const QString &reply)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<QString> FindName(const QJsonValue &value)
{
    static const QRegularExpression fullname(QStringLiteral("^t1_[0-9a-z]+$"));
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            if (auto found = FindName(item))
                return found;
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        const QJsonValue name = object.value(QLatin1String("name"));
        // An object's own "name" is tried before its children; one that doesn't fit, such as
        // "t3_ab", doesn't end the search.
        if (name.isString() && fullname.match(name.toString()).hasMatch())
            return name.toString();
        // QJsonObject iterates in sorted key order, so "first" here follows the keys, not the
        // reply's text.
        for (auto it = object.begin(); it != object.end(); ++it)
            if (auto found = FindName(it.value()))
                return found;
    }
    return std::nullopt;
}

std::optional<QString> FindPostPath(const QJsonValue &value)
{
    // Unanchored, so a host may precede the path; the tail stops before a query, fragment or
    // space: "/r/pics/comments/ab1/title/?x=1" gives "/r/pics/comments/ab1/title/".
    static const QRegularExpression path(QStringLiteral("/r/[A-Za-z0-9_]{1,32}/comments/[0-9a-z]{1,16}(?:/[^?#\\s]*)?"));
    if (value.isString()) {
        const QRegularExpressionMatch match = path.match(value.toString());
        if (match.hasMatch())
            return match.captured(0);
    } else if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            if (auto found = FindPostPath(item))
                return found;
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            if (auto found = FindPostPath(it.value()))
                return found;
    }
    return std::nullopt;
}

} // namespace

bool CommentAccepted(const QString &reply)
{
    const auto object = Object(reply);
    return object && object->value(QLatin1String("success")).toBool(false);
}

bool Accepted(const QString &reply)
{
    const auto object = Object(reply);
    if (!object)
        return false;
    const QJsonValue success = object->value(QLatin1String("success"));
    // Only an explicit false refuses here; a missing "success" must still reach the "json" test.
    if (success.isBool() && !success.toBool())
        return false;
    const QJsonValue json = object->value(QLatin1String("json"));
    // Missing keys convert to an empty array, which counts as no errors.
    if (!json.toObject().value(QLatin1String("errors")).toArray().isEmpty())
        return false;
    // So {"json":{}} is accepted and {} is refused.
    return success.toBool(false) || json.isObject();
}

std::optional<QString> NewCommentName(const QString &reply)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply.toUtf8());
    // Text that fails to parse gives an empty object, hence no name.
    return FindName(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
}

std::optional<QString> NewPostPath(const QString &reply)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply.toUtf8());
    return FindPostPath(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
}

} // namespace ComposeReplies
