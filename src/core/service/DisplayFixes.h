#pragma once
#include <QByteArray>

namespace service {

// The service's reply with the client's display rewrites applied, in this order, each one reading
// what the ones before it wrote: "&amp;#x200B;" to " ", "[**" to "[", "**]" to "]", "[ ]" to
// "[LINK]" (only inside a string: between the values, "[ ]" is an empty array). One pass over the
// bytes; a reply with nothing to rewrite comes back as it was.
QByteArray ApplyDisplayFixes(QByteArray body);

// The widest vectors the scans may use, the processor's own at most (the tests read every width).
enum class DisplayFixVectors { Narrow, Wide, Widest };
void LimitDisplayFixVectors(DisplayFixVectors widest);

} // namespace service
