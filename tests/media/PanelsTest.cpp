// The overlay frame's panel choice and closing, and the picture panel's zoom and flick.
#include "MediaFixture.h"

#include <functional>

#include "CustomControls/DoubleTapZoom.h"
#include "Views/FullscreenContentPanels/BaseFullScreenPanel.h"
#include "Views/FullscreenContentPanels/FullScreenDataTemplateSelector.h"
#include "Views/FullscreenContentPanels/ImagePanel.h"
#include "DesktopLines.h"
#include "FakeDevicePeers.h"
#include "AttachedProperties/MediaLinks.h"
#include "AttachedProperties/VideoUrlAttachedProperty.h"
#include "Views/Functions/ImageFunctions.h"
#include "Views/Functions/MediaPanelActions.h"
#include "core/models/ViewRecords.h"
#include "core/session/MediaHosts.h"
#include "platform/Frame.h"
#include "platform/Launcher.h"
#include "platform/LogFilters.h"
#include "platform/QmlAttached.h"
#include "platform/Paths.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML plugin has to be named in code, or the linker may drop it and the
// imports in the QML strings below would not resolve.
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_FullscreenContentPanelsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_FunctionsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Core_ModelsPlugin)

namespace {
// Gives each test its own QML engine and an 800 by 600 window. Items from Create and Open belong
// to the test body's locals, so they are destroyed before TearDown takes down the window and the
// engine they were made with.
class PanelsTest : public MediaTest
{
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        ASSERT_TRUE(platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views.FullscreenContentPanels")));
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        window = std::make_unique<QQuickWindow>();
        window->resize(800, 600);
    }
    void TearDown() override
    {
        // Tests install handlers that capture their own locals by reference, so the handler is
        // dropped here before another test could reach them.
        platform::Launcher::SetHandler({});
        // The shown pictures' textures go with the window's scene graph.
        window->releaseResources();
        // Objects given to deleteLater wait for an event loop. They are flushed here while the
        // window and engine still exist, and once more below for those that the two leave behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.reset();
        engine.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MediaTest::TearDown();
    }
    // Returns null after recording a non-fatal failure when the QML does not load or its root is
    // no item, so callers assert on the result before using it.
    std::unique_ptr<QQuickItem> Create(const QString &qml)
    {
        QQmlComponent component(engine.get());
        component.setData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/panels-test.qml")));
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
        EXPECT_TRUE(item) << component.errorString().toStdString();
        // This sets the visual parent only: the item joins the window's scene, while ownership
        // stays with the returned pointer.
        if (item)
            item->setParentItem(window->contentItem());
        return item;
    }
    // A full-screen panel of the module over the record, in the shown window.
    std::unique_ptr<QQuickItem> Open(const char *type, QObject *record)
    {
        auto panel = Create(QStringLiteral("import Brindlecap.Views.FullscreenContentPanels\n%1 { width: 800; height: 600 }")
                                .arg(QLatin1String(type)));
        // The record arrives after creation, so the panel first exists without one and must react
        // to the change. A null record is allowed.
        if (panel)
            panel->setProperty("dataContext", QVariant::fromValue(record));
        window->show();
        return panel;
    }
    // Raises the entry's signal directly, so the menu need not be open. The assertion returns from
    // this helper alone: after a missing entry the calling test records a failure and carries on.
    static void Trigger(QObject *panel, const char *menuItem)
    {
        auto *item = panel->findChild<QObject *>(QString::fromLatin1(menuItem));
        ASSERT_TRUE(item) << menuItem;
        QMetaObject::invokeMethod(item, "triggered");
    }
    // Sends a real press and release through the window, so unlike Trigger it needs the item laid
    // out, visible and not covered at its centre.
    void Click(QQuickItem *item)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    }
    // Sorted by name, so comparisons do not depend on the directory's own order. A missing folder
    // gives an empty list.
    static QStringList Saved()
    {
        return QDir(platform::PicturesFolder()).entryList(QDir::Files, QDir::Name);
    }
    // The records are blank: callers look at the count alone, to see whether closing emptied the
    // list.
    std::shared_ptr<ObservableCollection<ImgurAlbumImageModel>> TwoPictures()
    {
        auto list = std::make_shared<ObservableCollection<ImgurAlbumImageModel>>();
        list->Add(std::make_shared<ImgurAlbumImageModel>());
        list->Add(std::make_shared<ImgurAlbumImageModel>());
        return list;
    }

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
};
} // namespace

// Matching is by the whole kind and by case: "image" gives ImagePanel, while "Image" and "images"
// fall through to BlankPanel. The empty kind, a null record and an object that is no TappedLink
// end there too.
TEST_F(PanelsTest, KindsChooseTheirPanelExactly)
{
    const struct {
        const char *kind;
        const char *panel;
    } cases[] = {
        {"image", "ImagePanel"}, {"gif", "GifPanel"}, {"video", "VideoPanel"}, {"link", "WebViewPanel"},
        {"album", "ImgurAlbumPanelFullScreen"}, {"", "BlankPanel"}, {"Image", "BlankPanel"}, {"images", "BlankPanel"},
        {"selftextpost", "NewPostSelfTextPanel"}, {"linkpost", "NewLinkPostPanel"}, {"commentpost", "NewCommentPanel"},
        {"accountlogin", "AccountLoginPanel"}, {"getsetflair", "FlairPanel"}, {"editpost", "EditPostPanel"},
        {"editcomment", "EditCommentPanel"}, {"showupdatenotes", "UpdateNotesPanel"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        TappedLink link;
        link.setLinkType(QString::fromLatin1(c.kind));
        const QString panel = FullScreenDataTemplateSelector::SelectTemplateCore(&link);
        EXPECT_EQ(panel, QString::fromLatin1(c.panel));
        // Every panel, the stand-ins included, is a registered type.
        EXPECT_TRUE(FullScreenDataTemplateSelector::TemplateUrl(panel).toString().endsWith(panel + QStringLiteral(".qml")));
    }
    QObject notALink;
    EXPECT_EQ(FullScreenDataTemplateSelector::SelectTemplateCore(nullptr), QStringLiteral("BlankPanel"));
    EXPECT_EQ(FullScreenDataTemplateSelector::SelectTemplateCore(&notALink), QStringLiteral("BlankPanel"));
}

TEST_F(PanelsTest, EveryKindChangeBuildsThePanelAnew)
{
    TappedLink link;
    auto frame = Create(QStringLiteral("import Brindlecap.Views.FullscreenContentPanels\nBaseFullScreenPanel { width: 800; height: 600 }"));
    ASSERT_TRUE(frame);
    auto *base = qobject_cast<BaseFullScreenPanel *>(frame.get());
    ASSERT_TRUE(base);
    base->SetDataContext(&link);
    auto *content = frame->findChild<QQuickItem *>(QStringLiteral("ContentControl"));
    ASSERT_TRUE(content);
    // The engine may add a suffix to the class name of a type written in QML, as in
    // ImagePanel_QMLTYPE_12, which is why the check below compares only the start of the name.
    auto shown = [&] {
        auto *item = content->property("item").value<QQuickItem *>();
        return item ? QString::fromLatin1(item->metaObject()->className()) : QString();
    };
    // Setting the record may already have built a panel, so builds are counted from here.
    const int before = base->PanelBuilds();
    for (const char *kind : {"image", "gif", "video", "album", "", "showupdatenotes"}) {
        SCOPED_TRACE(kind);
        // The address goes in first: changing the kind is what builds the panel, which then finds
        // its address in place.
        link.setUrl(Origin("i.imgur.com") + QStringLiteral("/Pic1aaa.png"));
        link.setLinkType(QString::fromLatin1(kind));
        // Building may take a turn of the event loop, so the item is not read until the status
        // says it is there.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return content->property("status").toInt() == 1; }));
        EXPECT_TRUE(shown().startsWith(FullScreenDataTemplateSelector::SelectTemplateCore(&link))) << shown().toStdString();
        // The panel sees the record.
        QObject *panel = content->property("item").value<QObject *>();
        // Panels spell this property in two ways and QML names are case-sensitive. Reading a
        // missing property gives an invalid variant, so isValid picks the spelling the panel has.
        const QVariant context = panel->property("DataContext").isValid() ? panel->property("DataContext") : panel->property("dataContext");
        EXPECT_EQ(context.value<QObject *>(), &link);
    }
    // Six kinds, each different from the one before, give exactly six builds. A reused panel would
    // make the difference smaller, a double build larger.
    EXPECT_EQ(base->PanelBuilds() - before, 6);
    // Panels built above may have opened dialogs, which must not stay up for the next test.
    testsupport::CloseOpenDialogs();
}

// Closing needs two things at once: a kind that allows it, and a hit on a plain item that is
// unnamed or named fullScreenPanelGrid. Each refused row differs in one respect from a row that
// closes, so a failure points at the rule that broke. Sign-in is the case where the address
// matters as well: "processrunning" holds the panel open.
TEST_F(PanelsTest, BackdropTapsCloseOnlyWhereTheKindAllows)
{
    auto plain = std::make_unique<QQuickItem>();
    auto named = std::make_unique<QQuickItem>();
    named->setObjectName(QStringLiteral("gridImage"));
    auto backdrop = std::make_unique<QQuickItem>();
    backdrop->setObjectName(QStringLiteral("fullScreenPanelGrid"));
    // A Rectangle derives from QQuickItem, so it would pass a check by inheritance; the row that
    // uses it demands a check of the exact type.
    auto rectangle = Create(QStringLiteral("import QtQuick\nRectangle {}"));
    const struct {
        const char *name;
        const char *kind;
        const char *url;
        QQuickItem *hit;
        bool closes;
    } cases[] = {
        {"the backdrop", "image", "u", backdrop.get(), true},
        {"an unnamed grid", "gif", "u", plain.get(), true},
        {"a named grid", "image", "u", named.get(), false},
        {"not exactly a grid", "image", "u", rectangle.get(), false},
        {"nothing hit", "image", "u", nullptr, false},
        {"album", "album", "u", backdrop.get(), true},
        {"update notes", "showupdatenotes", "u", backdrop.get(), true},
        {"idle sign-in", "accountlogin", "u", backdrop.get(), true},
        {"running sign-in", "accountlogin", "processrunning", backdrop.get(), false},
        {"post", "selftextpost", "u", backdrop.get(), false},
        {"link post", "linkpost", "u", backdrop.get(), false},
        {"comment", "commentpost", "u", backdrop.get(), false},
        {"flair", "getsetflair", "u", backdrop.get(), false},
        {"edit post", "editpost", "u", backdrop.get(), false},
        {"edit comment", "editcomment", "u", backdrop.get(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TappedLink link;
        link.setLinkType(QString::fromLatin1(c.kind));
        link.setUrl(QString::fromLatin1(c.url));
        EXPECT_EQ(BaseFullScreenPanel::TapCloses(link, c.hit), c.closes);
    }
}

// The system back button and the tap outside empty an open album, so the next one opens on its
// grid with its own pictures; the panel's own back button closes the panel and keeps the album.
TEST_F(PanelsTest, TheBackButtonKeepsTheAlbumOtherClosesEmptyIt)
{
    BaseFullScreenPanel frame;
    // Left unnamed on purpose of the hit check: a plain item without a name counts as a place to
    // tap, so Grid_Tapped goes on to close.
    auto backdrop = std::make_unique<QQuickItem>();
    const struct {
        const char *name;
        std::function<void(TappedLink &)> close;
        bool keepsAlbum;
    } paths[] = {
        {"back button", [&](TappedLink &) { frame.btnBack_Tapped(); }, true},
        {"tap outside", [&](TappedLink &) { frame.Grid_Tapped(backdrop.get()); }, false},
        {"system back", [](TappedLink &link) { link.Close(); }, false},
    };
    for (const auto &path : paths) {
        SCOPED_TRACE(path.name);
        TappedLink link;
        // Each property starts away from its closed value, so the expectations after the close
        // show a real change and not a default.
        link.setIsPanelOpen(true);
        link.setIsLoading(true);
        link.setLinkType(QStringLiteral("album"));
        link.setUrl(QStringLiteral("https://imgur.com/a/x"));
        link.setAlbumImageList(TwoPictures());
        link.setShowAlbumFlipView(true);
        frame.SetDataContext(&link);
        path.close(link);
        EXPECT_TRUE(link.LinkType().isEmpty());
        EXPECT_TRUE(link.Url().isEmpty());
        EXPECT_FALSE(link.IsPanelOpen());
        EXPECT_FALSE(link.IsLoading());
        // Both album properties follow the path taken: the two pictures and the flip view survive
        // the panel's own button, while the other paths leave a count of 0 and the flip view off.
        EXPECT_EQ(link.albumImageList()->Count(), path.keepsAlbum ? 2 : 0);
        EXPECT_EQ(link.ShowAlbumFlipView(), path.keepsAlbum);
        // The link dies at the end of this pass while the frame lives on, so the frame lets go of
        // it first.
        frame.SetDataContext(nullptr);
    }
}

TEST_F(PanelsTest, DoubleTapZoomsInAtThePointAndOutFromAnyOtherFactor)
{
    auto sv = Create(QStringLiteral("import Brindlecap.CustomControls\nZoomScrollViewer { width: 400; height: 300 }"));
    ASSERT_TRUE(sv);
    // The offset equals the tapped point because that keeps the point in place: at 2.0 the spot
    // (120, 90) lies at (240, 180), and scrolling by (120, 90) shows it at (120, 90) again. A 400
    // by 300 view of content twice its size can scroll by 400 and 300 at the most, so a tap at
    // (700, 500) ends at (400, 300). A start below 1.0 also goes back to 1.0.
    const struct {
        double from;
        QPointF tap;
        double to;
        QPointF offset;
    } cases[] = {
        {1.0, {120, 90}, 2.0, {120, 90}},
        {1.0, {390, 290}, 2.0, {390, 290}},
        {1.0, {700, 500}, 2.0, {400, 300}}, // clamped to what the content allows at 2.0
        {1.5, {120, 90}, 1.0, {0, 0}},
        {0.8, {120, 90}, 1.0, {0, 0}},
        {2.0, {120, 90}, 1.0, {0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        // Puts the view at the row's starting factor and at the origin, whatever the last row
        // left. Untyped parameters of a QML function are QVariants to the meta-object system, so
        // plain doubles would not match its signature.
        QMetaObject::invokeMethod(sv.get(), "changeView", Q_ARG(QVariant, 0.0), Q_ARG(QVariant, 0.0), Q_ARG(QVariant, c.from));
        DoubleTapZoom::sv_DoubleTapped(sv.get(), c.tap.x(), c.tap.y());
        // The step waits its 100 ms first.
        EXPECT_EQ(sv->property("zoomFactor").toDouble(), c.from);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return sv->property("zoomFactor").toDouble() == c.to; }));
        // Read straight after the factor matches, so factor and offset have to change in the same
        // step.
        EXPECT_EQ(QPointF(sv->property("contentX").toDouble(), sv->property("contentY").toDouble()), c.offset);
    }
    // Two quick taps from 1.0 both read 1.0: each schedules its own step, both to 2.0.
    QMetaObject::invokeMethod(sv.get(), "changeView", Q_ARG(QVariant, 0.0), Q_ARG(QVariant, 0.0), Q_ARG(QVariant, 1.0));
    DoubleTapZoom::sv_DoubleTapped(sv.get(), 10, 10);
    DoubleTapZoom::sv_DoubleTapped(sv.get(), 20, 20);
    // Waits for the second tap's offset, since the factor reaches 2.0 with the first step already.
    // Had the second tap read 2.0, it would have gone back to 1.0 and the offset would not become
    // 20.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return sv->property("contentX").toDouble() == 20; }));
    EXPECT_EQ(sv->property("zoomFactor").toDouble(), 2.0);
}

TEST_F(PanelsTest, APictureIsDecodedAtTheSizeShownAndLargerWhenZoomed)
{
    // 2400 x 1800 on a panel of 800 x 600: decoded within the panel, never at its own size.
    QImage big(2400, 1800, QImage::Format_RGB32);
    big.fill(Qt::darkGreen);
    const QString path = QDir(platform::LocalFolder()).filePath(QStringLiteral("big.png"));
    QDir().mkpath(platform::LocalFolder());
    ASSERT_TRUE(big.save(path));
    TappedLink link;
    link.setLinkType(QStringLiteral("image"));
    link.setUrl(QUrl::fromLocalFile(path).toString());
    auto panel = Create(QStringLiteral("import Brindlecap.Views.FullscreenContentPanels\nImagePanel { width: 800; height: 600 }"));
    ASSERT_TRUE(panel);
    panel->setProperty("DataContext", QVariant::fromValue<QObject *>(&link));
    window->show();
    auto *img = panel->findChild<QQuickItem *>(QStringLiteral("img"));
    auto *sv = panel->findChild<QQuickItem *>(QStringLiteral("sv"));
    ASSERT_TRUE(img && sv);
    // Limits are in device pixels: with a ratio of 2 a panel 800 wide may decode up to 1600
    // across.
    const qreal dpr = window->effectiveDevicePixelRatio();
    // The implicit size of the image item follows the picture it loaded, so it shows the decoded
    // size without a look at the pixels.
    const auto decoded = [&] { return QSizeF(img->implicitWidth(), img->implicitHeight()); };
    ASSERT_TRUE(testsupport::WaitUntil([&] { return img->property("status").toInt() == 1; }));
    EXPECT_LE(decoded().width(), 800 * dpr);
    EXPECT_LE(decoded().height(), 600 * dpr);
    // The lower bound leaves room for height that the panel keeps for itself. The picture is 4:3,
    // so a height of 492, which the flick test below finds for a panel 600 high, goes with a width
    // of 656 at a ratio of 1.
    EXPECT_GE(decoded().width(), 600 * dpr) << "fitted, not shrunk further";

    // Zoomed in: decoded larger, the picture staying shown meanwhile.
    QMetaObject::invokeMethod(sv, "changeView", Q_ARG(QVariant, 0.0), Q_ARG(QVariant, 0.0), Q_ARG(QVariant, 2.0));
    // A width above 1200 is out of reach for the first decode, which was held to 800, so passing
    // means that a second one took place. The status is part of the condition because the size
    // should be judged on a finished load.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return img->property("status").toInt() == 1 && decoded().width() > 1200 * dpr; }));
    EXPECT_LE(decoded().width(), 1600 * dpr);
    EXPECT_TRUE(img->property("opened").toBool());
}

TEST_F(PanelsTest, UpwardFlickPastFiftyClosesTheOverlay)
{
    TappedLink link;
    // Used as a plain C++ object without QML or a window: sizes and drag steps are passed in by
    // hand.
    ImagePanel panel;
    panel.SetDataContext(&link);
    panel.Grid_SizeChanged(400, 600);
    // 108 of the height is held back: 600 - 108 = 492.
    EXPECT_EQ(panel.ImageMaxHeight(), 492);
    auto open = [&] {
        link.setIsPanelOpen(true);
        link.setLinkType(QStringLiteral("image"));
        link.setUrl(QStringLiteral("https://i.imgur.com/a.png"));
    };
    // Opened once for the whole test. The drags that do not close leave the link open, so each
    // step builds on the state before it.
    open();
    // Zoomed: the picture belongs to the scroll viewer.
    panel.Image_ManipulationDelta(2.0, -80);
    EXPECT_EQ(panel.ImageOffsetY(), 0);
    EXPECT_FALSE(panel.IsSwipeComplete());
    // Downward: nothing moves.
    panel.Image_ManipulationDelta(1.0, 40);
    EXPECT_EQ(panel.ImageOffsetY(), 0);
    // Up 50: follows, then returns.
    panel.Image_ManipulationDelta(1.0, -50);
    // The limit itself is not enough: at exactly 50 the picture has followed the finger but the
    // swipe is not complete.
    EXPECT_EQ(panel.ImageOffsetY(), -50);
    EXPECT_FALSE(panel.IsSwipeComplete());
    panel.Image_ManipulationCompleted();
    EXPECT_EQ(panel.ImageOffsetY(), 0);
    EXPECT_TRUE(link.IsPanelOpen());
    // Up 60 and back again: the drag no longer closes.
    panel.Image_ManipulationDelta(1.0, -60);
    EXPECT_TRUE(panel.IsSwipeComplete());
    // The second argument is the travel since the drag began, not since the last step. After -60 a
    // value of -20 means the finger came back to 20, which is under the limit; added up, the two
    // would make 80 and still close.
    panel.Image_ManipulationDelta(1.0, -20);
    EXPECT_FALSE(panel.IsSwipeComplete());
    panel.Image_ManipulationCompleted();
    EXPECT_TRUE(link.IsPanelOpen());
    // Up 51: the picture leaves, and 200 ms later the overlay closes.
    panel.Image_ManipulationDelta(1.0, -51);
    EXPECT_TRUE(panel.IsSwipeComplete());
    panel.Image_ManipulationCompleted();
    // Releasing only starts the close. The link stays open until the event loop has run, which the
    // wait below provides.
    EXPECT_TRUE(link.IsPanelOpen());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !link.IsPanelOpen(); }));
    EXPECT_TRUE(link.LinkType().isEmpty());
    EXPECT_TRUE(link.Url().isEmpty());
    // The flag is cleared along with the close, so a later drag on the same panel starts fresh.
    EXPECT_FALSE(panel.IsSwipeComplete());
    // A panel shorter than its bars fits the picture to nothing, not to less.
    panel.Grid_SizeChanged(400, 50);
    // 50 - 108 would be -58, so the result is held at zero.
    EXPECT_EQ(panel.ImageMaxHeight(), 0);
}

// The site's entries show for links on the video site's hosts only, not for a link that merely
// names it; the device list starts disabled and fills from the device service.
TEST_F(PanelsTest, VideoSiteOptionsFollowTheLinksHost)
{
    DialogAnswerer dialogs;
    // No resolver here: the panel offers the browser instead of playing.
    platform::ApplicationData::LocalSettings().Insert(MediaHosts::VideoResolverKey, QStringLiteral("no-such-resolver"));
    FakeDeviceService devices(QStringLiteral("devices"));
    ASSERT_TRUE(devices.registered);
    // Set before a panel opens, so that the first listing already finds the device.
    devices.daemon.listed = {QStringLiteral("phone1")};
    const struct {
        const char *name;
        QString url;
        bool site;
    } cases[] = {
        {"watch page", At("youtube.com", QStringLiteral("/watch?v=abc_1")), true},
        {"the name in a path", At("pages.example", QStringLiteral("/youtube-watch.html?v=abc_1")), false},
        {"service video", At("v.redd.it", QStringLiteral("/abc/DASH_240.mp4")), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TappedLink link;
        link.setLinkType(QStringLiteral("video"));
        link.setUrl(c.url);
        auto panel = Open("VideoPanel", &link);
        ASSERT_TRUE(panel);
        auto *options = panel->findChild<QObject *>(QStringLiteral("flyoutMenu1"));
        auto *myTube = panel->findChild<QQuickItem *>(QStringLiteral("btnOpenInMyTube"));
        auto *sendTo = panel->findChild<QObject *>(QStringLiteral("btnSendToOtherDevice"));
        ASSERT_TRUE(options && myTube && sendTo);
        // Open the options to see them.
        Click(panel->findChild<QQuickItem *>(QStringLiteral("btnOptions")));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return options->property("opened").toBool(); }));
        // An item inside a closed menu reports itself as not visible, whatever its own setting,
        // which is why the menu had to open first.
        EXPECT_EQ(myTube->isVisible(), c.site);
        // The number of entries differs as well, 3 against 2, so merely making an entry invisible
        // would not pass.
        EXPECT_EQ(options->property("count").toInt(), c.site ? 3 : 2);
        QMetaObject::invokeMethod(options, "close");
        if (!c.site)
            continue;
        ASSERT_TRUE(testsupport::WaitUntil([&] { return sendTo->property("enabled").toBool(); }));
        EXPECT_EQ(sendTo->property("count").toInt(), 1);
        auto *handOff = panel->findChild<QObject *>(QStringLiteral("handOff"));
        QMetaObject::invokeMethod(handOff, "Itm_Click", Q_ARG(QString, QStringLiteral("phone1")));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !devices.Share(QStringLiteral("phone1")).shared.isEmpty(); }));
        // The record holds a local address, which would be of no use on another device. What gets
        // shared is the public page with the same video id.
        EXPECT_EQ(devices.Share(QStringLiteral("phone1")).shared, QStringList{"https://www.youtube.com/watch?v=abc_1"});
        // A reload of the panel lists the device once.
        QMetaObject::invokeMethod(panel.get(), "prepareOptions");
        // The list may be emptied and filled again. Waiting for a first entry and then for quiet
        // gives a duplicate that arrives late the time to show up.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return sendTo->property("count").toInt() > 0; }));
        testsupport::WaitUntilQuiet([&] { return size_t(sendTo->property("count").toInt()); });
        EXPECT_EQ(sendTo->property("count").toInt(), 1);
    }

    // A refused launch says so for the browser and the other app alike.
    QList<QUrl> launched;
    platform::Launcher::SetHandler([&](const QUrl &url) {
        launched << url;
        return false;
    });
    TappedLink link;
    link.setLinkType(QStringLiteral("video"));
    link.setUrl(At("youtube.com", QStringLiteral("/watch?v=abc_1")));
    auto panel = Open("VideoPanel", &link);
    ASSERT_TRUE(panel);
    // Drops what the passes above recorded, so the count of two below covers these two launches
    // alone.
    dialogs.shown.clear();
    Trigger(panel.get(), "btnOpenInBrowser");
    Trigger(panel.get(), "btnOpenInMyTube");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return dialogs.shown.size() == 2; }));
    EXPECT_EQ(dialogs.shown, QStringList({"Error launching browser.", "Error launching browser."}));
    // The two entries send different addresses: the browser gets the link's own as it stands, the
    // other app the public page made from it.
    EXPECT_EQ(launched, (QList<QUrl>{QUrl(link.Url()), QUrl(QStringLiteral("https://www.youtube.com/watch?v=abc_1"))}));
}

// A video-site link goes through the resolver program; when that is missing, fails or hangs past
// its time-out, the panel says which in words and its button opens the page in the browser.
TEST_F(PanelsTest, VideoPanelSaysWhatTheResolverDid)
{
    DialogAnswerer dialogs;
    const QString bin = testsupport::TempHome() + QStringLiteral("/resolver-bin");
    QDir().mkpath(bin);
    // Writes a small shell script into the directory that goes on PATH below. The execute
    // permission is what makes it a program that can be found and started there.
    auto program = [&](const char *name, const QByteArray &body) {
        QFile script(bin + QLatin1Char('/') + QLatin1String(name));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n" + body + "\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    // Offers a single format that has both an audio and a video codec, so the expected address
    // does not depend on how the panel chooses among several.
    program("resolver-found", "echo '{\"formats\":[{\"ext\":\"mp4\",\"height\":480,\"acodec\":\"mp4a\",\"vcodec\":\"avc1\",\"url\":\"https://s/480\"}]}'");
    program("resolver-failing", "echo 'ERROR: Video unavailable' >&2\nexit 1");
    program("resolver-garbage", "echo 'WARNING: not JSON'");
    // With exec the shell becomes the sleep, so ending the process ends the sleep too and no child
    // lives on for ten minutes.
    program("resolver-slow", "exec sleep 600");
    const QByteArray path = qgetenv("PATH");
    // Put in front of the old value, which stays because the scripts need to find commands such as
    // sleep.
    qputenv("PATH", bin.toUtf8() + ":" + path);
    // A guard, because a failed assertion leaves the test early and the environment belongs to the
    // whole process.
    auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
    QList<QUrl> launched;
    platform::Launcher::SetHandler([&](const QUrl &url) {
        launched << url;
        return true;
    });

    const struct {
        const char *name, *program;
        const char *says; // null: it plays
    } cases[] = {
        {"found", "resolver-found", nullptr},
        {"missing", "no-such-resolver",
         "Videos from this site play here with yt-dlp, which is not installed. Open the video in the browser instead."},
        {"failing", "resolver-failing", "yt-dlp could not read this video. Open it in the browser instead."},
        {"not JSON", "resolver-garbage", "yt-dlp could not read this video. Open it in the browser instead."},
        {"slow", "resolver-slow", "yt-dlp took too long to answer. Open the video in the browser instead."},
    };
    auto &local = platform::ApplicationData::LocalSettings();
    // Only the hanging program ever meets the limit.
    local.Insert(MediaHosts::VideoResolverTimeoutKey, QStringLiteral("300"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        local.Insert(MediaHosts::VideoResolverKey, QString::fromLatin1(c.program));
        launched.clear();
        TappedLink link;
        link.setLinkType(QStringLiteral("video"));
        link.setUrl(At("youtube.com", QStringLiteral("/watch?v=abc_1")));
        // Turned on by hand, so that seeing it off below proves the panel did it.
        link.setIsLoading(true);
        auto panel = Open("VideoPanel", &link);
        ASSERT_TRUE(panel);
        auto *element = panel->findChild<MediaElementBase *>(QStringLiteral("mediaElement"));
        auto *words = panel->findChild<QQuickItem *>(QStringLiteral("tbResolverProblem"));
        auto *browser = panel->findChild<QQuickItem *>(QStringLiteral("btnOpenInBrowserInstead"));
        ASSERT_TRUE(element && words && browser);
        // The overlay's ring stops whatever the outcome.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !link.IsLoading(); }, std::chrono::seconds(10)));
        if (!c.says) {
            // The end of loading and the player's source need not come at the same moment, so the
            // source has its own wait.
            ASSERT_TRUE(testsupport::WaitUntil([&] { return !PlayerOf(*element)->Source().isEmpty(); }));
            EXPECT_EQ(PlayerOf(*element)->Source(), QUrl(QStringLiteral("https://s/480")));
            EXPECT_FALSE(browser->isVisible());
            continue;
        }
        EXPECT_EQ(words->property("text").toString(), QString::fromLatin1(c.says));
        EXPECT_TRUE(words->isVisible());
        ASSERT_TRUE(browser->isVisible());
        // On failure the player must be left without a source, not handed the web page as if it
        // were a video.
        EXPECT_TRUE(PlayerOf(*element)->Source().isEmpty());
        QMetaObject::invokeMethod(browser, "clicked");
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !launched.isEmpty(); }));
        // The button opens the link's address unchanged; compare the other-app entry in the test
        // above, which makes a public one.
        EXPECT_EQ(launched, QList<QUrl>{QUrl(link.Url())});
    }
    // The panel's words take the place of a dialog.
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(QLatin1Char('|')).toStdString();
    // Later tests should not inherit the short limit.
    local.Remove(MediaHosts::VideoResolverTimeoutKey);
}

// The offline demo's stand-in for the stream lister, on the demo service: the video-site post
// plays the stream the service's video-site origin serves, with no network and whether or not a
// real lister is installed; a page that is no video's it cannot read, and the panel says so.
TEST_F(PanelsTest, TheDemosVideoSitePostPlaysOffline)
{
    DialogAnswerer dialogs;
    const QByteArray path = qgetenv("PATH");
    // DEMO_BIN_DIR is a string literal supplied by the build and joins with the colon at compile
    // time. Coming first on PATH, its programs win over others of the same name.
    qputenv("PATH", QByteArray(DEMO_BIN_DIR ":") + path);
    auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
    auto &local = platform::ApplicationData::LocalSettings();
    local.Insert(MediaHosts::VideoResolverKey, QStringLiteral("brindlecap-demo-resolver"));
    // Restores the setting even when an assertion ends the test early.
    auto restoreProgram = qScopeGuard([&] { local.Remove(MediaHosts::VideoResolverKey); });
    // The video id alone decides the stream: v=fs06 leads to /fs06.mp4, with or without a start
    // time behind it. The channel page ends in the same fs06 but has no v parameter, so the last
    // part of a path must not be taken for an id.
    const struct {
        const char *name;
        QString page;
        QString plays; // empty: it cannot
    } cases[] = {
        {"the demo's post", At("youtube.com", QStringLiteral("/watch?v=fs06")), At("youtube.com", QStringLiteral("/fs06.mp4"))},
        {"a start time", At("youtube.com", QStringLiteral("/watch?v=fs06&t=30")), At("youtube.com", QStringLiteral("/fs06.mp4"))},
        {"not a video's page", At("youtube.com", QStringLiteral("/channel/fs06")), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TappedLink link;
        link.setLinkType(QStringLiteral("video"));
        link.setUrl(c.page);
        link.setIsLoading(true);
        auto panel = Open("VideoPanel", &link);
        ASSERT_TRUE(panel);
        auto *element = panel->findChild<MediaElementBase *>(QStringLiteral("mediaElement"));
        auto *words = panel->findChild<QQuickItem *>(QStringLiteral("tbResolverProblem"));
        ASSERT_TRUE(element && words);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !link.IsLoading(); }, std::chrono::seconds(10)));
        if (c.plays.isEmpty()) {
            EXPECT_EQ(words->property("text").toString(), QStringLiteral("yt-dlp could not read this video. Open it in the browser instead."));
            EXPECT_TRUE(PlayerOf(*element)->Source().isEmpty());
            continue;
        }
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !PlayerOf(*element)->Source().isEmpty(); }));
        EXPECT_EQ(PlayerOf(*element)->Source(), QUrl(c.plays));
        EXPECT_FALSE(words->isVisible());
        // What it names is a clip the service sends.
        const media::Fetched clip = QCoro::waitFor(media::Fetch(QUrl(c.plays)));
        EXPECT_TRUE(clip.IsSuccess());
        EXPECT_EQ(clip.mediaType, QStringLiteral("video/mp4"));
        // Rules out an empty or token body that still came with a success status.
        EXPECT_GT(clip.body.size(), 1000);
    }
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(QLatin1Char('|')).toStdString();
}

// Saving from the GIF and video panels' menus saves what the element plays: a GIF without a
// question, a video only after "Yes".
TEST_F(PanelsTest, PanelsSaveWhatTheyPlay)
{
    const QString saved = QStringLiteral("The video has been saved to your Saved Pictures folder.");
    const QString question = QStringLiteral("Please be aware that the file may be large! You will be notified once it has completed. Would you like to continue?");
    // The url leads to what the element plays, and file names the clip on disk with which the
    // saved one is compared by size. Rows without a file check that nothing is written and nothing
    // is requested, for two reasons: the element has nothing to play, or the question was answered
    // with "No".
    const struct {
        const char *name;
        const char *panel;
        QString url;
        const char *answer; // null: no question
        QStringList shown;
        QString file; // the source of the saved file; empty: none saved
    } cases[] = {
        {"GIF", "GifPanel", At("i.imgur.com", QStringLiteral("/abc.gifv")), nullptr, {saved}, QStringLiteral(FAKESERVICE_MEDIA "/gif.mp4")},
        {"GIF not found", "GifPanel", At("gfycat.com", QStringLiteral("/Missing")), nullptr, {}, {}},
        {"video, No", "VideoPanel", At("v.redd.it", QStringLiteral("/abc/DASH_240.mp4")), "No", {question}, {}},
        {"video, Yes", "VideoPanel", At("v.redd.it", QStringLiteral("/abc/DASH_240.mp4")), "Yes", {question, saved},
         QStringLiteral(FAKESERVICE_MEDIA "/DASH_240.mp4")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts with no saved pictures, so a file found later was written by this row.
        QDir(platform::PicturesFolder()).removeRecursively();
        DialogAnswerer dialogs;
        if (c.answer)
            dialogs.answers = {QString::fromLatin1(c.answer)};
        TappedLink link;
        link.setIsLoading(true);
        link.setUrl(c.url);
        auto panel = Open(c.panel, &link);
        ASSERT_TRUE(panel);
        auto *element = panel->findChild<MediaElementBase *>();
        ASSERT_TRUE(element);
        // Saved once the element's address has settled.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !link.IsLoading() && (c.file.isEmpty() || !element->Source().isEmpty()); }));
        // Taken after the panel has settled, so requests made while it opened are not blamed on
        // the save.
        const int requestsBefore = int(service->Requests().size());
        Trigger(panel.get(), "btnSaveMp4");
        if (c.file.isEmpty()) {
            // There is no event to wait for when nothing should happen, so this waits until
            // dialogs and files have stopped changing.
            testsupport::WaitUntilQuiet([&] { return size_t(dialogs.shown.size()) + Saved().size(); });
        } else {
            // A loaded machine can take longer than any quiet spell to write the file: wait for it whole.
            EXPECT_TRUE(testsupport::WaitUntil([&] {
                // The three conditions belong together: a file's name can appear before its
                // contents are complete, and the notice is a separate event. The size comparison
                // tells a whole file from one still being written.
                return dialogs.shown.size() == c.shown.size() && Saved() == QStringList{"video.mp4"}
                    && QFileInfo(Functions::ImageFunctions::LastSavedPath()).size() == QFileInfo(c.file).size();
            }));
        }
        EXPECT_EQ(dialogs.shown, c.shown);
        if (c.file.isEmpty()) {
            EXPECT_TRUE(Saved().isEmpty());
            EXPECT_EQ(int(service->Requests().size()), requestsBefore); // nothing fetched either
        } else {
            // Repeats parts of the wait's condition on purpose, so that after a time-out the
            // output shows which part was wrong.
            EXPECT_EQ(Saved(), QStringList{"video.mp4"});
            EXPECT_EQ(QFileInfo(Functions::ImageFunctions::LastSavedPath()).size(), QFileInfo(c.file).size());
        }
    }
}

// The album grid opens the flip view on the tapped picture, which alone is fetched, and once;
// back returns to the grid; a save takes the shown picture.
TEST_F(PanelsTest, AlbumGridTapOpensThePictureAndBackReturns)
{
    QDir(platform::PicturesFolder()).removeRecursively();
    DialogAnswerer dialogs;
    TappedLink link;
    link.setLinkType(QStringLiteral("album"));
    link.setIsLoading(true);
    link.setUrl(Origin("imgur.com") + QStringLiteral("/a/twopics"));
    auto panel = Open("ImgurAlbumPanelFullScreen", &link);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !link.IsLoading(); }));
    // A fatal check, since the records at 0 and 1 are used directly further down.
    ASSERT_EQ(link.albumImageList()->Count(), 2);
    auto *grid = panel->findChild<QQuickItem *>(QStringLiteral("gridView"));
    auto *flip = panel->findChild<QQuickItem *>(QStringLiteral("flipView"));
    auto *back = panel->findChild<QQuickItem *>(QStringLiteral("btnAlbumBack"));
    ASSERT_TRUE(grid && flip && back);
    // Counts the service's log for one picture by its path, so fetches of thumbnails under other
    // names do not disturb the result.
    const auto pictureRequests = [&](const char *name) {
        return service->Requests(std::string("/i.imgur.com/") + name).size();
    };

    // With nothing selected the grid stays.
    MediaPanelActions::AlbumGridTapped(&link);
    EXPECT_FALSE(link.ShowAlbumFlipView());
    EXPECT_TRUE(link.albumImageList()->At(0)->UrlToLoad().isEmpty());

    // The second thumbnail: the flip view shows it, and only it is fetched.
    QQuickItem *second = nullptr;
    // Cells are looked up by their index property because the order of child items need not follow
    // the list. A child without that property reads as 0, so a search for 1 cannot pick it by
    // mistake.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        const auto cells = grid->property("contentItem").value<QQuickItem *>()->childItems();
        for (QQuickItem *cell : cells)
            if (cell->property("index").toInt() == 1)
                second = cell;
        return second != nullptr;
    }));
    Click(second);
    // No wait here: the click is delivered and handled before mouseClick returns.
    ASSERT_TRUE(link.ShowAlbumFlipView());
    EXPECT_EQ(link.SelectedAlbumImage(), link.albumImageList()->At(1));
    EXPECT_TRUE(flip->isVisible());
    EXPECT_FALSE(grid->isVisible());
    EXPECT_TRUE(back->isVisible());
    EXPECT_EQ(flip->property("currentIndex").toInt(), 1);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return pictureRequests("Pic2bbb.png") == 1; }));
    // The first picture's address is still empty after the flip view opened, so a neighbour is not
    // loaded ahead of being shown.
    EXPECT_TRUE(link.albumImageList()->At(0)->UrlToLoad().isEmpty());

    // Back, and the same picture again: the grid returns, and the picture is not fetched again.
    Click(back);
    EXPECT_FALSE(link.ShowAlbumFlipView());
    EXPECT_TRUE(grid->isVisible());
    EXPECT_FALSE(back->isVisible());
    // The cell found earlier can be clicked again because the grid was hidden and not rebuilt.
    Click(second);
    EXPECT_TRUE(link.ShowAlbumFlipView());
    // The next two checks are about requests that must not happen, so they wait until the service
    // has gone quiet.
    testsupport::WaitUntilQuiet([&] { return service->Requests().size(); });
    EXPECT_EQ(pictureRequests("Pic2bbb.png"), 1u);
    EXPECT_EQ(pictureRequests("Pic1aaa.jpg"), 0u);

    // Save: the shown picture.
    Trigger(panel.get(), "btnSaveImage");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !Saved().isEmpty(); }));
    // The two pictures differ in extension, .jpg and .png, so this name also points to the second
    // one.
    EXPECT_EQ(Saved(), QStringList{"image.png"});
    EXPECT_EQ(dialogs.Count(QStringLiteral("The image has been saved to your Saved Pictures folder.")), 1);
}

// The platform's players in two video panels, one with no video and one playing the service's
// split video with its sound: nothing reaches the log but the desktop's one-liners (without a
// sound server, the media library would complain for every player and every source).
TEST_F(PanelsTest, VideoPanelsLogOnlyTheDesktopsOneLiners)
{
    // The message handler is a plain function pointer, so its lambda cannot capture. Static
    // variables carry the list and the previous handler instead, and the list is cleared for a
    // repeated run in the same process.
    static QStringList logged;
    static QtMessageHandler next = nullptr;
    logged.clear();
    next = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        // Lines that the filter leaves out are not collected, but every message still goes on to
        // the previous handler, so the test's own output stays complete.
        if (!platform::LeftOutOfLog(type, context, message))
            logged << qFormatLogMessage(type, context, message);
        next(type, context, message);
    });
    const auto restore = qScopeGuard([] { qInstallMessageHandler(next); });
    // An empty factory brings the platform's players back in place of the recording ones, so
    // PlayerOf and SoundOf must not be used in this test.
    MediaElementBase::SetPlayerFactory({});

    // The first panel has no record, which still gives its element a player but no source. It
    // stays alive beside the second one, so both players are exercised together.
    auto empty = Open("VideoPanel", nullptr);
    ASSERT_TRUE(empty);
    auto *idle = empty->findChild<MediaElementBase *>(QStringLiteral("mediaElement"));
    ASSERT_TRUE(idle && idle->Player());
    EXPECT_TRUE(idle->Source().isEmpty());

    TappedLink link;
    link.setLinkType(QStringLiteral("video"));
    link.setUrl(At("v.redd.it", QStringLiteral("/demo/DASH_240.mp4")));
    auto panel = Open("VideoPanel", &link);
    ASSERT_TRUE(panel);
    auto *element = panel->findChild<MediaElementBase *>(QStringLiteral("mediaElement"));
    ASSERT_TRUE(element);
    auto *attached = platform::AttachedOf<VideoUrlAttachedProperty>(element, false);
    ASSERT_TRUE(attached);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return attached->IsSettled() && !element->Source().isEmpty(); }));
    // Asks for the sound player's existence first, because its result is dereferenced straight
    // away.
    ASSERT_TRUE(element->HasSoundPlayer() && !element->SoundPlayer()->Source().isEmpty());
    element->Play();
    // The state alone could be reported before anything moves, so a position past 300 shows that
    // playback really advances. Real decoding can be slow to start, hence the longer limit.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        return element->CurrentState() == IMediaPlayer::State::Playing
            && element->SoundPlayer()->CurrentState() == IMediaPlayer::State::Playing && element->Position() > 300;
    }, std::chrono::seconds(20)));
    element->Pause();
    // The element alone was told to pause, so this shows that the pause is passed on to its sound.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return element->SoundPlayer()->CurrentState() == IMediaPlayer::State::Paused; }));
    // Both panels are destroyed while the handler is still installed, and the deferred deletions
    // are run as well, so messages from players shutting down are counted too.
    panel.reset();
    empty.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Compared as joined text, so a failure prints the unwanted lines themselves and not just
    // their number.
    EXPECT_EQ(testsupport::UnwantedLogLines(logged).join(u'\n').toStdString(), "");
}
