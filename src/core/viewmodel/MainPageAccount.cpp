// Signing the account out: what the sign-in panel and the profile page share.
#include "core/viewmodel/MainPageViewModel.h"

#include "core/session/ServiceHosts.h"
#include "core/session/Session.h"
#include "core/storage/ListFiles.h"
#include "platform/Delay.h"
#include "platform/SecretStore.h"

#include <QPointer>
#include <QQuickItem>

MainPageViewModel *MainPageViewModel::FindFrom(const QQuickItem *item)
{
    for (; item; item = item->parentItem())
        if (auto *vm = qobject_cast<MainPageViewModel *>(item->property("DataContext").value<QObject *>()))
            return vm;
    return nullptr;
}

QCoro::Task<> MainPageViewModel::ForgetAccount()
{
    Session::Forget();
    SetUserAccountName(QStringLiteral("Log In"));
    Session::BaseUrl = ServiceHosts::PublicWebHost();
    // The tokens must be gone from the store before anything reads it again.
    auto flushed = platform::SecretStore::Instance().FlushAsync();
    co_await std::move(flushed);
}

void MainPageViewModel::UseFirstSubAsHome()
{
    if (m_SubRedditList && m_SubRedditList->Count() > 0)
        SetMyHomePageSub(m_SubRedditList->At(0));
}

QCoro::Task<> MainPageViewModel::SignOut()
{
    QPointer<MainPageViewModel> self(this);
    auto forgotten = ForgetAccount();
    co_await std::move(forgotten);
    auto deleted = SaveLoadFavSubs::DeleteMySavedSubs();
    co_await std::move(deleted);
    if (!self)
        co_return;
    auto loaded = LoadSubRedditsFromReddit();
    co_await std::move(loaded);
    auto pause = platform::Delay(std::chrono::milliseconds(2000));
    co_await std::move(pause);
    if (self)
        UseFirstSubAsHome();
}
