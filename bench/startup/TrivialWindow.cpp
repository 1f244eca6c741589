// The floor of the start-up comparison: a Material window with one label, the size of the app's.
// --report-memory: its resident set 2 s after the first frame.
#include "core/app/FirstFrameReport.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
ApplicationWindow {
    width: 1100
    height: 760
    visible: true
    Material.theme: Material.Dark
    color: Material.backgroundColor
    Label {
        anchors.centerIn: parent
        text: "Brindlecap"
        font.pixelSize: 44
        font.weight: Font.Light
    }
}
)");
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;
    startreport::Report(window, false, QGuiApplication::arguments().contains(QStringLiteral("--report-memory")));
    return QGuiApplication::exec();
}
