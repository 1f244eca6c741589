#pragma once
// The base of the content pages shown in the main page's inner frame.
#include "platform/Frame.h"

namespace customcontrols {

class AutoAnimatedPage : public platform::Page
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AutoAnimatedPage)
public:
    explicit AutoAnimatedPage(QQuickItem *parent = nullptr) : platform::Page(parent) {}
};

} // namespace customcontrols
