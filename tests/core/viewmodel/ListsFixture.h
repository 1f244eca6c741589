/*
 * Runs the real main view model against the fake service and keeps its dialogs from holding up a
 * test. SetUp listens to the dialog host, records each dialog's text and answers it from a queue
 * of button names that the test fills beforehand. Make creates the view model, puts model testers
 * on its side list and post list, and returns once start-up has ended. Store and ListFile write
 * and read the saved lists, so a list that start-up is to find must be stored before Make.
 */
#pragma once
// A real main view model over the fake service, with every dialog it shows recorded and answered.
#include "ViewModelFixture.h"
#include "core/app/App.h"
#include "core/storage/ListFiles.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "platform/DeviceInfo.h"
#include "platform/DialogHost.h"
#include "platform/Paths.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>

class ListsTest : public ViewModelTest
{
protected:
    void SetUp() override
    {
        ViewModelTest::SetUp();
        auto &host = platform::DialogHost::Instance();
        m_dialogs = QObject::connect(&host, &platform::DialogHost::Shown, &host,
                                     [this](int id, const QString &, const QString &content, const QStringList &commands) {
                                         dialogs << content;
                                         const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
                                         // An empty queue gives an empty name, which indexOf does
                                         // not find among named buttons, so the -1 leads to
                                         // Dismiss. A name the dialog does not offer ends the same
                                         // way.
                                         const qsizetype index = commands.indexOf(answer);
                                         // Queued, so the answer reaches the host only after the
                                         // Shown signal has returned to its sender.
                                         QMetaObject::invokeMethod(&platform::DialogHost::Instance(), [id, index] {
                                             if (index >= 0)
                                                 platform::DialogHost::Instance().Answer(id, int(index));
                                             else
                                                 platform::DialogHost::Instance().Dismiss(id);
                                         }, Qt::QueuedConnection);
                                     });
    }
    void TearDown() override
    {
        // The handler captures this while the host is a singleton that outlives the test, so it is
        // cut off first. The testers go before the view model whose models they watch.
        QObject::disconnect(m_dialogs);
        testers.clear();
        real.reset();
        ViewModelTest::TearDown();
    }
    // Builds the view model, watching its side list from the first row on, and waits for start-up.
    MainPageViewModel &Make()
    {
        real = std::make_unique<MainPageViewModel>();
        Watch(real->SubRedditList().get());
        Watch(real->PostList().get());
        EXPECT_TRUE(testsupport::WaitUntil([this] { return real->StartUpFinished(); }));
        return *real;
    }
    void Watch(QAbstractItemModel *model)
    {
        if (model)
            testers.push_back(std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Fatal));
    }
    static QStringList Names(const SubRedditInfoCollection *list)
    {
        QStringList names;
        if (list)
            for (const auto &e : *list)
                names << e->Name();
        return names;
    }
    static QByteArray ListFile(const QString &name)
    {
        // A missing file and an empty one both give empty bytes.
        QFile file(platform::LocalFolder() + QLatin1Char('/') + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static std::shared_ptr<SubRedditInfo> Entry(const QString &name, bool favorite = false, bool top = false)
    {
        auto e = std::make_shared<SubRedditInfo>();
        e->setName(name);
        e->setUrl(QStringLiteral("/r/") + name + QLatin1Char('/'));
        e->setFavorite(favorite);
        e->setAlwaysTopOfList(top);
        return e;
    }
    static void Store(const QString &file, const QStringList &names)
    {
        auto list = std::make_shared<SubRedditCollection>();
        for (const QString &n : names)
            list->Add(Entry(n));
        // Only these two file names are written; with another name the list is built and then
        // dropped.
        if (file == SaveLoadFavSubs::FullListFile)
            testsupport::Run(SaveLoadFavSubs::SaveFullSubRedditList(list));
        else if (file == SaveLoadFavSubs::FavoritesFile)
            testsupport::Run(SaveLoadFavSubs::SaveMySubRedditList(list));
    }

    // The real view model (the base fixture's vm records instead).
    std::unique_ptr<MainPageViewModel> real;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    QStringList dialogs;
    QStringList answers; // the button each dialog is answered with, in order; none: dismissed
    QMetaObject::Connection m_dialogs;
};
