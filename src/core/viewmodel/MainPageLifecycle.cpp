// Suspension, resumption and the unread-message count.
#include "core/viewmodel/MainPageViewModel.h"

#include "core/app/App.h"
#include "core/models/RecordReaders.h"
#include "core/service/RedditAPICalls.h"
#include "core/storage/ListFiles.h"
#include "core/viewmodel/Session.h"
#include "platform/Lifecycle.h"

#include <QCoroFuture>
#include <QtConcurrent>

void MainPageViewModel::Current_Suspending(platform::SuspendingEventArgs *args)
{
    auto deferral = args->GetDeferral();
    auto history = m_ViewedPostList ? *m_ViewedPostList : StoredListXml::ViewedPostList();
    auto save = [](StoredListXml::ViewedPostList list, std::shared_ptr<platform::SuspendingDeferral> held) -> QCoro::Task<> {
        co_await SaveLoadViewedPostHistory::Save(std::move(list));
        held->Complete();
    };
    StartDetached(save(std::move(history), std::move(deferral)));
}

void MainPageViewModel::Current_Resuming()
{
    auto resume = [](QPointer<MainPageViewModel> self) -> QCoro::Task<> {
        App::NotificationTail();
        if (self)
            co_await self->CheckNewMessageCount();
    };
    StartDetached(resume(QPointer<MainPageViewModel>(this)));
}

QCoro::Task<> MainPageViewModel::CheckNewMessageCount()
{
    QPointer<MainPageViewModel> self(this);
    try {
        if (!vmsession::SignedIn())
            co_return;
        const QString reply = co_await RedditAPICalls::GetAsync(QStringLiteral("/api/v1/me"));
        if (!self || reply == QLatin1String("Failed"))
            co_return;
        auto read = QtConcurrent::run([bytes = reply.toUtf8()] { return RecordReaders::ReadAccount(bytes); });
        const std::optional<AccountInfo> account = co_await read;
        if (!self || !account)
            co_return;
        if (account->inbox_count < 1) {
            SetHasUnreadMessages(false);
            SetUnreadMessageCount(0);
        } else {
            SetHasUnreadMessages(true);
            SetUnreadMessageCount(account->inbox_count);
        }
    } catch (...) {
        // The count is a hint; a failed look leaves it as it was.
    }
}
