/*
 * Orders side-list entries by a three-level comparison whose last level is a locale-aware
 * collator.
 */
#include "core/models/SideListOrder.h"

#include <algorithm>

namespace SideListOrder {

QCollator NameCollator(const QLocale &locale)
{
    const bool codePoints = locale.language() == QLocale::C;
    QCollator collator(codePoints ? QLocale(QLocale::English, QLocale::UnitedStates) : locale);
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return collator;
}

QList<std::shared_ptr<SubRedditInfo>> Sorted(QList<std::shared_ptr<SubRedditInfo>> entries, const QCollator &collator)
{
    // The comparison dereferences both pointers, so the list must hold no null entry; entries
    // equal on all three levels keep their incoming order.
    std::stable_sort(entries.begin(), entries.end(), [&](const auto &a, const auto &b) {
        if (a->alwaysTopOfList() != b->alwaysTopOfList())
            return a->alwaysTopOfList();
        if (a->Favorite() != b->Favorite())
            return a->Favorite();
        return collator.compare(a->Name(), b->Name()) < 0;
    });
    return entries;
}

} // namespace SideListOrder
