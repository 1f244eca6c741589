// The share sheet's targets in real markup, against the fake desktop's portal and device link.
#include "FakeDesktop.h"
#include "TestSupport.h"
#include "platform/DataTransferManager.h"
#include "platform/Launcher.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace {
// The title holds the characters that divide a URL's query: unescaped in a mailto, `&` would start
// another field and `#` would end the query, so the subject and field-count checks below would
// fail.
const QString kTitle = QStringLiteral("Cats & dogs = friends? #1");
const QString kLink = QStringLiteral("https://www.reddit.com/r/aww/comments/abc12/cats/");

// The sheets live in a manager reached through a static call, not in the fixture, so each test
// must leave it empty. The fixture supplies only the window that shows them and the launcher that
// records URLs.
class ShareSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(engine.get());
        component.setData(R"(
            import QtQuick
            import QtQuick.Controls
            import Brindlecap.Platform
            ApplicationWindow {
                id: w; width: 600; height: 700; visible: true
                ShareLayer { objectName: "layer"; overlay: w.Overlay.overlay }
            })",
                          QUrl(QStringLiteral("qrc:/share-sheet-test.qml")));
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        layer = window->findChild<QObject *>(QStringLiteral("layer"));
        ASSERT_TRUE(layer);
        // Stands in for the real launcher: each URL is kept in order, and launchWorks is read at
        // the time of the call, so a test can still change it after SetUp.
        platform::Launcher::SetHandler([this](const QUrl &url) {
            launched << url;
            return launchWorks;
        });
    }
    void TearDown() override
    {
        // Sheets left by a test that stopped early would be counted in the next one. Row 0 is
        // closed each time because the rows behind it move up.
        auto *sheets = Manager().OpenSheetsModel();
        while (sheets->rowCount() > 0)
            Manager().Close(sheets->index(0, 0).data(Qt::UserRole + 1).toInt());
        // The handler from SetUp captures this fixture and must be replaced before the fixture is
        // destroyed.
        platform::Launcher::SetHandler([](const QUrl &) { return true; });
        // The window goes before the engine that made its objects; layer points into the window
        // and is dangling from here on.
        window.reset();
        engine.reset();
    }
    static platform::DataTransferManager &Manager() { return platform::DataTransferManager::GetForCurrentView(); }
    int OpenSheets() const { return layer->property("count").toInt(); }
    // Shares the post as the post actions do and waits for its sheet.
    QPointer<QObject> Share()
    {
        const int before = OpenSheets();
        // The handler needs its own token, which exists only once AddDataRequested has returned,
        // so it captures a shared holder that is filled in afterwards.
        auto token = std::make_shared<platform::DataTransferManager::Token>();
        *token = Manager().AddDataRequested([token](platform::DataRequest &request) {
            request.data.text = kTitle + QLatin1Char(' ') + kLink;
            request.data.title = QStringLiteral("Brindlecap");
            request.data.link = kLink;
            request.data.linkTitle = kTitle;
            // One request is enough: a handler left registered would still be there for the next
            // Share().
            Manager().RemoveDataRequested(*token);
        });
        Manager().ShowShareUI();
        EXPECT_TRUE(testsupport::WaitUntil([&] { return OpenSheets() == before + 1; }));
        QObject *sheet = nullptr;
        // The newest sheet is the last one: with one open, index 0. The QPointer returned clears
        // itself when the sheet is destroyed.
        QMetaObject::invokeMethod(layer, "objectAt", Q_RETURN_ARG(QObject *, sheet), Q_ARG(int, OpenSheets() - 1));
        return sheet;
    }
    // A missing part, or a null sheet, fails the test but does not stop it; callers that go on to
    // use the result check it for null.
    static QQuickItem *Part(QObject *sheet, const char *name)
    {
        auto *item = sheet ? sheet->findChild<QQuickItem *>(QString::fromLatin1(name)) : nullptr;
        EXPECT_TRUE(item) << name;
        return item;
    }
    // Emits the button's signal directly, without a mouse event, so visibility has to be asserted
    // here. A failed assertion leaves only this function, and the test goes on.
    static void Press(QObject *sheet, const char *name)
    {
        QQuickItem *button = Part(sheet, name);
        ASSERT_TRUE(button && button->isVisible()) << name;
        QMetaObject::invokeMethod(button, "clicked");
    }

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    QObject *layer = nullptr;
    QList<QUrl> launched;
    bool launchWorks = true;
};
} // namespace

// Without a portal and with a launcher that refuses, the mail and the browser fail: the sheet
// stays open and says why; with no device link there is nothing to send to.
TEST_F(ShareSheetTest, ATargetThatFailsKeepsTheSheetAndSaysWhy)
{
    launchWorks = false;
    QPointer<QObject> sheet = Share();
    ASSERT_TRUE(sheet);
    QQuickItem *status = Part(sheet, "shareStatus");
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->isVisible());
    EXPECT_FALSE(Part(sheet, "shareDeviceButton")->isVisible());

    Press(sheet, "shareEmailButton");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return status->property("text").toString() == platform::DataTransferManager::MailFailed; }));
    EXPECT_TRUE(status->isVisible());
    // The launcher got a new message with no address, the title and the link each one field.
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(launched.at(0), platform::Launcher::ComposedMail(kTitle, kLink));
    Press(sheet, "shareBrowserButton");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return status->property("text").toString() == platform::DataTransferManager::BrowserFailed; }));
    // value(1) gives an empty URL if the second launch never came, where at(1) would abort. Entry
    // 0 is the mail from above.
    EXPECT_EQ(launched.value(1), QUrl(kLink));
    EXPECT_EQ(OpenSheets(), 1);
    Press(sheet, "shareCloseButton");
    EXPECT_EQ(OpenSheets(), 0);
}

TEST_F(ShareSheetTest, EachTargetDoesItsOneThingAndCloses)
{
    // The device is given as id=name: phone1 returns in the menu item's object name and the
    // shareUrl entry, "Demo phone" as the item's text.
    FakeDesktop desktop({QStringLiteral("--peers-only"), QStringLiteral("phone1=Demo phone")});
    ASSERT_TRUE(desktop.ready);

    // Copies: the link alone, and the title before it.
    QPointer<QObject> sheet = Share();
    Press(sheet, "shareCopyLinkButton");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kLink);
    // Copying closes the sheet within the press, so there is no wait; the portal and device
    // targets below finish later and need one.
    EXPECT_EQ(OpenSheets(), 0);
    sheet = Share();
    Press(sheet, "shareCopyTitleButton");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kTitle + QLatin1Char(' ') + kLink);
    EXPECT_EQ(OpenSheets(), 0);

    // E-mail goes to the portal, which opens the user's mail program without asking which.
    sheet = Share();
    Press(sheet, "shareEmailButton");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !desktop.Entries(QStringLiteral("OpenURI")).isEmpty(); }));
    const QJsonObject mail = desktop.Entries(QStringLiteral("OpenURI")).first();
    const QUrl sent(mail.value(QLatin1String("uri")).toString());
    EXPECT_EQ(sent.scheme(), QStringLiteral("mailto"));
    EXPECT_TRUE(sent.path().isEmpty());
    EXPECT_EQ(QUrlQuery(sent).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), kTitle);
    EXPECT_EQ(QUrlQuery(sent).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), kLink);
    // Exactly subject and body: an unescaped `&` in the title would make a third item.
    EXPECT_EQ(QUrlQuery(sent).queryItems().size(), 2);
    EXPECT_FALSE(mail.value(QLatin1String("ask")).toBool());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return OpenSheets() == 0; }));

    // The paired device is listed by its name and takes the link.
    sheet = Share();
    QQuickItem *device = Part(sheet, "shareDeviceButton");
    // The button starts hidden and shows once the device is known, so pressing it at once could
    // fail.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return device->isVisible(); }));
    // A QML menu is a popup, not a QQuickItem, so Part() could not find it.
    auto *menu = sheet->findChild<QObject *>(QStringLiteral("shareDeviceMenu"));
    ASSERT_TRUE(menu);
    Press(sheet, "shareDeviceButton");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return menu->property("count").toInt() == 1; }));
    QQuickItem *item = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, 0));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->objectName(), QStringLiteral("shareDevice_phone1"));
    EXPECT_EQ(item->property("text").toString(), QStringLiteral("Demo phone"));
    QMetaObject::invokeMethod(item, "triggered");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !desktop.Entries(QStringLiteral("shareUrl")).isEmpty(); }));
    const QJsonObject shared = desktop.Entries(QStringLiteral("shareUrl")).first();
    EXPECT_EQ(shared.value(QLatin1String("device")).toString(), QStringLiteral("phone1"));
    EXPECT_EQ(shared.value(QLatin1String("url")).toString(), kLink);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return OpenSheets() == 0; }));

    // The browser gets the link itself.
    sheet = Share();
    Press(sheet, "shareBrowserButton");
    // Comparing the whole list also proves that the mail above went through the portal alone and
    // never fell back to the launcher.
    EXPECT_EQ(launched, QList<QUrl>{QUrl(kLink)});
    EXPECT_EQ(OpenSheets(), 0);
}
