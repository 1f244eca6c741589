// The attached properties on real elements: what they change, in which order, and that only the
// newest change of an element lands.
#include "MediaFixture.h"

#include "AttachedProperties/GifUrlAttachedProperty.h"
#include "AttachedProperties/LoadImgurAlbumAttachedProperty.h"
#include "AttachedProperties/VideoUrlAttachedProperty.h"
#include "AttachedProperties/WebViewUrlAttachedProperty.h"
#include "WebContent/WebView.h"
#include "FakeScreenSaver.h"
#include "core/models/ViewRecords.h"
#include "platform/DisplayRequest.h"
#include "platform/QmlAttached.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML plugin is registered only if something refers to its class, which these
// macros do.
Q_IMPORT_QML_PLUGIN(Brindlecap_AttachedPropertiesPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_CustomControlsPlugin)

using State = IMediaPlayer::State;

namespace {
template <typename T>
T *Attached(QObject *target)
{
    return platform::AttachedOf<T>(target);
}

// Setting a property starts work that finishes later, so tests wait here before they read results.
// Each property type has its own attached object, so T must be the type that was set. The target
// has to outlive the wait, since the lambda holds a bare pointer.
template <typename T>
bool Settle(QObject *target)
{
    auto *attached = Attached<T>(target);
    return testsupport::WaitUntil([attached] { return attached->IsSettled(); });
}

// An item whose "DataContext" is the record, as the panels declare it.
std::unique_ptr<QQuickItem> Panel(QObject *record)
{
    // QQuickItem declares no such property, so this adds a dynamic one. The panel holds a plain
    // pointer to the record and does not own it; tests declare the record first so that it
    // outlives the panel.
    auto panel = std::make_unique<QQuickItem>();
    panel->setProperty("DataContext", QVariant::fromValue(record));
    return panel;
}
} // namespace

TEST_F(MediaTest, VideoUrlOnlyActsOnMediaElements)
{
    DialogAnswerer dialogs;
    QObject notAnElement;
    // Neither a link on a plain object nor an empty link on a real element may bring up a message.
    VideoUrlAttachedProperty::SetVideoUrl(&notAnElement, QStringLiteral("https://elsewhere.example/x"));
    MediaElementBase element;
    VideoUrlAttachedProperty::SetVideoUrl(&element, QString());
    // Gives a queued dialog the chance to appear before the check that there is none.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // A link of no video host: the message, and the element keeps what it had.
    element.SetSource(QUrl(QStringLiteral("http://127.0.0.1:9/before.mp4")));
    // The same link as on the plain object above, so the different outcome comes from the target
    // alone.
    VideoUrlAttachedProperty::SetVideoUrl(&element, QStringLiteral("https://elsewhere.example/x"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return dialogs.Count(QStringLiteral("Error loading video.")) == 1; }));
    EXPECT_EQ(element.Source(), QUrl(QStringLiteral("http://127.0.0.1:9/before.mp4")));
}

TEST_F(MediaTest, ServiceVideoSoundFollowsItsElement)
{
    MediaElementBase element;
    const QString link = At("v.redd.it", QStringLiteral("/abc/DASH_240.mp4"));
    // Set three times: the handlers are attached once.
    VideoUrlAttachedProperty::SetVideoUrl(&element, link);
    ASSERT_TRUE(Settle<VideoUrlAttachedProperty>(&element));
    VideoUrlAttachedProperty::SetVideoUrl(&element, At("v.redd.it", QStringLiteral("/abc/DASH_360.mp4")));
    ASSERT_TRUE(Settle<VideoUrlAttachedProperty>(&element));
    // Back to the first link, so the source expected below is that of the newest setting, not of
    // the second.
    VideoUrlAttachedProperty::SetVideoUrl(&element, link);
    ASSERT_TRUE(Settle<VideoUrlAttachedProperty>(&element));

    EXPECT_EQ(element.Source(), QUrl(link));
    EXPECT_EQ(element.objectName(), QStringLiteral("mediaElement"));
    EXPECT_FALSE(element.AutoPlay());
    EXPECT_TRUE(element.AreTransportControlsEnabled());
    FakePlayer *sound = SoundOf(element);
    // The sound's address takes the place of the file name: /abc/DASH_240.mp4 leads to /abc/audio.
    EXPECT_EQ(sound->Source(), QUrl(At("v.redd.it", QStringLiteral("/abc/audio"))));
    // Drops the calls made while loading, so that the counts below come from the state changes
    // alone.
    sound->calls.clear();

    PlayerOf(element)->Enter(State::Playing);
    // Handlers attached once per setting would give three calls here instead of one.
    EXPECT_EQ(sound->Count(QStringLiteral("Play")), 1);
    PlayerOf(element)->Enter(State::Paused);
    EXPECT_EQ(sound->Count(QStringLiteral("Pause")), 1);
    PlayerOf(element)->Enter(State::Buffering);
    PlayerOf(element)->Enter(State::Opening);
    PlayerOf(element)->Enter(State::Stopped);
    // Still the one Play and the one Pause from above: buffering, opening and stopping pass
    // neither on to the sound.
    EXPECT_EQ(sound->Count(QStringLiteral("Play")) + sound->Count(QStringLiteral("Pause")), 2) << sound->calls.join(", ").toStdString();
    // Seeks and volume changes must reach the sound with the same value, or it would drift from
    // the picture.
    PlayerOf(element)->SeekTo(4200);
    EXPECT_EQ(sound->Count(QStringLiteral("SetPosition 4200")), 1);
    element.SetVolume(0.25);
    EXPECT_EQ(sound->Count(QStringLiteral("SetVolume 0.25")), 1);

    // A second element keeps a sound of its own.
    MediaElementBase other;
    VideoUrlAttachedProperty::SetVideoUrl(&other, At("v.redd.it", QStringLiteral("/xyz/DASH_240.mp4")));
    ASSERT_TRUE(Settle<VideoUrlAttachedProperty>(&other));
    EXPECT_EQ(SoundOf(other)->Source(), QUrl(At("v.redd.it", QStringLiteral("/xyz/audio"))));
    // Loading the second element must not redirect the sound of the first.
    EXPECT_EQ(sound->Source(), QUrl(At("v.redd.it", QStringLiteral("/abc/audio"))));

    // Leaving the page empties the sound.
    emit element.Unloaded();
    // The signal is emitted by hand in place of a real page change. An empty source means the
    // sound has nothing left to play.
    EXPECT_TRUE(sound->Source().isEmpty());

    // A clip afterwards plays without separate sound.
    VideoUrlAttachedProperty::SetVideoUrl(&other, Origin("streamable.com") + QStringLiteral("/x1y2z"));
    ASSERT_TRUE(Settle<VideoUrlAttachedProperty>(&other));
    EXPECT_EQ(other.Source(), QUrl(At("streamable.com", QStringLiteral("/x1y2z.mp4"))));
    EXPECT_TRUE(SoundOf(other)->Source().isEmpty());
}

TEST_F(MediaTest, NewestChangeOfAnElementWins)
{
    MediaElementBase element;
    fakeservice::Fault slow;
    // Holds back the answer for the first clip, so that it would arrive after the one for the
    // second and could overwrite it.
    slow.path = "/videos/slowclip";
    slow.delayMs = 1500;
    service->AddFault(slow);
    VideoUrlAttachedProperty::SetVideoUrl(&element, Origin("streamable.com") + QStringLiteral("/slowclip"));
    VideoUrlAttachedProperty::SetVideoUrl(&element, Origin("streamable.com") + QStringLiteral("/quick"));
    ASSERT_TRUE(Settle<VideoUrlAttachedProperty>(&element));
    // The first change did get as far as asking the service, so its result was really in
    // competition with the newer one.
    EXPECT_EQ(service->Requests("/videos/slowclip").size(), 1u);
    EXPECT_EQ(element.Source(), QUrl(At("streamable.com", QStringLiteral("/quick.mp4"))));

    MediaElementBase gif;
    fakeservice::Fault slowGif;
    // The same race for GIF links: the lookup for the gfycat address is slowed, while the imgur
    // address set after it is not.
    slowGif.path = "/v1/gfycats/*";
    slowGif.delayMs = 1500;
    slowGif.times = 1;
    service->AddFault(slowGif);
    GifUrlAttachedProperty::SetGifUrl(&gif, At("gfycat.com", QStringLiteral("/SlowCat")));
    GifUrlAttachedProperty::SetGifUrl(&gif, At("i.imgur.com", QStringLiteral("/fast.gifv")));
    ASSERT_TRUE(Settle<GifUrlAttachedProperty>(&gif));
    EXPECT_EQ(gif.Source(), QUrl(At("i.imgur.com", QStringLiteral("/fast.mp4"))));
}

TEST_F(MediaTest, GifTwinsConfigureTheirElement)
{
    MediaElementBase autoPlay, noAutoPlay;
    GifUrlAttachedProperty::SetGifUrl(&autoPlay, At("i.imgur.com", QStringLiteral("/abc.gifv")));
    // The same link through both properties, so any difference between the elements comes from the
    // property used.
    GifUrlAttachedPropertyNoAutoPlay::SetGifUrl(&noAutoPlay, At("i.imgur.com", QStringLiteral("/abc.gifv")));
    ASSERT_TRUE(Settle<GifUrlAttachedProperty>(&autoPlay));
    ASSERT_TRUE(Settle<GifUrlAttachedPropertyNoAutoPlay>(&noAutoPlay));
    for (MediaElementBase *e : {&autoPlay, &noAutoPlay}) {
        // The .gifv address is turned into the .mp4 behind it, here /abc.gifv into /abc.mp4.
        EXPECT_EQ(e->Source(), QUrl(At("i.imgur.com", QStringLiteral("/abc.mp4"))));
        EXPECT_TRUE(e->IsLooping());
        EXPECT_TRUE(e->AreTransportControlsEnabled());
    }
    EXPECT_TRUE(autoPlay.AutoPlay());
    // Exactly one Play: the element must start by itself, but not be started twice.
    EXPECT_EQ(PlayerOf(autoPlay)->Count(QStringLiteral("Play")), 1);
    EXPECT_FALSE(noAutoPlay.AutoPlay());
    EXPECT_EQ(PlayerOf(noAutoPlay)->Count(QStringLiteral("Play")), 0);

    // Nothing found: the autoplay twin has still set up its element, the other leaves it alone.
    MediaElementBase a, n;
    GifUrlAttachedProperty::SetGifUrl(&a, At("pages.example", QStringLiteral("/nothing.gif")));
    GifUrlAttachedPropertyNoAutoPlay::SetGifUrl(&n, At("pages.example", QStringLiteral("/nothing.gif")));
    ASSERT_TRUE(Settle<GifUrlAttachedProperty>(&a));
    ASSERT_TRUE(Settle<GifUrlAttachedPropertyNoAutoPlay>(&n));
    EXPECT_TRUE(a.Source().isEmpty());
    // The settings are present without a source, so this property applies them whether or not the
    // lookup finds something.
    EXPECT_TRUE(a.IsLooping() && a.AreTransportControlsEnabled() && a.AutoPlay());
    EXPECT_TRUE(n.Source().isEmpty());
    // The other property leaves looping and controls off when the lookup finds nothing, so an
    // element without a video shows no controls.
    EXPECT_FALSE(n.IsLooping() || n.AreTransportControlsEnabled());
}

// The screen lock is held while any element plays, given up when the last one stops.
TEST_F(MediaTest, ScreenStaysOnWhileAnyVideoPlays)
{
    // A named connection of its own keeps the fake service apart from the shared session
    // connection and lets the test close it at the end.
    auto bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-screensaver"));
    FakeScreenSaver screenSaver;
    // Other test programs on the bus may hold the name a moment.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return screenSaver.Register(bus); }));
    auto &display = platform::DisplayRequest::Instance();
    // Held by pointer so that the test can destroy this element while it plays.
    auto first = std::make_unique<MediaElementBase>();
    MediaElementBase second;
    for (MediaElementBase *e : {first.get(), &second}) {
        VideoUrlAttachedProperty::SetVideoUrl(e, Origin("streamable.com") + QStringLiteral("/x1y2z"));
        ASSERT_TRUE(Settle<VideoUrlAttachedProperty>(e));
    }
    PlayerOf(*first)->Enter(State::Playing);
    // Requests travel over the bus, so the count at the fake service changes only after events
    // have run.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return screenSaver.ActiveInhibits() == 1; }));
    // The second starts before the first pauses, so at no moment are both silent. After the pause
    // one request is still active, and the lock must not have been given up.
    PlayerOf(second)->Enter(State::Playing);
    PlayerOf(*first)->Enter(State::Paused);
    QCoreApplication::processEvents();
    EXPECT_EQ(display.ActiveCount(), 1);
    PlayerOf(second)->Enter(State::Stopped);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return screenSaver.ActiveInhibits() == 0; }));

    // Playing again after a full release has to take the lock anew.
    PlayerOf(*first)->Enter(State::Playing);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return screenSaver.ActiveInhibits() == 1; }));
    // No pause or stop is reported here, so the destruction itself must release the lock, or the
    // screen would stay on for good.
    first.reset(); // destroyed while playing
    ASSERT_TRUE(testsupport::WaitUntil([&] { return screenSaver.ActiveInhibits() == 0; }));
    // The filter matches substrings, so "Inhibit" finds the "UnInhibit" calls as well. Subtracting
    // them leaves the plain ones: with two of each, 4 - 2 = 2. Each lock taken must have been
    // given back once.
    EXPECT_EQ(screenSaver.Calls().filter(QStringLiteral("Inhibit")).size() - screenSaver.Calls().filter(QStringLiteral("UnInhibit")).size(),
              screenSaver.Calls().filter(QStringLiteral("UnInhibit")).size());
    // Frees the name for other test programs that wait to register it on the same bus.
    bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-screensaver"));
}

TEST_F(MediaTest, WebLinksChangeTheRecordBehindTheView)
{
    // A post: the picture or GIF panel takes the page's place.
    SubRedditPost post;
    // The post starts as a loaded link, so the checks below can tell that each of these values was
    // changed by the property.
    post.setIsLink(true);
    post.setPostType(QStringLiteral("link"));
    post.setLoadContent(true);
    auto panel = Panel(&post);
    WebViewBase view(panel.get());
    // Created after setLoadContent(true), so it counts only the changes made by the property.
    QSignalSpy reload(&post, &SubRedditPost::LoadContentChanged);
    WebViewUrlAttachedProperty::SetWebViewUrl(&view, At("imgur.com", QStringLiteral("/probegifP")));
    ASSERT_TRUE(Settle<WebViewUrlAttachedProperty>(&view));
    EXPECT_TRUE(post.isGif());
    EXPECT_FALSE(post.isLink());
    EXPECT_EQ(post.postType(), QStringLiteral("gif"));
    // The link names a page without a file ending; the address of the GIF itself is what the post
    // receives.
    EXPECT_EQ(post.gifUrl(), At("imgur.com", QStringLiteral("/probegifP.gifv")));
    // Two changes that end in true mean the value went to false and back, which is how the post's
    // content is made to load again.
    EXPECT_EQ(reload.count(), 2);
    EXPECT_TRUE(post.LoadContent());
    // The view itself must not load the address, as another panel now shows it.
    EXPECT_TRUE(view.Source().isEmpty());

    SubRedditPost picture;
    auto picturePanel = Panel(&picture);
    WebViewBase pictureView(picturePanel.get());
    // A direct picture address on a record with no values set. It is kept unchanged and serves as
    // preview as well.
    WebViewUrlAttachedProperty::SetWebViewUrl(&pictureView, At("i.imgur.com", QStringLiteral("/shot.jpg")));
    ASSERT_TRUE(Settle<WebViewUrlAttachedProperty>(&pictureView));
    EXPECT_TRUE(picture.isImage());
    EXPECT_EQ(picture.imgUrl(), At("i.imgur.com", QStringLiteral("/shot.jpg")));
    EXPECT_EQ(picture.previewUrl(), picture.imgUrl());

    // The tapped link: its kind changes, which makes the overlay choose again.
    TappedLink link;
    link.setLinkType(QStringLiteral("link"));
    auto linkPanel = Panel(&link);
    WebViewBase linkView(linkPanel.get());
    // Created after setLinkType, so the single change counted below is the one from "link" to
    // "image".
    QSignalSpy kinds(&link, &TappedLink::LinkTypeChanged);
    FullScreenWebViewProperty::SetWebViewUrl(&linkView, At("imgur.com", QStringLiteral("/probejpegQ")));
    ASSERT_TRUE(Settle<FullScreenWebViewProperty>(&linkView));
    EXPECT_EQ(link.LinkType(), QStringLiteral("image"));
    // The address gains the ending of the picture found behind it: /probejpegQ becomes
    // /probejpegQ.jpg.
    EXPECT_EQ(link.Url(), At("imgur.com", QStringLiteral("/probejpegQ.jpg")));
    EXPECT_EQ(kinds.count(), 1);

    // A page opens in the view; the records stay as they were.
    FullScreenWebViewProperty::SetWebViewUrl(&linkView, At("pages.example", QStringLiteral("/one.html")));
    ASSERT_TRUE(Settle<FullScreenWebViewProperty>(&linkView));
    EXPECT_EQ(linkView.Source(), QUrl(At("pages.example", QStringLiteral("/one.html"))));
    EXPECT_EQ(link.LinkType(), QStringLiteral("image"));
}

TEST_F(MediaTest, AlbumsFillTheRecordBehindTheGrid)
{
    // Declared first and so destroyed last: the grids created through it are gone before the
    // engine is.
    QQmlEngine engine;
    QQmlComponent gridComponent(&engine);
    // GridView has no public C++ class, so it is created from QML and handled as a QQuickItem.
    gridComponent.setData("import QtQuick\nGridView {}", QUrl());
    // Hands the new panel out through the reference, because the caller must keep it as long as
    // the grid is used.
    auto grid = [&](QObject *record, std::unique_ptr<QQuickItem> &panel) {
        panel = Panel(record);
        auto *view = qobject_cast<QQuickItem *>(gridComponent.create());
        // The first call puts the grid below the panel in the item tree. The second makes the
        // panel its owner, so that deleting the panel deletes the grid too; create() returns an
        // object without a parent.
        view->setParentItem(panel.get());
        view->setParent(panel.get());
        return view;
    };
    auto album = [&](const char *id) { return Origin("imgur.com") + QStringLiteral("/a/") + QString::fromLatin1(id); };

    // The count is the text shown to the user, not a number: "1 picture" in the singular, and
    // empty when loading failed.
    struct Case {
        const char *id;
        const char *title;
        const char *count;
    };
    // Full screen: title, count and entries; a gallery when the album answers 404; a failure.
    for (const Case &c : {Case{"twopics", "Two pictures", "2 pictures"}, Case{"notitle", "Imgur album", "2 pictures"},
                          Case{"galonly", "A gallery", "1 picture"}, Case{"linkonly", "Imgur album", "1 picture"},
                          Case{"failing", "Error loading album...", ""}}) {
        SCOPED_TRACE(c.id);
        TappedLink link;
        std::unique_ptr<QQuickItem> panel;
        QQuickItem *view = grid(&link, panel);
        LoadImgurAlbumFullscreenAttachedProperty::SetLoadImgurAlbum(view, album(c.id));
        // Checked before any event has run: the setter itself puts up the loading text, and the
        // final title replaces it later.
        EXPECT_EQ(link.AlbumTitle(), QStringLiteral("Loading imgur album..."));
        ASSERT_TRUE(Settle<LoadImgurAlbumFullscreenAttachedProperty>(view));
        EXPECT_EQ(link.AlbumTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(link.ImgurAlbumImageCount(), QString::fromLatin1(c.count));
    }
    // One request each: the album address is tried first and the gallery follows its 404. This is
    // checked here because the cases further down set galonly again, which could add requests.
    EXPECT_EQ(service->Requests("/3/album/galonly").size(), 1u);
    EXPECT_EQ(service->Requests("/3/gallery/galonly").size(), 1u);

    TappedLink link;
    std::unique_ptr<QQuickItem> panel;
    QQuickItem *view = grid(&link, panel);
    LoadImgurAlbumFullscreenAttachedProperty::SetLoadImgurAlbum(view, album("twopics"));
    ASSERT_TRUE(Settle<LoadImgurAlbumFullscreenAttachedProperty>(view));
    ASSERT_EQ(link.albumImageList()->Count(), 2);
    const auto first = link.albumImageList()->At(0);
    EXPECT_EQ(first->Url(), At("i.imgur.com", QStringLiteral("/Pic1aaa.jpg")));
    // The thumbnail is the picture's own address with an m before the ending: Pic1aaa.jpg becomes
    // Pic1aaam.jpg.
    EXPECT_EQ(first->Thumbnail(), At("i.imgur.com", QStringLiteral("/Pic1aaam.jpg")));
    EXPECT_EQ(first->Text(), QStringLiteral("The first picture"));
    EXPECT_TRUE(first->ImageHasText());
    EXPECT_TRUE(first->UrlToLoad().isEmpty());
    // The second picture comes without a text, so the flag must differ within one album.
    EXPECT_FALSE(link.albumImageList()->At(1)->ImageHasText());
    // Another album, then this one again: never twice the pictures.
    LoadImgurAlbumFullscreenAttachedProperty::SetLoadImgurAlbum(view, album("gifs"));
    ASSERT_TRUE(Settle<LoadImgurAlbumFullscreenAttachedProperty>(view));
    // The new album replaces the two old entries; appending would have given five.
    EXPECT_EQ(link.albumImageList()->Count(), 3);
    EXPECT_TRUE(link.albumImageList()->At(0)->IsGif());
    LoadImgurAlbumFullscreenAttachedProperty::SetLoadImgurAlbum(view, album("twopics"));
    ASSERT_TRUE(Settle<LoadImgurAlbumFullscreenAttachedProperty>(view));
    EXPECT_EQ(link.albumImageList()->Count(), 2);
    // An empty address changes nothing.
    LoadImgurAlbumFullscreenAttachedProperty::SetLoadImgurAlbum(view, QString(""));
    // Lets any work that was started by mistake run before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(link.albumImageList()->Count(), 2);

    // Flip view: one picture or GIF turns the post into a picture or GIF post.
    const struct {
        const char *id;
        bool image, gif;
        const char *type;
        QString url;
    } singles[] = {
        {"galonly", true, false, "image", At("i.imgur.com", QStringLiteral("/Pic6hhh.jpg"))},
        {"singlegif", false, true, "gif", At("i.imgur.com", QStringLiteral("/Gif3jjj.gif"))},
        {"linkonly", true, false, "image", At("i.imgur.com", QStringLiteral("/Pic8kkk.jpg"))},
    };
    // Each round uses a new post that starts as a loaded album, so no flag can carry over from the
    // case before.
    for (const auto &c : singles) {
        SCOPED_TRACE(c.id);
        SubRedditPost post;
        post.setIsAlbum(true);
        post.setLoadContent(true);
        std::unique_ptr<QQuickItem> postPanel;
        QQuickItem *postView = grid(&post, postPanel);
        QSignalSpy reload(&post, &SubRedditPost::LoadContentChanged);
        LoadImgurAlbumAttachedProperty::SetLoadImgurAlbum(postView, album(c.id));
        ASSERT_TRUE(Settle<LoadImgurAlbumAttachedProperty>(postView));
        EXPECT_EQ(post.isImage(), c.image);
        EXPECT_EQ(post.isGif(), c.gif);
        EXPECT_FALSE(post.isAlbum());
        EXPECT_EQ(post.postType(), QString::fromLatin1(c.type));
        // The address lands in the field that fits the new type, and the image flag of the case
        // picks which one to read.
        EXPECT_EQ(c.image ? post.imgUrl() : post.gifUrl(), c.url);
        // Off and on again, as with web links, so the post's content loads afresh as a picture or
        // GIF.
        EXPECT_EQ(reload.count(), 2);
        // On this path the loading text is not replaced, since the post stops being an album
        // before a title is set.
        EXPECT_EQ(post.AlbumTitle(), QStringLiteral("Loading imgur album..."));
    }
    SubRedditPost post;
    post.setIsAlbum(true);
    // Set to true beforehand, so that the final false shows that the property cleared it.
    post.setLoadingContent(true);
    std::unique_ptr<QQuickItem> postPanel;
    QQuickItem *postView = grid(&post, postPanel);
    LoadImgurAlbumAttachedProperty::SetLoadImgurAlbum(postView, album("twopics"));
    ASSERT_TRUE(Settle<LoadImgurAlbumAttachedProperty>(postView));
    // With two pictures the post stays an album and its list is filled, unlike the single ones
    // above.
    EXPECT_TRUE(post.isAlbum());
    EXPECT_EQ(post.albumImageList()->Count(), 2);
    EXPECT_EQ(post.ImgurAlbumImageCount(), QStringLiteral("2 pictures"));
    EXPECT_FALSE(post.loadingContent());
    // A record of another type: nothing visible happens.
    TappedLink wrong;
    std::unique_ptr<QQuickItem> wrongPanel;
    QQuickItem *wrongView = grid(&wrong, wrongPanel);
    // This property works on posts, but a TappedLink is behind the grid. Not even the loading
    // title, which a post gets from the same call, may appear on it.
    LoadImgurAlbumAttachedProperty::SetLoadImgurAlbum(wrongView, album("twopics"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(wrong.AlbumTitle().isEmpty());
}
