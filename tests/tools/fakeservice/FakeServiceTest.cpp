#include "core/session/Session.h"
#include "FakeService.h"
#include "core/service/GetSubRedditPosts.h"
#include "core/models/RecordReaders.h"
#include "TestSupport.h"
#include "platform/DialogHost.h"

#include <httplib.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
QString Demo()
{
    return qEnvironmentVariable("FAKESERVICE_DEMO");
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Starts the program and reads its port from the first line.
int StartProgram(QProcess &process, const QStringList &arguments)
{
    process.start(qEnvironmentVariable("FAKESERVICE"), arguments);
    if (!process.waitForStarted(5000) || !process.waitForReadyRead(5000))
        return -1;
    const QByteArray line = process.readLine().trimmed();
    if (!line.startsWith("PORT "))
        return -1;
    return line.mid(5).toInt();
}
} // namespace

TEST(FakeServiceProgram, ServesTheDemoAndTakesFaultsOverHttp)
{
    QProcess process;
    const int port = StartProgram(process, {QStringLiteral("--data"), Demo()});
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);

    auto page = client.Get("/r/pics/hot.json");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("\"kind\": \"Listing\""), std::string::npos);

    auto added = client.Post("/__fault", R"({"path":"/r/pics/hot.json","status":429,"times":1})", "application/json");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->status, 200);
    auto limited = client.Get("/r/pics/hot.json");
    ASSERT_TRUE(limited);
    EXPECT_EQ(limited->status, 429);
    EXPECT_EQ(limited->body, R"({"error":429,"message":"Too Many Requests"})");
    EXPECT_EQ(client.Get("/r/pics/hot.json")->status, 200); // used up

    EXPECT_EQ(client.Post("/__fault", "not json", "application/json")->status, 400);
    // Nothing outside the data folder is served.
    EXPECT_EQ(client.Get("/../CMakeLists.txt")->status, 404);
    EXPECT_EQ(client.Get("/r/pics/%2e%2e/%2e%2e/r/pics/about.json")->status, 404);

    auto journal = client.Get("/__requests");
    ASSERT_TRUE(journal);
    EXPECT_NE(journal->body.find("\"target\":\"/r/pics/hot.json\""), std::string::npos);
    EXPECT_EQ(journal->body.find("/__fault"), std::string::npos);
    EXPECT_EQ(client.Post("/__reset", "", "text/plain")->status, 200);
    EXPECT_EQ(client.Get("/__requests")->body, "[]");

    process.terminate();
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

TEST(FakeServiceProgram, RefusesAMissingDataFolder)
{
    QProcess process;
    process.start(qEnvironmentVariable("FAKESERVICE"), {QStringLiteral("--data"), QStringLiteral("/nonexistent/demo")});
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
}

TEST(FakeServiceDemo, EveryFileReadsIntoItsRecords)
{
    int files = 0;
    QDirIterator it(Demo(), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(Demo()).relativeFilePath(path);
        SCOPED_TRACE(relative.toStdString());
        const QByteArray bytes = ReadFile(path);
        ++files;
        if (relative.endsWith(QLatin1String("about.json"))) {
            const auto about = RecordReaders::ReadSideBar(bytes);
            ASSERT_TRUE(about && about->data) << RecordReaders::LastError().toStdString();
            EXPECT_FALSE(about->data->display_name().isEmpty());
        } else if (relative.startsWith(QLatin1String("subreddits/"))) {
            const auto list = RecordReaders::ReadSubRedditList(bytes);
            ASSERT_TRUE(list && list->data && list->data->children) << RecordReaders::LastError().toStdString();
            EXPECT_FALSE(list->data->children->isEmpty());
        } else {
            const auto listing = RecordReaders::ReadListing(bytes);
            ASSERT_TRUE(listing && listing->data && listing->data->children) << RecordReaders::LastError().toStdString();
            EXPECT_FALSE(listing->data->children->isEmpty());
        }
    }
    EXPECT_GE(files, 15);
}

TEST(FakeServiceDemo, EachSubredditHasTwoPagesThroughTheLoaders)
{
    fakeservice::Options options;
    options.dataDir = Demo().toStdString();
    fakeservice::FakeService service(options);
    ASSERT_GT(service.Start(), 0);
    Session::BaseUrl = QString::fromStdString(service.BaseUrl());
    int messages = 0;
    auto &host = platform::DialogHost::Instance();
    auto connection = QObject::connect(&host, &platform::DialogHost::Shown, &host, [&](int id) {
        ++messages;
        platform::DialogHost::Instance().Dismiss(id);
    });

    for (const char *url : {"/", "/r/pics/", "/r/askscience/", "/r/linux/", "/r/cooking/"}) {
        SCOPED_TRACE(url);
        auto sub = std::make_shared<SubRedditInfo>();
        sub->setUrl(QString::fromLatin1(url));
        const auto first = testsupport::Run(GetSubRedditPosts::Load(sub, QStringLiteral("hot")));
        ASSERT_TRUE(first.data && first.data->children && !first.data->children->isEmpty());
        const auto &lastPost = first.data->children->last().data;
        EXPECT_EQ(first.data->after, lastPost->name);
        const QString paging = QStringLiteral("?count=%1&after=t3_%2").arg(first.data->children->size()).arg(lastPost->id);
        const auto second = testsupport::Run(GetSubRedditPosts::LoadMore(sub, QStringLiteral("top*week"), paging));
        ASSERT_TRUE(second.data && second.data->children && !second.data->children->isEmpty());
        EXPECT_TRUE(second.data->after.isNull());
        const auto &end = second.data->children->last().data;
        const auto third = testsupport::Run(GetSubRedditPosts::LoadMore(
            sub, QStringLiteral("hot"), QStringLiteral("?count=99&after=t3_") + end->id));
        ASSERT_TRUE(third.data && third.data->children);
        EXPECT_TRUE(third.data->children->isEmpty());
    }
    EXPECT_EQ(messages, 0);
    QObject::disconnect(connection);
}
