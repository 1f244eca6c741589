#pragma once
#include "core/models/ViewRecords.h"

#include <QList>

// The named colours of the colour table in its declaration order (alphabetical, except that
// "LightGreen" precedes "LightGray"), 141 of them, "Gold" and "Transparent" included.
const QList<AccentColorChoices> &NamedColors();
