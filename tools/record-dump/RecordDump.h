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

// Runs the post builder (not the front page, the NSFW filter on) over a listing, or over the post
// of a comment page, and renders one line per built post: its kind, flags, pictures and links.
Result DumpPosts(const QByteArray &bytes);

} // namespace RecordDump
