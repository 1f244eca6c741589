#pragma once
// Core types the settings markup binds to, made known to QML and qmllint here.
#include "core/bindable/DelegateCommand.h"
#include "core/settings/AppSettings.h"

#include <QtQml/qqml.h>

struct AppSettingsForeign {
    Q_GADGET
    QML_FOREIGN(AppSettings)
    QML_NAMED_ELEMENT(AppSettings)
    QML_UNCREATABLE("the view model owns the settings")
};

struct DelegateCommandForeign {
    Q_GADGET
    QML_FOREIGN(DelegateCommand)
    QML_NAMED_ELEMENT(DelegateCommand)
    QML_UNCREATABLE("view models own their commands")
};
