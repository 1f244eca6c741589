// The web panels on real pages of the fake service, in a real web engine.
#include "../media/MediaFixture.h"

#include "WebContent/WebView.h"
#include "core/models/ViewRecords.h"
#include "core/session/SessionEvents.h"
#include "platform/Frame.h"
#include "platform/Launcher.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

Q_IMPORT_QML_PLUGIN(Brindlecap_Views_FullscreenContentPanelsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_FlipViewContentPanelsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_FunctionsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Core_ModelsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_WebContentPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_AttachedPropertiesPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_CustomControlsPlugin)

namespace testsupport {
void BeforeApplication()
{
    QtWebEngineQuick::initialize();
}
} // namespace testsupport

namespace {
class WebViewTest : public MediaTest
{
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        launched.clear();
        platform::Launcher::SetHandler([this](const QUrl &url) {
            launched << url.toString();
            return true;
        });
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        window = std::make_unique<QQuickWindow>();
        window->resize(1000, 700);
        window->show();
    }
    void TearDown() override
    {
        panel.reset();
        window.reset();
        engine.reset();
        platform::Launcher::SetHandler({});
        SessionEvents::SetAllowJavaScript(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MediaTest::TearDown();
    }
    // A panel of the module, with the record as its data context.
    void Open(const char *module, const char *type, QObject *record)
    {
        QQmlComponent component(engine.get());
        component.setData(QStringLiteral("import %1\n%2 { width: 1000; height: 700 }").arg(QLatin1String(module), QLatin1String(type)).toUtf8(),
                          QUrl(QStringLiteral("qrc:/webview-test.qml")));
        panel.reset(qobject_cast<QQuickItem *>(component.beginCreate(engine->rootContext())));
        ASSERT_TRUE(panel) << component.errorString().toStdString();
        panel->setProperty("dataContext", QVariant::fromValue(record));
        component.completeCreate();
        panel->setParentItem(window->contentItem());
        view = panel->findChild<WebViewBase *>(QStringLiteral("webView"));
        ASSERT_TRUE(view);
        engineView = view->findChild<QQuickItem *>(QStringLiteral("engineView"));
        ASSERT_TRUE(engineView);
    }
    QString Title() const { return engineView->property("title").toString(); }
    bool WaitForPage(const QString &url)
    {
        return testsupport::WaitUntil([&] {
            return engineView->property("url").toUrl() == QUrl(url) && !engineView->property("loading").toBool();
        }, std::chrono::seconds(20));
    }

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> panel;
    WebViewBase *view = nullptr;
    QQuickItem *engineView = nullptr;
    QStringList launched;
};
} // namespace

TEST_F(WebViewTest, ScriptsAreOffUntilTheViewTurnsThemOn)
{
    TappedLink link;
    link.setLinkType(QStringLiteral("link"));
    link.setIsLoading(true);
    const QString one = At("pages.example", QStringLiteral("/one.html"));
    link.setUrl(one);
    Open("Brindlecap.Views.FullscreenContentPanels", "WebViewPanel", &link);
    ASSERT_TRUE(WaitForPage(one));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Title() == QLatin1String("Page one"); }));
    // The overlay's ring ends with the load.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !link.IsLoading(); }));
    EXPECT_FALSE(view->IsJavaScriptEnabled());

    // The view's own switch: on, and the page reloads with its script run.
    view->SetIsJavaScriptEnabled(true);
    view->Reload();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Title() == QLatin1String("Page one (scripted)"); }, std::chrono::seconds(20)));
    // The app's setting is untouched.
    EXPECT_FALSE(SessionEvents::AllowJavaScript());
    view->SetIsJavaScriptEnabled(false);
    view->Reload();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Title() == QLatin1String("Page one"); }, std::chrono::seconds(20)));
}

TEST_F(WebViewTest, OpeningAddressAndRefusedSchemes)
{
    TappedLink link;
    link.setLinkType(QStringLiteral("link"));
    const QString one = At("pages.example", QStringLiteral("/one.html"));
    const QString two = At("pages.example", QStringLiteral("/two.html"));
    link.setUrl(one);
    Open("Brindlecap.Views.FullscreenContentPanels", "WebViewPanel", &link);
    ASSERT_TRUE(WaitForPage(one));
    EXPECT_FALSE(view->CanGoBack());
    EXPECT_FALSE(view->CanGoForward());

    // Open in browser: the address the overlay was opened with, not the page shown now.
    view->Navigate(QUrl(two));
    ASSERT_TRUE(WaitForPage(two));
    auto *menuItem = panel->findChild<QObject *>(QStringLiteral("btnOpenInBrowser"));
    ASSERT_TRUE(menuItem);
    QMetaObject::invokeMethod(menuItem, "triggered");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !launched.isEmpty(); }));
    EXPECT_EQ(launched, QStringList{one});

    // A local file, asked for directly or through a redirect, never opens.
    QStringList refused;
    QObject::connect(view, &WebViewBase::refused, view, [&](const QUrl &url) { refused << url.toString(); });
    view->Navigate(QUrl(QStringLiteral("file:///etc/hostname")));
    EXPECT_EQ(refused, QStringList{QStringLiteral("file:///etc/hostname")});
    view->Navigate(QUrl(At("pages.example", QStringLiteral("/redirect-file"))));
    // Refused by the rule or by the engine itself: either way the file never shows.
    testsupport::WaitUntilQuiet([&] { return size_t(engineView->property("loading").toBool() ? 1 : 0) + refused.size(); },
                                std::chrono::milliseconds(1500));
    EXPECT_NE(engineView->property("url").toUrl().scheme(), QStringLiteral("file"));
    EXPECT_EQ(engineView->property("title").toString().contains(QStringLiteral("hostname")), false);
}

TEST_F(WebViewTest, StorePagesAreAskedAboutAndNeverShownInline)
{
    const QString store = At("microsoft.com", QStringLiteral("/store/apps/demo"));
    for (const char *answer : {"Yes", "No"}) {
        SCOPED_TRACE(answer);
        launched.clear();
        DialogAnswerer dialogs;
        dialogs.answers = {QString::fromLatin1(answer)};
        SubRedditPost post;
        post.setPostUrl(At("pages.example", QStringLiteral("/one.html")));
        Open("Brindlecap.Views.FlipViewContentPanels", "WebViewContentPanel", &post);
        ASSERT_TRUE(WaitForPage(post.postUrl()));
        view->Navigate(QUrl(store));
        ASSERT_TRUE(WaitForPage(QStringLiteral("about:blank")));
        EXPECT_EQ(dialogs.Count(QStringLiteral("This post links to the Windows store.  Would you like to open it in your browser?")), 1);
        EXPECT_EQ(launched, QString::fromLatin1(answer) == QLatin1String("Yes") ? QStringList{store} : QStringList{});
        EXPECT_TRUE(service->Requests("/microsoft.com/store/apps/demo").empty());
        panel.reset();
    }
}
