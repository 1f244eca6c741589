// The service's rate limit: X-Ratelimit-* headers on every reply, 429 with Retry-After beyond the
// budget. The app waits instead of failing; only a long wait is told.
#include "core/service/RedditAPICalls.h"
#include "core/session/ServiceNetwork.h"
#include "platform/Notices.h"
#include "ServiceFixture.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

namespace {
using fakeservice::Fault;

// The rate-limit notices among those posted (others, such as the keyring's, may come too).
int SlowDownNotices(const QSignalSpy &posted)
{
    int n = 0;
    for (const QVariantList &args : posted)
        n += args.value(0).toString().contains(QLatin1String("slow down")) ? 1 : 0;
    return n;
}

const std::string kPath = "/r/pics/about.json";

// Three requests, each sent when the one before has its answer.
QCoro::Task<QStringList> ThreeInTurn()
{
    QStringList results;
    auto a = RedditAPICalls::GetAsync(QString::fromStdString(kPath));
    results << co_await std::move(a);
    auto b = RedditAPICalls::PostAsync(QString::fromStdString(kPath), QStringLiteral("a=1"));
    results << co_await std::move(b);
    auto c = RedditAPICalls::GetAsync(QString::fromStdString(kPath));
    results << co_await std::move(c);
    co_return results;
}

class RateLimitTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        SignIn();
        service->AddFault(Reply(kPath, 200, R"({"kind":"t5","data":{}})"));
    }
};
} // namespace

// Kept first: the notice is told once a process, and this wait is short.
TEST_F(RateLimitTest, TooManyRequestsIsSentOnceMoreAfterRetryAfter)
{
    QSignalSpy notices(&platform::Notices::Instance(), &platform::Notices::Posted);
    const struct {
        const char *name;
        int times;              // how many answers are 429
        const char *retryAfter; // null: no such header
        const char *result;
        size_t sent;
    } cases[] = {
        {"one 429, then served", 1, "0", "Success", 2},
        {"429 again: tried once only", -1, "0", "Failed", 2},
        {"no Retry-After: not repeated", 1, nullptr, "Failed", 1},
        {"a wait past any reason: not repeated", 1, "86400", "Failed", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service->ClearFaults();
        service->ClearRequests();
        Fault limited = Reply(kPath, 429);
        limited.times = c.times;
        if (c.retryAfter)
            limited.headers.emplace_back("Retry-After", c.retryAfter);
        service->AddFault(limited);
        service->AddFault(Reply(kPath, 200, "{}"));
        EXPECT_EQ(testsupport::Run(RedditAPICalls::PostAsync(QString::fromStdString(kPath), QStringLiteral("id=t3_x&dir=1"))),
                  QString::fromLatin1(c.result));
        const auto sent = service->Requests(kPath);
        ASSERT_EQ(sent.size(), c.sent);
        if (c.sent == 2)
            EXPECT_EQ(sent[1].body, sent[0].body);
    }
    EXPECT_EQ(SlowDownNotices(notices), 0) << "short waits are not told";
}

TEST_F(RateLimitTest, NothingLeftQueuesUntilTheResetAndALongWaitIsTold)
{
    QSignalSpy notices(&platform::Notices::Instance(), &platform::Notices::Posted);
    // Two requests a second; the third waits for the next window instead of meeting the
    // service's 429.
    service->SetRateLimit(2, 1);
    QElapsedTimer clock;
    clock.start();
    const QStringList results = testsupport::Run(ThreeInTurn());
    EXPECT_EQ(results, QStringList({R"({"kind":"t5","data":{}})", "Success", R"({"kind":"t5","data":{}})"}));
    EXPECT_EQ(service->RateLimited(), 0);
    EXPECT_EQ(service->Requests(kPath).size(), 3u);
    EXPECT_GE(clock.elapsed(), 500) << "the third went out only after the reset";
    // A second is long against the waits of this test run (scaled down); the user hears of it once.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return SlowDownNotices(notices) == 1; }));
}

TEST_F(RateLimitTest, ServiceRepliesCarryTheBudget)
{
    service->SetRateLimit(5, 600);
    EXPECT_NE(testsupport::Run(RedditAPICalls::GetAsync(QString::fromStdString(kPath))), QStringLiteral("Failed"));
    QNetworkRequest request = service::NewRequest(QUrl(QString::fromStdString(service->BaseUrl() + kPath)));
    std::unique_ptr<QNetworkReply> reply(service::Network().get(request));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->rawHeader("X-Ratelimit-Used"), "2");
    EXPECT_EQ(reply->rawHeader("X-Ratelimit-Remaining"), "3.0");
    EXPECT_GT(reply->rawHeader("X-Ratelimit-Reset").toInt(), 590);
}
