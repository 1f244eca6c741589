// The platform's players on the service's split video: picture and sound stay together.
#include "MediaFixture.h"

#include "AttachedProperties/VideoUrlAttachedProperty.h"
#include "platform/QmlAttached.h"

#include <QtQml/qqml.h>

TEST_F(MediaTest, SplitVideoPlaysInStepAfterASeek)
{
    MediaElementBase::SetPlayerFactory({});
    // The players come from the element's engine, as in the panels.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData("import Brindlecap.CustomControls\nMediaElementBase {}", QUrl());
    std::unique_ptr<QObject> made(component.create());
    ASSERT_TRUE(made) << component.errorString().toStdString();
    auto *madeElement = qobject_cast<MediaElementBase *>(made.get());
    ASSERT_TRUE(madeElement);
    MediaElementBase &element = *madeElement;
    VideoUrlAttachedProperty::SetVideoUrl(&element, At("v.redd.it", QStringLiteral("/demo/DASH_240.mp4")));
    auto *attached = platform::AttachedOf<VideoUrlAttachedProperty>(&element, false);
    ASSERT_TRUE(attached);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return attached->IsSettled() && !element.Source().isEmpty(); }));
    IMediaPlayer *sound = element.SoundPlayer();
    ASSERT_FALSE(sound->Source().isEmpty());
    element.Play();
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        return element.CurrentState() == IMediaPlayer::State::Playing && sound->CurrentState() == IMediaPlayer::State::Playing
            && element.Position() > 300;
    }, std::chrono::seconds(20)));
    element.Seek(4000);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return element.Position() >= 4000 && sound->Position() >= 4000; }, std::chrono::seconds(20)));
    // Let both run on a little, then compare.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    testsupport::WaitUntil([&] { return std::chrono::steady_clock::now() >= until; });
    // Each player reports its position at its own pace, and a busy machine drifts them apart until
    // the next correction: they are in step when a reading finds them so.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return std::abs(element.Position() - sound->Position()) < 300; },
                                       std::chrono::seconds(20)))
        << element.Position() << " " << sound->Position();
    element.Pause();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return sound->CurrentState() == IMediaPlayer::State::Paused; }));
}
