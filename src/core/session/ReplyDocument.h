#pragma once
// Replies read into a JSON document model, for the readers that want a few fields of a small answer.
#include <QByteArray>
#include <QJsonDocument>

namespace service {

// The model takes up to some 36 times the reply's size (nested empty lists: 16 MB became 586 MB),
// so a reply with more containers or values than any real answer of this kind is not modelled. A
// listing of 100 posts has some 4,000 containers and 30,000 values.
inline constexpr qsizetype MaxDocumentContainers = 100000;
inline constexpr qsizetype MaxDocumentValues = 1000000;

// The reply as a document; a null one when it is not JSON or holds more than the bounds above.
QJsonDocument ReplyDocument(const QByteArray &json);

} // namespace service
