// The media stack (the media library, and through it the sound server's client and its codecs)
// loads with the first media shown, not with the app. A program of its own: a video shown by an
// earlier test would leave the libraries mapped.
#include "MediaJourney.h"

#include "CustomControls/MediaElement.h"
#include "MediaLibraries.h"

using testsupport::MediaLibrariesMapped;
using testsupport::WaitUntil;

TEST_F(MediaJourney, TheFrontPageMapsNoMediaStackAndTheFirstVideoThenPlays)
{
    Open(1100);
    QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
    ASSERT_TRUE(list);
    ASSERT_TRUE(WaitUntil([&] { return list->property("count").toInt() > 0; }));
    Settle();
    EXPECT_EQ(MediaLibrariesMapped().join(u' ').toStdString(), "");

    ShowPost(QStringLiteral("fs03"));
    ASSERT_FALSE(HasFatalFailure());
    auto *element = qobject_cast<MediaElementBase *>(WaitShown(QStringLiteral("mediaElement")));
    ASSERT_TRUE(element);
    Click(WaitShown(QStringLiteral("btnPlayPause")));
    ASSERT_TRUE(WaitUntil([&] { return element->IsPlaying() && element->Position() > 300; }, std::chrono::seconds(20)));
    ASSERT_TRUE(element->HasSoundPlayer());
    EXPECT_TRUE(WaitUntil([&] { return element->SoundPlayer()->CurrentState() == IMediaPlayer::State::Playing; }));
    EXPECT_TRUE(MediaLibrariesMapped().join(u' ').contains(QLatin1String("libQt6Multimedia")))
        << MediaLibrariesMapped().join(u' ').toStdString();
    element->Pause();
}
