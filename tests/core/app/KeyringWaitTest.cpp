// A signed-in start whose keyring answers late or not at all: requests wait for the tokens, and
// the account is never offered for reset for want of them.
#include "KeyringStandIn.h"
#include "ServiceFixture.h"
#include "core/app/App.h"
#include "core/service/RedditAPICalls.h"
#include "core/session/SessionEvents.h"
#include "platform/Notices.h"
#include "platform/SecretStore.h"

#include <QSignalSpy>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
const QString kReset = QStringLiteral("There was an error using your account information. Would you like to reset your account?");

struct Done {
    bool done = false;
    QString result;
};
QCoro::Task<> Into(QCoro::Task<QString> task, Done *out)
{
    out->result = co_await std::move(task);
    out->done = true;
}
} // namespace

class KeyringWaitTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        ASSERT_TRUE(testsupport::WaitUntil([this] { return keyring.Ready(); })) << "no keyring behind the stand-in";
        // An earlier run stored the account: the name in the roaming file, the tokens in the keyring.
        auto &roaming = platform::ApplicationData::RoamingSettings();
        testsupport::Run(platform::SecretStore::Instance().LoadAsync());
        roaming.Insert(QStringLiteral("AccessToken"), QStringLiteral("stored-access"));
        roaming.Insert(QStringLiteral("RefreshToken"), QStringLiteral("stored-refresh"));
        roaming.Insert(QStringLiteral("AccountName"), QStringLiteral("someone"));
        testsupport::Run(platform::SecretStore::Instance().FlushAsync());
        ASSERT_EQ(platform::SecretStore::Instance().CurrentBackend(), platform::SecretStore::Backend::Keyring);
        // The next start: nothing read yet.
        platform::SecretStore::Instance().ResetForTests();
        App::LoadRoamingSettings();
        Session::BaseUrl = ServiceHosts::OAuthApiHost();
        service->ClearRequests();
    }
    void TearDown() override
    {
        keyring.Release();
        EXPECT_TRUE(testsupport::WaitUntil([] { return !Session::TokensPending; }));
        ServiceTest::TearDown();
    }
    static std::vector<std::string> Bearers()
    {
        std::vector<std::string> seen;
        for (const auto &r : service->Requests())
            seen.push_back(r.path + " " + r.Header("Authorization"));
        std::sort(seen.begin(), seen.end()); // the waiters go out in any order
        return seen;
    }

    // One for the whole run: the keyring client keeps the bus name's first owner.
    static KeyringStandIn &Keyring()
    {
        static auto *standIn = new KeyringStandIn;
        return *standIn;
    }
    KeyringStandIn &keyring = Keyring();
    DialogAnswerer dialogs;
};

TEST_F(KeyringWaitTest, SignedInRequestsWaitForAKeyringThatAnswersLate)
{
    dialogs.answers = {QStringLiteral("Yes")};
    QSignalSpy notices(&platform::Notices::Instance(), &platform::Notices::Posted);
    keyring.Hold();
    auto tokens = App::LoadTokensAsync();
    Done get, post;
    auto getting = Into(RedditAPICalls::GetAsync(QStringLiteral("/api/v1/me")), &get);
    auto posting = Into(RedditAPICalls::PostAsync(QStringLiteral("/api/vote"), QStringLiteral("id=t3_x&dir=1")), &post);

    // Held: the user is told in words, once, and nothing goes out without its token.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return notices.count() > 0; }));
    if (!notices.isEmpty())
        EXPECT_TRUE(notices.at(0).at(0).toString().contains(QStringLiteral("Signed in as someone, waiting for the keyring")));
    Done later;
    auto again = Into(RedditAPICalls::GetAsync(QStringLiteral("/api/v1/me")), &later);
    testsupport::WaitUntilQuiet([&] { return size_t(keyring.Calls() + notices.count()); });
    EXPECT_EQ(notices.count(), 1);
    EXPECT_GT(keyring.Waiting(), 0);
    EXPECT_TRUE(service->Requests().empty());
    EXPECT_FALSE(get.done || post.done || later.done);
    EXPECT_EQ(Session::AccountName.value_or(QString()), "someone");

    keyring.Release();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return get.done && post.done && later.done; }, std::chrono::seconds(30)));
    EXPECT_NE(get.result, "Failed");
    EXPECT_EQ(post.result, "Success");
    EXPECT_EQ(Bearers(), (std::vector<std::string>{"/api/v1/me bearer stored-access", "/api/v1/me bearer stored-access",
                                                   "/api/vote bearer stored-access"}));
    EXPECT_EQ(App::RefreshToken.value_or(QString()), "stored-refresh");
    EXPECT_EQ(dialogs.Count(kReset), 0);
    testsupport::Run(std::move(tokens));
}

TEST_F(KeyringWaitTest, AKeyringThatNeverAnswersNeverCostsTheAccount)
{
    dialogs.answers = {QStringLiteral("Yes")};
    keyring.Hold();
    auto tokens = App::LoadTokensAsync();
    Done first, refresh, vote;
    auto getting = Into(RedditAPICalls::GetAsync(QStringLiteral("/api/v1/me")), &first);
    auto refreshing = Into(RedditAPICalls::RefreshAccessTokenAsync(), &refresh);
    auto voting = Into(RedditAPICalls::PostAsync(QStringLiteral("/api/vote"), QStringLiteral("id=t3_x&dir=1")), &vote);
    // Well past the wait before the user is told: still nothing sent, nothing asked, nothing lost.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return keyring.Waiting() > 0; }));
    testsupport::WaitUntilQuiet([&] { return size_t(keyring.Calls()) + service->Requests().size(); });
    EXPECT_TRUE(service->Requests().empty()) << "no request, no refresh without the tokens";
    EXPECT_FALSE(first.done || refresh.done || vote.done);
    EXPECT_EQ(dialogs.Count(kReset), 0);
    EXPECT_EQ(Session::AccountName.value_or(QString()), "someone");
    EXPECT_EQ(platform::ApplicationData::RoamingSettings().LookupText(QStringLiteral("AccountName")), "someone");
    EXPECT_EQ(exits, 0);
    // Released only so that the test ends with nothing in flight.
    keyring.Release();
    testsupport::Run(std::move(tokens));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return first.done && refresh.done && vote.done; }));
}

TEST_F(KeyringWaitTest, NoRefreshIsSentWithoutARefreshToken)
{
    // The keyring answered, without a refresh token (none stored, or an empty one).
    keyring.Release();
    testsupport::Run(App::LoadTokensAsync());
    const struct { const char *name; std::optional<QString> refresh; } cases[] = {{"none", std::nullopt}, {"empty", QString("")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service->ClearRequests();
        Session::AccessToken = QStringLiteral("expired");
        Session::RefreshToken = c.refresh;
        service->AddFault(Reply("/api/v1/me", 401));
        dialogs.answers = {QStringLiteral("Yes")};
        EXPECT_EQ(testsupport::Run(RedditAPICalls::GetAsync(QStringLiteral("/api/v1/me"))), "Failed");
        EXPECT_TRUE(service->Requests("/api/v1/access_token").empty());
        EXPECT_EQ(dialogs.Count(kReset), 0);
        EXPECT_EQ(Session::AccountName.value_or(QString()), "someone");
        service->ClearFaults();
    }
}
