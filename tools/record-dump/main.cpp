// record-dump [--posts] [FILE]: maps one service reply (a file, or stdin) to its records and prints
// them as JSON lines: {"reply": KIND, "items": N}, then one line per mapped item. With --posts, the
// posts a listing (or a comment page's post) builds into, one line each.
#include "RecordDump.h"

#include <QFile>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    bool posts = false;
    if (argc > 1 && std::strcmp(argv[1], "--posts") == 0) {
        posts = true;
        --argc;
        ++argv;
    }
    if (argc > 2) {
        std::fprintf(stderr, "usage: record-dump [--posts] [FILE]\n");
        return 2;
    }
    QFile file;
    bool opened = false;
    if (argc == 2) {
        file.setFileName(QString::fromLocal8Bit(argv[1]));
        opened = file.open(QIODevice::ReadOnly);
    } else {
        opened = file.open(stdin, QIODevice::ReadOnly);
    }
    if (!opened) {
        std::fprintf(stderr, "record-dump: cannot read %s\n", argc == 2 ? argv[1] : "stdin");
        return 1;
    }
    const QByteArray bytes = file.readAll();
    const RecordDump::Result result = posts ? RecordDump::DumpPosts(bytes) : RecordDump::Dump(bytes);
    if (!result.ok) {
        std::fprintf(stderr, "record-dump: %s\n", result.error.toUtf8().constData());
        return 1;
    }
    for (const QString &line : result.lines)
        std::printf("%s\n", line.toUtf8().constData());
    return 0;
}
