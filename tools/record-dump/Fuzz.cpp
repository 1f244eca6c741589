// Any bytes through the same entry the tool uses: a result or a clear error, never a crash.
#include "RecordDump.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const RecordDump::Result result = RecordDump::Dump(bytes);
    if (!result.ok && result.error.isEmpty())
        __builtin_trap();
    return 0;
}
