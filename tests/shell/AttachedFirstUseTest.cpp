// Attached objects asked for by code before any markup imported their module.
#include "CustomControls/AutoLoadListView.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(Brindlecap_CustomControlsPlugin)

using customcontrols::AutoLoadListView;

// Its own binary: the first use must come before anything in the process imports the module.
TEST(AttachedFirstUseTest, CodeAndMarkupShareOneAttachedObjectWhicheverComesFirst)
{
    QQuickItem early;
    AutoLoadListView *first = AutoLoadListView::Of(&early);
    ASSERT_TRUE(first);
    EXPECT_EQ(AutoLoadListView::Of(&early), first);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Brindlecap.CustomControls\n"
                      "ListView { AutoLoadListView.suppressEndOfListEvent: true }\n",
                      QUrl(QStringLiteral("qrc:/first-use.qml")));
    std::unique_ptr<QObject> list(component.create());
    ASSERT_TRUE(list) << component.errorString().toStdString();
    AutoLoadListView *attached = AutoLoadListView::Of(list.get());
    ASSERT_TRUE(attached);
    EXPECT_TRUE(attached->SuppressEndOfListEvent());
}
