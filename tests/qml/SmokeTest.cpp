// Opens every QML type of the app's modules once, offscreen: pages through a frame, controls on
// their own. A QML warning on the way fails the test (see the test main).
#include "FakeService.h"
#include "TestSupport.h"
#include "core/session/ServiceHosts.h"
#include "core/session/Session.h"
#include "platform/ApplicationData.h"
#include "platform/Frame.h"

#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(Brindlecap_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_CorePlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_CustomControlsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_BehaviorsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_MarkdownPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_EditorPanelsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_MessagingPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ViewsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_ProfilePagePlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ConvertersPlugin)

namespace {
// The URIs of every QML module linked in, from their qmldir files in the resources.
QStringList LinkedModules()
{
    QStringList uris;
    QDirIterator it(QStringLiteral(":/Brindlecap"), {QStringLiteral("qmldir")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile qmldir(it.next());
        if (!qmldir.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString first = QString::fromUtf8(qmldir.readLine()).simplified();
        if (first.startsWith(QLatin1String("module ")))
            uris << first.mid(7);
    }
    uris.sort();
    return uris;
}

class SmokeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The main page's view model loads its lists at start-up: from a loopback service.
        fakeservice::Options options;
        options.dataDir = testsupport::FixturePath(QStringLiteral("fakeservice")).toStdString();
        service = std::make_unique<fakeservice::FakeService>(options);
        ASSERT_GT(service->Start(), 0);
        const QString base = QString::fromStdString(service->BaseUrl());
        for (const QString &key : {ServiceHosts::PublicWebHostKey, ServiceHosts::OAuthApiHostKey})
            platform::ApplicationData::LocalSettings().Insert(key, base);
        Session::BaseUrl = base;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Controls\n"
                          "ApplicationWindow { width: 800; height: 600; visible: true }",
                          QUrl(QStringLiteral("qrc:/smoke-host.qml")));
        host.reset(qobject_cast<QQuickWindow *>(component.create()));
        ASSERT_TRUE(host) << component.errorString().toStdString();
    }
    void TearDown() override
    {
        // The pages' start-up loads end before the service goes.
        testsupport::WaitUntilQuiet([&] { return service->Requests().size(); });
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // What the app's markup hands the types that take inputs.
    QVariantMap Inputs() const
    {
        return {{QStringLiteral("overlay"), QVariant::fromValue<QObject *>(host->property("overlay").value<QObject *>())},
                {QStringLiteral("window"), QVariant::fromValue<QObject *>(host.get())}};
    }

    std::unique_ptr<fakeservice::FakeService> service;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> host;
    // The fixture's subreddit icons point at a loopback port nothing listens on.
    testsupport::QmlWarningsExpected unreachableIcons{QRegularExpression(QStringLiteral("QQuickImage.*: Connection refused"))};
};
} // namespace

TEST_F(SmokeTest, EveryPageAndControlOpens)
{
    const QStringList modules = LinkedModules();
    for (const char *expected : {"Brindlecap.Core", "Brindlecap.Platform", "Brindlecap.Shell"})
        ASSERT_TRUE(modules.contains(QString::fromLatin1(expected))) << expected;
    for (const QString &uri : modules)
        ASSERT_TRUE(platform::Frame::RegisterPageModule(uri)) << uri.toStdString();
    const QHash<QString, QUrl> types = platform::Frame::RegisteredPageTypes();
    ASSERT_TRUE(types.contains(QStringLiteral("MainPage")));

    auto *frame = new platform::Frame(host->contentItem());
    QQmlEngine::setContextForObject(frame, engine.rootContext());
    frame->setSize(host->contentItem()->size());
    int pages = 0;
    for (auto it = types.constBegin(); it != types.constEnd(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        QQmlComponent component(&engine, it.value());
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        std::unique_ptr<QObject> object(component.beginCreate(engine.rootContext()));
        ASSERT_TRUE(object) << component.errorString().toStdString();
        QVariantMap inputs;
        const QVariantMap offered = Inputs();
        for (auto input = offered.constBegin(); input != offered.constEnd(); ++input) {
            if (object->metaObject()->indexOfProperty(input.key().toLatin1().constData()) >= 0)
                inputs.insert(input.key(), input.value());
        }
        component.setInitialProperties(object.get(), inputs);
        component.completeCreate();
        ASSERT_FALSE(component.isError()) << component.errorString().toStdString();
        if (auto *item = qobject_cast<QQuickItem *>(object.get()))
            item->setParentItem(host->contentItem());
        const bool isPage = qobject_cast<platform::Page *>(object.get()) != nullptr;
        QCoreApplication::processEvents();
        object.reset();
        // A page opens once more the way the app opens it: through a frame, with a parameter.
        if (isPage) {
            ++pages;
            EXPECT_TRUE(frame->Navigate(it.key(), QStringLiteral("smoke")));
            QCoreApplication::processEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GE(pages, 1);
    EXPECT_EQ(frame->CurrentPageType().isEmpty(), pages == 0);
}
