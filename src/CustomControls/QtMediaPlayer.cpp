/*
 * Plays media through QtMultimedia objects that are reached only by property and method names,
 * since the library is not linked. Construction makes nothing: the first source that is not empty
 * brings the player and then its audio output. Looping, volume and picture output set before that
 * are kept in members and handed over when the objects are made. After that, the player's notify
 * signals lead into UpdateState, which folds playback state and media status into one State.
 */
#include "CustomControls/QtMediaPlayer.h"
#include "platform/EngineComponent.h"
#include "platform/SoundServer.h"

#include <QLoggingCategory>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
// For its enumerations only: the app does not link the media library, which comes with the
// QtMultimedia module the first time an element makes a player.
#include <QtMultimedia/qmediaplayer.h>

Q_LOGGING_CATEGORY(lcPlayer, "brindlecap.player")

namespace {
// A new object of QtMultimedia's type `type`, from the engine's one component for it.
QObject *MakeMultimediaObject(QQmlEngine &engine, const char *type, QObject *parent)
{
    // For MediaPlayer the key is Multimedia.MediaPlayer and the markup is an import line followed
    // by MediaPlayer {}.
    QQmlComponent *component =
        platform::EngineComponent(engine, QStringLiteral("Multimedia.") + QLatin1String(type), QByteArray("import QtMultimedia\n") + type + " {}\n");
    // This is where a system without the QtMultimedia module ends up: the reason is logged and the
    // caller gets null.
    if (!component->isReady()) {
        qCWarning(lcPlayer).noquote() << "no media player:" << component->errorString().trimmed();
        return nullptr;
    }
    QObject *object = component->create();
    if (!object)
        return nullptr;
    // QML's garbage collector must not delete the object while we hold a pointer to it; its parent
    // deletes it instead.
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    object->setParent(parent);
    return object;
}

QMetaMethod NotifySignal(const QObject *object, const char *property)
{
    // The signal is found through its property, so a misspelt property name still compiles and
    // shows up only when the connection fails at run time.
    const QMetaObject *meta = object->metaObject();
    return meta->property(meta->indexOfProperty(property)).notifySignal();
}

QMetaMethod Slot(const char *signature)
{
    // Only methods declared as slots are found, and the signature must match exactly, as in
    // UpdateState(). Renaming one of them means changing the string too.
    return QtMediaPlayer::staticMetaObject.method(QtMediaPlayer::staticMetaObject.indexOfSlot(signature));
}
} // namespace

QtMediaPlayer::QtMediaPlayer(QObject *owner) : m_owner(owner)
{
}

QtMediaPlayer::~QtMediaPlayer() = default;

bool QtMediaPlayer::MakePlayer()
{
    // A failure is remembered as well, so a missing module is tried and reported once per player,
    // not at every source.
    if (m_player || m_failed)
        return m_player;
    // The owner has an engine only after QML has finished constructing it. A call from the owner's
    // constructor would find none and mark this player as failed for good.
    QQmlEngine *engine = m_owner ? qmlEngine(m_owner) : nullptr;
    if (!engine) {
        m_failed = true;
        qCWarning(lcPlayer) << "no media player: the element was not made by a QML engine";
        return false;
    }
    m_player = MakeMultimediaObject(*engine, "MediaPlayer", this);
    if (!m_player) {
        m_failed = true;
        return false;
    }
    connect(m_player, NotifySignal(m_player, "playbackState"), this, Slot("UpdateState()"));
    connect(m_player, NotifySignal(m_player, "mediaStatus"), this, Slot("MediaStatusChanged()"));
    connect(m_player, NotifySignal(m_player, "position"), this, Slot("PlayerPositionChanged()"));
    // A new duration needs no work here, so signal is joined to signal. Position goes through a
    // slot because it can also end a seek.
    connect(m_player, NotifySignal(m_player, "duration"), this, QMetaMethod::fromSignal(&IMediaPlayer::DurationChanged));
    // These values were set while there was no player to take them; 1 means play once.
    m_player->setProperty("loops", m_looping ? int(QMediaPlayer::Infinite) : 1);
    if (m_videoOutput)
        m_player->setProperty("videoOutput", QVariant::fromValue<QObject *>(m_videoOutput));
    return true;
}

void QtMediaPlayer::SetSource(const QUrl &source)
{
    m_source = source;
    // Clearing a source that was never set must not load the media library.
    if (source.isEmpty() && !m_player) {
        UpdateState();
        return;
    }
    if (!MakePlayer())
        return;
    // An audio output reaches for the sound server as soon as it is set, so it comes with the first
    // source. Made even where no server answers: a sound-only player keeps its pace by it.
    if (!m_audio && !source.isEmpty()) {
        platform::SoundServerAnswers();
        if (QQmlEngine *engine = qmlEngine(m_owner))
            m_audio = MakeMultimediaObject(*engine, "AudioOutput", this);
        if (m_audio) {
            // The volume goes in before the output is attached, so an element muted beforehand is
            // silent from the first sound.
            m_audio->setProperty("volume", float(m_volume));
            if (!m_player->setProperty("audioOutput", QVariant::fromValue(m_audio)))
                qCWarning(lcPlayer) << "the player took no audio output";
        }
    }
    m_player->setProperty("source", source);
    // The state is worked out at once, in case the player reports no change itself. A repeat costs
    // nothing, as only a different state is signalled.
    UpdateState();
}

QUrl QtMediaPlayer::Source() const
{
    return m_source;
}

void QtMediaPlayer::Play()
{
    // Without a player the call does nothing and is not made up for later, so the source has to be
    // set first.
    if (m_player)
        QMetaObject::invokeMethod(m_player, "play");
}

void QtMediaPlayer::Pause()
{
    if (m_player)
        QMetaObject::invokeMethod(m_player, "pause");
}

void QtMediaPlayer::Stop()
{
    if (m_player)
        QMetaObject::invokeMethod(m_player, "stop");
}

void QtMediaPlayer::SetPosition(qint64 ms)
{
    if (!m_player)
        return;
    // The flag must be up before the position is written, because the player may report the new
    // position during that very call.
    m_seeking = true;
    m_player->setProperty("position", ms);
}

qint64 QtMediaPlayer::Position() const
{
    return m_player ? m_player->property("position").toLongLong() : 0;
}

qint64 QtMediaPlayer::Duration() const
{
    return m_player ? m_player->property("duration").toLongLong() : 0;
}

void QtMediaPlayer::SetVolume(double volume)
{
    m_volume = qBound(0.0, volume, 1.0);
    if (m_audio)
        m_audio->setProperty("volume", float(m_volume));
}

double QtMediaPlayer::Volume() const
{
    // Once the output exists, its own value counts. It is stored as a float, so 0.3 reads back as
    // about 0.30000001.
    return m_audio ? m_audio->property("volume").toDouble() : m_volume;
}

void QtMediaPlayer::SetLooping(bool looping)
{
    m_looping = looping;
    if (m_player)
        m_player->setProperty("loops", looping ? int(QMediaPlayer::Infinite) : 1);
}

IMediaPlayer::State QtMediaPlayer::CurrentState() const
{
    return m_state;
}

void QtMediaPlayer::SetVideoOutput(QObject *output)
{
    m_videoOutput = output;
    if (m_player)
        m_player->setProperty("videoOutput", QVariant::fromValue(output));
}

void QtMediaPlayer::MediaStatusChanged()
{
    // A seek ends when the player has the new position's data again.
    const int status = m_player->property("mediaStatus").toInt();
    // Whichever comes first, this status or a new position, ends the seek and clears the flag, so
    // SeekCompleted is sent once. EndOfMedia covers a seek to the very end, where no more data is
    // buffered.
    if (m_seeking && (status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::EndOfMedia)) {
        m_seeking = false;
        emit SeekCompleted();
    }
    UpdateState();
}

void QtMediaPlayer::PlayerPositionChanged()
{
    // Listeners hear of the finished seek before they hear of the new position.
    if (m_seeking) {
        m_seeking = false;
        emit SeekCompleted();
    }
    emit PositionChanged();
}

void QtMediaPlayer::UpdateState()
{
    // The playback state gives a first answer, which the media status may then override. Playing
    // with LoadingMedia becomes Opening, and playing with BufferedMedia stays Playing. Without a
    // player the result is Closed.
    State state = State::Closed;
    if (m_player) {
        switch (m_player->property("playbackState").toInt()) {
        case QMediaPlayer::PlayingState:
            state = State::Playing;
            break;
        case QMediaPlayer::PausedState:
            state = State::Paused;
            break;
        default:
            state = State::Stopped;
            break;
        }
        switch (m_player->property("mediaStatus").toInt()) {
        case QMediaPlayer::NoMedia:
            state = State::Closed;
            break;
        case QMediaPlayer::LoadingMedia:
            state = State::Opening;
            break;
        case QMediaPlayer::StalledMedia:
        case QMediaPlayer::BufferingMedia:
            // A paused player stays Paused while it buffers; a playing or stopped one shows
            // Buffering.
            if (state != State::Paused)
                state = State::Buffering;
            break;
        default:
            break;
        }
    }
    if (state == m_state)
        return;
    // The new state is stored before the signal, so a handler that asks for CurrentState gets it.
    m_state = state;
    emit StateChanged();
}
