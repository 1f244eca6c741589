#pragma once
// The inbox, conversation and profile pages in real markup offscreen, over a recording view model,
// a frame with the navigation service and the fake service with the demo data, signed in as the
// demo account.
#include "ViewsFixture.h"
#include "Views/Messaging/CommentRow.h"
#include "Views/Messaging/ConversationThreadedView.h"
#include "Views/Messaging/MessagePreviewView.h"
#include "Views/Messaging/MessagingView.h"
#include "Views/ProfilePage/ProfileView.h"
#include "core/service/RedditAPICalls.h"
#include "core/viewmodel/ViewEvents.h"
#include "platform/FilePicker.h"

#include <QAbstractItemModelTester>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <deque>

class PagesTest : public ViewsTest
{
protected:
    static void SetUpTestSuite() { StartService(DEMO_DATA_DIR); }

    void SetUp() override
    {
        ViewsTest::SetUp();
        ASSERT_TRUE(platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views.Messaging")));
        ASSERT_TRUE(platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views.ProfilePage")));
        SignIn();
        Account(QStringLiteral("demo_user"));
        window->resize(700, 900);
    }

    static void Account(const QString &name)
    {
        Session::AccountName = name;
        platform::ApplicationData::RoamingSettings().Insert(QStringLiteral("AccountName"), name);
    }

    // The view model on `start`, then that page as the frame shows it.
    RecordingViewModel &StartOn(const QString &start, bool narrow = true)
    {
        RecordingViewModel &model = Start(narrow);
        model.realLoaders = true;
        model.SetUserAccountName(QStringLiteral("demo_user"));
        EXPECT_TRUE(frame->Navigate(start));
        Settle();
        service->ClearRequests();
        return model;
    }
    QQuickItem *Page() const { return frame ? frame->Content() : nullptr; }
    QQuickItem *Part(const QString &name) const
    {
        auto *item = Named(Page(), name);
        EXPECT_TRUE(item) << name.toStdString();
        return item;
    }
    // A row or bubble of a module on its own, over `data` set as `property`.
    QQuickItem *Row(const QString &module, const QString &type, const char *property, QObject *data, qreal width = 600)
    {
        QQmlComponent component(engine.get());
        component.setData(QStringLiteral("import %1\n%2 {}").arg(module, type).toUtf8(), QUrl(QStringLiteral("qrc:/pages-test-%1.qml").arg(type)));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item)
            return nullptr;
        if (property)
            item->setProperty(property, QVariant::fromValue(data));
        item->setParentItem(window->contentItem());
        item->setWidth(width);
        item->setHeight(item->implicitHeight());
        QObject::connect(item, &QQuickItem::implicitHeightChanged, item, [item] { item->setHeight(item->implicitHeight()); });
        created << item;
        Settle();
        return item;
    }
    std::vector<fakeservice::RecordedRequest> Posts(const std::string &path) const { return service->Requests(path); }
    std::vector<std::string> Bodies(const std::string &path) const
    {
        std::vector<std::string> bodies;
        for (const auto &request : service->Requests(path))
            bodies.push_back(request.body);
        return bodies;
    }
    static QString Field(const fakeservice::RecordedRequest &request, const QString &name)
    {
        return QUrlQuery(QString::fromStdString(request.body)).queryItemValue(name, QUrl::FullyDecoded);
    }
    bool WaitForRequests(const std::string &path, size_t count)
    {
        return testsupport::WaitUntil([&] { return service->Requests(path).size() >= count; });
    }
    // Let the service answer and the view model settle.
    void Quiet()
    {
        testsupport::WaitUntilQuiet([&] { return service->Requests().size(); });
        Settle();
    }

    DialogAnswerer dialogs;
};
