/*
 * Runs the inbox check against a canned unread listing and looks at its traces: the notifications,
 * light messages and badge in the desktop's journal, the toast history, and the file of names
 * already announced. Unread() sets the listing before Check() runs. What counts as new depends on
 * that file, so tests write or remove it to choose the case. The journal is cleared between two
 * checks in one test, as old entries would otherwise be counted again.
 */
#include "BusSquatter.h"
#include "DesktopFixture.h"
#include "background/NotificationListener.h"
#include "background/CheckMessages.h"
#include "core/models/StoredListXml.h"
#include "platform/Notifications.h"
#include "platform/Paths.h"

namespace {
using background::CheckMessages;

// Builds the listing from pairs of name and author; the id is the name without its three-character
// prefix, so "t4_a" gives "a".
std::string Listing(const QList<std::pair<QString, QString>> &items, const char *extraMember = "")
{
    QJsonArray children;
    for (const auto &[name, author] : items) {
        children.append(QJsonObject{{"kind", "t4"},
                                    {"data", QJsonObject{{"name", name}, {"author", author}, {"body", "hi &lt;b&gt;&amp;&lt;/b&gt;"},
                                                         {"id", name.mid(3)}, {"new", true}}}});
    }
    QByteArray doc = QJsonDocument(QJsonObject{{"kind", "Listing"}, {"data", QJsonObject{{"children", children}}}})
                         .toJson(QJsonDocument::Compact);
    // The extra member is spliced into each item as text. This depends on the compact form, where
    // "new":true has no space.
    if (*extraMember)
        doc.replace(R"("new":true)", QByteArray(R"("new":true,)") + extraMember);
    return doc.toStdString();
}

class InboxTest : public DesktopTest
{
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        // One desktop serves the whole suite, so a refusal switched on by an earlier test has to
        // be undone here.
        desktop->Command(QStringLiteral("fail-notify off"));
        platform::ToastHistory::Clear();
        SignIn();
    }

    // The reply stays in place, so several checks can follow one call.
    void Unread(const std::string &body) { service->AddFault(Reply("/message/unread", 200, body, "GET")); }

    // A new task each time: a second check knows what was announced from the file and not from
    // memory.
    void Check()
    {
        CheckMessages task;
        testsupport::Run(task.CheckInbox());
    }

    static QString NotifiedPath() { return platform::LocalFolder() + QStringLiteral("/notifiedposts.txt"); }
    // A missing and an unreadable file give marker entries, so neither can be confused with an
    // empty list.
    static QStringList Notified()
    {
        QFile file(NotifiedPath());
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("<no file>")};
        return StoredListXml::ReadStringList(file.readAll()).value_or(QStringList{QStringLiteral("<unreadable>")});
    }
    // Takes the text as it is, so tests can store malformed JSON too.
    static void Lights(const QString &json)
    {
        auto &local = platform::ApplicationData::LocalSettings();
        local.Insert(QStringLiteral("IsGlimraEnabled"), true);
        local.Insert(QStringLiteral("SelectedLights"), json);
    }
    // Waits for the badge update the run sent last.
    static int BadgeCount()
    {
        // The update can arrive after the check has returned. On a timeout the result is -1, which
        // fails the caller's comparison.
        testsupport::WaitUntil([] { return desktop->LastOwnBadge() >= 0; }, std::chrono::seconds(5));
        return desktop->LastOwnBadge();
    }

};
} // namespace

TEST_F(InboxTest, ThreeNewGiveOneNotificationTheFileAndTwoFlashes)
{
    Lights(QStringLiteral(R"([{"Id":"1","Name":"Desk"},{"Id":"3","Name":"Hall"}])"));
    Unread(Listing({{"t4_a", "ann"}, {"t1_b", "bob"}, {"t4_c", "cy"}}));
    Check();

    const auto notes = desktop->Entries(QStringLiteral("Notify"));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0]["summary"].toString(), QStringLiteral("Brindlecap"));
    EXPECT_EQ(notes[0]["body"].toString(), QStringLiteral("You have unread messages in your Reddit inbox."));
    EXPECT_EQ(notes[0]["hints"].toObject()["desktop-entry"].toString(), QStringLiteral("brindlecap"));
    EXPECT_EQ(Notified(), (QStringList{"t4_a", "t1_b", "t4_c"}));

    const auto flashes = desktop->Entries(QStringLiteral("SendMessage"));
    // Two messages are two flashes, not one per light: each names both lights.
    ASSERT_EQ(flashes.size(), 2);
    for (const auto &flash : flashes) {
        const QJsonObject message = flash["message"].toObject();
        EXPECT_EQ(message["Command"].toString(), QStringLiteral("SendLightCommand"));
        // LightIDs and LightCommand are strings that hold JSON themselves, so they are parsed a
        // second time.
        EXPECT_EQ(QJsonDocument::fromJson(message["LightIDs"].toString().toUtf8()).array(), (QJsonArray{"1", "3"}));
        EXPECT_EQ(QJsonDocument::fromJson(message["LightCommand"].toString().toUtf8()).object(), (QJsonObject{{"alert", "select"}}));
    }
    // Three messages share one notification, and the badge is 1, not 3.
    EXPECT_EQ(BadgeCount(), 1);

    // The same items still unread: nothing new shown, the badge refreshed.
    desktop->ClearJournal();
    Check();
    EXPECT_TRUE(desktop->Entries(QStringLiteral("Notify")).isEmpty());
    EXPECT_TRUE(desktop->Entries(QStringLiteral("SendMessage")).isEmpty());
    EXPECT_EQ(BadgeCount(), 1);
    EXPECT_EQ(Notified(), (QStringList{"t4_a", "t1_b", "t4_c"}));
}

TEST_F(InboxTest, OneNewAmongAnnouncedGetsItsOwnNotificationOnce)
{
    // With a and b already announced, the listing a, new, b, new leaves a single new name, and the
    // repeated one must not give a second notification or a second entry in the file.
    ASSERT_TRUE(CheckMessages::SaveNotifiedPosts({"t4_a", "t4_b"}));
    // A duplicate and a member of an unexpected type do not spoil the listing.
    Unread(Listing({{"t4_a", "ann"}, {"t1_new", "dee"}, {"t4_b", "bob"}, {"t1_new", "dee"}}, R"("replies":{"kind":"Listing"})"));
    Check();

    const auto notes = desktop->Entries(QStringLiteral("Notify"));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0]["summary"].toString(), QStringLiteral("dee"));
    // Sent escaped by the service ("hi <b>&</b>"), decoded once, then escaped once for the
    // notification server's markup.
    EXPECT_EQ(notes[0]["body"].toString(), QStringLiteral("hi &lt;b&gt;&amp;&lt;/b&gt;"));
    const QJsonArray actions = notes[0]["actions"].toArray();
    EXPECT_TRUE(actions.contains(QStringLiteral("action=markasread&id=BCt1_new")));
    EXPECT_TRUE(actions.contains(QStringLiteral("inline-reply")));
    EXPECT_TRUE(actions.contains(QStringLiteral("default")));
    EXPECT_EQ(Notified(), (QStringList{"t4_a", "t4_b", "t1_new"}));

    const auto history = platform::ToastHistory::GetHistory();
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].Tag, QStringLiteral("id_t1_new"));
    EXPECT_EQ(history[0].Group, QStringLiteral("toast"));
    EXPECT_EQ(history[0].Argument, QStringLiteral("action=reply&id=BCt1_new"));
    // The history keeps the id given by the server, which is what lets the later notification
    // replace this one.
    EXPECT_EQ(history[0].NotificationId, quint32(notes[0]["id"].toInt()));

    // Announced again (forgotten): the same tag replaces the notification shown.
    ASSERT_TRUE(CheckMessages::SaveNotifiedPosts({"t4_a", "t4_b"}));
    desktop->ClearJournal();
    Check();
    const auto again = desktop->Entries(QStringLiteral("Notify"));
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0]["replaces_id"].toInt(), notes[0]["id"].toInt());
    EXPECT_EQ(platform::ToastHistory::GetHistory().size(), 1);
}

TEST_F(InboxTest, NothingHappensWhenTheCheckMustNotRunOrTheNotificationFails)
{
    struct Case {
        const char *what;
        std::function<void()> arrange;
    } cases[] = {
        {"signed out", [] { platform::ApplicationData::RoamingSettings().Remove(QStringLiteral("AccountName")); }},
        {"notifications off", [] { platform::ApplicationData::LocalSettings().Insert(QStringLiteral("GetNotifications"), false); }},
        {"the server refuses", [] { desktop->Command(QStringLiteral("fail-notify on")); }},
        {"not a listing", [this] { service->Reset(); service->AddFault(Reply("/message/unread", 200, R"({"error": 500})", "GET")); }},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Called by hand for each case, to sign in again and to clear the journal and the history
        // after the case before.
        SetUp();
        Lights(QStringLiteral(R"([{"Id":"1","Name":"Desk"}])"));
        Unread(Listing({{"t4_a", "ann"}}));
        // Comes after Unread() because the last case resets the service and puts its own answer in
        // place of the listing.
        c.arrange();
        Check();
        // With no file written, the message still counts as new for a later check.
        EXPECT_FALSE(QFile::exists(NotifiedPath()));
        EXPECT_TRUE(platform::ToastHistory::GetHistory().isEmpty());
        EXPECT_TRUE(desktop->Entries(QStringLiteral("SendMessage")).isEmpty());
        EXPECT_EQ(desktop->LastOwnBadge(), -1);
        desktop->Command(QStringLiteral("fail-notify off"));
    }
}

TEST_F(InboxTest, NoCompanionCallWithoutLights)
{
    // An empty list, text that does not parse, and an Id that is a number instead of a string.
    for (const QString &lights : {QStringLiteral("[]"), QStringLiteral("not json"), QStringLiteral(R"([{"Id":3}])")}) {
        SCOPED_TRACE(lights.toStdString());
        // Makes the message new again; otherwise the second pass would show no notification.
        QFile::remove(NotifiedPath());
        desktop->ClearJournal();
        Lights(lights);
        Unread(Listing({{"t4_a", "ann"}}));
        Check();
        EXPECT_EQ(desktop->Entries(QStringLiteral("Notify")).size(), 1);
        EXPECT_TRUE(desktop->Entries(QStringLiteral("SendMessage")).isEmpty());
    }
}

// Another program holding the listener's name before it runs is handed nothing (it would receive
// the user's messages and answer for them): the check shows its notification itself.
TEST_F(InboxTest, AListenerNameHeldByAnotherProgramIsHandedNothing)
{
    BusSquatter squatter(QStringLiteral(BUS_SQUATTER), {background::NotificationListener::BusName()});
    // Without the name really held, an empty list of calls would prove nothing.
    ASSERT_TRUE(squatter.ready);
    Unread(Listing({{"t4_a", "ann"}}));
    Check();
    EXPECT_TRUE(squatter.Calls().isEmpty()) << squatter.Calls().join(u'\n').toStdString();
    EXPECT_EQ(desktop->Entries(QStringLiteral("Notify")).size(), 1);
    EXPECT_EQ(Notified(), QStringList{"t4_a"});
}
