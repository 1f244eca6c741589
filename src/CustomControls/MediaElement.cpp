/*
 * Passes what the markup sets and calls on to an IMediaPlayer and sends the player's signals on as
 * its own. Source, looping, volume and mute are kept here as well, so that repeated values can be
 * dropped, while position, duration and state are asked of the player each time. Unloaded is sent
 * once when the element leaves its window, or from the destructor if it has not been sent by then.
 */
#include "CustomControls/MediaElement.h"

#include "CustomControls/QtMediaPlayer.h"
#include "core/session/ServiceHosts.h"

namespace {
// Holding the factory inside a function means it is constructed on first use, whatever the order
// of static initialisation.
MediaPlayerFactory &Factory()
{
    static MediaPlayerFactory factory;
    return factory;
}
} // namespace

std::unique_ptr<IMediaPlayer> MediaElementBase::MakePlayer()
{
    if (Factory())
        return Factory()();
    // The player only gets the element as its owner here. The element is still being constructed
    // and has no QML engine yet, so the player must look for one later.
    return std::make_unique<QtMediaPlayer>(this);
}

void MediaElementBase::SetPlayerFactory(MediaPlayerFactory factory)
{
    Factory() = std::move(factory);
}

MediaElementBase::MediaElementBase(QQuickItem *parent) : QQuickItem(parent), m_player(MakePlayer())
{
    m_volume = m_player->Volume();
    connect(m_player.get(), &IMediaPlayer::StateChanged, this, &MediaElementBase::CurrentStateChanged);
    connect(m_player.get(), &IMediaPlayer::PositionChanged, this, &MediaElementBase::PositionChanged);
    connect(m_player.get(), &IMediaPlayer::DurationChanged, this, &MediaElementBase::DurationChanged);
    connect(m_player.get(), &IMediaPlayer::SeekCompleted, this, &MediaElementBase::SeekCompleted);
}

MediaElementBase::~MediaElementBase()
{
    // Once this destructor is done, QQuickItem's own cleanup no longer reaches our itemChange, so
    // this is the last chance to send it.
    if (!m_unloadedSent) {
        m_unloadedSent = true;
        emit Unloaded();
    }
    // The players' signals must not reach a half-destroyed element.
    if (m_player)
        m_player->disconnect(this);
    if (m_sound)
        m_sound->disconnect(this);
}

void MediaElementBase::SetSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    // Looping goes in before the source, and playing starts after SourceChanged, so handlers of
    // that signal run first. AutoPlay is read only at this point: switching it on later does not
    // start a source already set.
    m_player->SetLooping(m_looping);
    m_player->SetSource(source);
    emit SourceChanged();
    if (m_autoPlay && !source.isEmpty())
        m_player->Play();
}

void MediaElementBase::SetAutoPlay(bool value)
{
    if (value == m_autoPlay)
        return;
    m_autoPlay = value;
    emit AutoPlayChanged();
}

void MediaElementBase::SetIsLooping(bool value)
{
    if (value == m_looping)
        return;
    m_looping = value;
    m_player->SetLooping(value);
    emit IsLoopingChanged();
}

void MediaElementBase::SetAreTransportControlsEnabled(bool value)
{
    if (value == m_transportControls)
        return;
    m_transportControls = value;
    emit AreTransportControlsEnabledChanged();
}

double MediaElementBase::Volume() const
{
    return m_volume;
}

void MediaElementBase::SetVolume(double volume)
{
    volume = qBound(0.0, volume, 1.0);
    // qFuzzyCompare does not work near 0, so both sides are moved up by 1.
    if (qFuzzyCompare(volume + 1, m_volume + 1))
        return;
    m_volume = volume;
    // While muted, the player stays at 0 and only the stored volume changes: muted at 0.8 and set
    // to 0.5, it comes back at 0.5.
    m_player->SetVolume(EffectiveVolume());
    emit VolumeChanged();
}

void MediaElementBase::SetIsMuted(bool muted)
{
    if (muted == m_muted)
        return;
    m_muted = muted;
    m_player->SetVolume(EffectiveVolume());
    emit IsMutedChanged();
}

qint64 MediaElementBase::Position() const
{
    return m_player->Position();
}

qint64 MediaElementBase::Duration() const
{
    return m_player->Duration();
}

IMediaPlayer::State MediaElementBase::CurrentState() const
{
    return m_player->CurrentState();
}

void MediaElementBase::SetVideoOutput(QObject *output)
{
    if (output == m_videoOutput)
        return;
    m_videoOutput = output;
    m_player->SetVideoOutput(output);
    emit videoOutputChanged();
}

void MediaElementBase::Play()
{
    if (!m_source.isEmpty())
        m_player->Play();
}

void MediaElementBase::Pause()
{
    m_player->Pause();
}

void MediaElementBase::Stop()
{
    m_player->Stop();
}

void MediaElementBase::Seek(double ms)
{
    // Fractions are cut off and negative times become 0: 1500.9 seeks to 1500, and -20 to 0.
    m_player->SetPosition(qMax<qint64>(0, qint64(ms)));
}

IMediaPlayer *MediaElementBase::SoundPlayer()
{
    if (!m_sound) {
        m_sound = MakePlayer();
        m_sound->SetLooping(false);
    }
    return m_sound.get();
}

void MediaElementBase::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange) {
        // The flag is set before the signal, so a handler cannot cause a second one. Entering a
        // window clears it, and the next departure is reported again.
        if (!value.window && !m_unloadedSent) {
            m_unloadedSent = true;
            emit Unloaded();
        } else if (value.window) {
            m_unloadedSent = false;
        }
    }
    QQuickItem::itemChange(change, value);
}

QUrl MediaElementBase::PictureSource(const QUrl &poster) const
{
    return ServiceHosts::IsPictureSource(poster) ? poster : QUrl();
}
