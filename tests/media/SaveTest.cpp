// Saving what a panel shows into the Pictures folder.
#include "MediaFixture.h"

#include "Views/Functions/ImageFunctions.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

using Functions::ImageFunctions;

namespace {
QStringList Saved()
{
    return QDir(platform::PicturesFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}
} // namespace

TEST_F(MediaTest, SavesGetNamesOfTheirOwn)
{
    QDir(platform::PicturesFolder()).removeRecursively();
    EXPECT_TRUE(testsupport::Run(ImageFunctions::Save(At("i.imgur.com", QStringLiteral("/Pic1aaa.png")))));
    EXPECT_TRUE(testsupport::Run(ImageFunctions::Save(At("i.imgur.com", QStringLiteral("/Pic1aaa.png")))));
    // The extension follows the bytes.
    EXPECT_TRUE(testsupport::Run(ImageFunctions::Save(At("i.imgur.com", QStringLiteral("/Pic2bbb.jpg")))));
    // A GIF saves the video its player plays.
    EXPECT_TRUE(testsupport::Run(ImageFunctions::SaveMp4(At("i.imgur.com", QStringLiteral("/abc.mp4")))));
    EXPECT_EQ(Saved(), (QStringList{"image (2).png", "image.jpg", "image.png", "video.mp4"}));
    EXPECT_EQ(QFileInfo(ImageFunctions::LastSavedPath()).size(), QFileInfo(QStringLiteral(FAKESERVICE_MEDIA) + "/gif.mp4").size());
}

TEST_F(MediaTest, FailedSavesLeaveNothing)
{
    QDir(platform::PicturesFolder()).removeRecursively();
    fakeservice::Fault missing;
    missing.path = "/i.imgur.com/gone.png";
    missing.status = 404;
    service->AddFault(missing);
    const struct {
        const char *name;
        QString url;
    } cases[] = {
        {"not found", At("i.imgur.com", QStringLiteral("/gone.png"))},
        {"empty", QString()},
        {"not a web address", QStringLiteral("file:///etc/hostname")},
        {"nobody there", QStringLiteral("http://127.0.0.1:9/x.png")},
        {"past the picture cap", At("big.example", QStringLiteral("/huge.png"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(testsupport::Run(ImageFunctions::Save(c.url)));
    }
    EXPECT_TRUE(Saved().isEmpty()) << Saved().join(", ").toStdString();
}

TEST_F(MediaTest, LargeVideosStreamToTheFile)
{
    QDir(platform::PicturesFolder()).removeRecursively();
    EXPECT_TRUE(testsupport::Run(ImageFunctions::SaveMp4(At("big.example", QStringLiteral("/long.mp4"))), std::chrono::seconds(60)));
    EXPECT_EQ(Saved(), QStringList{"video.mp4"});
    EXPECT_EQ(QFileInfo(ImageFunctions::LastSavedPath()).size(), 50ll * 1024 * 1024);
}
