/*
 * Lets the user write a private message and posts it. The recipient box is filled from the profile
 * of the view model in use: Subscribe follows the view model and its profile, and UpdateRecipient
 * copies the name over. Sending reads the three boxes, posts once, reports the outcome and leaves
 * the page only on success.
 */
#include "Views/Messaging/NewMessageView.h"

#include "core/service/ComposeReplies.h"
#include "core/app/App.h"
#include "core/session/Prompts.h"
#include "core/app/Navigation.h"
#include "core/models/AccountRecords.h"
#include "core/service/FormBody.h"
#include "core/service/RedditAPICalls.h"
#include "core/viewmodel/MainPageViewModel.h"

namespace {
QString TextOf(const QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

// Outside the coroutine: GCC cannot take QStringLiteral in a braced list inside one.
QString ComposeBody(const QString &to, const QString &subject, const QString &message)
{
    return FormBody::Fields({{QStringLiteral("subject"), subject}, {QStringLiteral("text"), message}, {QStringLiteral("to"), to}});
}
} // namespace

NewMessageViewBase::NewMessageViewBase(QQuickItem *parent) : platform::Page(parent)
{
    // Markup may assign the view model and the boxes in either order, so a change to either one
    // brings the recipient up to date.
    connect(this, &NewMessageViewBase::viewModelChanged, this, &NewMessageViewBase::Subscribe);
    connect(this, &NewMessageViewBase::partsChanged, this, &NewMessageViewBase::UpdateRecipient);
}

// An assigned view model wins. Otherwise the navigation service's is used, and the result is null
// when there is no service or its object is of another type.
MainPageViewModel *NewMessageViewBase::ViewModel() const
{
    if (m_viewModel)
        return m_viewModel;
    Navigation *nav = Navigation::Instance();
    return nav ? qobject_cast<MainPageViewModel *>(nav->vm.data()) : nullptr;
}

void NewMessageViewBase::SetViewModel(MainPageViewModel *vm)
{
    if (m_viewModel == vm)
        return;
    m_viewModel = vm;
    emit viewModelChanged();
}

void NewMessageViewBase::componentComplete()
{
    platform::Page::componentComplete();
    // Needed for the fallback view model, which is never assigned here and so never emits
    // viewModelChanged.
    Subscribe();
}

void NewMessageViewBase::Subscribe()
{
    MainPageViewModel *vm = ViewModel();
    // Reconnects only when the object differs, because this method runs repeatedly and would
    // otherwise stack up connections. ProfileChanged leads back here, so a replaced profile is
    // followed in turn.
    if (vm != m_watchedViewModel) {
        disconnect(m_vmConnection);
        m_watchedViewModel = vm;
        if (vm)
            m_vmConnection = connect(vm, &MainPageViewModel::ProfileChanged, this, &NewMessageViewBase::Subscribe);
    }
    ProfileModel *profile = vm && vm->Profile() ? vm->Profile().get() : nullptr;
    if (profile != m_watchedProfile) {
        disconnect(m_profileConnection);
        m_watchedProfile = profile;
        // "data" by name, or a notification for every property.
        if (profile)
            m_profileConnection = connect(profile, &ViewModelBase::PropertyChanged, this, [this](const QString &name) {
                if (name.isEmpty() || name == QLatin1String("data"))
                    UpdateRecipient();
            });
    }
    UpdateRecipient();
}

void NewMessageViewBase::UpdateRecipient()
{
    // Without a box, profile or data the present text stays as it is.
    if (!m_txtTo || !m_watchedProfile || !m_watchedProfile->data())
        return;
    // Overwrites whatever the box holds, including a name typed by hand.
    m_txtTo->setProperty("text", m_watchedProfile->data()->name);
}

void NewMessageViewBase::btnSend_Tapped()
{
    if (!m_sending)
        Send();
}

void NewMessageViewBase::SetSending(bool value)
{
    if (m_sending == value)
        return;
    m_sending = value;
    emit sendingChanged();
}

QCoro::Task<> NewMessageViewBase::Send()
{
    QPointer<NewMessageViewBase> self(this);
    // Read before the first wait, so edits made while the message is on its way do not change what
    // is sent.
    const QString to = TextOf(m_txtTo), subject = TextOf(m_txtSubject), message = TextOf(m_txtMessage);
    // All three texts are required, and returning here leaves the sending flag untouched.
    if (to.isEmpty() || subject.isEmpty() || message.isEmpty())
        co_return;
    SetSending(true);
    bool accepted = false;
    try {
        accepted = ComposeReplies::Accepted(
            co_await RedditAPICalls::PostAndReturnJson(QStringLiteral("/api/compose"), ComposeBody(to, subject, message)));
    } catch (...) {
        accepted = false;
    }
    if (!self)
        co_return;
    const QString said = accepted ? QStringLiteral("Message sent.") : QStringLiteral("Could not send message.");
    if (accepted)
        co_await prompts::ShowDone(said);
    else
        co_await App::ShowDialog(said);
    // Showing the result was a second wait, so the page is checked once more.
    if (!self)
        co_return;
    SetSending(false);
    // After a failure the page stays open with its texts in place.
    if (accepted)
        if (Navigation *nav = App::NavService())
            nav->NavigateBack();
}
