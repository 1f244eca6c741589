// Media as a user meets them in the post pane: a click (or Enter) on a picture, an animation or a
// video opens it full screen; a video shows its picture until it plays and tells its time; every
// album post of the demo opens as an album, and one that failed offers Retry and the browser.
#include "MediaJourney.h"

#include "CustomControls/MediaElement.h"

#include <QRegularExpression>

using testsupport::WaitUntil;

// Picture, animation and video of the front page, each by a click on it, by Enter on it and by
// its ↗ button: the overlay opens as the post's kind with its media (a video as a video, though
// its link ends in ".mp4", and with the post's picture as its poster).
TEST_F(MediaJourney, APostsMediaOpensFullScreenByAClickEnterOrItsButton)
{
    const struct
    {
        const char *article;
        const char *item; // what the user clicks in the pane
        const char *kind;
        const char *panel;
    } kCases[] = {
        {"fs01", "imagePanel", "image", "img"},
        {"fs02", "mpElement", "gif", "mpElement"},
        {"fs03", "mediaElement", "video", "mediaElement"},
    };
    enum class Way { Click, Enter, Button };
    Open(1100);
    for (const auto &c : kCases) {
        ShowPost(QString::fromLatin1(c.article));
        if (HasFatalFailure())
            return;
        const auto post = Vm()->SelectedPost();
        for (const Way way : {Way::Click, Way::Enter, Way::Button}) {
            SCOPED_TRACE(std::string(c.article) + (way == Way::Click ? " click" : way == Way::Enter ? " Enter" : " button"));
            QQuickItem *media = WaitShown(QString::fromLatin1(c.item));
            ASSERT_TRUE(media);
            if (way == Way::Click) {
                Click(media);
            } else if (way == Way::Enter) {
                // Where Tab brings the user.
                ASSERT_TRUE(media->activeFocusOnTab());
                media->forceActiveFocus(Qt::TabFocusReason);
                Key(Qt::Key_Return);
            } else {
                Click(WaitShown(QStringLiteral("btnFullScreen")));
            }
            auto *link = Vm()->TappedLink().get();
            ASSERT_TRUE(WaitUntil([&] { return link->IsPanelOpen(); })) << dialogs->shown.join(u'|').toStdString();
            EXPECT_EQ(link->LinkType(), QString::fromLatin1(c.kind));
            EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->shown.join(u'|').toStdString();
            QQuickItem *content = WaitShown(QStringLiteral("ContentControl"));
            ASSERT_TRUE(content);
            EXPECT_TRUE(WaitShown(QString::fromLatin1(c.panel), content));
            if (QLatin1String(c.kind) == QLatin1String("video")) {
                EXPECT_EQ(link->Url(), post->youTubeUrl());
                EXPECT_EQ(link->Poster(), post->imgUrl());
            }
            CloseOverlay();
            dialogs->shown.clear();
        }
    }
}

// Before it plays a video shows the post's picture, in the pane and full screen; its bar tells the
// time played and the length, and mutes its picture and its separate sound alike.
TEST_F(MediaJourney, AVideoShowsItsPosterThenPlaysWithMuteAndItsTime)
{
    static const QRegularExpression readout(QStringLiteral("^(\\d+):(\\d\\d) / (\\d+):(\\d\\d)$"));
    const auto seconds = [](const QRegularExpressionMatch &m, int at) { return m.captured(at).toInt() * 60 + m.captured(at + 1).toInt(); };
    Open(1100);
    ShowPost(QStringLiteral("fs03"));
    ASSERT_FALSE(HasFatalFailure());
    const QString poster = Vm()->SelectedPost()->imgUrl();
    ASSERT_FALSE(poster.isEmpty());
    for (const bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "pane");
        if (fullScreen) {
            Click(WaitShown(QStringLiteral("btnFullScreen")));
            ASSERT_TRUE(WaitUntil([&] { return Vm()->TappedLink()->IsPanelOpen(); }));
        }
        QQuickItem *root = fullScreen ? WaitShown(QStringLiteral("ContentControl")) : nullptr;
        QQuickItem *shown = WaitShown(QStringLiteral("posterImage"), root);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->property("source").toUrl(), QUrl(poster));
        EXPECT_TRUE(WaitUntil([&] { return shown->property("status").toInt() == 1 /* Image.Ready */; }));
        auto *element = qobject_cast<MediaElementBase *>(WaitShown(QStringLiteral("mediaElement"), root));
        ASSERT_TRUE(element);
        QQuickItem *time = WaitShown(QStringLiteral("timeReadout"), root);
        ASSERT_TRUE(time);
        // The length once the player knows it; nothing played yet.
        ASSERT_TRUE(WaitUntil([&] { return element->Duration() > 0; }));
        auto told = readout.match(time->property("text").toString());
        ASSERT_TRUE(told.hasMatch()) << time->property("text").toString().toStdString();
        EXPECT_EQ(seconds(told, 1), 0);
        EXPECT_EQ(seconds(told, 3), int(element->Duration() / 1000));

        Click(WaitShown(QStringLiteral("btnPlayPause"), root));
        ASSERT_TRUE(WaitUntil([&] { return element->Position() > 1100; }, std::chrono::seconds(20)));
        EXPECT_TRUE(WaitUntil([&] { return !shown->isVisible(); })) << "the poster stays over the playing video";
        told = readout.match(time->property("text").toString());
        ASSERT_TRUE(told.hasMatch());
        EXPECT_GE(seconds(told, 1), 1);

        Click(WaitShown(QStringLiteral("btnMute"), root));
        EXPECT_TRUE(element->IsMuted());
        EXPECT_EQ(element->Player()->Volume(), 0.0);
        ASSERT_TRUE(element->HasSoundPlayer());
        EXPECT_EQ(element->SoundPlayer()->Volume(), 0.0);
        EXPECT_GT(element->Volume(), 0.0) << "muting keeps the volume set";
        Click(WaitShown(QStringLiteral("btnMute"), root));
        EXPECT_FALSE(element->IsMuted());
        EXPECT_EQ(element->SoundPlayer()->Volume(), element->Volume());
        element->Pause();
        if (fullScreen)
            CloseOverlay();
    }
}

// Albums of the image host in every form the demo holds: the front page's album (a link with the
// host's name as a folder), a subreddit's album, and a gallery (404 as an album). Each shows its
// pictures in the pane, and a click on one opens the album's flip view.
TEST_F(MediaJourney, EveryAlbumPostOfTheDemoOpensAsAnAlbum)
{
    const struct
    {
        const char *sub;
        const char *article;
        const char *title;
        const char *count;
    } kCases[] = {
        {"frontpage", "fs04", "Album fs04", "3 pictures"},
        {"pics", "pi007", "Album pi007", "3 pictures"},
        {"pics", "pi008", "Gallery pi008", "2 pictures"},
        {"frontpage", "fp07", "Album fp07", "3 pictures"},
    };
    Open(1100);
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.article);
        const QString sub = QString::fromLatin1(c.sub);
        if (Vm()->CurrentSubReddit().compare(sub == QLatin1String("frontpage") ? sub : QStringLiteral("/r/") + sub, Qt::CaseInsensitive) != 0)
            OpenFromMenu(sub);
        ShowPost(QString::fromLatin1(c.article));
        if (HasFatalFailure())
            return;
        EXPECT_EQ(Vm()->SelectedPost()->postType(), QStringLiteral("album"));
        QQuickItem *title = WaitShown(QStringLiteral("txtAlbumTitle"));
        ASSERT_TRUE(title);
        EXPECT_TRUE(WaitUntil([&] { return title->property("text").toString() == QLatin1String(c.title); }))
            << title->property("text").toString().toStdString();
        EXPECT_EQ(WaitShown(QStringLiteral("txtAlbumCount"))->property("text").toString(), QLatin1String(c.count));
        QQuickItem *grid = WaitShown(QStringLiteral("gridView"));
        ASSERT_TRUE(grid);
        QQuickItem *first = Row(grid, 0);
        ASSERT_TRUE(first);
        Settle();
        Click(first);
        // The album's own flip view, on its first picture.
        EXPECT_TRUE(WaitShown(QStringLiteral("parentGrid")));
        EXPECT_TRUE(WaitUntil([&] { return Vm()->SelectedPost()->ShowAlbumFlipView(); }));
        EXPECT_FALSE(Vm()->TappedLink()->IsPanelOpen()) << "the album opened as a web page";
        Click(WaitShown(QStringLiteral("btnAlbumBack")));
        EXPECT_TRUE(WaitShown(QStringLiteral("gridView")));
    }
}

// An album the host did not answer: in the pane and full screen, Retry loads it again and the
// browser gets the album's own page.
TEST_F(MediaJourney, AFailedAlbumOffersRetryAndTheBrowser)
{
    QList<QUrl> launched;
    platform::Launcher::SetHandler([&launched](const QUrl &url) {
        launched << url;
        return true;
    });
    Open(1100);
    for (const bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "pane");
        fakeservice::Fault refused;
        refused.path = "/3/album/Alfs04";
        refused.status = 500;
        refused.times = 1;
        demo->AddFault(refused);
        demo->ClearRequests();
        QString album;
        QQuickItem *root = nullptr;
        if (!fullScreen) {
            ShowPost(QStringLiteral("fs04"));
            ASSERT_FALSE(HasFatalFailure());
            album = Vm()->SelectedPost()->postUrl();
        } else {
            // As a link to the album in a comment opens it.
            ASSERT_TRUE(Listed(QStringLiteral("fs04")));
            album = Listed(QStringLiteral("fs04"))->postUrl();
            Vm()->OpenTappedLink(album);
            ASSERT_TRUE(WaitUntil([&] { return Vm()->TappedLink()->LinkType() == QLatin1String("album"); }));
            root = WaitShown(QStringLiteral("ContentControl"));
        }
        QQuickItem *title = WaitShown(QStringLiteral("txtAlbumTitle"), root);
        ASSERT_TRUE(title);
        ASSERT_TRUE(WaitUntil([&] { return title->property("text").toString() == QLatin1String("Error loading album..."); }))
            << title->property("text").toString().toStdString();
        launched.clear();
        Click(WaitShown(fullScreen ? QStringLiteral("btnOpenInBrowser") : QStringLiteral("btnAlbumOpenInBrowser"), root));
        ASSERT_TRUE(WaitUntil([&] { return !launched.isEmpty(); }));
        EXPECT_EQ(launched.first(), QUrl(album));
        Click(WaitShown(QStringLiteral("btnAlbumRetry"), root));
        EXPECT_TRUE(WaitUntil([&] { return title->property("text").toString() == QLatin1String("Album fs04"); }))
            << title->property("text").toString().toStdString();
        EXPECT_EQ(WaitShown(QStringLiteral("txtAlbumCount"), root)->property("text").toString(), QStringLiteral("3 pictures"));
        EXPECT_FALSE(Shown(QStringLiteral("btnAlbumRetry"), root));
        EXPECT_EQ(demo->Requests("/3/album/Alfs04").size(), 2u);
        if (fullScreen)
            CloseOverlay();
    }
}
