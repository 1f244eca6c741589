#pragma once
#include "platform/AppServiceConnection.h"

#include <QCoroTask>
#include <QMetaType>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A light of the companion light program.
struct HueLight {
    Q_GADGET
    Q_PROPERTY(QString Id MEMBER Id)
    Q_PROPERTY(QString Name MEMBER Name)
public:
    QString Id;
    QString Name;
    bool operator==(const HueLight &) const = default;
};

// The link to the companion light program: the two settings its state lives in, and the messages
// the setup page and the inbox check send it.
class CompanionLink
{
public:
    static inline const QString IsEnabledKey = QStringLiteral("IsGlimraEnabled");
    static inline const QString SelectedLightsKey = QStringLiteral("SelectedLights");
    // The companion's bus name, a local setting.
    static inline const QString BusNameKey = QStringLiteral("CompanionBusName");
    static inline const QString DefaultBusName = QStringLiteral("com.glimra.appservice");
    // One flash, every other field of the light state left out.
    static inline const QString LightCommand = QStringLiteral(R"({"alert":"select"})");
    static inline const QString FailureMarker = QStringLiteral("Fail: something went wrong");

    static QString BusName();
    static platform::AppServiceConnection Connection();

    // [{"Id":"1","Name":"Desk"}], no white space.
    static QString SerializeLights(const QList<HueLight> &lights);
    // None unless an array of objects with text "Id" and "Name".
    static std::optional<QList<HueLight>> ParseLights(const QString &json);

    static platform::AppServiceConnection::Message GetLightsMessage();
    static platform::AppServiceConnection::Message SendLightCommandMessage(const QStringList &ids);
    // The command twice, 500 ms apart, each answer awaited; false when a send failed.
    static QCoro::Task<bool> Flash(QStringList ids);
};
