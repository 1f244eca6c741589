#include "CustomControls/QtMediaPlayer.h"
#include "platform/SoundServer.h"

#include <QAudioOutput>
#include <QMediaPlayer>

QtMediaPlayer::QtMediaPlayer(QObject *parent)
    : IMediaPlayer(parent), m_player(new QMediaPlayer(this))
{
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &QtMediaPlayer::UpdateState);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        // A seek ends when the player has the new position's data again.
        if (m_seeking && (status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::EndOfMedia)) {
            m_seeking = false;
            emit SeekCompleted();
        }
        UpdateState();
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this] {
        if (m_seeking) {
            m_seeking = false;
            emit SeekCompleted();
        }
        emit PositionChanged();
    });
    connect(m_player, &QMediaPlayer::durationChanged, this, &IMediaPlayer::DurationChanged);
}

QtMediaPlayer::~QtMediaPlayer() = default;

void QtMediaPlayer::SetSource(const QUrl &source)
{
    // An audio output reaches for the sound server as soon as it is set, so it comes with the first
    // source. Made even where no server answers: a sound-only player keeps its pace by it.
    if (!m_audio && !source.isEmpty()) {
        platform::SoundServerAnswers();
        m_audio = new QAudioOutput(this);
        m_audio->setVolume(float(m_volume));
        m_player->setAudioOutput(m_audio);
    }
    m_player->setSource(source);
    UpdateState();
}

QUrl QtMediaPlayer::Source() const
{
    return m_player->source();
}

void QtMediaPlayer::Play()
{
    m_player->play();
}

void QtMediaPlayer::Pause()
{
    m_player->pause();
}

void QtMediaPlayer::Stop()
{
    m_player->stop();
}

void QtMediaPlayer::SetPosition(qint64 ms)
{
    m_seeking = true;
    m_player->setPosition(ms);
}

qint64 QtMediaPlayer::Position() const
{
    return m_player->position();
}

qint64 QtMediaPlayer::Duration() const
{
    return m_player->duration();
}

void QtMediaPlayer::SetVolume(double volume)
{
    m_volume = qBound(0.0, volume, 1.0);
    if (m_audio)
        m_audio->setVolume(float(m_volume));
}

double QtMediaPlayer::Volume() const
{
    return m_audio ? double(m_audio->volume()) : m_volume;
}

void QtMediaPlayer::SetLooping(bool looping)
{
    m_player->setLoops(looping ? QMediaPlayer::Infinite : 1);
}

IMediaPlayer::State QtMediaPlayer::CurrentState() const
{
    return m_state;
}

void QtMediaPlayer::SetVideoOutput(QObject *output)
{
    m_player->setVideoOutput(output);
}

void QtMediaPlayer::UpdateState()
{
    State state = State::Stopped;
    switch (m_player->playbackState()) {
    case QMediaPlayer::PlayingState:
        state = State::Playing;
        break;
    case QMediaPlayer::PausedState:
        state = State::Paused;
        break;
    case QMediaPlayer::StoppedState:
        state = State::Stopped;
        break;
    }
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::NoMedia:
        state = State::Closed;
        break;
    case QMediaPlayer::LoadingMedia:
        state = State::Opening;
        break;
    case QMediaPlayer::StalledMedia:
    case QMediaPlayer::BufferingMedia:
        if (state != State::Paused)
            state = State::Buffering;
        break;
    default:
        break;
    }
    if (state == m_state)
        return;
    m_state = state;
    emit StateChanged();
}
