#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The service answers some refusals with status 200 and says why in the body: a "json" part with
// an "errors" list ([[code, message, field], ...]) or, for a browser form, "success": false with
// jquery calls that put the message beside the field.
namespace ServiceRefusals {

// The service's reason when the body refuses what was sent ("" when it names none); none when
// the body refuses nothing (also when it is no JSON object, as a vote's "{}" is not).
std::optional<QString> Refusal(const QByteArray &body);

// `fixed` with the service's reason after it, or `fixed` alone when there is none.
QString WithReason(const QString &fixed, const QString &reason);

} // namespace ServiceRefusals
