#pragma once
// The whole app as it starts: its window, main page and real pages, over the fake service with the
// demo data, signed in as the demo account. Driven by synthesized keys only.
#include "FakeServiceSetup.h"
#include "TestSupport.h"
#include "Views/Placeholders/PlaceholderPages.h"
#include "core/app/App.h"
#include "core/app/Navigation.h"
#include "core/session/GetAppVersion.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "platform/ApplicationData.h"
#include "platform/DialogHost.h"
#include "platform/Notices.h"
#include "platform/Frame.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <gtest/gtest.h>
#include <memory>

class AppFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        service = testsupport::StartFakeService(DEMO_DATA_DIR);
        ASSERT_TRUE(service);
        RegisterAppPageModules();
    }
    static void TearDownTestSuite() { service.reset(); }

    void SetUp() override
    {
        testsupport::ResetAppState();
        testsupport::PointHostsAt(*service);
        auto &local = platform::ApplicationData::LocalSettings();
        // Not a first start: no update notes or keyring notice over the page.
        local.Insert(QStringLiteral("KeyringFallbackNoticeShown"), true);
        platform::Notices::Instance().TakePending();
        local.Insert(GetAppVersion::Get(), GetAppVersion::Get());
        testsupport::StoreDemoAccount();
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        dialogs = QObject::connect(&platform::DialogHost::Instance(), &platform::DialogHost::Shown,
                                   [this](int, const QString &title, const QString &content, const QStringList &) {
                                       shownDialogs << title + QLatin1Char('|') + content;
                                   });
    }
    void TearDown() override
    {
        testsupport::WaitUntilQuiet([&] { return service->Requests().size(); });
        QObject::disconnect(dialogs);
        testsupport::CloseOpenDialogs();
        if (app && app->Window())
            app->Window()->releaseResources();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        engine.reset();
    }

    // Launched at that size, the post list filled and shown.
    void Launch(int width = 800, int height = 760)
    {
        app = std::make_unique<App>(engine.get());
        testsupport::Run(App::LoadTokensAsync());
        app->OnLaunched({});
        ASSERT_TRUE(app->Window());
        window = app->Window();
        window->resize(width, height);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            vm = MainViewModel::Instance().Current();
            return vm && vm->StartUpFinished() && !vm->IsSubLoading() && vm->PostList() && vm->PostList()->Count() > 0
                && Shown() == QLatin1String("PostListView");
        }));
        Settle();
        EXPECT_TRUE(shownDialogs.isEmpty()) << shownDialogs.join(u'\n').toStdString();
    }
    QString Shown() const { return Navigation::Instance() ? Navigation::Instance()->CurrentPageType() : QString(); }
    // Until loads are over and the window has laid out what they brought.
    void Settle()
    {
        testsupport::WaitUntilQuiet([&] { return service->Requests().size(); }, std::chrono::milliseconds(250));
        LaidOut();
    }
    // Until the window has laid itself out (rows made and placed, panes moved), at most a second:
    // a list fills its rows at its next layout, so keys sent before it find none. Bounded, for a
    // running animation keeps scheduling layouts.
    void LaidOut() { QQuickTest::qWaitForPolish(window, 1000); }

    // Keys come as a user's do: the window lays itself out between them.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window, Qt::Key(key), modifiers);
        LaidOut();
    }
    void Type(const QString &text)
    {
        for (const QChar c : text) {
            QTest::keyClick(window, c.toLatin1());
            LaidOut();
        }
    }
    QQuickItem *Focused() const { return window->activeFocusItem(); }
    // Presses Tab (or Shift+Tab) until the focus is on an item that passes, at most `presses` times.
    bool TabTo(const std::function<bool(QQuickItem *)> &wanted, int presses = 30, bool forward = true)
    {
        for (int i = 0; i < presses; ++i) {
            if (Focused() && wanted(Focused()))
                return true;
            Key(forward ? Qt::Key_Tab : Qt::Key_Backtab);
        }
        return Focused() && wanted(Focused());
    }
    static bool Named(QQuickItem *item, const char *name) { return item && item->objectName() == QLatin1String(name); }
    static bool Within(QQuickItem *item, const char *ancestor)
    {
        for (; item; item = item->parentItem())
            if (item->objectName() == QLatin1String(ancestor))
                return true;
        return false;
    }
    QQuickItem *Find(const char *name, QQuickItem *root = nullptr) const
    {
        QList<QQuickItem *> queue{root ? root : window->contentItem()};
        while (!queue.isEmpty()) {
            QQuickItem *item = queue.takeFirst();
            if (item->objectName() == QLatin1String(name))
                return item;
            queue << item->childItems();
        }
        return nullptr;
    }

    QMetaObject::Connection dialogs;
    QStringList shownDialogs;
    static inline std::unique_ptr<fakeservice::FakeService> service;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<App> app;
    QQuickWindow *window = nullptr;
    MainPageViewModel *vm = nullptr;
};
