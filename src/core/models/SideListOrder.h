#pragma once
// The side list's order: fixed entries first, then favourites, then by name as the user's
// language sorts it (never by code point).
#include "core/models/ViewRecords.h"

#include <QCollator>
#include <QList>
#include <QLocale>
#include <memory>

namespace SideListOrder {

// A collator for `locale`; the C/POSIX locale, whose collator compares code points, gets English
// rules instead.
QCollator NameCollator(const QLocale &locale = QLocale());

// A stable sort by alwaysTopOfList (true first), Favorite (true first), then Name.
QList<std::shared_ptr<SubRedditInfo>> Sorted(QList<std::shared_ptr<SubRedditInfo>> entries,
                                             const QCollator &collator = NameCollator());

} // namespace SideListOrder
