#pragma once
#include "core/viewmodel/MainPageViewModel.h"
#include "platform/Frame.h"

#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>


// A new private message: recipient, subject and text. The recipient box follows the name of the
// profile shown, one way.
class NewMessageViewBase : public platform::Page
{
    Q_OBJECT
    QML_NAMED_ELEMENT(NewMessageViewBase)
    // The main view model; when none is given, the navigation service's.
    Q_PROPERTY(MainPageViewModel *viewModel READ ViewModel WRITE SetViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(QQuickItem *txtTo MEMBER m_txtTo NOTIFY partsChanged)
    Q_PROPERTY(QQuickItem *txtSubject MEMBER m_txtSubject NOTIFY partsChanged)
    Q_PROPERTY(QQuickItem *txtMessage MEMBER m_txtMessage NOTIFY partsChanged)
    // Send is off while a message is on its way, so a double tap sends it once.
    Q_PROPERTY(bool sending READ Sending NOTIFY sendingChanged)
public:
    explicit NewMessageViewBase(QQuickItem *parent = nullptr);

    MainPageViewModel *ViewModel() const;
    void SetViewModel(MainPageViewModel *vm);
    bool Sending() const { return m_sending; }

    Q_INVOKABLE void btnSend_Tapped();

signals:
    void viewModelChanged();
    void partsChanged();
    void sendingChanged();

protected:
    void componentComplete() override;

private:
    // Follows the view model's Profile and that profile's changes.
    void Subscribe();
    void UpdateRecipient();
    QCoro::Task<> Send();
    void SetSending(bool value);

    QPointer<MainPageViewModel> m_viewModel;
    QPointer<MainPageViewModel> m_watchedViewModel;
    QPointer<ProfileModel> m_watchedProfile;
    QMetaObject::Connection m_vmConnection;
    QMetaObject::Connection m_profileConnection;
    QPointer<QQuickItem> m_txtTo;
    QPointer<QQuickItem> m_txtSubject;
    QPointer<QQuickItem> m_txtMessage;
    bool m_sending = false;
};
