#pragma once
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>

// What a media element needs of a player, so tests can stand a fake in for the platform's.
class IMediaPlayer : public QObject
{
    Q_OBJECT
public:
    enum class State { Closed, Opening, Buffering, Playing, Paused, Stopped };
    Q_ENUM(State)

    using QObject::QObject;
    ~IMediaPlayer() override = default;

    virtual void SetSource(const QUrl &source) = 0;
    virtual QUrl Source() const = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void SetPosition(qint64 ms) = 0;
    virtual qint64 Position() const = 0;
    virtual qint64 Duration() const = 0;
    virtual void SetVolume(double volume) = 0;
    virtual double Volume() const = 0;
    virtual void SetLooping(bool looping) = 0;
    virtual State CurrentState() const = 0;
    // The item the picture goes to (a VideoOutput); sound-only players ignore it.
    virtual void SetVideoOutput(QObject *output) { Q_UNUSED(output) }

signals:
    void StateChanged();
    void PositionChanged();
    void DurationChanged();
    void SeekCompleted();
};

using MediaPlayerFactory = std::function<std::unique_ptr<IMediaPlayer>()>;
