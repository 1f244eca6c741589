#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace RecordDump {

struct Result
{
    bool ok = false;
    QString kind;      // "listing", "comment page", ...; empty when unrecognised
    QStringList lines; // one JSON object per line: a header, then one line per mapped item
    QString error;     // one line, when !ok
};

// Says which kind of reply the bytes are, maps them to their records and renders the mapped fields.
Result Dump(const QByteArray &bytes);

} // namespace RecordDump
