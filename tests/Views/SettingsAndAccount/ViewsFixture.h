#pragma once
// Real markup of the settings and account views over a recording view model and the fake service,
// in an offscreen window; every dialog answered and recorded.
#include "ViewModelFixture.h"
#include "platform/Frame.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Brindlecap_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ViewModelPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_PlaceholdersPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_AccountPanelsPlugin)

class ViewsTest : public ViewModelTest
{
protected:
    void SetUp() override
    {
        ViewModelTest::SetUp();
        platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views.Placeholders"));
        platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views.Settings"));
        platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views.AccountPanels"));
        dialogs = std::make_unique<DialogAnswerer>();
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        window = std::make_unique<QQuickWindow>();
        window->resize(1000, 800);
        // What the main page is to the views: the item whose DataContext is the view model.
        host = new QQuickItem(window->contentItem());
        host->setSize(window->size());
        window->show();
    }
    void TearDown() override
    {
        testsupport::WaitUntilQuiet([&] { return service->Requests().size(); });
        testsupport::CloseOpenDialogs();
        delete view;
        view = nullptr;
        delete host;
        // Textures of the deleted items go with the scene graph's next pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window->releaseResources();
        QCoreApplication::processEvents();
        window.reset();
        engine.reset();
        dialogs.reset();
        ViewModelTest::TearDown();
    }
    RecordingViewModel &MakeViewModel(const std::function<void(RecordingViewModel &)> &prepare = {})
    {
        RecordingViewModel &model = Make(prepare);
        host->setProperty("DataContext", QVariant::fromValue<QObject *>(&model));
        return model;
    }
    // A registered view by its type name, with `properties`, placed in the host.
    QQuickItem *Create(const QString &type, const QVariantMap &properties = {})
    {
        const QUrl url = platform::Frame::RegisteredPageTypes().value(type);
        EXPECT_TRUE(url.isValid()) << type.toStdString();
        QQmlComponent component(engine.get(), url);
        QObject *object = component.createWithInitialProperties(properties);
        view = qobject_cast<QQuickItem *>(object);
        EXPECT_NE(view, nullptr) << component.errorString().toStdString();
        if (!view)
            return nullptr;
        view->setParentItem(host);
        view->setSize(host->size());
        return view;
    }
    template <typename T = QQuickItem>
    T *Named(const char *name) const
    {
        return view ? view->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }
    // Clicks the middle of a named item.
    void Click(const char *name)
    {
        QQuickItem *item = Named(name);
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->isVisible()) << name;
        QMetaObject::invokeMethod(item, "clicked");
    }

    std::unique_ptr<DialogAnswerer> dialogs;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *host = nullptr;
    QQuickItem *view = nullptr;
};
