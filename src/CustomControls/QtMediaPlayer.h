#pragma once
#include "CustomControls/MediaPlayerInterface.h"

#include <QPointer>

// The platform player: QtMultimedia's player with an audio output of its own, made with the
// first source. Both come from the QtMultimedia module through the QML engine of the element
// that owns the player, so the media stack (and under it the sound server's client and codecs)
// loads with the first media shown, never with the app.
class QtMediaPlayer : public IMediaPlayer
{
    Q_OBJECT
public:
    // `owner` is the media element; its engine makes the player.
    explicit QtMediaPlayer(QObject *owner);
    ~QtMediaPlayer() override;

    void SetSource(const QUrl &source) override;
    QUrl Source() const override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void SetPosition(qint64 ms) override;
    qint64 Position() const override;
    qint64 Duration() const override;
    void SetVolume(double volume) override;
    double Volume() const override;
    void SetLooping(bool looping) override;
    State CurrentState() const override;
    void SetVideoOutput(QObject *output) override;

private slots:
    void MediaStatusChanged();
    void PlayerPositionChanged();
    void UpdateState();

private:
    // False where no player can be made (the owner is outside QML, or the module is missing).
    bool MakePlayer();

    QPointer<QObject> m_owner;
    QObject *m_player = nullptr;
    QObject *m_audio = nullptr;
    QPointer<QObject> m_videoOutput;
    QUrl m_source;
    double m_volume = 1.0;
    bool m_looping = false;
    bool m_failed = false;
    State m_state = State::Closed;
    bool m_seeking = false;
};
