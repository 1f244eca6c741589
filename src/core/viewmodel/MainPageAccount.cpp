// Signing the account out: what the sign-in panel and the profile page share.
#include "core/viewmodel/MainPageViewModel.h"

#include "core/session/ServiceHosts.h"
#include "core/viewmodel/Session.h"
#include "core/session/Session.h"
#include "core/storage/ListFiles.h"
#include "platform/Delay.h"
#include "platform/SecretStore.h"

#include <QPointer>
#include <QQuickItem>

// Signs the account out in a fixed order: the session and its stored tokens first, then the saved
// subreddit list, then a fresh subreddit load, the choice of home, and last the lists and counts
// that still show the old account. SignOut waits several times on the way, so it checks a QPointer
// to the view model before it touches members again.
MainPageViewModel *MainPageViewModel::FindFrom(const QQuickItem *item)
{
    // The walk starts at the item itself, so the nearest view model wins. A DataContext that is
    // missing or holds another type casts to null and the walk goes on; a null item gives null at
    // once.
    for (; item; item = item->parentItem())
        if (auto *vm = qobject_cast<MainPageViewModel *>(item->property("DataContext").value<QObject *>()))
            return vm;
    return nullptr;
}

QCoro::Task<> MainPageViewModel::ForgetAccount()
{
    Session::Forget();
    SetUserAccountName(QStringLiteral("Log In"));
    emit SignedInChanged();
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
    // One check covers both waits above, since no member is used between them.
    if (!self)
        co_return;
    UseFirstSubAsHome();
    co_await ShowAccountChange();
}

bool MainPageViewModel::SignedIn() const
{
    return vmsession::SignedIn();
}

QCoro::Task<> MainPageViewModel::ShowAccountChange()
{
    QPointer<MainPageViewModel> self(this);
    emit SignedInChanged();
    // What the last account had is nobody's now.
    SetHasUnreadMessages(false);
    SetUnreadMessageCount(0);
    for (const auto &list : {m_InboxCommentReplies, m_InboxPostReplies, m_UserSubmittedComments})
        if (list)
            list->Clear();
    if (m_PrivateMessageList)
        m_PrivateMessageList->Clear();
    if (m_UserSubmittedPosts)
        m_UserSubmittedPosts->Clear();
    // The home listing again, with this account's votes and saves (none when signed out).
    if (m_MyHomePageSub) {
        // When home is already selected the load command is run directly. Its empty QVariant is no
        // text to AsText, so the current sort mode stays.
        const auto home = OnlyListedAs(m_MyHomePageSub->Name());
        if (home && home == m_SelectedSubReddit)
            m_LoadSubRedditCommand->Execute(QVariant());
        else if (home)
            SetSelectedSubReddit(home);
    }
    co_await CheckNewMessageCount();
}
