/*
 * Handles one conversation entry: opening it, toggling its read mark and passing on tapped links.
 * Both actions change the local flags first and then post the matching request, so the display
 * does not wait for the service. The two static helpers update the messages in the thread's list
 * and return what the request must name. An empty result from them means no request is sent.
 */
#include "Views/Messaging/MessagePreviewView.h"

#include "Views/ViewSupport.h"
#include "core/app/App.h"
#include "core/app/Navigation.h"
#include "core/service/FormBody.h"
#include "core/service/RedditAPICalls.h"
#include "core/viewmodel/MainPageViewModel.h"

namespace {
// Takes its strings by value so that the coroutine's own frame holds them for the whole wait.
QCoro::Task<> PostIgnoringReply(QString path, QString body)
{
    try {
        co_await RedditAPICalls::PostAsync(path, body);
    } catch (...) {
        // Marks are best effort: the local flag keeps its new value.
    }
}
} // namespace

MessagePreviewViewBase::MessagePreviewViewBase(QQuickItem *parent) : QQuickItem(parent) {}

void MessagePreviewViewBase::componentComplete()
{
    QQuickItem::componentComplete();
    views::OnLinkTapped(m_tbBody, this, [this](const QString &link) { tbBody_OnMarkdownLinkTapped(link); });
}

void MessagePreviewViewBase::SetMessageThread(Messages::MessageThread *thread)
{
    if (m_thread == thread)
        return;
    m_thread = thread;
    emit MessageThreadChanged();
}

QString MessagePreviewViewBase::TakeUnread(Messages::MessageThread &thread)
{
    const auto list = thread.MessagesList();
    if (!list)
        return {};
    QStringList names;
    for (qsizetype i = 0; i < list->Count(); ++i) {
        // This is a copy, so the changed flag reaches the list only through Replace below.
        Messages::SingleMessage message = list->At(i);
        // A name that is not one would be sent as it came: left as it is.
        if (message.New != true || !FormBody::IsFullname(message.Name))
            continue;
        names << message.Name;
        message.New = false;
        list->Replace(i, message);
    }
    // Two unread messages named A and B give "id=A,B". The prefix is added only when there is a
    // name, which lets callers test for an empty string.
    return names.isEmpty() ? QString() : QStringLiteral("id=") + names.join(QLatin1Char(','));
}

QString MessagePreviewViewBase::MarkLastReceivedUnread(Messages::MessageThread &thread)
{
    const auto list = thread.MessagesList();
    if (!list)
        return {};
    // Starts at the newest message and stops at the first match, so one message at most changes.
    // If the newest is the user's own and the one before it is a read message from the other
    // party, the latter is marked.
    for (qsizetype i = list->Count() - 1; i >= 0; --i) {
        Messages::SingleMessage message = list->At(i);
        if (message.New != false || message.IsCurrentUser || !FormBody::IsFullname(message.Name))
            continue;
        message.New = true;
        list->Replace(i, message);
        return message.Name;
    }
    return {};
}

void MessagePreviewViewBase::btnViewConversation_Click()
{
    ViewConversation();
}

QCoro::Task<> MessagePreviewViewBase::ViewConversation()
{
    QPointer<Messages::MessageThread> thread = m_thread;
    MainPageViewModel *vm = views::MainViewModel();
    if (!thread || !vm || !vm->PrivateMessageList())
        co_return;
    // The view model wants shared ownership, but this item holds only a plain guarded pointer, so
    // the owning pointer is looked up by address. A thread no longer in the list is neither opened
    // nor marked.
    std::shared_ptr<Messages::MessageThread> shared;
    for (const auto &item : vm->PrivateMessageList()->Items())
        if (item.get() == thread)
            shared = item;
    if (!shared)
        co_return;
    // Selected before navigating, because the conversation page works on the view model's selected
    // thread.
    vm->SetSelectedMessageThread(shared);
    if (Navigation *nav = App::NavService())
        nav->NavigateTo(QStringLiteral("ConversationThreadedView"), QVariant());
    // Navigation may take this item away, so the rest uses locals only; the shared pointer above
    // keeps the thread alive.
    thread->setNew(false);
    const QString body = TakeUnread(*thread);
    if (!body.isEmpty())
        co_await PostIgnoringReply(QStringLiteral("/api/read_message"), body);
}

void MessagePreviewViewBase::btnMarkAsUnreadRead_Click()
{
    MarkAsUnreadRead();
}

QCoro::Task<> MessagePreviewViewBase::MarkAsUnreadRead()
{
    QPointer<Messages::MessageThread> thread = m_thread;
    if (!thread)
        co_return;
    // The thread's own flag decides the direction. Marking read covers all its unread messages
    // with a valid name, while marking unread below touches a single received one.
    if (thread->New()) {
        thread->setNew(false);
        const QString body = TakeUnread(*thread);
        if (!body.isEmpty())
            co_await PostIgnoringReply(QStringLiteral("/api/read_message"), body);
        co_return;
    }
    thread->setNew(true);
    const QString name = MarkLastReceivedUnread(*thread);
    // When no received message qualifies, the thread still shows as unread locally but nothing is
    // posted.
    if (!name.isEmpty())
        co_await PostIgnoringReply(QStringLiteral("/api/unread_message"), QStringLiteral("id=") + name);
}

void MessagePreviewViewBase::tbBody_OnMarkdownLinkTapped(const QString &link)
{
    if (MainPageViewModel *vm = views::MainViewModel())
        vm->OpenTappedLink(link);
}
