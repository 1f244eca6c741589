/*
 * Tests choosing a picture and uploading it, with the picker answered in code instead of by a
 * user. The chosen file is sent as base64 inside a JSON POST, and the upload ends in one of three
 * ways: the link, a null string when the reply is an object without a link, or "Error". An
 * answerer must exist before the upload starts, because it reacts to the picker's Shown signal.
 * The last test puts the QML file dialog layer in the answerer's place.
 */
#include "core/service/ImgurImage.h"
#include "ServiceFixture.h"
#include "platform/FilePicker.h"

#include <sys/stat.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

// Links in the static QML plugin, so that the import in the QML text of the last test finds its
// module.
Q_IMPORT_QML_PLUGIN(Brindlecap_PlatformPlugin)

namespace {
using fakeservice::Fault;
const QString kUploadError = QStringLiteral("An error occurred during upload.");
const QByteArray kPng = QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000001000000010806000000");

// Answers every picker request with `path` (null: the user closes it) and keeps what was asked.
class PickerAnswerer
{
public:
    explicit PickerAnswerer(QString path)
    {
        auto &picker = platform::FilePicker::Instance();
        // The connection belongs to the shared picker, not to this object, so it does not end by
        // itself when the answerer goes out of scope.
        m_connection = QObject::connect(&picker, &platform::FilePicker::Shown, &picker,
                                        [this, path](int id, const QStringList &types, const QString &folder) {
                                            fileTypes = types;
                                            startFolder = folder;
                                            ++asked;
                                            // Null and empty differ here: only a
                                            // default-constructed QString cancels the request.
                                            if (path.isNull())
                                                platform::FilePicker::Instance().Cancel(id);
                                            else
                                                platform::FilePicker::Instance().Pick(id, QUrl::fromLocalFile(path));
                                        });
    }
    // The lambda holds this object's address, and a picker opened later would still call it. It
    // would also answer a request meant for the next answerer.
    ~PickerAnswerer() { QObject::disconnect(m_connection); }
    int asked = 0;
    QStringList fileTypes;
    QString startFolder;

private:
    QMetaObject::Connection m_connection;
};

class ImgurImageTest : public ServiceTest
{
protected:
    // Each call makes a new file, so cases in one test do not overwrite each other's picture. The
    // QFile closes on return, which puts the bytes on disk before the upload reads them.
    QString WriteFile(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("picture%1.png").arg(++files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    int files = 0;
};
} // namespace

TEST_F(ImgurImageTest, CancelledPickerSendsNothing)
{
    DialogAnswerer dialogs;
    // The braces matter: with round brackets this line would declare a function.
    PickerAnswerer picker{QString()};
    // A cancelled picker returns the same "Error" as a failed upload; what sets it apart is that
    // no message is shown.
    EXPECT_EQ(testsupport::Run(ImgurImage::SelectAndUploadImage()), QStringLiteral("Error"));
    EXPECT_EQ(picker.asked, 1);
    EXPECT_EQ(picker.fileTypes, (QStringList{".jpg", ".png"}));
    EXPECT_EQ(picker.startFolder, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    EXPECT_TRUE(service->Requests().empty());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(ImgurImageTest, UploadSendsTheFileAndReturnsTheLink)
{
    DialogAnswerer dialogs;
    PickerAnswerer picker(WriteFile(kPng));
    const QString link = testsupport::Run(ImgurImage::SelectAndUploadImage());
    EXPECT_EQ(link, QString::fromStdString(service->BaseUrl()) + QStringLiteral("/i/fk1.png"));
    EXPECT_EQ(service->UploadedImage("fk1"), kPng.toStdString());

    const auto requests = service->Requests("/3/image");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    // The whole body is compared as text, so the order of the members and the lack of white space
    // are fixed as well.
    EXPECT_EQ(requests[0].body, R"({"image":")" + kPng.toBase64().toStdString() + R"(","type":"file"})");
    EXPECT_EQ(requests[0].Header("Authorization"), "Client-ID e6c04a9d2f51b83");
    // Only the start is compared, so a charset after the media type is accepted.
    EXPECT_EQ(requests[0].Header("Content-Type").rfind("application/json", 0), 0u);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(ImgurImageTest, RepliesWithoutALinkGiveNull)
{
    DialogAnswerer dialogs;
    // An empty file goes up as an empty text; the host refuses it with a JSON error.
    {
        PickerAnswerer picker(WriteFile(QByteArray()));
        const QString result = testsupport::Run(ImgurImage::SelectAndUploadImage());
        // isNull() is stricter than isEmpty(): an empty but non-null string would fail here, and
        // so would "Error".
        EXPECT_TRUE(result.isNull()) << result.toStdString();
        const auto requests = service->Requests("/3/image");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].body, R"({"image":"","type":"file"})");
    }
    // A client id the host does not know: a 403 JSON error, status not looked at.
    {
        // The stored setting takes the place of the default client id, as the header checked below
        // shows.
        platform::ApplicationData::LocalSettings().Insert(ServiceHosts::ImageHostClientIdKey, QStringLiteral("unknown0"));
        PickerAnswerer picker(WriteFile(kPng));
        EXPECT_TRUE(testsupport::Run(ImgurImage::SelectAndUploadImage()).isNull());
        // The request of the empty file is still in the list, so the newest one is taken.
        EXPECT_EQ(service->Requests("/3/image").back().Header("Authorization"), "Client-ID unknown0");
    }
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(ImgurImageTest, FailuresShowTheMessage)
{
    DialogAnswerer dialogs;
    struct Case {
        const char *name;
        int status;
        std::string body;
        bool cutOff;
    };
    // The cut-off body is a complete object with a link, so the broken transfer alone makes it
    // fail. An array fails with a message, unlike an object without a link, which gives null
    // silently.
    const Case cases[] = {
        {"HTML error page", 500, "<html><body>Over capacity</body></html>", false},
        {"not JSON on 200", 200, "ok", false},
        {"JSON but not an object", 200, "[1,2]", false},
        {"cut off", 200, R"({"data":{"link":"http://127.0.0.1/i/x.png"},"success":true})", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the fault of the case before, so that each upload meets only its own.
        service->ClearFaults();
        Fault f = Reply("/3/image", c.status, c.body);
        f.cutOff = c.cutOff;
        service->AddFault(f);
        dialogs.shown.clear();
        PickerAnswerer picker(WriteFile(kPng));
        EXPECT_EQ(testsupport::Run(ImgurImage::SelectAndUploadImage()), QStringLiteral("Error"));
        EXPECT_EQ(dialogs.shown, QStringList{kUploadError});
    }
    // A file that cannot be read: the message, and nothing sent.
    service->ClearRequests();
    dialogs.shown.clear();
    // This file is never created, yet the picker hands its path over like any other.
    PickerAnswerer missing(dir.filePath(QStringLiteral("gone.png")));
    EXPECT_EQ(testsupport::Run(ImgurImage::SelectAndUploadImage()), QStringLiteral("Error"));
    EXPECT_EQ(dialogs.shown, QStringList{kUploadError});
    EXPECT_TRUE(service->Requests().empty());
}

TEST_F(ImgurImageTest, PicturesPastTheHostsLimitAndOddFilesAreRefusedUnread)
{
    DialogAnswerer dialogs;
    // One byte past the limit (a sparse file: nothing is written, and nothing may be read whole).
    const QString large = dir.filePath(QStringLiteral("large.png"));
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The size comes from MaxUploadBytes while the expected message spells out 20 MB, so a
        // change to the limit has to reach that text too.
        ASSERT_TRUE(f.resize(ImgurImage::MaxUploadBytes + 1));
    }
    // A FIFO would block a plain open until some writer came.
    const QString fifo = dir.filePath(QStringLiteral("fifo.png"));
    // The owner may read and write the FIFO, so it is refused for what it is and not for its
    // permissions.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        const char *name;
        QString path;
        QString said;
    } cases[] = {
        {"too large", large, QStringLiteral("This picture is larger than the 20 MB the image host accepts, so it was not uploaded.")},
        {"a FIFO", fifo, kUploadError},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service->ClearRequests();
        dialogs.shown.clear();
        PickerAnswerer picker(c.path);
        EXPECT_EQ(testsupport::Run(ImgurImage::SelectAndUploadImage()), QStringLiteral("Error"));
        EXPECT_EQ(dialogs.shown, QStringList{c.said});
        EXPECT_TRUE(service->Requests().empty());
    }
}

TEST(FilePickerLayerTest, FileDialogAnswersThePicker)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Brindlecap.Platform
        Window { id: w; FilePickerLayer { objectName: "layer"; window: w } }
    )", QUrl());
    // Declared after the engine and the component, so the window is destroyed before both.
    std::unique_ptr<QObject> window(component.create());
    ASSERT_TRUE(window) << component.errorString().toStdString();
    QObject *layer = window->findChild<QObject *>(QStringLiteral("layer"));
    ASSERT_TRUE(layer);

    // Asks the layer for its first dialog by method name, since its C++ type is not known here.
    // The result stays null while there is none, and the wait below relies on that.
    auto dialogAt = [layer] {
        QObject *dialog = nullptr;
        QMetaObject::invokeMethod(layer, "objectAt", Q_RETURN_ARG(QObject *, dialog), Q_ARG(int, 0));
        return dialog;
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.png"));
    QFile(file).open(QIODevice::WriteOnly);
    auto &picker = platform::FilePicker::Instance();
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "rejected");
        // The outer optional tells whether the pick has finished, the inner one what it gave. A
        // rejected dialog is thus a value holding nullopt, not an empty result.
        std::optional<std::optional<QString>> result;
        // The coroutine takes parameters instead of captures: parameters are copied into its
        // frame, while captures would live in the lambda object only.
        auto waiter = [](std::optional<std::optional<QString>> *out, QString folder) -> QCoro::Task<> {
            auto pick = platform::FilePicker::Instance().PickSingleFileAsync({QStringLiteral(".png")}, folder);
            *out = co_await std::move(pick);
        };
        auto running = waiter(&result, dir.path());
        ASSERT_TRUE(testsupport::WaitUntil([&] { return dialogAt() != nullptr; }));
        QObject *dialog = dialogAt();
        // The extension ".png" has been turned into the name filter of the dialog.
        EXPECT_EQ(dialog->property("nameFilters").toStringList(), QStringList{"(*.png)"});
        if (accept) {
            // What the dialog reports once the user chose a file (choosing itself is the toolkit's).
            dialog->setProperty("selectedFile", QUrl::fromLocalFile(file));
            // "accepted" is a signal, and invoking it by name emits it; setting the file alone
            // would not finish the pick.
            QMetaObject::invokeMethod(dialog, "accepted");
        } else {
            QMetaObject::invokeMethod(dialog, "reject");
        }
        ASSERT_TRUE(testsupport::WaitUntil([&] { return result.has_value(); }));
        EXPECT_EQ(*result, accept ? std::optional<QString>(file) : std::nullopt);
        // After either answer the latest id is back at 0, so the second round starts without a
        // request left over.
        EXPECT_EQ(picker.LatestId(), 0);
    }
}
