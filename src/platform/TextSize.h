#pragma once
// The size of the app's text, following the desktop: the views' sizes were drawn for Qt's own
// default (9 pt at 96 dpi, 12 px) and are multiplied by how much larger or smaller the desktop's
// application font is. The markup writes sizes as `Math.round(N * TextSize.scale)`.
#include "platform/Singleton.h"

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace platform {

class TextSize : public QObject, public Singleton<TextSize>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double scale READ Scale NOTIFY ScaleChanged)
public:
    static constexpr double kDesignPixels = 12.0;
    double Scale() const { return m_scale; }
    // The font's size in pixels on the primary screen.
    static double Pixels(const QFont &font);
    // A size drawn for the default font, at the desktop's size.
    static int Scaled(double pixels);

signals:
    void ScaleChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class Singleton<TextSize>;
    TextSize();
    void Update();
    double m_scale = 1.0;
};

} // namespace platform
