#pragma once
#include "CustomControls/MediaPlayerInterface.h"

class QAudioOutput;
class QMediaPlayer;

// The platform player: QtMultimedia's player with an audio output of its own, made with the
// first source.
class QtMediaPlayer : public IMediaPlayer
{
    Q_OBJECT
public:
    explicit QtMediaPlayer(QObject *parent = nullptr);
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

private:
    void UpdateState();

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_audio = nullptr;
    double m_volume = 1.0;
    State m_state = State::Closed;
    bool m_seeking = false;
};
