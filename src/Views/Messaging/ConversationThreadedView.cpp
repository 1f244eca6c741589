/*
 * Drives a page that shows one conversation and sends text or an uploaded picture's link into it.
 * A tap starts a coroutine unless the flag for that action is already set, and the coroutine
 * checks after its waits that the page still exists before touching it. Sending either answers the
 * other party's latest message and appends a local copy to the thread, or, once the user agrees,
 * composes a new message and navigates back. Both ways end by reloading the messages through the
 * view model. The bubble code picks a template by author and keeps a maximum width in step with
 * the root panel.
 */
#include "Views/Messaging/ConversationThreadedView.h"

#include "Views/ViewSupport.h"
#include "core/app/App.h"
#include "core/app/Navigation.h"
#include "core/service/ComposeReplies.h"
#include "core/service/FormBody.h"
#include "core/service/ImgurImage.h"
#include "core/service/RedditAPICalls.h"

#include <QDateTime>

namespace {
const QString kNewThreadQuestion = QStringLiteral(
    "Since the recipient of your original message has not replied, a new thread must be started for this message. "
    "Would you like to start a new thread?");
const QString kSendError = QStringLiteral("Error sending message.");
// ListView.Contain
constexpr int kContain = 4;

QString TextOf(const QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

// Outside the coroutine: GCC cannot take QStringLiteral in a braced list inside one.
QString CommentBody(const QString &thingId, const QString &text)
{
    return FormBody::Fields({{QStringLiteral("thing_id"), thingId}, {QStringLiteral("text"), text}});
}

QString ComposeBody(const QString &subject, const QString &text, const QString &to)
{
    return FormBody::Fields({{QStringLiteral("subject"), subject}, {QStringLiteral("text"), text}, {QStringLiteral("to"), to}});
}
} // namespace

ConversationThreadedViewBase::ConversationThreadedViewBase(QQuickItem *parent)
    : customcontrols::AutoAnimatedPage(parent), m_vm(views::MainViewModel())
{
}

void ConversationThreadedViewBase::SetSending(bool value)
{
    if (m_sending == value)
        return;
    m_sending = value;
    emit sendingChanged();
}

void ConversationThreadedViewBase::SetUploading(bool value)
{
    if (m_uploading == value)
        return;
    m_uploading = value;
    emit uploadingChanged();
}

// Does nothing without a list or with an empty one, so the index below is at least 0.
void ConversationThreadedViewBase::ShowNewest()
{
    if (!m_lstConvo)
        return;
    const int count = m_lstConvo->property("count").toInt();
    if (count <= 0)
        return;
    m_lstConvo->setProperty("currentIndex", count - 1);
    // The view batches model changes, so a row appended a moment ago may not be laid out yet.
    // Without this call the positioning would work from the old layout.
    QMetaObject::invokeMethod(m_lstConvo, "forceLayout");
    QMetaObject::invokeMethod(m_lstConvo, "positionViewAtIndex", Q_ARG(int, count - 1), Q_ARG(int, kContain));
}

void ConversationThreadedViewBase::Page_Loaded()
{
    ShowNewest();
}

std::optional<Messages::SingleMessage> ConversationThreadedViewBase::OtherPartysLast(const Messages::MessageThread &thread)
{
    const auto list = thread.MessagesList();
    if (!list)
        return std::nullopt;
    // Walks back from the newest message. For theirs, mine, mine it passes indexes 2 and 1 and
    // returns index 0; a thread holding only the user's own messages falls through to none.
    for (qsizetype i = list->Count() - 1; i >= 0; --i)
        if (!list->At(i).IsCurrentUser)
            return list->At(i);
    return std::nullopt;
}

double ConversationThreadedViewBase::NowInWholeSeconds()
{
    return double(QDateTime::currentSecsSinceEpoch());
}

void ConversationThreadedViewBase::btnSend_Tapped()
{
    if (!m_sending)
        Send();
}

// Empty text, a missing view model or no selected thread ends the call before the sending flag is
// set, so those exits have nothing to undo.
QCoro::Task<> ConversationThreadedViewBase::Send()
{
    // The page can be destroyed while the coroutine is suspended. The guarded pointer turns null
    // then, and members may be touched after a wait only once it has been checked.
    QPointer<ConversationThreadedViewBase> self(this);
    QPointer<::MainPageViewModel> vm = m_vm;
    const QString text = TextOf(m_txtResp);
    if (text.isEmpty() || !vm)
        co_return;
    // Shared ownership keeps this thread alive through the waits, and the reply is added to the
    // thread it was written for even if the selection changes meanwhile.
    const std::shared_ptr<Messages::MessageThread> thread = vm->SelectedMessageThread();
    if (!thread)
        co_return;
    // Set before the first wait, so a second tap finds it set in btnSend_Tapped.
    SetSending(true);
    bool newThread = false;
    QString path, body;
    if (const auto last = OtherPartysLast(*thread)) {
        path = QStringLiteral("/api/comment");
        body = CommentBody(last->Link_Id, text);
    } else {
        const QString answer = co_await App::ShowYesNoDialog(kNewThreadQuestion);
        if (!self)
            co_return;
        // An answer other than Yes gives up the message but leaves the typed text in the box.
        if (answer != QLatin1String("Yes")) {
            SetSending(false);
            co_return;
        }
        newThread = true;
        path = QStringLiteral("/api/compose");
        body = ComposeBody(TextOf(m_tbHeader), text, thread->ToUser());
    }
    // The local copy shows the reply at once, ahead of the reload at the end. It is filled before
    // posting and so carries the time of sending.
    Messages::SingleMessage local;
    local.Author = App::AccountName.value_or(QString());
    local.IsCurrentUser = true;
    local.Time = NowInWholeSeconds();
    local.MessageContent = text;
    bool accepted = false;
    // A thrown error counts as a refusal. The handler only records it, because a coroutine may not
    // wait inside a catch block and the dialog needs a wait.
    try {
        accepted = ComposeReplies::Accepted(co_await RedditAPICalls::PostAndReturnJson(path, body));
    } catch (...) {
        accepted = false;
    }
    if (!self)
        co_return;
    if (!accepted) {
        co_await App::ShowDialog(kSendError);
        // The dialog was another wait, so the page is checked again. The text box is not cleared
        // on this path and the user can retry.
        if (self)
            SetSending(false);
        co_return;
    }
    if (newThread) {
        if (Navigation *nav = App::NavService())
            nav->NavigateBack();
    } else {
        // Added before ShowNewest, which takes its target row from the list's count.
        if (const auto list = thread->MessagesList())
            list->Add(local);
        if (m_txtResp)
            m_txtResp->setProperty("text", QString());
        ShowNewest();
        SetSending(false);
    }
    if (vm)
        co_await vm->GetMessages(false);
}

void ConversationThreadedViewBase::btnAttach_Tapped()
{
    if (!m_uploading)
        Attach();
}

// The flag is raised before the picker opens and lowered on each path where the page still exists.
QCoro::Task<> ConversationThreadedViewBase::Attach()
{
    QPointer<ConversationThreadedViewBase> self(this);
    SetUploading(true);
    QString link;
    try {
        link = co_await ImgurImage::SelectAndUploadImage();
    } catch (...) {
        if (self)
            SetUploading(false);
        co_return;
    }
    if (!self)
        co_return;
    // The uploader reports this failure through its return value, so both this text and an
    // exception have to be handled.
    if (link == QLatin1String("Error")) {
        co_await App::ShowDialog(QStringLiteral("Error uploading image."));
    } else if (m_txtResp) {
        const QString inserted = QStringLiteral("[link](") + link + QLatin1Char(')');
        QString text = TextOf(m_txtResp);
        // Clamped because inserting past the end of a QString pads the gap with spaces. With text
        // "ab", position 1 and link "u" the result is "a[link](u)b", and the cursor goes to 1 + 9
        // = 10, just before the "b". Selected text is kept, not replaced.
        const int at = std::clamp(m_txtResp->property("selectionStart").toInt(), 0, int(text.size()));
        text.insert(at, inserted);
        m_txtResp->setProperty("text", text);
        m_txtResp->setProperty("cursorPosition", at + int(inserted.size()));
    }
    if (self)
        SetUploading(false);
}

// An invalid value or one of another type yields no template.
QQmlComponent *ConversationDataTemplateSelector::SelectTemplateCore(const QVariant &item) const
{
    if (!item.isValid() || !item.canConvert<Messages::SingleMessage>())
        return nullptr;
    return item.value<Messages::SingleMessage>().IsCurrentUser ? CurrentUserTemplate : ResponderUserTemplate;
}

MessageBubbleBase::MessageBubbleBase(QQuickItem *parent) : QQuickItem(parent)
{
    connect(this, &MessageBubbleBase::rootPanelChanged, this, [this] {
        // Drops the connection to the previous panel first, otherwise its width changes would
        // still trigger the recalculation.
        disconnect(m_rootWidth);
        if (m_rootPanel)
            m_rootWidth = connect(m_rootPanel, &QQuickItem::widthChanged, this, &MessageBubbleBase::UserControl_SizeChanged);
        UserControl_SizeChanged();
    });
}

void MessageBubbleBase::componentComplete()
{
    // Markup has assigned tbContent by the time the component is complete; in the constructor it
    // would still be null.
    QQuickItem::componentComplete();
    views::OnLinkTapped(m_tbContent, this, [this](const QString &link) { tbContent_OnMarkdownLinkTapped(link); });
}

void MessageBubbleBase::UserControl_SizeChanged()
{
    const qreal width = m_rootPanel ? m_rootPanel->width() / 5 * 4 : 0;
    // qFuzzyCompare is relative and does not work against 0, which is the starting width, hence
    // the 1 added to both sides. A panel 500 wide gives 400; without a panel the width is 0.
    if (qFuzzyCompare(width + 1, m_contentMaxWidth + 1))
        return;
    m_contentMaxWidth = width;
    emit contentMaxWidthChanged();
}

void MessageBubbleBase::tbContent_OnMarkdownLinkTapped(const QString &link)
{
    if (MainPageViewModel *vm = views::MainViewModel())
        vm->OpenTappedLink(link);
}
