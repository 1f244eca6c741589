#include "core/service/GetSideBarInfo.h"
#include "core/service/GetSubRedditPosts.h"
#include "core/service/RedditAPICalls.h"
#include "ServiceFixture.h"
#include "core/session/ServiceNetwork.h"

#include "core/session/AgentNetworkFactory.h"
#include "core/session/ServiceNetwork.h"
#include "platform/SecretStore.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <functional>

namespace {
using fakeservice::Fault;
using Call = std::function<QCoro::Task<QString>(QString)>;

QString Get(QString uri)
{
    return testsupport::Run(RedditAPICalls::GetAsync(std::move(uri)));
}

const std::string kPath = "/r/pics/about.json";

struct Operation {
    const char *name;
    Call call;
};
const Operation kOperations[] = {
    {"GetAsync", [](QString uri) { return RedditAPICalls::GetAsync(std::move(uri)); }},
    {"PostAsync", [](QString uri) { return RedditAPICalls::PostAsync(std::move(uri), QStringLiteral("id=t3_x&dir=1")); }},
    {"PostAndReturnJson", [](QString uri) { return RedditAPICalls::PostAndReturnJson(std::move(uri), QStringLiteral("id=t3_x")); }},
};

const QString kResetQuestion =
    QStringLiteral("There was an error using your account information. Would you like to reset your account?");
const QString kClosing = QStringLiteral(
    "Brindlecap will now close to finish removing account information. Please log back in to continue using your account.");

// Three calls under way at once; their results in order.
QCoro::Task<QStringList> ThreeAtOnce(Call call)
{
    auto a = call(QString::fromStdString(kPath));
    auto b = call(QString::fromStdString(kPath));
    auto c = call(QString::fromStdString(kPath));
    QStringList results;
    results << co_await std::move(a);
    results << co_await std::move(b);
    results << co_await std::move(c);
    co_return results;
}

std::shared_ptr<SubRedditInfo> Sub(const QString &name, const QString &url)
{
    auto sub = std::make_shared<SubRedditInfo>();
    sub->setName(name);
    sub->setUrl(url);
    return sub;
}

class RedditAPICallsTest : public ServiceTest
{
protected:
    // `expired` on kPath, then {"ok":1}; a slow token endpoint keeps the first attempts of calls
    // made at once ahead of the refresh's end.
    void ExpiredThenSlowRefresh(const Fault &expired)
    {
        service->AddFault(expired);
        Fault slowToken;
        slowToken.path = "/api/v1/access_token";
        slowToken.delayMs = 150;
        service->AddFault(slowToken);
        service->AddFault(Reply(kPath, 200, R"({"ok":1})"));
    }
    std::vector<std::string> Paths()
    {
        std::vector<std::string> out;
        for (const auto &r : service->Requests())
            out.push_back(r.path);
        return out;
    }
};
} // namespace

TEST_F(RedditAPICallsTest, SignedOutSendsNoAuthorizationAndEveryRequestTheAppsAgent)
{
    // The fake service refuses an empty bearer and a generic agent, as the service does.
    const std::string agent = "linux:Brindlecap:v1.2.0.0 (by /u/morvane)";
    service->AddFault(Reply(kPath, 200, R"({"kind":"t5","data":{}})"));
    EXPECT_EQ(Get(QString::fromStdString(kPath)), QStringLiteral(R"({"kind":"t5","data":{}})"));
    EXPECT_EQ(testsupport::Run(RedditAPICalls::PostAsync(QString::fromStdString(kPath), QStringLiteral("a=1"))), QStringLiteral("Success"));
    auto requests = service->Requests(kPath);
    ASSERT_EQ(requests.size(), 2u);
    for (const auto &r : requests) {
        SCOPED_TRACE(r.method);
        EXPECT_EQ(r.headers.count("Authorization"), 0u);
        EXPECT_EQ(r.Header("User-Agent"), agent);
    }
    EXPECT_EQ(requests[0].method, "GET");

    SignIn();
    service->ClearRequests();
    EXPECT_NE(Get(QString::fromStdString(kPath)), QStringLiteral("Failed"));
    requests = service->Requests(kPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Header("Authorization"), "bearer old-token");
    EXPECT_EQ(requests[0].Header("User-Agent"), agent);
}

TEST_F(RedditAPICallsTest, AGenericAgentIsRefusedByTheStrictService)
{
    // What the app's requests are held to: a plain request of the network library is refused.
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QString::fromStdString(service->BaseUrl() + kPath)));
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 429);
    // The same request through the app's own request and manager is served.
    std::unique_ptr<QNetworkReply> ours(service::Network().get(service::NewRequest(request.url())));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ours->isFinished(); }));
    EXPECT_EQ(ours->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
}

TEST_F(RedditAPICallsTest, OutcomeTable)
{
    SignIn();
    struct Case {
        const char *name;
        int status;
        std::string body;
        bool cutOff;
        QString get, post, postJson; // expected results; "=" means the body itself
        bool dropped = false;        // the connection closes before any answer
    };
    const Case cases[] = {
        {"success", 200, R"({"a":"[**b**]"})", false, QStringLiteral(R"({"a":"[b]"})"), "Success", "="},
        {"success naming Unauthorized", 200, R"({"title":"Unauthorized"})", false, "=", "Success", "="},
        {"201 is success", 201, R"({"ok":1})", false, "=", "Success", "="},
        {"not JSON", 200, "<html>oops</html>", false, "=", "Success", "="},
        // Refusals the service answers at 200: a form POST is not a success.
        {"errors at 200", 200, R"({"json": {"errors": [["ALREADY_SUB", "that link has already been submitted", "url"]]}})", false,
         "=", "Failed", "="},
        {"jquery refusal at 200", 200, R"({"jquery": [[0, 1, "call", ["body"]]], "success": false})", false, "=", "Failed", "="},
        {"no errors at 200", 200, R"({"json": {"errors": []}})", false, "=", "Success", "="},
        {"401 without the word", 401, R"({"error":401})", false, "Failed", "Failed", "Failed"},
        {"403 Forbidden", 403, R"({"message":"Forbidden","error":403})", false, "Failed", "Failed", "Forbidden"},
        {"403 without the word", 403, R"({"error":403})", false, "Failed", "Failed", "Failed"},
        {"404", 404, "", false, "Failed", "Failed", "Failed"},
        {"429", 429, "", false, "Failed", "Failed", "Failed"},
        {"500", 500, "", false, "Failed", "Failed", "Failed"},
        {"cut off mid-body", 200, std::string(4000, 'x'), true, "Failed", "Failed", "Failed"},
        {"dropped before headers", 200, "{}", false, "Failed", "Failed", "Failed", true},
    };
    for (const auto &c : cases) {
        for (const auto &op : kOperations) {
            SCOPED_TRACE(std::string(c.name) + " / " + op.name);
            service->ClearFaults();
            Fault f = Reply(kPath, c.status, c.body);
            f.cutOff = c.cutOff;
            f.dropBeforeHeaders = c.dropped;
            service->AddFault(f);
            const QString expected = op.name == std::string("GetAsync") ? c.get : op.name == std::string("PostAsync") ? c.post : c.postJson;
            const QString result = testsupport::Run(op.call(QString::fromStdString(kPath)));
            EXPECT_EQ(result, expected == QLatin1String("=") ? QString::fromStdString(c.body) : expected);
        }
    }
    EXPECT_EQ(service->TokensGranted(), 0);
    EXPECT_EQ(Session::AccessToken, QStringLiteral("old-token"));
}

TEST_F(RedditAPICallsTest, UnreachableOrBadAddressFails)
{
    fakeservice::FakeService closed;
    ASSERT_GT(closed.Start(), 0);
    const QString closedBase = QString::fromStdString(closed.BaseUrl());
    closed.Stop();
    // Also a base that would carry the token over the network in the clear: nothing is sent.
    for (const QString &base : {closedBase, QString(), QStringLiteral("file://"), QStringLiteral("http://"),
                                QStringLiteral("http://192.0.2.1")}) {
        SCOPED_TRACE(base.toStdString());
        Session::BaseUrl = base;
        for (const auto &op : kOperations)
            EXPECT_EQ(testsupport::Run(op.call(QStringLiteral("/etc/hosts"))), QStringLiteral("Failed")) << op.name;
    }
}

TEST_F(RedditAPICallsTest, UnauthorizedRefreshesAndRepeatsWithTheNewToken)
{
    for (const auto &op : kOperations) {
        SCOPED_TRACE(op.name);
        SignIn(QStringLiteral("old-token"), QStringLiteral("r+1&x"));
        service->Reset(); // the refresh token spent by the last round is good again
        Fault expired = Reply(kPath, 401, R"({"message":"Unauthorized","error":401})");
        expired.untilRefresh = true;
        service->AddFault(expired);
        service->AddFault(Reply(kPath, 200, R"({"done":true})"));

        const QString result = testsupport::Run(op.call(QString::fromStdString(kPath)));
        EXPECT_EQ(result, op.name == std::string("PostAsync") ? QStringLiteral("Success") : QStringLiteral(R"({"done":true})"));

        const auto requests = service->Requests();
        ASSERT_EQ(requests.size(), 3u);
        EXPECT_EQ(requests[0].path, kPath);
        EXPECT_EQ(requests[0].Header("Authorization"), "bearer old-token");
        EXPECT_EQ(requests[1].path, "/api/v1/access_token");
        EXPECT_EQ(requests[1].method, "POST");
        EXPECT_EQ(requests[1].Header("Authorization"), "Basic UXc3eEtwMkx6VDRtWWU6");
        EXPECT_EQ(requests[1].Header("User-Agent"), "linux:Brindlecap:v1.2.0.0 (by /u/morvane)");
        EXPECT_EQ(requests[1].body, "grant_type=refresh_token&refresh_token=r%2B1%26x");
        const std::string granted = service->LastAccessToken();
        EXPECT_EQ(requests[2].path, kPath);
        EXPECT_EQ(requests[2].Header("Authorization"), "bearer " + granted);
        EXPECT_EQ(requests[2].body, requests[0].body); // the same request again

        EXPECT_EQ(Session::AccessToken, QString::fromStdString(granted));
        EXPECT_EQ(platform::ApplicationData::RoamingSettings().Lookup(QStringLiteral("AccessToken"))->toString(),
                  QString::fromStdString(granted));
        // The service rotated the refresh token: the new one is kept and stored.
        EXPECT_EQ(Session::RefreshToken, QString::fromStdString(service->LastRefreshToken()));
        EXPECT_NE(Session::RefreshToken, QStringLiteral("r+1&x"));
        EXPECT_EQ(platform::ApplicationData::RoamingSettings().LookupText(QStringLiteral("RefreshToken")), Session::RefreshToken);
        service->ClearFaults();
    }
}

// A reply is read only up to the cap of its kind, as it streams in: an endless or huge reply is
// broken off near its cap and the request fails, never read whole into memory.
TEST_F(RedditAPICallsTest, OversizeRepliesStopAtTheCapOfTheirKind)
{
    SignIn();
    constexpr size_t MiB = 1024 * 1024;
    // What the sockets between the two hold when the reader stops.
    constexpr size_t inFlight = 32 * MiB;
    const struct {
        const char *method, *path;
        qint64 cap;
        size_t served;
    } cases[] = {
        {"GET", "/r/pics/comments/abc.json", service::ReplyCap::Page, 160 * MiB},
        {"POST", "/api/vote", service::ReplyCap::Call, 64 * MiB},
        {"POST", "/api/submit", service::ReplyCap::Call, 64 * MiB},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        service->Reset();
        fakeservice::Fault f;
        f.method = c.method;
        f.path = c.path;
        f.streamBytes = c.served;
        service->AddFault(f);
        const QString path = QString::fromLatin1(c.path);
        if (std::string(c.path) == "/api/vote")
            EXPECT_EQ(testsupport::Run(RedditAPICalls::PostAsync(path, QStringLiteral("dir=1&id=t3_x"))), QStringLiteral("Failed"));
        else if (std::string(c.method) == "POST")
            EXPECT_EQ(testsupport::Run(RedditAPICalls::PostAndReturnJson(path, QStringLiteral("kind=self"))), QStringLiteral("Failed"));
        else
            EXPECT_FALSE(testsupport::Run(RedditAPICalls::GetBytesAsync(path)));
        // A GET's reply is held back by the read buffer while it streams in. A POST's answer is
        // refused at its cap the same way, but Qt's network thread may have read on by then.
        if (std::string(c.method) == "GET") {
            EXPECT_LT(service->StreamedBytes(), c.served);
            EXPECT_LE(service->StreamedBytes(), size_t(c.cap) + inFlight);
        }
    }
}

TEST_F(RedditAPICallsTest, PlusIsEscapedOnlyByPostAsync)
{
    service->AddFault(Reply("/api/comment", 200, R"({"json":{"errors":[]}})"));
    EXPECT_EQ(testsupport::Run(RedditAPICalls::PostAsync(QStringLiteral("/api/comment"), QStringLiteral("text=1+1%26b+"))),
              QStringLiteral("Success"));
    EXPECT_EQ(testsupport::Run(RedditAPICalls::PostAndReturnJson(QStringLiteral("/api/comment"), QStringLiteral("text=1+1%26b+"))),
              QStringLiteral(R"({"json":{"errors":[]}})"));
    const auto requests = service->Requests("/api/comment");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, "text=1%2B1%26b%2B");
    EXPECT_EQ(requests[1].body, "text=1+1%26b+");
    for (const auto &r : requests)
        EXPECT_EQ(r.Header("Content-Type").rfind("application/x-www-form-urlencoded", 0), 0u) << r.Header("Content-Type");
}

TEST_F(RedditAPICallsTest, GetBodyReplacements)
{
    const std::string body = R"({"t":"[**bold link**](x) [ ](y) a&amp;#x200B;b [ **spaced** ](z) [**]"})";
    service->AddFault(Reply(kPath, 200, body));
    // Each step works on the previous one's result: "[**]" becomes "[]" at the second step.
    EXPECT_EQ(Get(QString::fromStdString(kPath)), QStringLiteral(R"({"t":"[bold link](x) [LINK](y) a b [ **spaced** ](z) []"})"));
}

TEST_F(RedditAPICallsTest, QueryReachesTheServiceAsWritten)
{
    service->AddFault(Reply("/search.json", 200, "{}"));
    Get(QStringLiteral("/search.json?q=a%2Bb%26c&sort=new&&after=t3_x"));
    const auto requests = service->Requests("/search.json");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/search.json?q=a%2Bb%26c&sort=new&&after=t3_x");
}

TEST_F(RedditAPICallsTest, BoundReachedEndsFailedWithOneRefreshPerRepeat)
{
    SignIn();
    service->AddFault(Reply(kPath, 401, R"({"message":"Unauthorized","error":401})"));
    EXPECT_EQ(Get(QString::fromStdString(kPath)), QStringLiteral("Failed"));
    std::vector<std::string> expected;
    for (int i = 0; i < RedditAPICalls::MaxRefreshRounds; ++i) {
        expected.push_back(kPath);
        expected.push_back("/api/v1/access_token");
    }
    expected.push_back(kPath);
    EXPECT_EQ(Paths(), expected);
    // The token is what the last refresh left; each refresh sent the refresh token the one
    // before it handed out (the service refuses a spent one).
    EXPECT_EQ(Session::AccessToken, QString::fromStdString(service->LastAccessToken()));
    EXPECT_EQ(Session::RefreshToken, QString::fromStdString(service->LastRefreshToken()));
    const auto refreshes = service->Requests("/api/v1/access_token");
    ASSERT_EQ(refreshes.size(), 2u);
    EXPECT_EQ(refreshes[0].body, "grant_type=refresh_token&refresh_token=refresh-1");
    EXPECT_EQ(refreshes[1].body, "grant_type=refresh_token&refresh_token=fake-refresh-1");
}

TEST_F(RedditAPICallsTest, RefusalAt200GivesTheServicesReason)
{
    SignIn();
    const struct {
        const char *name;
        std::string body;
        const char *text, *reason;
    } cases[] = {
        {"errors list", R"({"json": {"errors": [["ALREADY_SUB", "that link has already been submitted", "url"]]}})", "Failed",
         "that link has already been submitted"},
        {"jquery error",
         R"({"jquery": [[0, 1, "call", ["body"]], [1, 2, "attr", "find"], [2, 3, "call", [".error.RATELIMIT.field-ratelimit"]],)"
         R"( [3, 4, "attr", "show"], [4, 5, "call", []], [5, 6, "attr", "text"], [6, 7, "call", ["you are doing that too much"]]],)"
         R"( "success": false})",
         "Failed", "you are doing that too much"},
        {"refused without words", R"({"jquery": [], "success": false})", "Failed", ""},
        {"a vote's empty object", "{}", "Success", ""},
        {"success", R"({"jquery": [[0, 1, "call", ["body"]]], "success": true})", "Success", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service->ClearFaults();
        service->AddFault(Reply("/api/vote", 200, c.body));
        const auto result = testsupport::Run(RedditAPICalls::PostFormAsync(QStringLiteral("/api/vote"), QStringLiteral("id=t3_x&dir=1")));
        EXPECT_EQ(result.text, QString::fromLatin1(c.text));
        EXPECT_EQ(result.reason, QString::fromLatin1(c.reason));
    }
}

// Answered "No", the refused refresh is not asked about again: not on the request's next
// round, not for the other requests that failed with it, not for later ones.
TEST_F(RedditAPICallsTest, RefusedRefreshIsAskedAboutOnceAndAnsweredNoKeepsTheAccount)
{
    SignIn();
    DialogAnswerer dialogs;
    service->AddFault(Reply("/api/v1/access_token", 400, R"({"error":"invalid_grant"})"));
    service->AddFault(Reply(kPath, 401, R"({"message":"Unauthorized","error":401})"));
    service->AddFault(Reply("/api/v1/me", 401, R"({"message":"Unauthorized","error":401})"));
    auto first = RedditAPICalls::GetAsync(QString::fromStdString(kPath));
    auto second = RedditAPICalls::GetAsync(QStringLiteral("/api/v1/me"));
    EXPECT_EQ(testsupport::Run(std::move(first)), QStringLiteral("Failed"));
    EXPECT_EQ(testsupport::Run(std::move(second)), QStringLiteral("Failed"));
    EXPECT_EQ(Get(QString::fromStdString(kPath)), QStringLiteral("Failed"));
    EXPECT_EQ(dialogs.Count(kResetQuestion), 1);
    EXPECT_EQ(int(service->Requests(kPath).size()), 2 * (RedditAPICalls::MaxRefreshRounds + 1));
    EXPECT_EQ(dialogs.Count(kClosing), 0);
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(Session::AccessToken, QStringLiteral("old-token"));
    EXPECT_EQ(Session::RefreshToken, QStringLiteral("refresh-1"));
    EXPECT_EQ(Session::AccountName, QStringLiteral("someone"));
    auto &roaming = platform::ApplicationData::RoamingSettings();
    for (const char *key : {"AccessToken", "RefreshToken", "AccountName"})
        EXPECT_TRUE(roaming.HasKey(QString::fromLatin1(key))) << key;
}

TEST_F(RedditAPICallsTest, RefusedRefreshAnsweredYesResetsTheAccountAndExitsAfterTheMessage)
{
    SignIn();
    DialogAnswerer dialogs;
    dialogs.answers = {QStringLiteral("Yes")};
    dialogs.autoAnswer = false;
    service->AddFault(Reply("/api/v1/access_token", 400, R"({"error":"invalid_grant"})"));

    auto task = RedditAPICalls::RefreshAccessTokenAsync();
    std::optional<QString> result;
    auto waiter = [](QCoro::Task<QString> t, std::optional<QString> *out) -> QCoro::Task<> { *out = co_await std::move(t); };
    auto running = waiter(std::move(task), &result);
    auto &host = platform::DialogHost::Instance();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return dialogs.Count(kResetQuestion) == 1; }));
    host.Answer(host.LatestId(), 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return dialogs.Count(kClosing) == 1; }));
    // Gone before the message, and no exit until it is dismissed.
    auto &roaming = platform::ApplicationData::RoamingSettings();
    for (const char *key : {"AccessToken", "RefreshToken", "AccountName"})
        EXPECT_FALSE(roaming.HasKey(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(Session::AccessToken || Session::RefreshToken || Session::AccountName);
    EXPECT_EQ(exits, 0);
    host.Dismiss(host.LatestId());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, QStringLiteral("Error"));
    EXPECT_EQ(exits, 1);
}

TEST_F(RedditAPICallsTest, OtherRefreshFailuresChangeNothing)
{
    struct Case {
        const char *name;
        int status;
        std::string body;
        bool cutOff;
        int delayMs = 0;
    };
    platform::ApplicationData::LocalSettings().Insert(ServiceHosts::TransferTimeoutKey, qint32(300));
    const Case cases[] = {
        {"500", 500, "", false},
        {"401", 401, "", false},
        {"403", 403, "", false},
        {"429", 429, "", false},
        {"stalled", 0, "", false, 60000},
        {"not JSON", 200, "<html></html>", false},
        {"JSON without a token", 200, R"({"error":"invalid_grant"})", false},
        {"token not text", 200, R"({"access_token":5})", false},
        {"cut off", 200, R"({"access_token":"abcdefghijklmnop"})", true},
    };
    DialogAnswerer dialogs;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SignIn();
        service->ClearFaults();
        Fault f = Reply("/api/v1/access_token", c.status, c.body);
        f.cutOff = c.cutOff;
        f.delayMs = c.delayMs;
        service->AddFault(f);
        EXPECT_EQ(testsupport::Run(RedditAPICalls::RefreshAccessTokenAsync()), QStringLiteral("Error"));
        EXPECT_EQ(Session::AccessToken, QStringLiteral("old-token"));
        EXPECT_EQ(platform::ApplicationData::RoamingSettings().Lookup(QStringLiteral("AccessToken"))->toString(),
                  QStringLiteral("old-token"));
    }
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(exits, 0);
}

TEST_F(RedditAPICallsTest, ConcurrentUnauthorizedRequestsShareOneRefresh)
{
    SignIn();
    Fault expired = Reply(kPath, 401, R"({"message":"Unauthorized","error":401})");
    expired.times = 3;
    ExpiredThenSlowRefresh(expired);

    EXPECT_EQ(testsupport::Run(ThreeAtOnce(kOperations[0].call)), QStringList(3, QStringLiteral(R"({"ok":1})")));
    EXPECT_EQ(service->TokensGranted(), 1);
    EXPECT_EQ(service->Requests("/api/v1/access_token").size(), 1u);
    const auto requests = service->Requests(kPath);
    ASSERT_EQ(requests.size(), 6u);
    for (size_t i = 3; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].Header("Authorization"), "bearer " + service->LastAccessToken());
    EXPECT_EQ(Session::AccessToken, QString::fromStdString(service->LastAccessToken()));
    EXPECT_EQ(platform::ApplicationData::RoamingSettings().Lookup(QStringLiteral("AccessToken"))->toString(), *Session::AccessToken);
}

TEST_F(RedditAPICallsTest, ConcurrentRequestsMeetingARefusedRefreshAskOnce)
{
    SignIn();
    DialogAnswerer dialogs; // answers "No"
    Fault expired = Reply(kPath, 401, R"({"message":"Unauthorized","error":401})");
    expired.untilRefresh = true;
    service->AddFault(expired);
    Fault refused = Reply("/api/v1/access_token", 400, R"({"error":"invalid_grant"})");
    refused.times = 1;
    refused.delayMs = 150;
    service->AddFault(refused);
    service->AddFault(Reply(kPath, 200, R"({"ok":1})"));

    // All three wait for the refused refresh and its one question, repeat, and share the next one.
    EXPECT_EQ(testsupport::Run(ThreeAtOnce(kOperations[0].call)), QStringList(3, QStringLiteral(R"({"ok":1})")));
    EXPECT_EQ(dialogs.Count(kResetQuestion), 1);
    EXPECT_EQ(service->Requests("/api/v1/access_token").size(), 2u);
    EXPECT_EQ(service->TokensGranted(), 1);
    EXPECT_EQ(exits, 0);
}

// Another process sharing the account (the background program) refreshes with `token`, spending
// it, and stores the rotated one it was given unless told not to.
static std::string AnotherProcessRefreshes(const QString &token, bool stores = true)
{
    const service::Reply reply = testsupport::Run(service::RefreshTokensAsync(token)).reply;
    EXPECT_EQ(reply.status, 200);
    const auto granted = service::ReadTokenGrant(reply.body);
    if (!granted)
        return {};
    if (stores) {
        auto &roaming = platform::ApplicationData::RoamingSettings();
        roaming.Insert(QStringLiteral("AccessToken"), granted->access);
        roaming.Insert(QStringLiteral("RefreshToken"), granted->refresh);
    }
    return granted->refresh.toStdString();
}

TEST_F(RedditAPICallsTest, RefusedRefreshTakesANewerStoredTokenOnceBeforeAsking)
{
    const struct {
        const char *name;
        bool stored;      // the other process stored what it got
        bool spentToo;    // and then spent that one as well
        const char *result;
        int questions;
    } cases[] = {
        {"rotated and stored by the other process", true, false, "Success", 0},
        {"nothing newer stored", false, false, "Error", 1},
        {"the stored one refused too", true, true, "Error", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service->Reset();
        SignIn();
        DialogAnswerer dialogs; // answers "No"
        const std::string rotated = AnotherProcessRefreshes(QStringLiteral("refresh-1"), c.stored);
        if (c.spentToo)
            AnotherProcessRefreshes(QString::fromStdString(rotated), false);
        // This process still holds the spent token.
        ASSERT_EQ(Session::RefreshToken, QStringLiteral("refresh-1"));
        service->ClearRequests();

        EXPECT_EQ(testsupport::Run(RedditAPICalls::RefreshAccessTokenAsync()), QString::fromLatin1(c.result));
        EXPECT_EQ(dialogs.Count(kResetQuestion), c.questions);
        std::vector<std::string> sent;
        for (const auto &r : service->Requests("/api/v1/access_token"))
            sent.push_back(r.body);
        std::vector<std::string> expected = {"grant_type=refresh_token&refresh_token=refresh-1"};
        if (c.stored)
            expected.push_back("grant_type=refresh_token&refresh_token=" + rotated);
        EXPECT_EQ(sent, expected);
        if (c.questions == 0) {
            EXPECT_EQ(Session::RefreshToken, QString::fromStdString(service->LastRefreshToken()));
            EXPECT_EQ(Session::AccessToken, QString::fromStdString(service->LastAccessToken()));
            testsupport::Run(platform::SecretStore::Instance().FlushAsync());
            const auto stored = testsupport::Run(platform::SecretStore::Instance().ReadStoredAsync(QStringLiteral("RefreshToken")));
            EXPECT_EQ(stored, Session::RefreshToken);
        }
        EXPECT_EQ(exits, 0);
        EXPECT_EQ(Session::AccountName, QStringLiteral("someone"));
    }
}

TEST_F(RedditAPICallsTest, RequestsMeetingATokenRotatedElsewhereShareOneRetriedRefresh)
{
    SignIn();
    DialogAnswerer dialogs;
    AnotherProcessRefreshes(QStringLiteral("refresh-1"));
    Fault expired = Reply(kPath, 401, R"({"message":"Unauthorized","error":401})");
    expired.untilRefresh = true;
    ExpiredThenSlowRefresh(expired);
    service->ClearRequests();

    EXPECT_EQ(testsupport::Run(ThreeAtOnce(kOperations[0].call)), QStringList(3, QStringLiteral(R"({"ok":1})")));
    EXPECT_TRUE(dialogs.shown.isEmpty());
    // One refused, one with the stored token; the three repeats carry what the second gave.
    EXPECT_EQ(service->Requests("/api/v1/access_token").size(), 2u);
    const auto requests = service->Requests(kPath);
    ASSERT_EQ(requests.size(), 6u);
    for (size_t i = 3; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].Header("Authorization"), "bearer " + service->LastAccessToken());
}

TEST_F(RedditAPICallsTest, HostilePathsNeverLeaveTheHost)
{
    SignIn(QStringLiteral("secret-token"));
    DialogAnswerer dialogs;
    fakeservice::FakeService evil;
    ASSERT_GT(evil.Start(), 0);
    const std::string evilAuthority = "127.0.0.1:" + std::to_string(evil.Port());
    const std::string evilBase = evil.BaseUrl();
    service->AddFault(Reply("*", 200, "{}"));
    struct Case {
        std::string path;
        bool sentToTheService; // resolves to a path on the configured host
    };
    const Case cases[] = {
        {"@" + evilAuthority + "/r/x", false},
        {"/@" + evilAuthority + "/r/x", false},
        {".evil.example/r/x", false},
        {":" + std::to_string(evil.Port()) + "/r/x", false},
        {"//" + evilAuthority + "/r/x", false},
        {"///" + evilAuthority + "/r/x", false},
        {"\\\\" + evilAuthority + "/r/x", false},
        {"/\\" + evilAuthority + "/r/x", false},
        {evilBase + "/r/x", false},
        {"http:" + evilAuthority + "/r/x", false},
        {"r/x", false},
        {"", false},
        {"/r/x#@" + evilAuthority, false},
        {"/r/x y", false},
        {"/r/x\n", false},
        {"/r/\u00fc", false},
        {"/r/%zz", false},
        {"%40" + evilAuthority + "/r/x", false},
        {"%2F%2F" + evilAuthority + "/r/x", false},
        {"/%2F%2F" + evilAuthority + "/r/x", true},
        {"/%40" + evilAuthority + "/r/x", true},
        // Dot segments stay on the host but reach another endpoint there: never sent.
        {"/../../r/x", false},
        {"/%2e%2e/%2e%2e/r/x", false},
        {"/r/x?next=//" + evilAuthority, true},
    };
    for (const auto &c : cases) {
        for (const auto &op : kOperations) {
            SCOPED_TRACE(c.path + " / " + op.name);
            service->ClearRequests();
            const QString result = testsupport::Run(op.call(QString::fromStdString(c.path)));
            EXPECT_EQ(result != QLatin1String("Failed"), c.sentToTheService) << result.toStdString();
            EXPECT_EQ(service->Requests().size(), c.sentToTheService ? 1u : 0u);
        }
    }
    // The loaders build their paths from records (a subreddit's Url, its name); what they build
    // from these either stays on the host or is not sent.
    for (const auto &c : cases) {
        if (c.sentToTheService)
            continue;
        SCOPED_TRACE(c.path);
        testsupport::Run(GetSubRedditPosts::Load(Sub(QStringLiteral("x"), QString::fromStdString(c.path)), QStringLiteral("hot")));
        testsupport::Run(GetSubRedditPosts::LoadMore(Sub(QStringLiteral("x"), QString::fromStdString(c.path)), QStringLiteral("hot"),
                                                     QStringLiteral("?count=1")));
        testsupport::Run(GetSideBarInfo::Load(Sub(QStringLiteral("x") + QString::fromStdString(c.path), QStringLiteral("/r/x/"))));
    }
    // A redirect to another origin is not followed.
    for (int status : {301, 302, 307, 308}) {
        SCOPED_TRACE(status);
        service->ClearFaults();
        Fault away = Reply(kPath, status);
        away.redirectTo = evilBase + kPath;
        service->AddFault(away);
        for (const auto &op : kOperations)
            EXPECT_EQ(testsupport::Run(op.call(QString::fromStdString(kPath))), QStringLiteral("Failed")) << op.name;
    }
    EXPECT_TRUE(evil.Requests().empty());
}

TEST_F(RedditAPICallsTest, SlowDripEndsByTheDeadline)
{
    // Each byte restarts the idle time-out; the deadline still ends the request.
    auto &local = platform::ApplicationData::LocalSettings();
    local.Insert(ServiceHosts::TransferTimeoutKey, qint32(5000));
    local.Insert(ServiceHosts::RequestDeadlineKey, qint32(400));
    Fault drip = Reply(kPath, 200, std::string(2000, ' ') + "{}");
    drip.dripMs = 20;
    service->AddFault(drip);
    for (const auto &op : kOperations) {
        SCOPED_TRACE(op.name);
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(testsupport::Run(op.call(QString::fromStdString(kPath))), QStringLiteral("Failed"));
        EXPECT_LT(timer.elapsed(), 5000);
    }
}

TEST_F(RedditAPICallsTest, BytesAreTheBodyBeforeTheDisplayFixes)
{
    const std::string body = R"({"t":"[**b**] \u00e9 [ ]"})";
    service->AddFault(Reply(kPath, 200, body));
    const auto bytes = testsupport::Run(RedditAPICalls::GetBytesAsync(QString::fromStdString(kPath)));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->toStdString(), body);
    EXPECT_EQ(QString::fromUtf8(RedditAPICalls::ForReading(*bytes)), Get(QString::fromStdString(kPath)));
    // A body that reads "Failed" is a body, not a failure.
    service->ClearFaults();
    service->AddFault(Reply(kPath, 200, "Failed"));
    EXPECT_EQ(testsupport::Run(RedditAPICalls::GetBytesAsync(QString::fromStdString(kPath))), QByteArray("Failed"));
    service->ClearFaults();
    service->AddFault(Reply(kPath, 404));
    EXPECT_FALSE(testsupport::Run(RedditAPICalls::GetBytesAsync(QString::fromStdString(kPath))));

    // A very large body arrives whole.
    service->ClearFaults();
    Fault large;
    large.path = kPath;
    large.bodyBytes = 48u << 20;
    service->AddFault(large);
    const auto big = testsupport::Run(RedditAPICalls::GetBytesAsync(QString::fromStdString(kPath)));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->size(), qsizetype(large.bodyBytes));
    EXPECT_TRUE(big->endsWith("xx\"}"));
}

TEST_F(RedditAPICallsTest, StalledReplyEndsWithinTheTimeout)
{
    platform::ApplicationData::LocalSettings().Insert(ServiceHosts::TransferTimeoutKey, qint32(300));
    Fault stalled = Reply(kPath, 200, "{}");
    stalled.delayMs = 20000;
    service->AddFault(stalled);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(Get(QString::fromStdString(kPath)), QStringLiteral("Failed"));
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST_F(RedditAPICallsTest, RefreshGoesToThePublicWebHostWhateverTheBase)
{
    fakeservice::FakeService oauth;
    ASSERT_GT(oauth.Start(), 0);
    Session::BaseUrl = QString::fromStdString(oauth.BaseUrl());
    SignIn();
    Fault expired = Reply(kPath, 401, R"({"message":"Unauthorized","error":401})");
    expired.times = 1;
    oauth.AddFault(expired);
    oauth.AddFault(Reply(kPath, 200, "{}"));

    EXPECT_EQ(Get(QString::fromStdString(kPath)), QStringLiteral("{}"));
    EXPECT_EQ(oauth.Requests(kPath).size(), 2u);
    EXPECT_TRUE(oauth.Requests("/api/v1/access_token").empty());
    EXPECT_EQ(service->Requests("/api/v1/access_token").size(), 1u);
    EXPECT_EQ(oauth.Requests(kPath).back().Header("Authorization"), "bearer " + service->LastAccessToken());
}

TEST_F(RedditAPICallsTest, PicturesQmlLoadsCarryTheAppsAgent)
{
    // The managers the app's QML engine gets: a request naming no agent is given the app's.
    AgentNetworkFactory factory;
    std::unique_ptr<QNetworkAccessManager> manager(factory.create(nullptr));
    std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(QUrl(QString::fromStdString(service->BaseUrl() + "/icons/a.png")))));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return reply->isFinished(); }));
    const auto requests = service->Requests("/icons/a.png");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Header("User-Agent"), "linux:Brindlecap:v1.2.0.0 (by /u/morvane)");
}
