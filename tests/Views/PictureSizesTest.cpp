// The picture panels at the sizes larger text and the window's widths give them: the picture is
// fitted inside its room and fills it on one side, and no size of the panel makes the picture's
// size and its decode chase each other (a binding loop is a QML warning, which fails the test).
#include "AttachedProperties/ImageReveal.h"
#include "ViewsFixture.h"

#include <QQmlComponent>
#include <functional>

namespace {
using attachedproperties::AutoSlideImage;

class PictureSizesTest : public ViewsTest
{
protected:
    QQuickItem *Make(const QString &module, const QString &type)
    {
        QQmlComponent component(engine.get());
        component.setData(QStringLiteral("import %1\n%2 {}").arg(module, type).toUtf8(), QUrl(QStringLiteral("qrc:/picture-sizes-%1.qml").arg(type)));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item)
            return nullptr;
        item->setParentItem(window->contentItem());
        created << item;
        return item;
    }
    // The shown picture of an album's flip view, once it has one.
    static QQuickItem *AlbumPicture(QQuickItem *panel)
    {
        auto *flip = Named(panel, "flipView");
        QQuickItem *page = nullptr;
        if (flip)
            QMetaObject::invokeMethod(flip, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, page), Q_ARG(int, 0));
        return page ? Named(page, "img") : nullptr;
    }
};
} // namespace

TEST_F(PictureSizesTest, APictureFitsItsRoomAtEverySizeWithoutALoop)
{
    auto &model = Start();
    window->resize(1400, 900);
    const QString pictures = QString::fromStdString(service->BaseUrl()) + QStringLiteral("/icons/");
    // Wide, tall and small pictures (the service paints them at the size in their name).
    const char *shapes[] = {"wide_1600x900.png", "tall_600x1600.png", "small_100x80.png"};
    // The narrow, usual and wide windows; the fractional ones are what 1.5 times larger text
    // leaves a panel under its header and bars. The room the flip item's panel keeps for its bars
    // can come to nothing.
    const QSizeF sizes[] = {{400, 512.5}, {366.5, 441.25}, {1100, 587.5}, {1013.5, 433.75}, {1400, 700.5}, {733.33, 389.67}, {400, 97.5}, {1100, 600}};

    struct Panel
    {
        const char *name;
        // The panel over the picture, and the room it gives the picture at its size.
        std::function<QQuickItem *(const QString &picture)> make;
        std::function<QSizeF(QQuickItem *panel)> room;
        std::function<QQuickItem *(QQuickItem *panel)> image;
    };
    std::vector<std::shared_ptr<QObject>> records;
    const auto albumOf = [&](const QString &picture) {
        auto album = std::make_shared<ObservableCollection<ImgurAlbumImageModel>>();
        auto one = std::make_shared<ImgurAlbumImageModel>();
        one->setUrl(picture);
        one->setUrlToLoad(picture);
        album->Add(one);
        return album;
    };
    const auto below = [](const char *name) {
        return [name](QQuickItem *panel) {
            QQuickItem *flip = Named(panel, name);
            return flip ? flip->size() : QSizeF();
        };
    };
    const Panel panels[] = {
        {"flip item's picture",
         [&](const QString &picture) {
             auto post = Post(QStringLiteral("A picture"));
             post->setImgUrl(picture);
             model.SetSelectedPost(post);
             records.push_back(post);
             QQuickItem *panel = Make(QStringLiteral("Brindlecap.Views.FlipViewContentPanels"), QStringLiteral("ImageContentPanel"));
             panel->setProperty("dataContext", QVariant::fromValue(post.get()));
             return panel;
         },
         [](QQuickItem *panel) { return QSizeF(panel->width(), std::max(0.0, panel->height() - 96)); },
         [](QQuickItem *panel) { return Named(panel, "img"); }},
        {"full-screen picture",
         [&](const QString &picture) {
             auto link = std::make_shared<TappedLink>();
             link->setLinkType(QStringLiteral("image"));
             link->setUrl(picture);
             records.push_back(link);
             QQuickItem *panel = Make(QStringLiteral("Brindlecap.Views.FullscreenContentPanels"), QStringLiteral("ImagePanel"));
             panel->setProperty("DataContext", QVariant::fromValue<QObject *>(link.get()));
             return panel;
         },
         // Under the overlay's bars.
         [](QQuickItem *panel) { return QSizeF(panel->width(), std::max(0.0, panel->height() - 108)); },
         [](QQuickItem *panel) { return Named(panel, "img"); }},
        {"flip item's album",
         [&](const QString &picture) {
             auto post = Post(QStringLiteral("An album"));
             post->setAlbumImageList(albumOf(picture));
             post->setShowAlbumFlipView(true);
             records.push_back(post);
             QQuickItem *panel = Make(QStringLiteral("Brindlecap.Views.FlipViewContentPanels"), QStringLiteral("ImgurAlbumPanel"));
             panel->setProperty("dataContext", QVariant::fromValue(post.get()));
             return panel;
         },
         below("flipView"), AlbumPicture},
        {"full-screen album",
         [&](const QString &picture) {
             auto link = std::make_shared<TappedLink>();
             link->setLinkType(QStringLiteral("imgur"));
             link->setAlbumImageList(albumOf(picture));
             link->setShowAlbumFlipView(true);
             records.push_back(link);
             QQuickItem *panel = Make(QStringLiteral("Brindlecap.Views.FullscreenContentPanels"), QStringLiteral("ImgurAlbumPanelFullScreen"));
             panel->setProperty("dataContext", QVariant::fromValue<QObject *>(link.get()));
             return panel;
         },
         below("flipView"), AlbumPicture},
    };
    for (const Panel &kind : panels) {
        for (const char *shape : shapes) {
            QQuickItem *panel = kind.make(pictures + QLatin1String(shape));
            ASSERT_TRUE(panel);
            for (const QSizeF &size : sizes) {
                SCOPED_TRACE(testing::Message() << kind.name << ", " << shape << " in " << size.width() << " x " << size.height());
                panel->setSize(size);
                QQuickItem *img = nullptr;
                QSizeF room;
                // Shown once decoded at the new size (a picture already shown keeps showing meanwhile).
                const auto fitted = [&] {
                    Settle();
                    img = kind.image(panel);
                    room = kind.room(panel);
                    if (!img || img->property("status").toInt() != 1)
                        return false;
                    const QSizeF drawn(img->property("paintedWidth").toReal(), img->property("paintedHeight").toReal());
                    if (room.height() < 1)
                        return drawn.height() < 1;
                    return drawn.width() <= room.width() + 1 && drawn.height() <= room.height() + 1
                           && (std::abs(drawn.width() - room.width()) <= 1 || std::abs(drawn.height() - room.height()) <= 1);
                };
                ASSERT_TRUE(testsupport::WaitUntil(fitted)) << (img ? img->property("paintedWidth").toReal() : -1) << " x "
                                                            << (img ? img->property("paintedHeight").toReal() : -1) << " drawn in "
                                                            << room.width() << " x " << room.height();
                // A press on the picture reaches its menu and its drag: the area lies over what is drawn.
                auto *picture = img->property("picture").value<QQuickItem *>();
                EXPECT_TRUE(picture);
                if (!picture)
                    continue;
                const QRectF drawnAt = img->mapRectToScene(QRectF((img->width() - img->property("paintedWidth").toReal()) / 2,
                                                                  (img->height() - img->property("paintedHeight").toReal()) / 2,
                                                                  img->property("paintedWidth").toReal(), img->property("paintedHeight").toReal()));
                const QRectF area = picture->mapRectToScene(QRectF(0, 0, picture->width(), picture->height()));
                EXPECT_LE((area.topLeft() - drawnAt.topLeft()).manhattanLength(), 1.0);
                EXPECT_NEAR(area.width(), drawnAt.width(), 1.0);
                EXPECT_NEAR(area.height(), drawnAt.height(), 1.0);
            }
            delete panel;
            Settle();
        }
    }
}
