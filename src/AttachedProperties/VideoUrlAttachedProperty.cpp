/*
 * Turns a link set on a media element into a playing source, with a second player for sound that
 * comes as a separate stream. Each change of the link gets a new generation number and starts a
 * coroutine that resolves it, prepares the sound, and sets up the element last. After the waits
 * that lead to further work on the element, the coroutine checks that both objects still exist and
 * that its number is still the newest. From then on the element's signals drive the sound player
 * and the display request.
 */
#include "AttachedProperties/VideoUrlAttachedProperty.h"

#include "AttachedProperties/MediaLinks.h"
#include "CustomControls/MediaElement.h"
#include "core/session/Prompts.h"
#include "platform/Delay.h"
#include "platform/Dispatcher.h"
#include "platform/DisplayRequest.h"
#include "platform/QmlAttached.h"

#include <QScopeGuard>
#include <QtQml/qqml.h>

using namespace std::chrono_literals;

VideoUrlAttachedProperty::VideoUrlAttachedProperty(QObject *target) : QObject(target), m_target(target) {}

// An element destroyed while playing reaches no other state, so its display request is given back
// here.
VideoUrlAttachedProperty::~VideoUrlAttachedProperty()
{
    HoldDisplay(false);
}

VideoUrlAttachedProperty *VideoUrlAttachedProperty::qmlAttachedProperties(QObject *target)
{
    return new VideoUrlAttachedProperty(target);
}

QString VideoUrlAttachedProperty::GetVideoUrl(QObject *target)
{
    auto *attached = platform::AttachedOf<VideoUrlAttachedProperty>(target, false);
    return attached ? attached->VideoUrl() : QString();
}

void VideoUrlAttachedProperty::SetVideoUrl(QObject *target, const QString &value)
{
    if (auto *attached = platform::AttachedOf<VideoUrlAttachedProperty>(target))
        attached->SetVideoUrl(value);
}

void VideoUrlAttachedProperty::SetVideoUrl(const QString &value)
{
    // QString compares null and empty as equal, so nullness is compared too: going from null to ""
    // counts as a change.
    const bool changed = value != m_value || value.isNull() != m_value.isNull();
    m_value = value;
    if (!changed)
        return;
    emit VideoUrlChanged();
    // The number goes up for an empty link as well, so clearing the link makes a lookup still
    // under way stale.
    PropertyChanged(value, ++m_generation);
}

// The link is taken by value because the coroutine outlives the caller's reference once it
// suspends.
QCoro::Task<> VideoUrlAttachedProperty::PropertyChanged(QString value, quint64 generation)
{
    auto *element = qobject_cast<MediaElementBase *>(m_target.data());
    // An empty link is no video either: a panel being emptied must not report a failed load.
    if (!element || value.isEmpty())
        co_return;
    // Either object can be destroyed during a wait. `self` has to be tested before m_generation is
    // read, since that is a member of this object.
    QPointer<VideoUrlAttachedProperty> self(this);
    QPointer<MediaElementBase> guard(element);
    ++m_running;
    // Runs on every way out, early returns included. With two overlapping changes m_running goes
    // to 2; the first to end brings it to 1 silently, the second to 0, and only then is settled()
    // emitted.
    auto settle = qScopeGuard([self] {
        if (self && --self->m_running == 0)
            emit self->settled();
    });

    // Cleared before the wait, so the problem of the previous link isn't shown while this one is
    // looked up.
    SetResolverProblem({});
    const media::VideoStreams streams = co_await media::ResolveVideo(value);
    // Only the newest change of this element lands; an older answer is dropped.
    if (!self || !guard || generation != m_generation)
        co_return;
    SetResolverProblem(media::ResolverProblemText(streams.outcome));
    if (streams.outcome != media::VideoStreams::Found) {
        element->SoundPlayer()->SetSource({});
        // Only NotFound opens a dialog; the resolver's own troubles have already been published
        // through resolverProblem.
        if (streams.outcome == media::VideoStreams::NotFound)
            co_await prompts::ShowDialog(QStringLiteral("Error loading video."));
        co_return;
    }
    if (!streams.sound.isEmpty()) {
        co_await platform::Delay(1000ms);
        // A second has passed, long enough for another link to have been set; without this check
        // its sound could be overwritten by an older one.
        if (!self || !guard || generation != m_generation)
            co_return;
        IMediaPlayer *sound = element->SoundPlayer();
        sound->Stop();
        sound->SetLooping(false);
        sound->SetSource(streams.sound);
        sound->SetVolume(element->EffectiveVolume());
    } else if (element->HasSoundPlayer()) {
        // The element may be reused after a video with separate sound, which must not play along
        // with this one.
        element->SoundPlayer()->SetSource({});
    }
    co_await platform::Dispatcher::YieldLowPriority();
    if (!self || !guard || generation != m_generation)
        co_return;
    // Comes after the sound source is set, because SetUpElement looks at that source to decide
    // whether to connect the sound handlers.
    SetUpElement(element, streams.video);
}

void VideoUrlAttachedProperty::SetUpElement(MediaElementBase *element, const QUrl &video)
{
    element->SetAreTransportControlsEnabled(true);
    element->setObjectName(QStringLiteral("mediaElement"));
    // Set before the source, so that loading the video doesn't start it.
    element->SetAutoPlay(false);
    element->SetSource(video);
    // The same element passes here once for each link; connecting again would run every handler
    // twice per signal.
    if (!m_handlersAttached) {
        m_handlersAttached = true;
        connect(element, &MediaElementBase::CurrentStateChanged, this, &VideoUrlAttachedProperty::MpElement_CurrentStateChanged);
        // Also for videos without separate sound: an element leaving the page gives up its share
        // of the screen lock.
        connect(element, &MediaElementBase::Unloaded, this, &VideoUrlAttachedProperty::MpElement_Unloaded);
    }
    const bool hasSound = element->HasSoundPlayer() && !element->SoundPlayer()->Source().isEmpty();
    // Has its own flag because the first video may have no separate sound and a later one may.
    // Once connected the handlers stay, and they check for a sound source on each call.
    if (hasSound && !m_soundHandlersAttached) {
        m_soundHandlersAttached = true;
        connect(element, &MediaElementBase::VolumeChanged, this, &VideoUrlAttachedProperty::MpElement_VolumeChanged);
        connect(element, &MediaElementBase::IsMutedChanged, this, &VideoUrlAttachedProperty::MpElement_VolumeChanged);
        connect(element, &MediaElementBase::SeekCompleted, this, &VideoUrlAttachedProperty::MpElement_SeekCompleted);
        connect(element, &MediaElementBase::PositionChanged, this, &VideoUrlAttachedProperty::KeepSoundInStep);
    }
}

void VideoUrlAttachedProperty::MpElement_CurrentStateChanged()
{
    auto *element = qobject_cast<MediaElementBase *>(m_target.data());
    if (!element)
        return;
    const IMediaPlayer::State state = element->CurrentState();
    // Every state other than Playing releases the display, so pausing or reaching the end lets the
    // screen turn off again.
    HoldDisplay(state == IMediaPlayer::State::Playing);
    if (!element->HasSoundPlayer() || element->SoundPlayer()->Source().isEmpty())
        return;
    IMediaPlayer *sound = element->SoundPlayer();
    if (state == IMediaPlayer::State::Playing) {
        // Moved to the picture's position before playing, so both start from the same point.
        sound->SetPosition(element->Position());
        sound->Play();
    } else if (state == IMediaPlayer::State::Paused) {
        sound->Pause();
    }
}

// Serves both the volume and the mute signal, passing on the one effective volume.
void VideoUrlAttachedProperty::MpElement_VolumeChanged()
{
    auto *element = qobject_cast<MediaElementBase *>(m_target.data());
    if (element && element->HasSoundPlayer() && !element->SoundPlayer()->Source().isEmpty())
        element->SoundPlayer()->SetVolume(element->EffectiveVolume());
}

void VideoUrlAttachedProperty::MpElement_SeekCompleted()
{
    auto *element = qobject_cast<MediaElementBase *>(m_target.data());
    if (element && element->HasSoundPlayer() && !element->SoundPlayer()->Source().isEmpty())
        element->SoundPlayer()->SetPosition(element->Position());
}

void VideoUrlAttachedProperty::KeepSoundInStep()
{
    // Two players decode at their own pace; a busy machine lets them drift apart while playing.
    auto *element = qobject_cast<MediaElementBase *>(m_target.data());
    if (!element || !element->IsPlaying() || !element->HasSoundPlayer() || element->SoundPlayer()->Source().isEmpty())
        return;
    IMediaPlayer *sound = element->SoundPlayer();
    // The sound follows the picture, never the reverse. Differences up to 150 are left alone, as
    // each jump interrupts the sound: with the picture at 10000, sound at 10150 stays and sound at
    // 10151 is moved.
    if (sound->CurrentState() == IMediaPlayer::State::Playing && std::abs(sound->Position() - element->Position()) > 150)
        sound->SetPosition(element->Position());
}

void VideoUrlAttachedProperty::MpElement_Unloaded()
{
    auto *element = qobject_cast<MediaElementBase *>(m_target.data());
    HoldDisplay(false);
    // With the source emptied, the other sound handlers return early until a new link brings
    // sound.
    if (element && element->HasSoundPlayer() && !element->SoundPlayer()->Source().isEmpty())
        element->SoundPlayer()->SetSource({});
}

// Passes on changes only, so this object has at most one request open and each release matches a
// request, even when Playing is reported twice in a row.
void VideoUrlAttachedProperty::HoldDisplay(bool hold)
{
    if (hold == m_holdsDisplay)
        return;
    m_holdsDisplay = hold;
    if (hold)
        platform::DisplayRequest::Instance().RequestActive();
    else
        platform::DisplayRequest::Instance().RequestRelease();
}

void VideoUrlAttachedProperty::SetResolverProblem(const QString &value)
{
    if (value == m_resolverProblem)
        return;
    m_resolverProblem = value;
    emit ResolverProblemChanged();
}
