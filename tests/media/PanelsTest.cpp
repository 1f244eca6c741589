// The overlay frame's panel choice and closing, and the picture panel's zoom and flick.
#include "MediaFixture.h"

#include "CustomControls/DoubleTapZoom.h"
#include "Views/FullscreenContentPanels/BaseFullScreenPanel.h"
#include "Views/FullscreenContentPanels/FullScreenDataTemplateSelector.h"
#include "Views/FullscreenContentPanels/ImagePanel.h"
#include "core/models/ViewRecords.h"
#include "platform/Frame.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Brindlecap_Views_FullscreenContentPanelsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_FunctionsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Core_ModelsPlugin)

namespace {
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
        window.reset();
        engine.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MediaTest::TearDown();
    }
    std::unique_ptr<QQuickItem> Create(const QString &qml)
    {
        QQmlComponent component(engine.get());
        component.setData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/panels-test.qml")));
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (item)
            item->setParentItem(window->contentItem());
        return item;
    }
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
    auto shown = [&] {
        auto *item = content->property("item").value<QQuickItem *>();
        return item ? QString::fromLatin1(item->metaObject()->className()) : QString();
    };
    const int before = base->PanelBuilds();
    for (const char *kind : {"image", "gif", "video", "album", "", "showupdatenotes"}) {
        SCOPED_TRACE(kind);
        link.setUrl(Origin("i.imgur.com") + QStringLiteral("/Pic1aaa.png"));
        link.setLinkType(QString::fromLatin1(kind));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return content->property("status").toInt() == 1; }));
        EXPECT_TRUE(shown().startsWith(FullScreenDataTemplateSelector::SelectTemplateCore(&link))) << shown().toStdString();
        // The panel sees the record.
        QObject *panel = content->property("item").value<QObject *>();
        const QVariant context = panel->property("DataContext").isValid() ? panel->property("DataContext") : panel->property("dataContext");
        EXPECT_EQ(context.value<QObject *>(), &link);
    }
    EXPECT_EQ(base->PanelBuilds() - before, 6);
    testsupport::CloseOpenDialogs();
}

TEST_F(PanelsTest, BackdropTapsCloseOnlyWhereTheKindAllows)
{
    auto plain = std::make_unique<QQuickItem>();
    auto named = std::make_unique<QQuickItem>();
    named->setObjectName(QStringLiteral("gridImage"));
    auto backdrop = std::make_unique<QQuickItem>();
    backdrop->setObjectName(QStringLiteral("fullScreenPanelGrid"));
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

// Every way out empties an open album, so the next one opens on its grid with its own pictures.
TEST_F(PanelsTest, EveryCloseEmptiesTheAlbum)
{
    BaseFullScreenPanel frame;
    auto backdrop = std::make_unique<QQuickItem>();
    for (int path = 0; path < 3; ++path) {
        SCOPED_TRACE(path);
        TappedLink link;
        link.setIsPanelOpen(true);
        link.setIsLoading(true);
        link.setLinkType(QStringLiteral("album"));
        link.setUrl(QStringLiteral("https://imgur.com/a/x"));
        link.setAlbumImageList(TwoPictures());
        link.setShowAlbumFlipView(true);
        frame.SetDataContext(&link);
        if (path == 0)
            frame.btnBack_Tapped();
        else if (path == 1)
            frame.Grid_Tapped(backdrop.get());
        else
            link.Close();
        EXPECT_TRUE(link.LinkType().isEmpty());
        EXPECT_TRUE(link.Url().isEmpty());
        EXPECT_FALSE(link.IsPanelOpen());
        EXPECT_FALSE(link.IsLoading());
        EXPECT_EQ(link.albumImageList()->Count(), 0);
        EXPECT_FALSE(link.ShowAlbumFlipView());
        frame.SetDataContext(nullptr);
    }
}

TEST_F(PanelsTest, DoubleTapZoomsInAtThePointAndOutFromAnyOtherFactor)
{
    auto sv = Create(QStringLiteral("import Brindlecap.CustomControls\nZoomScrollViewer { width: 400; height: 300 }"));
    ASSERT_TRUE(sv);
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
        QMetaObject::invokeMethod(sv.get(), "changeView", Q_ARG(QVariant, 0.0), Q_ARG(QVariant, 0.0), Q_ARG(QVariant, c.from));
        DoubleTapZoom::sv_DoubleTapped(sv.get(), c.tap.x(), c.tap.y());
        // The step waits its 100 ms first.
        EXPECT_EQ(sv->property("zoomFactor").toDouble(), c.from);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return sv->property("zoomFactor").toDouble() == c.to; }));
        EXPECT_EQ(QPointF(sv->property("contentX").toDouble(), sv->property("contentY").toDouble()), c.offset);
    }
    // Two quick taps from 1.0 both read 1.0: each schedules its own step, both to 2.0.
    QMetaObject::invokeMethod(sv.get(), "changeView", Q_ARG(QVariant, 0.0), Q_ARG(QVariant, 0.0), Q_ARG(QVariant, 1.0));
    DoubleTapZoom::sv_DoubleTapped(sv.get(), 10, 10);
    DoubleTapZoom::sv_DoubleTapped(sv.get(), 20, 20);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return sv->property("contentX").toDouble() == 20; }));
    EXPECT_EQ(sv->property("zoomFactor").toDouble(), 2.0);
}

TEST_F(PanelsTest, UpwardFlickPastFiftyClosesTheOverlay)
{
    TappedLink link;
    ImagePanel panel;
    panel.SetDataContext(&link);
    panel.Grid_SizeChanged(400, 600);
    EXPECT_EQ(panel.ImageMaxHeight(), 492);
    auto open = [&] {
        link.setIsPanelOpen(true);
        link.setLinkType(QStringLiteral("image"));
        link.setUrl(QStringLiteral("https://i.imgur.com/a.png"));
    };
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
    EXPECT_EQ(panel.ImageOffsetY(), -50);
    EXPECT_FALSE(panel.IsSwipeComplete());
    panel.Image_ManipulationCompleted();
    EXPECT_EQ(panel.ImageOffsetY(), 0);
    EXPECT_TRUE(link.IsPanelOpen());
    // Up 60 and back again: the drag no longer closes.
    panel.Image_ManipulationDelta(1.0, -60);
    EXPECT_TRUE(panel.IsSwipeComplete());
    panel.Image_ManipulationDelta(1.0, -20);
    EXPECT_FALSE(panel.IsSwipeComplete());
    panel.Image_ManipulationCompleted();
    EXPECT_TRUE(link.IsPanelOpen());
    // Up 51: the picture leaves, and 200 ms later the overlay closes.
    panel.Image_ManipulationDelta(1.0, -51);
    EXPECT_TRUE(panel.IsSwipeComplete());
    panel.Image_ManipulationCompleted();
    EXPECT_TRUE(link.IsPanelOpen());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !link.IsPanelOpen(); }));
    EXPECT_TRUE(link.LinkType().isEmpty());
    EXPECT_TRUE(link.Url().isEmpty());
    EXPECT_FALSE(panel.IsSwipeComplete());
    // A panel shorter than its bars fits the picture to nothing, not to less.
    panel.Grid_SizeChanged(400, 50);
    EXPECT_EQ(panel.ImageMaxHeight(), 0);
}
