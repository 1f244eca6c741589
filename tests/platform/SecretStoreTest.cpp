#include "TestSupport.h"
#include "platform/ApplicationData.h"
#include "platform/SecretStore.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using platform::SecretStore;

// Runs twice: on a bus with an unlocked gnome-keyring, and on one without any keyring.
TEST(SecretStore, TokensSurviveARestartWithoutTouchingTheRoamingFile)
{
    const bool expectKeyring = qEnvironmentVariable("BRINDLECAP_EXPECT_BACKEND") == QLatin1String("keyring");
    auto &store = SecretStore::Instance();
    auto &roaming = platform::ApplicationData::RoamingSettings();
    testsupport::Run(store.LoadAsync());
    EXPECT_EQ(store.CurrentBackend(), expectKeyring ? SecretStore::Backend::Keyring : SecretStore::Backend::File);

    roaming.Insert(QStringLiteral("AccessToken"), QStringLiteral("access-secret-123"));
    roaming.Insert(QStringLiteral("RefreshToken"), QStringLiteral("refresh-secret-456"));
    roaming.Insert(QStringLiteral("AccountName"), QStringLiteral("someone"));
    EXPECT_EQ(roaming.Lookup(QStringLiteral("AccessToken"))->toString(), QStringLiteral("access-secret-123"));
    testsupport::Run(store.FlushAsync());

    // The plain roaming file holds the name only.
    QFile roamingFile(roaming.FilePath());
    ASSERT_TRUE(roamingFile.open(QIODevice::ReadOnly));
    const QByteArray plain = roamingFile.readAll();
    EXPECT_TRUE(plain.contains("someone"));
    EXPECT_FALSE(plain.contains("secret"));

    if (expectKeyring) {
        EXPECT_FALSE(QFile::exists(SecretStore::FallbackFilePath()));
    } else {
        const QFileInfo info(SecretStore::FallbackFilePath());
        ASSERT_TRUE(info.exists());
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
    EXPECT_FALSE(roaming.HasKey(QStringLiteral("AccessToken")));
    EXPECT_TRUE(roaming.HasKey(QStringLiteral("RefreshToken")));
}
