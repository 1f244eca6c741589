/*
 * Lets a test drive session code against a local service with no one at the screen. The service is
 * started once per suite and shared by its tests, so the per-test setup resets it, points the
 * hosts at it and clears the signed-out state that static session fields would otherwise carry
 * over. A test then signs in if it needs to, and may create an answerer that reacts to dialogs
 * while it lives. Teardown cancels dialogs still open.
 */
#pragma once
// A fake service on loopback, the app's hosts pointed at it, and scripted dialog answers.
#include "FakeServiceSetup.h"
#include "TestSupport.h"
#include "core/session/Prompts.h"
#include "core/session/ServiceHosts.h"
#include "core/session/Session.h"
#include "platform/ApplicationData.h"
#include "platform/DialogHost.h"

#include <QNetworkProxy>
#include <QStringList>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

// Answers every dialog as it opens: yes/no questions from `answers` (then "No"), messages by
// dismissing them; keeps what was shown.
class DialogAnswerer
{
public:
    DialogAnswerer()
    {
        auto &host = platform::DialogHost::Instance();
        // The host is the connection's context object, so the connection does not end with this
        // answerer. As the lambda captures `this`, the destructor must disconnect it.
        m_connection = QObject::connect(&host, &platform::DialogHost::Shown, &host,
                                        [this](int id, const QString &, const QString &content, const QStringList &commands) {
                                            shown << content;
                                            // The text is already recorded here, so Count also
                                            // sees dialogs left open for the test to handle.
                                            if (!autoAnswer)
                                                return;
                                            auto &h = platform::DialogHost::Instance();
                                            if (commands.isEmpty()) {
                                                h.Dismiss(id);
                                            } else {
                                                // Copied before pop_front destroys the element. With
                                                // answers {"Yes"}, the first question gets command 0
                                                // and the second, the queue now empty, falls back to
                                                // "No" and gets command 1. Text other than exactly
                                                // "Yes" also gives 1.
                                                const QString answer = answers.empty() ? QStringLiteral("No") : answers.front();
                                                if (!answers.empty())
                                                    answers.pop_front();
                                                h.Answer(id, answer == QLatin1String("Yes") ? 0 : 1);
                                            }
                                        });
    }
    ~DialogAnswerer() { QObject::disconnect(m_connection); }

    int Count(const QString &content) const { return int(shown.count(content)); }

    QStringList shown;
    std::deque<QString> answers;
    bool autoAnswer = true;

private:
    QMetaObject::Connection m_connection;
};

class ServiceTest : public ::testing::Test
{
protected:
    // A derived suite can hide this with its own SetUpTestSuite and call StartService with another
    // data directory.
    static void SetUpTestSuite() { StartService(testsupport::FixturePath(QStringLiteral("fakeservice")).toStdString()); }
    static void StartService(const std::string &dataDir)
    {
        service = testsupport::StartFakeService(dataDir);
        ASSERT_TRUE(service);
    }
    static void TearDownTestSuite() { service.reset(); }

    void SetUp() override
    {
        testsupport::ResetAppState();
        service->Reset();
        PointHostsAt(*service);
        platform::ApplicationData::LocalSettings().Insert(ServiceHosts::TransferTimeoutKey, qint32(5000));
        Session::AccessToken.reset();
        Session::RefreshToken.reset();
        Session::AccountName.reset();
        Session::RefusedRefreshToken.reset();
        exits = 0;
        prompts::SetExitHandler([this] { ++exits; });
    }

    // The service, OAuth and image hosts at `peer`.
    static void PointHostsAt(const fakeservice::FakeService &peer)
    {
        testsupport::PointHostsAt(peer);
        Session::BaseUrl = QString::fromStdString(peer.BaseUrl());
    }

    void TearDown() override
    {
        // The handler set in SetUp captures this fixture, which gtest destroys after each test, so
        // it is replaced before it can dangle.
        prompts::SetExitHandler([] {});
        // Nothing a test left open may answer the next one.
        auto &host = platform::DialogHost::Instance();
        // An id of 0 ends the loop.
        while (const int id = host.LatestId())
            host.Cancel(id);
    }

    // Call after SetUp, which clears the session. Memory and roaming settings get the same values,
    // so code reading either one sees the same account.
    void SignIn(const QString &access = QStringLiteral("old-token"), const QString &refresh = QStringLiteral("refresh-1"))
    {
        Session::AccessToken = access;
        Session::RefreshToken = refresh;
        Session::AccountName = QStringLiteral("someone");
        auto &roaming = platform::ApplicationData::RoamingSettings();
        roaming.Insert(QStringLiteral("AccessToken"), access);
        roaming.Insert(QStringLiteral("RefreshToken"), refresh);
        roaming.Insert(QStringLiteral("AccountName"), QStringLiteral("someone"));
    }

    // Only builds the fault; the caller has to hand it to the service.
    static fakeservice::Fault Reply(std::string path, int status, std::string body = {}, std::string method = "*")
    {
        fakeservice::Fault f;
        f.method = std::move(method);
        f.path = std::move(path);
        f.status = status;
        f.body = std::move(body);
        return f;
    }

    static inline std::unique_ptr<fakeservice::FakeService> service;
    int exits = 0;
};
