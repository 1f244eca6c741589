#include "core/viewmodel/ViewEvents.h"

// The hubs are header-only; this unit anchors their meta-objects in the library.
