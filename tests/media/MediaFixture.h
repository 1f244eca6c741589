/*
 * Lets media tests run without real playback. The fixture installs a factory that gives elements
 * recording players, and tests drive those players by hand and read back the calls as text. The
 * base SetUp must run first, because the service's media settings are then copied into the local
 * settings, which has to happen before a test creates its elements. TearDown waits for requests to
 * die down before it withdraws the factory and lets the base stop.
 */
#pragma once
// The fake service with the app's media hosts pointed at its origins, a fake player for every
// media element, and scripted dialog answers.
#include "../core/service/ServiceFixture.h"
#include "CustomControls/MediaElement.h"
#include "FakeService.h"
#include "TestSupport.h"

#include <QList>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QPointer>
#include <QStringList>

// GoogleTest finds this overload by argument-dependent lookup, so a failed comparison prints
// readable text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Keeps every call it is given; its state moves only when the test says so.
class FakePlayer : public IMediaPlayer
{
    Q_OBJECT
public:
    void SetSource(const QUrl &source) override
    {
        m_source = source;
        calls << QStringLiteral("SetSource ") + source.toString();
    }
    QUrl Source() const override { return m_source; }
    void Play() override { calls << QStringLiteral("Play"); }
    void Pause() override { calls << QStringLiteral("Pause"); }
    void Stop() override { calls << QStringLiteral("Stop"); }
    void SetPosition(qint64 ms) override
    {
        m_position = ms;
        calls << QStringLiteral("SetPosition %1").arg(ms);
    }
    qint64 Position() const override { return m_position; }
    qint64 Duration() const override { return 8000; }
    void SetVolume(double volume) override
    {
        m_volume = volume;
        calls << QStringLiteral("SetVolume %1").arg(volume);
    }
    double Volume() const override { return m_volume; }
    // Leaves no entry in calls, so expected call lists need not mention looping.
    void SetLooping(bool looping) override { looped = looping; }
    State CurrentState() const override { return m_state; }

    void Enter(State state)
    {
        // Stored before the signal, so a slot that reads CurrentState sees the new state.
        m_state = state;
        emit StateChanged();
    }
    void SeekTo(qint64 ms)
    {
        m_position = ms;
        emit SeekCompleted();
    }
    // Matches whole entries: "SetPosition" does not count "SetPosition 500".
    int Count(const QString &call) const { return int(calls.count(call)); }

    QStringList calls;
    bool looped = false;

private:
    QUrl m_source;
    qint64 m_position = 0;
    double m_volume = 1.0;
    State m_state = State::Closed;
};

class MediaTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // The attached types register when their module is first imported.
        static const bool registered = [] {
            QQmlEngine engine;
            engine.addImportPath(QStringLiteral("qrc:/"));
            QQmlComponent component(&engine);
            component.setData("import QtQml\nimport Brindlecap.AttachedProperties\nQtObject {}", QUrl());
            std::unique_ptr<QObject> object(component.create());
            return object != nullptr;
        }();
        ASSERT_TRUE(registered);
        auto &local = platform::ApplicationData::LocalSettings();
        for (const auto &[key, value] : service->MediaSettings())
            local.Insert(QString::fromStdString(key), QString::fromStdString(value));
        players.clear();
        // The factory captures this fixture, so it must be replaced before the fixture goes away;
        // TearDown does that.
        MediaElementBase::SetPlayerFactory([this] {
            auto player = std::make_unique<FakePlayer>();
            players << player.get();
            return player;
        });
    }
    void TearDown() override
    {
        testsupport::WaitUntilQuiet([&] { return service->Requests().size(); });
        MediaElementBase::SetPlayerFactory({});
        ServiceTest::TearDown();
    }

    // "http://127.0.0.1:PORT/HOST" + path
    static QString At(const std::string &host, const QString &path)
    {
        return QString::fromStdString(service->MediaOrigin(host) + "/" + host) + path;
    }
    static QString Origin(const std::string &host) { return QString::fromStdString(service->MediaOrigin(host)); }
    // The cast is unchecked and holds only for players made by the factory above, not after a test
    // installs an empty one.
    static FakePlayer *PlayerOf(MediaElementBase &element) { return static_cast<FakePlayer *>(element.Player()); }
    static FakePlayer *SoundOf(MediaElementBase &element) { return static_cast<FakePlayer *>(element.SoundPlayer()); }

    // In order of creation. The returned unique_ptr carries the ownership, so an entry turns null
    // when its player is destroyed.
    QList<QPointer<FakePlayer>> players;
};
