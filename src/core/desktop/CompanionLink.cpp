/*
 * Builds and reads the JSON text and the request messages for the companion light program, and
 * flashes lights through them. SerializeLights and ParseLights are a pair: what the first writes,
 * the second reads back. Flash ties the rest together: it opens a connection for the current bus
 * name and sends one prepared message twice over it.
 */
#include "core/desktop/CompanionLink.h"

#include "platform/ApplicationData.h"
#include "platform/Delay.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString CompanionLink::BusName()
{
    const QString name = platform::ApplicationData::LocalSettings().LookupText(BusNameKey);
    // An empty setting counts as unset, so clearing it brings the default name back.
    return name.isEmpty() ? DefaultBusName : name;
}

platform::AppServiceConnection CompanionLink::Connection()
{
    return platform::AppServiceConnection(BusName());
}

QString CompanionLink::SerializeLights(const QList<HueLight> &lights)
{
    QJsonArray array;
    for (const HueLight &light : lights)
        array.append(QJsonObject{{QStringLiteral("Id"), light.Id}, {QStringLiteral("Name"), light.Name}});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

std::optional<QList<HueLight>> CompanionLink::ParseLights(const QString &json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isArray())
        return std::nullopt;
    QList<HueLight> lights;
    for (const QJsonValue &entry : doc.array()) {
        const QJsonValue id = entry.toObject().value(QLatin1String("Id"));
        const QJsonValue name = entry.toObject().value(QLatin1String("Name"));
        // One bad entry rejects the whole list. An entry that is no object ends here too, since
        // toObject() turns it into an empty object. An empty array passes and gives an empty list,
        // not none.
        if (!id.isString() || !name.isString())
            return std::nullopt;
        lights.append(HueLight{id.toString(), name.toString()});
    }
    return lights;
}

platform::AppServiceConnection::Message CompanionLink::GetLightsMessage()
{
    return {{QStringLiteral("Command"), QStringLiteral("GetLights")}};
}

platform::AppServiceConnection::Message CompanionLink::SendLightCommandMessage(const QStringList &ids)
{
    // The ids travel as JSON text inside the message: ids 1 and 3 become ["1","3"].
    return {
        {QStringLiteral("Command"), QStringLiteral("SendLightCommand")},
        {QStringLiteral("LightCommand"), LightCommand},
        {QStringLiteral("LightIDs"), QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact))},
    };
}

QCoro::Task<bool> CompanionLink::Flash(QStringList ids)
{
    platform::AppServiceConnection connection = Connection();
    const auto message = SendLightCommandMessage(ids);
    auto first = connection.RequestAsync(message);
    const bool firstSent = (co_await std::move(first)).has_value();
    auto pause = platform::Delay(std::chrono::milliseconds(500));
    co_await std::move(pause);
    // Sent even when the first one failed. Only the arrival of an answer counts; its content is
    // not looked at.
    auto second = connection.RequestAsync(message);
    const bool secondSent = (co_await std::move(second)).has_value();
    co_return firstSent && secondSent;
}
