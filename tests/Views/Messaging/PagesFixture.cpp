#include "PagesFixture.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Brindlecap_Views_MessagingPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_ProfilePagePlugin)
