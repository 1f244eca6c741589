// The app's QML modules, linked in as the app links them (the web engine's aside: no page here needs it).
#include "AppQmlModules.h"
