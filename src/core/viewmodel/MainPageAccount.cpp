// Signing the account out: what the sign-in panel and the profile page share.
#include "core/viewmodel/MainPageViewModel.h"

#include "core/session/ServiceHosts.h"
#include "core/session/Session.h"
#include "core/storage/ListFiles.h"
#include "platform/ApplicationData.h"
#include "platform/Delay.h"
#include "platform/SecretStore.h"

#include <QPointer>

QCoro::Task<> MainPageViewModel::ForgetAccount()
{
    auto &roaming = platform::ApplicationData::RoamingSettings();
    roaming.Remove(QStringLiteral("AccessToken"));
    roaming.Remove(QStringLiteral("RefreshToken"));
    roaming.Remove(QStringLiteral("AccountName"));
    Session::AccessToken.reset();
    Session::RefreshToken.reset();
    Session::AccountName.reset();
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
