/*
 * Drives BackgroundClient against the fake service, where queued faults decide how requests fail,
 * and checks both the text that comes back and the requests that were sent. SignIn() puts an
 * account in the settings store and Client() then loads it, so a signed-in test has to sign in
 * before it makes its client. Get() runs one request to its end, and the service's record of
 * requests shows how many calls it took and which token each carried. A refreshed token is
 * compared in three places: the store, the client's own copy and the service's last grant.
 */
#include "background/BackgroundClient.h"
#include "ServiceFixture.h"

#include "core/session/ServiceNetwork.h"
#include "platform/Paths.h"
#include "platform/SecretStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

namespace {
using background::BackgroundClient;
using fakeservice::Fault;

const std::string kMe = "/api/v1/me";

class BackgroundClientTest : public ServiceTest
{
protected:
    // The base SetUp runs first, so that the address it may have put in Session is gone when the
    // test body starts.
    void SetUp() override
    {
        ServiceTest::SetUp();
        // Session is the app's state; the background client must not depend on it.
        Session::BaseUrl.clear();
    }

    // GetAccountInfo() reads the stored account here, once. A later change in the store is not in
    // the returned client until something makes it read again, which the test of the refused
    // refresh relies on.
    BackgroundClient Client()
    {
        BackgroundClient client;
        client.GetAccountInfo();
        return client;
    }

    // Waits for the answer and returns it as text: the body on success, otherwise a fixed message
    // such as "Failed".
    static QString Get(BackgroundClient &client, const std::string &path = kMe)
    {
        return testsupport::Run(client.GetAsync(QString::fromStdString(path)));
    }

    static QString StoredToken()
    {
        return platform::ApplicationData::RoamingSettings().LookupText(QStringLiteral("AccessToken"));
    }

    // A 401 that ends with the next token refresh, so the repeated request gets through. A plain
    // Reply() without untilRefresh goes on failing after a refresh, which is how the test of the
    // bound keeps the client retrying.
    static Fault Unauthorized(std::string path)
    {
        Fault f = Reply(std::move(path), 401, R"({"message": "Unauthorized", "error": 401})");
        f.untilRefresh = true;
        return f;
    }
};
} // namespace

TEST_F(BackgroundClientTest, SignedOutSendsNothingEvenWithATokenStored)
{
    // The null QString stands for a key that is absent, the other for a key that is present with
    // nothing in it. The token is inserted on each pass, so a missing token cannot be the reason
    // that nothing is sent.
    for (const QString &name : {QString(), QStringLiteral("")}) {
        platform::ApplicationData::RoamingSettings().Insert(QStringLiteral("AccessToken"), QStringLiteral("tok"));
        if (name.isNull())
            platform::ApplicationData::RoamingSettings().Remove(QStringLiteral("AccountName"));
        else
            platform::ApplicationData::RoamingSettings().Insert(QStringLiteral("AccountName"), name);
        BackgroundClient client = Client();
        EXPECT_EQ(Get(client), QStringLiteral("Not logged in."));
    }
    // Checked after the loop with no Reset() between the passes, so it covers both.
    EXPECT_TRUE(service->Requests().empty());
}

TEST_F(BackgroundClientTest, ExpiredTokenIsRefreshedStoredAndTheRequestRepeatedWithIt)
{
    // The plus and the ampersand are there for the form encoding: sent raw, "&1" would start a new
    // field and "+" would be read as a space. The refresh body below must carry them as %2B and
    // %26.
    SignIn(QStringLiteral("old-token"), QStringLiteral("re+fresh&1"));
    service->AddFault(Unauthorized(kMe));
    BackgroundClient client = Client();
    const QString body = Get(client);
    EXPECT_TRUE(body.contains(QStringLiteral("demo_user"))) << body.toStdString();

    const auto me = service->Requests(kMe);
    ASSERT_EQ(me.size(), 2u);
    EXPECT_EQ(me[0].Header("Authorization"), "bearer old-token");
    // What the service granted is the reference. The repeated request, the store and the client's
    // member must all agree with it.
    const std::string fresh = service->LastAccessToken();
    EXPECT_EQ(me[1].Header("Authorization"), "bearer " + fresh);
    EXPECT_EQ(StoredToken().toStdString(), fresh);
    EXPECT_EQ(client.AccessToken.value_or(QString()).toStdString(), fresh);

    const auto refresh = service->Requests("/api/v1/access_token");
    ASSERT_EQ(refresh.size(), 1u);
    EXPECT_EQ(refresh[0].body, "grant_type=refresh_token&refresh_token=re%2Bfresh%261");
    // HTTP Basic encodes "user:password" in base64; the text ends at the colon, so the password is
    // empty.
    EXPECT_EQ(refresh[0].Header("Authorization"), "Basic " + QByteArray("Qw7xKp2LzT4mYe:").toBase64().toStdString());
    EXPECT_EQ(refresh[0].Header("User-Agent"), "linux:Brindlecap:v1.2.0.0 (by /u/morvane)");
    EXPECT_EQ(me[1].Header("User-Agent"), "linux:Brindlecap:v1.2.0.0 (by /u/morvane)");

    // The service rotated the refresh token and refuses the old one: the next run refreshes
    // with the new one, read from the store.
    const std::string rotated = service->LastRefreshToken();
    EXPECT_EQ(platform::ApplicationData::RoamingSettings().LookupText(QStringLiteral("RefreshToken")).toStdString(), rotated);
    service->AddFault(Unauthorized(kMe));
    // A second client stands for the next run: it has no memory of the first and finds the rotated
    // token through the store.
    BackgroundClient next = Client();
    EXPECT_TRUE(Get(next).contains(QStringLiteral("demo_user")));
    // The record was not cleared, so the refresh of the first client is still at index 0 and this
    // one is at index 1.
    const auto again = service->Requests("/api/v1/access_token");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].body, "grant_type=refresh_token&refresh_token=" + rotated);
}

TEST_F(BackgroundClientTest, OnlyA401SayingUnauthorizedCountsAsExpired)
{
    // One sign-in serves all cases, because service->Reset() below clears the service and leaves
    // the stored account alone.
    SignIn();
    struct Case {
        const char *what;
        Fault fault;
        QString expected;
    } cases[] = {
        {"401 without the word", Reply(kMe, 401, R"({"error": 401})"), QStringLiteral("Failed")},
        {"403", Reply(kMe, 403, R"({"message": "Unauthorized"})"), QStringLiteral("Failed")},
        {"500", Reply(kMe, 500), QStringLiteral("Failed")},
        {"200 saying Unauthorized", Reply(kMe, 200, R"({"message": "Unauthorized", "error": 401})"),
         QStringLiteral(R"({"message": "Unauthorized", "error": 401})")},
    };
    // A "401" in a header of a success must not count either.
    cases[3].fault.contentType = "application/json; x-code=401";
    // Each case gets a fresh service and a fresh client, so the counts below belong to that case
    // alone. No token request and a single call to the path together show that the answer was
    // neither treated as expired nor retried.
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        service->Reset();
        service->AddFault(c.fault);
        BackgroundClient client = Client();
        EXPECT_EQ(Get(client), c.expected);
        EXPECT_TRUE(service->Requests("/api/v1/access_token").empty());
        EXPECT_EQ(service->Requests(kMe).size(), 1u);
    }
}

TEST_F(BackgroundClientTest, RefusedRefreshLeavesTheStoreAndEndsAtTheBound)
{
    SignIn(QStringLiteral("old-token"), QStringLiteral("revoked"));
    // No untilRefresh here, so the path stays refused however often the client tries again.
    service->AddFault(Reply(kMe, 401, R"({"message": "Unauthorized"})"));
    service->AddFault(Reply("/api/v1/access_token", 400, R"({"error": "invalid_grant"})"));
    BackgroundClient client = Client();
    EXPECT_EQ(testsupport::Run(client.RefreshAccessTokenAsync()), QStringLiteral("Error"));
    EXPECT_EQ(StoredToken(), QStringLiteral("old-token"));

    // Drops the record of the direct refresh above, which would add one to the count of token
    // requests; the faults stay in force.
    service->ClearRequests();
    EXPECT_EQ(Get(client), QStringLiteral("Failed"));
    // The first try is not a round: each round is one refresh followed by one repeat. With a bound
    // of 2, for example, that would be 3 requests to the path and 2 to the token endpoint.
    EXPECT_EQ(service->Requests(kMe).size(), size_t(BackgroundClient::MaxRefreshRounds + 1));
    EXPECT_EQ(service->Requests("/api/v1/access_token").size(), size_t(BackgroundClient::MaxRefreshRounds));
    EXPECT_EQ(StoredToken(), QStringLiteral("old-token"));
    EXPECT_EQ(platform::ApplicationData::RoamingSettings().LookupText(QStringLiteral("AccountName")), QStringLiteral("someone"));
}

TEST_F(BackgroundClientTest, RefusedRefreshTakesTheTokenTheAppStoredMeanwhileOnce)
{
    // The owner-only file, so the app's write can be made as another process makes it: to the
    // store itself, behind this process's cache.
    qputenv("BRINDLECAP_SECRET_STORE", "file");
    // A failed ASSERT returns from the test early; the guard still removes the variable, so later
    // tests do not inherit the file store.
    const auto restore = qScopeGuard([] { qunsetenv("BRINDLECAP_SECRET_STORE"); });
    const struct {
        const char *name;
        bool stored;   // the app stored the token it got
        bool spentToo; // and refreshed with that one too, without storing the next
        const char *result;
    } cases[] = {
        {"rotated and stored by the app", true, false, "Success"},
        {"nothing newer stored", false, false, "Error"},
        {"the stored one refused too", true, true, "Error"},
    };
    const std::string prefix = "grant_type=refresh_token&refresh_token=";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service->Reset();
        platform::SecretStore::Instance().ResetForTests();
        SignIn();
        // The sign-in has to be on disk before the file is replaced below, or a write still
        // pending could land on top of the app's tokens.
        testsupport::Run(platform::SecretStore::Instance().FlushAsync());
        // Made before the app refreshes, so the client holds "refresh-1", the token that is about
        // to be spent.
        BackgroundClient client = Client();

        // The app, meanwhile, in its own process.
        auto appRefreshes = [](const QString &token) {
            // Goes to the service directly, past the client and the store, so the token is spent
            // without either noticing. EXPECT is used because ASSERT cannot return from a lambda
            // that yields a value; on failure the tokens come back empty.
            const auto granted = service::ReadTokenGrant(testsupport::Run(service::RefreshTokensAsync(token)).reply.body);
            EXPECT_TRUE(granted);
            return granted.value_or(service::GrantedTokens{});
        };
        const service::GrantedTokens app = appRefreshes(QStringLiteral("refresh-1"));
        if (c.stored) {
            const QJsonObject secrets{{QStringLiteral("AccessToken"), app.access}, {QStringLiteral("RefreshToken"), app.refresh}};
            ASSERT_TRUE(platform::ReplaceFile(platform::SecretStore::FallbackFilePath(), QJsonDocument(secrets).toJson()));
        }
        // Spends the stored token as well and discards the answer, so the client finds a newer
        // token in the store that the service refuses too.
        if (c.spentToo)
            appRefreshes(app.refresh);
        // The cache must still give the old token here. If it had already picked up the file, the
        // client would not need to look behind it and the case would test nothing.
        ASSERT_EQ(platform::SecretStore::Instance().Get(QStringLiteral("RefreshToken")), QStringLiteral("refresh-1"));
        service->ClearRequests();

        EXPECT_EQ(testsupport::Run(client.RefreshAccessTokenAsync()), QString::fromLatin1(c.result));
        std::vector<std::string> sent;
        for (const auto &r : service->Requests("/api/v1/access_token"))
            sent.push_back(r.body);
        // The client's own token goes first in all cases, and a different one found in the store
        // is tried once. "The stored one refused too" therefore expects two requests and then
        // "Error", not a third try.
        std::vector<std::string> expected = {prefix + "refresh-1"};
        if (c.stored)
            expected.push_back(prefix + app.refresh.toStdString());
        EXPECT_EQ(sent, expected);
        if (QLatin1String(c.result) == QLatin1String("Success")) {
            EXPECT_EQ(client.RefreshToken, QString::fromStdString(service->LastRefreshToken()));
            EXPECT_EQ(StoredToken(), QString::fromStdString(service->LastAccessToken()));
            EXPECT_EQ(platform::ApplicationData::RoamingSettings().LookupText(QStringLiteral("RefreshToken")), client.RefreshToken);
        }
        // Nothing of the account is dropped either way.
        EXPECT_EQ(platform::ApplicationData::RoamingSettings().LookupText(QStringLiteral("AccountName")), QStringLiteral("someone"));
        // Leaves no write pending when the next pass resets the store, or when the guard switches
        // the store back.
        testsupport::Run(platform::SecretStore::Instance().FlushAsync());
    }
}

TEST_F(BackgroundClientTest, PostSendsPlusEncodedAndAnswersSuccessOrFailed)
{
    SignIn();
    const std::string path = "/api/comment";
    service->AddFault(Reply(path, 200, R"({"json":{"errors":[]}})", "POST"));
    BackgroundClient client = Client();
    // The plus becomes %2B while %3D and the separators stay as they are. Encoding the whole text
    // again would turn %3D into %253D and join the two fields into one.
    EXPECT_EQ(testsupport::Run(client.PostAsync(QString::fromStdString(path), QStringLiteral("text=a+b&c%3D&thing_id=t1_x"))),
              QStringLiteral("Success"));
    auto posts = service->Requests(path);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body, "text=a%2Bb&c%3D&thing_id=t1_x");
    // rfind(text, 0) == 0 means "starts with", so a charset after the type is accepted.
    EXPECT_EQ(posts[0].Header("Content-Type").rfind("application/x-www-form-urlencoded", 0), 0u);

    // A 500, and the refusals the service answers at 200, are failures.
    for (const auto &[status, body] : std::vector<std::pair<int, std::string>>{
             {500, {}},
             {200, R"({"json": {"errors": [["DELETED_COMMENT", "that comment has been deleted", "parent"]]}})"},
             {200, R"({"jquery": [], "success": false})"}}) {
        SCOPED_TRACE(body);
        service->Reset();
        service->AddFault(Reply(path, status, body, "POST"));
        EXPECT_EQ(testsupport::Run(client.PostAsync(QString::fromStdString(path), QStringLiteral("x=1"))), QStringLiteral("Failed"));
    }
}

TEST_F(BackgroundClientTest, NoTokenReachesTheLog)
{
    // Static because a Qt message handler is a plain function pointer and its lambda cannot
    // capture; cleared because it outlives the test when tests are repeated in one process.
    static QStringList logged;
    logged.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("brindlecap.*=true"));
    const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
        logged << message;
    });
    // Both tokens share the prefix "secret-", so one search finds either. The fault forces a
    // refresh, which brings the newly granted access token into play as well.
    SignIn(QStringLiteral("secret-access"), QStringLiteral("secret-refresh"));
    service->AddFault(Unauthorized(kMe));
    BackgroundClient client = Client();
    Get(client);
    // The old handler is put back before the checks, so the list no longer grows while it is read.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    const QString fresh = QString::fromStdString(service->LastAccessToken());
    // Without a captured line the loop would pass without having checked anything.
    EXPECT_FALSE(logged.isEmpty());
    for (const QString &line : logged) {
        EXPECT_FALSE(line.contains(QLatin1String("secret-")) || line.contains(fresh)) << line.toStdString();
    }
}
