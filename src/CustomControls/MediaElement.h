#pragma once
#include "CustomControls/MediaPlayerInterface.h"

#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <memory>

// The media element the panels place: a player showing its picture in the markup's video output,
// with our own transport bar. Its sound player is a second, picture-less player it owns for
// videos whose sound comes apart from the picture; only the attached video property drives it.
class MediaElementBase : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MediaElementBase)
    Q_PROPERTY(QUrl Source READ Source WRITE SetSource NOTIFY SourceChanged)
    // The source as text, for the panels that save what plays.
    Q_PROPERTY(QString SourceText READ SourceText NOTIFY SourceChanged)
    Q_PROPERTY(bool AutoPlay READ AutoPlay WRITE SetAutoPlay NOTIFY AutoPlayChanged)
    Q_PROPERTY(bool IsLooping READ IsLooping WRITE SetIsLooping NOTIFY IsLoopingChanged)
    Q_PROPERTY(bool AreTransportControlsEnabled READ AreTransportControlsEnabled WRITE SetAreTransportControlsEnabled NOTIFY AreTransportControlsEnabledChanged)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume NOTIFY VolumeChanged)
    // Silent without losing the volume set; the separate sound of a video follows.
    Q_PROPERTY(bool IsMuted READ IsMuted WRITE SetIsMuted NOTIFY IsMutedChanged)
    // Milliseconds.
    Q_PROPERTY(double Position READ PositionValue NOTIFY PositionChanged)
    Q_PROPERTY(double Duration READ DurationValue NOTIFY DurationChanged)
    // An IMediaPlayer::State.
    Q_PROPERTY(int CurrentState READ CurrentStateValue NOTIFY CurrentStateChanged)
    Q_PROPERTY(bool IsPlaying READ IsPlaying NOTIFY CurrentStateChanged)
    Q_PROPERTY(QObject *videoOutput READ VideoOutput WRITE SetVideoOutput NOTIFY videoOutputChanged)
public:
    explicit MediaElementBase(QQuickItem *parent = nullptr);
    ~MediaElementBase() override;

    QUrl Source() const { return m_source; }
    void SetSource(const QUrl &source);
    QString SourceText() const { return m_source.toString(); }
    bool AutoPlay() const { return m_autoPlay; }
    void SetAutoPlay(bool value);
    bool IsLooping() const { return m_looping; }
    void SetIsLooping(bool value);
    bool AreTransportControlsEnabled() const { return m_transportControls; }
    void SetAreTransportControlsEnabled(bool value);
    double Volume() const;
    void SetVolume(double volume);
    bool IsMuted() const { return m_muted; }
    void SetIsMuted(bool muted);
    // What the players play at: 0 while muted.
    double EffectiveVolume() const { return m_muted ? 0.0 : m_volume; }
    qint64 Position() const;
    qint64 Duration() const;
    double PositionValue() const { return double(Position()); }
    double DurationValue() const { return double(Duration()); }
    IMediaPlayer::State CurrentState() const;
    int CurrentStateValue() const { return int(CurrentState()); }
    bool IsPlaying() const { return CurrentState() == IMediaPlayer::State::Playing; }
    QObject *VideoOutput() const { return m_videoOutput; }
    void SetVideoOutput(QObject *output);

    Q_INVOKABLE void Play();
    Q_INVOKABLE void Pause();
    Q_INVOKABLE void Stop();
    Q_INVOKABLE void Seek(double ms);
    // The poster's address when the views may load it (ServiceHosts::IsPictureSource), else empty.
    Q_INVOKABLE QUrl PictureSource(const QUrl &poster) const;

    IMediaPlayer *Player() const { return m_player.get(); }
    // Made on first use.
    IMediaPlayer *SoundPlayer();
    bool HasSoundPlayer() const { return bool(m_sound); }

    // Tests: the players every element makes from now on; empty restores the platform's.
    static void SetPlayerFactory(MediaPlayerFactory factory);

signals:
    void SourceChanged();
    void AutoPlayChanged();
    void IsLoopingChanged();
    void AreTransportControlsEnabledChanged();
    void VolumeChanged();
    void IsMutedChanged();
    void PositionChanged();
    void DurationChanged();
    void CurrentStateChanged();
    void SeekCompleted();
    void videoOutputChanged();
    // The element left the window (or is being destroyed).
    void Unloaded();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    std::unique_ptr<IMediaPlayer> MakePlayer();

    std::unique_ptr<IMediaPlayer> m_player;
    std::unique_ptr<IMediaPlayer> m_sound;
    QPointer<QObject> m_videoOutput;
    QUrl m_source;
    bool m_autoPlay = true;
    bool m_looping = false;
    bool m_transportControls = false;
    bool m_unloadedSent = false;
    bool m_muted = false;
    double m_volume = 1.0;
};
