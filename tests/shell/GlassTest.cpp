// The app's own blur shader against the graphical effects it stands in for, drawn by OpenGL in
// a real window: the plain blur against their Gaussian blur, the glass against their Gaussian
// blur, soft-light blend and saturation, at the amounts the views use.
#include "TestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(Brindlecap_CustomControlsPlugin)

namespace {
// A colourful scene, the effects' version at the left and ours at the right of it.
constexpr const char *kScene = R"(
import QtQuick
import Qt5Compat.GraphicalEffects
import Brindlecap.CustomControls
Item {
    width: 820; height: 170
    property real amount: 12
    property color tintColor: "transparent"
    property real saturation: 0
    property real sceneOpacity: 1
    readonly property int radius: Math.ceil(amount * 2)
    readonly property int samples: Math.min(65, 2 * Math.ceil(amount * 2) + 1)
    Item {
        id: scene
        width: 400; height: 160
        Rectangle {
            anchors.fill: parent
            opacity: sceneOpacity
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "#e0402a" }
                GradientStop { position: 0.5; color: "#30c060" }
                GradientStop { position: 1; color: "#2040e0" }
            }
        }
        Repeater {
            model: 12
            Rectangle { x: index * 34; y: (index % 3) * 40 + 10; width: 18; height: 90; color: index % 2 ? "white" : "#202020"; rotation: index * 9 }
        }
    }
    Item {
        x: 0; y: 170; width: 400; height: 160
        ShaderEffectSource { id: behind1; anchors.fill: parent; visible: false; sourceItem: scene }
        GaussianBlur { id: blur1; anchors.fill: parent; visible: false; source: behind1; deviation: amount; radius: parent.parent.radius; samples: parent.parent.samples }
        Rectangle { id: tint1; anchors.fill: parent; visible: false; color: tintColor }
        Blend { id: soft1; anchors.fill: parent; visible: false; mode: "softLight"; source: blur1; foregroundSource: tint1 }
        HueSaturation { anchors.fill: parent; source: soft1; saturation: parent.parent.saturation }
    }
    Item {
        x: 410; y: 170; width: 400; height: 160
        ShaderEffectSource { id: behind2; anchors.fill: parent; visible: false; sourceItem: scene }
        GlassBlur { anchors.fill: parent; source: behind2; deviation: amount; radius: parent.parent.radius; samples: parent.parent.samples; tint: tintColor; saturation: parent.parent.saturation }
    }
}
)";

struct Difference {
    double mean = 0;    // per channel, of 255
    double over = 0;    // the share of pixels with a channel more than 8 apart
};

Difference Compare(const QImage &a, const QImage &b)
{
    Difference d;
    long long total = 0, over = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int dr = std::abs(qRed(p) - qRed(q)), dg = std::abs(qGreen(p) - qGreen(q)), db = std::abs(qBlue(p) - qBlue(q));
            total += dr + dg + db;
            over += std::max({dr, dg, db}) > 8;
        }
    }
    const double pixels = double(a.width()) * a.height();
    d.mean = double(total) / (3 * pixels);
    d.over = double(over) / pixels;
    return d;
}
} // namespace

TEST(Glass, DrawsAsTheGraphicalEffectsItStandsFor)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(kScene, QUrl(QStringLiteral("qrc:/glass-test.qml")));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(root) << component.errorString().toStdString();

    QQuickWindow window;
    window.resize(820, 340);
    root->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return window.isExposed(); }));
    ASSERT_EQ(window.rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL) << "the effects need OpenGL";

    const struct {
        double amount;
        QColor tint;
        double saturation;
        double opacity = 1; // of the scene's gradient: below 1 the window shows through it
    } cases[] = {
        {4, Qt::transparent, 0},                         // a flip item's header, scrolled a little
        {12, QColor::fromRgbF(0.19, 0.19, 0.19, 0.5), 0.75}, // the dark header band
        {12, QColor::fromRgbF(0.98, 0.98, 0.98, 0.5), 0.75}, // the light one
        {9, QColor::fromRgbF(0.2, 0.4, 0.9, 0.8), 0.75},  // a strong tint
        {20, Qt::transparent, 0},                        // past 65 samples: the taps spread apart
        {4, Qt::transparent, 0, 0.5},                    // translucent: the passes blend as the effects do
        {12, QColor::fromRgbF(0.19, 0.19, 0.19, 0.5), 0.75, 0.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("amount %1, tint %2, opacity %3").arg(c.amount).arg(c.tint.name(QColor::HexArgb)).arg(c.opacity).toStdString());
        root->setProperty("amount", c.amount);
        root->setProperty("tintColor", c.tint);
        root->setProperty("saturation", c.saturation);
        root->setProperty("sceneOpacity", c.opacity);
        // Two frames: the effects rebuild their shaders on the first.
        QImage shot;
        for (int frame = 0; frame < 2; ++frame) {
            bool swapped = false;
            const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&swapped] { swapped = true; });
            window.update();
            ASSERT_TRUE(testsupport::WaitUntil([&] { return swapped; }));
            QObject::disconnect(connection);
        }
        shot = window.grabWindow();
        ASSERT_FALSE(shot.isNull());
        const qreal dpr = shot.devicePixelRatio();
        const QImage theirs = shot.copy(QRect(QPoint(0, 170) * dpr, QSize(400, 160) * dpr));
        const QImage ours = shot.copy(QRect(QPoint(410, 170) * dpr, QSize(400, 160) * dpr));
        const Difference d = Compare(theirs, ours);
        EXPECT_LT(d.mean, 1.0);
        EXPECT_LT(d.over, 0.01);
        // Not blank, nor the scene unblurred.
        const QImage sharp = shot.copy(QRect(QPoint(0, 0), QSize(400, 160) * dpr));
        EXPECT_GT(Compare(sharp, ours).mean, 5.0);
    }
}
