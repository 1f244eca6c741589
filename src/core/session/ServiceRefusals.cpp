#include "core/session/ServiceRefusals.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ServiceRefusals {
namespace {

// [code, message, field] or an object with "message"/"explanation"; the message, else the code.
QString ErrorText(const QJsonValue &error)
{
    if (error.isArray()) {
        const QJsonArray parts = error.toArray();
        const QString message = parts.at(1).toString();
        return message.isEmpty() ? parts.at(0).toString() : message;
    }
    const QJsonObject object = error.toObject();
    for (const char *key : {"message", "explanation", "reason"})
        if (const QString text = object.value(QLatin1String(key)).toString(); !text.isEmpty())
            return text;
    return error.toString();
}

// The text the jquery calls put into an ".error." element: [.., "call", [".error.CODE..."]],
// then [.., "attr", "text"] and the [.., "call", [TEXT]] after it.
QString JqueryReason(const QJsonArray &calls)
{
    bool inError = false;
    bool textNext = false;
    for (const QJsonValue &value : calls) {
        const QJsonArray call = value.toArray();
        const QString kind = call.at(2).toString();
        const QJsonValue argument = call.at(3);
        if (kind == QLatin1String("call")) {
            const QString first = argument.toArray().at(0).toString();
            if (textNext && inError && !first.isEmpty())
                return first;
            if (first.startsWith(QLatin1String(".error.")))
                inError = true;
            textNext = false;
        } else if (kind == QLatin1String("attr")) {
            textNext = argument.toString() == QLatin1String("text");
        }
    }
    return {};
}

} // namespace

std::optional<QString> Refusal(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonArray errors = object.value(QLatin1String("json")).toObject().value(QLatin1String("errors")).toArray();
    if (!errors.isEmpty())
        return ErrorText(errors.first());
    const QJsonValue success = object.value(QLatin1String("success"));
    if (success.isBool() && !success.toBool())
        return JqueryReason(object.value(QLatin1String("jquery")).toArray());
    return std::nullopt;
}

QString WithReason(const QString &fixed, const QString &reason)
{
    if (reason.trimmed().isEmpty())
        return fixed;
    return fixed + QStringLiteral("\n\nReddit says: ") + reason.trimmed();
}

} // namespace ServiceRefusals
