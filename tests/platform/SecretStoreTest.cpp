/*
 * Writes two tokens and a plain name through the roaming settings, then checks that the tokens
 * land in the secret store while the name stays in the roaming file. A flush followed by
 * ResetForTests and LoadAsync stands in for a restart, so what is read afterwards comes from the
 * backend and not from the cache. The second test has four threads change the same store and
 * compares the cache's final state with what a reload returns. Both tests share the one store
 * instance, which is why the second starts by resetting and loading it.
 */
#include "TestSupport.h"
#include "platform/ApplicationData.h"
#include "platform/SecretStore.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using platform::SecretStore;

// Runs twice: on a bus with an unlocked gnome-keyring, and on one without any keyring.
TEST(SecretStore, TokensSurviveARestartWithoutTouchingTheRoamingFile)
{
    // Any value other than "keyring", an unset variable included, makes the test expect the file
    // backend.
    const bool expectKeyring = qEnvironmentVariable("BRINDLECAP_EXPECT_BACKEND") == QLatin1String("keyring");
    auto &store = SecretStore::Instance();
    auto &roaming = platform::ApplicationData::RoamingSettings();
    testsupport::Run(store.LoadAsync());
    EXPECT_EQ(store.CurrentBackend(), expectKeyring ? SecretStore::Backend::Keyring : SecretStore::Backend::File);

    roaming.Insert(QStringLiteral("AccessToken"), QStringLiteral("access-secret-123"));
    roaming.Insert(QStringLiteral("RefreshToken"), QStringLiteral("refresh-secret-456"));
    roaming.Insert(QStringLiteral("AccountName"), QStringLiteral("someone"));
    EXPECT_EQ(roaming.Lookup(QStringLiteral("AccessToken"))->toString(), QStringLiteral("access-secret-123"));
    // The store writes asynchronously, so the flush has to finish before the files on disk are
    // examined.
    testsupport::Run(store.FlushAsync());

    // The plain roaming file holds the name only.
    QFile roamingFile(roaming.FilePath());
    ASSERT_TRUE(roamingFile.open(QIODevice::ReadOnly));
    const QByteArray plain = roamingFile.readAll();
    EXPECT_TRUE(plain.contains("someone"));
    // Both token values contain "secret", so this one search covers access-secret-123 and
    // refresh-secret-456.
    EXPECT_FALSE(plain.contains("secret"));

    if (expectKeyring) {
        EXPECT_FALSE(QFile::exists(SecretStore::FallbackFilePath()));
    } else {
        const QFileInfo info(SecretStore::FallbackFilePath());
        ASSERT_TRUE(info.exists());
        // The mask leaves just the group and other bits: mode 0600 gives an empty set, while 0640
        // would leave ReadGroup and fail.
        EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
                  QFileDevice::Permissions());
    }

    // A restart: nothing cached, everything read back from the store.
    store.ResetForTests();
    testsupport::Run(store.LoadAsync());
    EXPECT_EQ(roaming.Lookup(QStringLiteral("RefreshToken"))->toString(), QStringLiteral("refresh-secret-456"));

    EXPECT_TRUE(roaming.Remove(QStringLiteral("AccessToken")));
    testsupport::Run(store.FlushAsync());
    store.ResetForTests();
    testsupport::Run(store.LoadAsync());
    // Had the removal reached just the cache, this reload would bring the token back.
    EXPECT_FALSE(roaming.HasKey(QStringLiteral("AccessToken")));
    EXPECT_TRUE(roaming.HasKey(QStringLiteral("RefreshToken")));
}

// The app's threads and its helpers use the tokens at once; the store ends as the cache does.
TEST(SecretStore, ConcurrentReadsAndWritesReachTheStoreInTheCachesOrder)
{
    auto &store = SecretStore::Instance();
    store.ResetForTests();
    testsupport::Run(store.LoadAsync());
    constexpr int kThreads = 4;
    constexpr int kRounds = 40;
    std::atomic<int> finished = 0;
    std::atomic<int> badReads = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while earlier threads are running.
        threads.emplace_back([&, t] {
            // Threads 1 and 3 share AccessToken, 0 and 2 share RefreshToken, so each key has two
            // competing writers.
            const QString key = t % 2 ? QStringLiteral("AccessToken") : QStringLiteral("RefreshToken");
            for (int i = 0; i < kRounds; ++i) {
                store.Set(key, QStringLiteral("t%1-%2").arg(t).arg(i));
                // Keys of their own too, so the cache grows (and rehashes) under the readers.
                store.Set(QStringLiteral("Scratch-%1-%2").arg(t).arg(i), QStringLiteral("s"));
                // An absent value is fine, since the other thread may just have removed the key; a
                // value without the leading 't' was written by neither.
                if (const auto seen = store.Get(key); seen && !seen->startsWith(QLatin1Char('t')))
                    ++badReads;
                // Rounds 9, 19, 29 and 39 end in a removal. Each thread's last change to its key
                // is therefore a Remove, and a value found after the reload would mean a Set was
                // stored out of order.
                if (i % 10 == 9)
                    store.Remove(key);
            }
            ++finished;
        });
    }
    // The store's own thread keeps writing meanwhile.
    const bool allDone = testsupport::WaitUntil([&] { return finished == kThreads; }, std::chrono::seconds(60));
    // Joined before the assertion below can return: destroying a joinable std::thread terminates
    // the process.
    for (auto &thread : threads)
        thread.join();
    ASSERT_TRUE(allDone);
    EXPECT_EQ(badReads, 0);
    // Taken from the cache before the flush and reset, as the state the backend has to reproduce.
    const auto access = store.Get(QStringLiteral("AccessToken"));
    const auto refresh = store.Get(QStringLiteral("RefreshToken"));
    testsupport::Run(store.FlushAsync(), std::chrono::seconds(60));
    store.ResetForTests();
    testsupport::Run(store.LoadAsync());
    EXPECT_EQ(store.Get(QStringLiteral("AccessToken")), access);
    EXPECT_EQ(store.Get(QStringLiteral("RefreshToken")), refresh);
}
