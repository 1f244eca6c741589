#pragma once
#include "platform/QmlAttached.h"

namespace attachedproperties {

using platform::AttachedOf;

} // namespace attachedproperties
