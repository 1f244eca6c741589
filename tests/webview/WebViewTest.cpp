// The web panels on real pages of the fake service, in a real web engine.
#include "../media/MediaFixture.h"

#include "WebContent/WebView.h"
#include "core/models/ViewRecords.h"
#include "core/session/SessionEvents.h"
#include "CustomControls/ThemeRoles.h"
#include "platform/Frame.h"
#include "platform/Launcher.h"
#include "platform/SystemInfo.h"

#include <QDirIterator>
#include <QQmlComponent>
#include <array>
#include <functional>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>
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
    void Open(const char *module, const char *type, QObject *record, const char *extra = "")
    {
        QQmlComponent component(engine.get());
        component.setData(QStringLiteral("import QtQuick.Controls.Material\nimport %1\n%2 { width: 1000; height: 700; %3 }")
                              .arg(QLatin1String(module), QLatin1String(type), QLatin1String(extra))
                              .toUtf8(),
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
    // A mouse click on the page's element with that id; its place is read by a script of the
    // app's own, which runs whether or not the page's scripts may. The page notes the press: a
    // click the engine dropped (its page not yet taking input, as under load) is given again.
    bool ClickLink(const QString &id)
    {
        const QString script = QStringLiteral("var r = document.getElementById('%1').getBoundingClientRect();"
                                              "document.addEventListener('mousedown', function() { document.title = 'pressed'; }, {once: true});"
                                              "document.title = 'at ' + Math.round(r.x + r.width / 2) + ' ' + Math.round(r.y + r.height / 2);")
                                   .arg(id);
        QMetaObject::invokeMethod(engineView, "runJavaScript", Q_ARG(QString, script), Q_ARG(quint32, 1u));
        if (!testsupport::WaitUntil([&] { return Title().startsWith(QLatin1String("at ")); }))
            return false;
        const QStringList at = Title().split(QLatin1Char(' '));
        const QUrl page = engineView->property("url").toUrl();
        const QPointF point = engineView->mapToScene(QPointF(at.value(1).toDouble(), at.value(2).toDouble()));
        return testsupport::WaitUntil([&] {
            if (Title() == QLatin1String("pressed") || engineView->property("url").toUrl() != page)
                return true;
            QTest::mouseClick(window.get(), Qt::LeftButton, {}, point.toPoint());
            // Long enough for the press to reach the page before it is given again.
            return testsupport::WaitUntil([&] { return Title() == QLatin1String("pressed") || engineView->property("url").toUrl() != page; },
                                          std::chrono::seconds(2));
        }, std::chrono::seconds(20));
    }
    QQuickItem *Button(const char *name) const { return panel->findChild<QQuickItem *>(QString::fromLatin1(name)); }
    struct Panel
    {
        const char *module;
        const char *type;
        QObject *record;
    };
    // Both web panels, the full-screen one on the link, the flip view's on the post, at one page.
    static std::array<Panel, 2> BothPanels(TappedLink &link, SubRedditPost &post, const QString &url)
    {
        link.setLinkType(QStringLiteral("link"));
        link.setUrl(url);
        post.setPostUrl(url);
        return {{{"Brindlecap.Views.FullscreenContentPanels", "WebViewPanel", &link},
                 {"Brindlecap.Views.FlipViewContentPanels", "WebViewContentPanel", &post}}};
    }
    void Click(QQuickItem *item)
    {
        // A button just shown moves its row once the row is laid out again: the click goes where it
        // stands then.
        ASSERT_TRUE(QQuickTest::qWaitForPolish(window.get()));
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    }
    // The button row and the page, where they stand once laid out: the row lies over none of the page.
    bool ButtonsClearOfThePage() const
    {
        if (!QQuickTest::qWaitForPolish(window.get()))
            return false;
        auto *row = panel->findChild<QQuickItem *>(QStringLiteral("buttonRow"));
        const QRectF page = engineView->mapRectToScene(engineView->boundingRect());
        return row && row->width() > 0 && !page.isEmpty() && !page.intersects(row->mapRectToScene(row->boundingRect()));
    }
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

TEST_F(WebViewTest, EachPanelsPagesKeepNothingOnDiskAndABoundedCacheOfTheirOwn)
{
    // The pages' cache is in the app's own memory: bounded, and gone with the view. Nothing of
    // them (cache, cookies, storage) is written under the home.
    TappedLink link;
    SubRedditPost post;
    QList<QPointer<QObject>> profiles;
    for (const Panel &each : BothPanels(link, post, At("pages.example", QStringLiteral("/one.html")))) {
        SCOPED_TRACE(each.type);
        Open(each.module, each.type, each.record);
        ASSERT_TRUE(WaitForPage(At("pages.example", QStringLiteral("/one.html"))));
        auto *profile = engineView->property("profile").value<QObject *>();
        ASSERT_TRUE(profile);
        EXPECT_TRUE(profile->property("offTheRecord").toBool());
        EXPECT_EQ(profile->property("httpCacheType").toInt(), 0) << "a memory cache";
        const int size = profile->property("httpCacheMaximumSize").toInt();
        EXPECT_GT(size, 0) << "0 leaves the size to the engine";
        EXPECT_LE(size, 8 * 1024 * 1024);
        profiles << profile;
        panel.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(testsupport::WaitUntil([&] { return profiles.last().isNull(); })) << "the profile outlives its view";
    }
    QStringList written;
    for (QDirIterator it(testsupport::TempHome(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        if (const QString file = it.next(); file.contains(QLatin1String("WebEngine"), Qt::CaseInsensitive))
            written << file;
    EXPECT_EQ(written, QStringList{});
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

// Both panels' history buttons: hidden on the first page, back after following the page's link,
// forward after going back.
TEST_F(WebViewTest, HistoryButtonsFollowThePagesVisited)
{
    const QString one = At("pages.example", QStringLiteral("/one.html"));
    const QString two = At("pages.example", QStringLiteral("/two.html"));
    TappedLink link;
    SubRedditPost post;
    const auto cases = BothPanels(link, post, one);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        Open(c.module, c.type, c.record);
        ASSERT_TRUE(WaitForPage(one));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Title() == QLatin1String("Page one"); }));
        QQuickItem *back = Button("btnBack");
        QQuickItem *forward = Button("btnForward");
        ASSERT_TRUE(back && forward);
        EXPECT_FALSE(back->isVisible());
        EXPECT_FALSE(forward->isVisible());

        // A navigation the app starts leaves no back entry in the engine: the link is clicked.
        ASSERT_TRUE(ClickLink(QStringLiteral("next")));
        ASSERT_TRUE(WaitForPage(two));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return back->isVisible(); }));
        EXPECT_FALSE(forward->isVisible());
        EXPECT_TRUE(ButtonsClearOfThePage());

        Click(back);
        ASSERT_TRUE(WaitForPage(one));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return forward->isVisible(); }));
        EXPECT_FALSE(back->isVisible());
        EXPECT_TRUE(ButtonsClearOfThePage());
        Click(forward);
        ASSERT_TRUE(WaitForPage(two));
        EXPECT_TRUE(testsupport::WaitUntil([&] { return back->isVisible() && !forward->isVisible(); }));
        panel.reset();
    }
}

// Both panels' strip of buttons at the window's widths, in both themes: every button that shows
// whole inside the strip and apart from the others, and its glyph and words readable on its face.
TEST_F(WebViewTest, TheButtonStripHoldsItsButtonsAndReadsInBothThemes)
{
    const QString one = At("pages.example", QStringLiteral("/one.html"));
    const QString two = At("pages.example", QStringLiteral("/two.html"));
    TappedLink link;
    SubRedditPost post;
    const auto cases = BothPanels(link, post, one);
    const auto evaluate = [](QObject *scope, const char *expression) {
        QQmlExpression e(qmlContext(scope), scope, QString::fromLatin1(expression));
        const QVariant value = e.evaluate();
        EXPECT_FALSE(e.hasError()) << e.error().toString().toStdString();
        return value.value<QColor>();
    };
    for (const auto &c : cases)
        for (const char *theme : {"Material.theme: Material.Light", "Material.theme: Material.Dark"}) {
            SCOPED_TRACE(std::string(c.type) + ", " + theme);
            Open(c.module, c.type, c.record, theme);
            ASSERT_TRUE(WaitForPage(one));
            ASSERT_TRUE(testsupport::WaitUntil([&] { return Title() == QLatin1String("Page one"); }));
            // Back shows once the page's link is followed: three buttons in the strip.
            ASSERT_TRUE(ClickLink(QStringLiteral("next")));
            ASSERT_TRUE(WaitForPage(two));
            QQuickItem *back = Button("btnBack");
            ASSERT_TRUE(back && testsupport::WaitUntil([&] { return back->isVisible(); }));
            QQuickItem *strip = Button("buttonBar");
            ASSERT_TRUE(strip);
            // What the strip stands on: its own colour over the page's background.
            const QColor page = evaluate(panel.get(), "Material.background");
            const QColor under = customcontrols::ThemeRoles::Over(strip->property("color").value<QColor>(), 1.0, page);
            for (int width : {400, 1100, 1400}) {
                SCOPED_TRACE(width);
                window->resize(width, 700);
                panel->setWidth(width);
                ASSERT_TRUE(ButtonsClearOfThePage());
                const QRectF stripRect = strip->mapRectToScene(strip->boundingRect()).adjusted(-0.5, -0.5, 0.5, 0.5);
                QList<QRectF> placed;
                for (QQuickItem *button : strip->findChildren<QQuickItem *>()) {
                    if (!button->property("glyph").isValid() || !button->isVisible() || !button->inherits("QQuickButton"))
                        continue;
                    SCOPED_TRACE(button->objectName().toStdString());
                    const QRectF r = button->mapRectToScene(button->boundingRect());
                    EXPECT_TRUE(stripRect.contains(r)) << r.x() << "+" << r.width() << " in " << stripRect.x() << "+" << stripRect.width();
                    EXPECT_LE(r.right(), width + 0.5);
                    for (const QRectF &other : placed)
                        EXPECT_FALSE(other.intersects(r.adjusted(0.5, 0.5, -0.5, -0.5)));
                    placed << r;
                    EXPECT_GE(button->width() + 0.5, button->implicitWidth());
                    if (width != 400)
                        continue;
                    const QColor face = customcontrols::ThemeRoles::Over(evaluate(button, "background.color"), 1.0, under);
                    const QColor glyph = evaluate(button, "contentItem.children[0].color");
                    EXPECT_GE(customcontrols::ThemeRoles::Contrast(customcontrols::ThemeRoles::Over(glyph, 1.0, face), face),
                              button->property("showLabel").toBool() ? customcontrols::ThemeRoles::kTextContrast
                                                                     : customcontrols::ThemeRoles::kIconContrast)
                        << glyph.name().toStdString() << " on " << face.name().toStdString();
                }
                EXPECT_EQ(placed.size(), 2) << "back and More";
            }
            panel.reset();
            window->resize(1000, 700);
        }
}

// Both panels' More button opens their menu with its entries in order; the full-screen one has
// the browser between the script switch and the reading view.
TEST_F(WebViewTest, MoreOpensEachPanelsMenuWithItsEntries)
{
    TappedLink link;
    link.setLinkType(QStringLiteral("link"));
    link.setUrl(At("pages.example", QStringLiteral("/one.html")));
    SubRedditPost post;
    post.setPostUrl(link.Url());
    const struct {
        const char *module;
        const char *type;
        QObject *record;
        QStringList entries;
    } cases[] = {
        {"Brindlecap.Views.FullscreenContentPanels", "WebViewPanel", &link,
         {QStringLiteral("btnJavaScript"), QStringLiteral("btnOpenInBrowser"), QStringLiteral("btnReadingView")}},
        {"Brindlecap.Views.FlipViewContentPanels", "WebViewContentPanel", &post,
         {QStringLiteral("btnJavaScript"), QStringLiteral("btnReadingView")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        Open(c.module, c.type, c.record);
        ASSERT_TRUE(WaitForPage(link.Url()));
        auto *menu = panel->findChild<QObject *>(QStringLiteral("flyoutMenu"));
        QQuickItem *more = Button("btnOptions");
        ASSERT_TRUE(menu && more);
        Click(more);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return menu->property("opened").toBool(); }));
        QStringList entries;
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            QQuickItem *entry = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, i));
            if (entry && entry->isVisible())
                entries << entry->objectName();
        }
        EXPECT_EQ(entries, c.entries);
        panel.reset();
    }
}

// On a phone the page has the panel's whole width and top and the buttons keep clear of the edge;
// on a console the panel takes the keys. The buttons lie under the page, over none of it.
TEST_F(WebViewTest, FullScreenPanelPerDeviceFamily)
{
    TappedLink link;
    link.setUrl(At("pages.example", QStringLiteral("/two.html")));
    const struct {
        const char *family;
        bool wholePanel;
        int buttonGap;
        bool focus;
    } cases[] = {
        {"Windows.Desktop", false, 8, false},
        {"Windows.Mobile", true, 20, false},
        {"Windows.Xbox", false, 8, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.family);
        platform::SetDeviceFamily(QString::fromLatin1(c.family));
        Open("Brindlecap.Views.FullscreenContentPanels", "WebViewPanel", &link);
        ASSERT_TRUE(ButtonsClearOfThePage());
        const QRectF page = view->mapRectToItem(panel.get(), view->boundingRect());
        EXPECT_EQ(page.topLeft() == QPointF(0, 0) && page.width() == 1000, c.wholePanel) << page.x() << "," << page.y();
        QQuickItem *row = panel->findChild<QQuickItem *>(QStringLiteral("buttonRow"));
        ASSERT_TRUE(row);
        const QRectF buttons = row->mapRectToItem(panel.get(), row->boundingRect());
        EXPECT_EQ(1000 - buttons.right(), c.buttonGap);
        EXPECT_EQ(700 - buttons.bottom(), c.buttonGap);
        // The page takes what the buttons leave.
        EXPECT_GT(page.height(), 700 - buttons.height() - 2 * c.buttonGap - 8);
        EXPECT_EQ(panel->hasFocus(), c.focus);
        panel.reset();
    }
    platform::SetDeviceFamily(QStringLiteral("Windows.Desktop"));
}

namespace {
// Asks a web engine view for a value through the app's own script world (which runs whether or
// not the page's scripts may): the answer lands in its title.
QString Ask(QQuickItem *engineView, const QString &expression)
{
    // A new mark each time, so an earlier answer is never taken for this one.
    static int asked = 0;
    const QString marker = QStringLiteral("answer %1:").arg(++asked);
    QMetaObject::invokeMethod(engineView, "runJavaScript",
                              Q_ARG(QString, QStringLiteral("document.title = '%1' + String(%2);").arg(marker, expression)), Q_ARG(quint32, 1u));
    if (!testsupport::WaitUntil([&] { return engineView->property("title").toString().startsWith(marker); }, std::chrono::seconds(20)))
        return QStringLiteral("(no answer)");
    return engineView->property("title").toString().mid(marker.size());
}
} // namespace

// Both panels: an article page shows its article in the reading layout (title, text and picture,
// none of the site's menu or side links), from the page already loaded, and comes back to the
// page; a link in it opens on the page. A page without an article says so and stays.
TEST_F(WebViewTest, ReadingViewShowsThePagesArticleOrSaysThereIsNone)
{
    const QString article = At("pages.example", QStringLiteral("/article.html"));
    const QString none = At("pages.example", QStringLiteral("/no-article.html"));
    const QString two = At("pages.example", QStringLiteral("/two.html"));
    TappedLink link;
    link.setLinkType(QStringLiteral("link"));
    SubRedditPost post;
    const struct {
        const char *module;
        const char *type;
        QObject *record;
        std::function<void(const QString &)> show;
    } cases[] = {
        {"Brindlecap.Views.FullscreenContentPanels", "WebViewPanel", &link, [&](const QString &url) { link.setUrl(url); }},
        {"Brindlecap.Views.FlipViewContentPanels", "WebViewContentPanel", &post, [&](const QString &url) { post.setPostUrl(url); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        c.show(article);
        Open(c.module, c.type, c.record);
        ASSERT_TRUE(WaitForPage(article));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Title() == QLatin1String("Notes on the dumpling | Example Kitchen"); }));
        auto *item = panel->findChild<QObject *>(QStringLiteral("btnReadingView"));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->property("text").toString(), QStringLiteral("Reading view"));
        const size_t fetched = service->Requests("/pages.example/article.html").size();

        QMetaObject::invokeMethod(item, "triggered");
        ASSERT_TRUE(testsupport::WaitUntil([&] { return view->ReadingView(); }, std::chrono::seconds(20)))
            << "extracting " << view->Extracting() << ", no article " << view->NoArticle();
        auto *reader = view->findChild<QQuickItem *>(QStringLiteral("readerView"));
        ASSERT_TRUE(reader);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return reader->isVisible() && reader->property("title").toString().startsWith(QLatin1String("Notes on the dumpling"))
                                                        && !reader->property("loading").toBool(); },
                                           std::chrono::seconds(20)))
            << reader->isVisible() << " " << reader->property("title").toString().toStdString() << " " << reader->property("url").toString().toStdString()
            << " " << reader->property("loading").toBool();
        EXPECT_EQ(Ask(reader, QStringLiteral("document.body.innerText.includes('Twelve folds')")), QStringLiteral("true"));
        EXPECT_EQ(Ask(reader, QStringLiteral("document.querySelector('.byline') && document.querySelector('.byline').innerText")),
                  QStringLiteral("By Mei Lin"));
        EXPECT_EQ(Ask(reader, QStringLiteral("document.images.length")), QStringLiteral("1"));
        for (const char *clutter : {"Subscribe to our newsletter", "Knife care", "Privacy"})
            EXPECT_EQ(Ask(reader, QStringLiteral("document.body.innerText.includes('%1')").arg(QLatin1String(clutter))), QStringLiteral("false"))
                << clutter;
        // In the app's colours.
        const QColor background = view->property("readerBackground").value<QColor>();
        EXPECT_EQ(Ask(reader, QStringLiteral("getComputedStyle(document.documentElement).backgroundColor")),
                  QStringLiteral("rgb(%1, %2, %3)").arg(background.red()).arg(background.green()).arg(background.blue()));
        // Offline: the page was not asked for again, and it is still there beneath.
        EXPECT_EQ(service->Requests("/pages.example/article.html").size(), fetched);
        EXPECT_EQ(engineView->property("url").toUrl(), QUrl(article));

        // Back to the page, by the button and by the menu item that now says so.
        EXPECT_EQ(item->property("text").toString(), QStringLiteral("Back to the page"));
        QQuickItem *leave = Button("btnLeaveReadingView");
        ASSERT_TRUE(leave && leave->isVisible());
        Click(leave);
        EXPECT_FALSE(view->ReadingView());
        EXPECT_FALSE(reader->isVisible());
        EXPECT_EQ(engineView->property("url").toUrl(), QUrl(article));

        // A link of the article opens on the page, which leaves the reading layout.
        QMetaObject::invokeMethod(item, "triggered");
        ASSERT_TRUE(testsupport::WaitUntil([&] { return view->ReadingView() && !reader->property("loading").toBool(); }, std::chrono::seconds(20)));
        Ask(reader, QStringLiteral("document.getElementById('more').scrollIntoView({block: 'center'})"));
        // Where the link is once the scroll has settled: the same place asked twice.
        const QString rect = QStringLiteral("(function(){var r = document.getElementById('more').getBoundingClientRect();"
                                            "return Math.round(r.x + 3) + ' ' + Math.round(r.y + r.height / 2);})()");
        QString at = Ask(reader, rect);
        for (QString again; (again = Ask(reader, rect)) != at;)
            at = again;
        const QStringList xy = at.split(QLatin1Char(' '));
        ASSERT_EQ(xy.size(), 2) << at.toStdString();
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, reader->mapToScene(QPointF(xy[0].toDouble(), xy[1].toDouble())).toPoint());
        ASSERT_TRUE(WaitForPage(two));
        EXPECT_FALSE(view->ReadingView());

        // No article: the item says so, stays off, and the page stays.
        view->Navigate(QUrl(none));
        ASSERT_TRUE(WaitForPage(none));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Title() == QLatin1String("Sign up"); }));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return item->property("text").toString() == QLatin1String("Reading view"); }));
        QMetaObject::invokeMethod(item, "triggered");
        ASSERT_TRUE(testsupport::WaitUntil([&] { return view->NoArticle(); }, std::chrono::seconds(20)));
        EXPECT_FALSE(view->ReadingView());
        EXPECT_EQ(item->property("text").toString(), QStringLiteral("No article on this page"));
        EXPECT_FALSE(item->property("enabled").toBool());
        auto *note = view->findChild<QQuickItem *>(QStringLiteral("noArticleNote"));
        ASSERT_TRUE(note);
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(engineView->property("url").toUrl(), QUrl(none));
        panel.reset();
    }
}
