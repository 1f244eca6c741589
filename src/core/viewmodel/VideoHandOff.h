#pragma once
// A video post handed on: to an app the user picks on this desktop, or to one of the user's other
// devices. One object per host; it lists the devices while the host lives.
#include "core/viewmodel/PostActions.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class MainPageViewModel;
namespace platform {
class DeviceList;
}

class VideoHandOff : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MainPageViewModel *viewModel READ ViewModel WRITE SetViewModel NOTIFY ViewModelChanged)
    Q_PROPERTY(PostActions::Host host READ GetHost WRITE SetHost NOTIFY HostChanged)
    // A link of the host's own (the video panel's); when empty the host's post's is used.
    Q_PROPERTY(QString link READ Link WRITE SetLink NOTIFY LinkChanged)
    // Whether that link is on one of the video site's hosts (the video panel's site options).
    Q_PROPERTY(bool linkIsVideoSite READ LinkIsVideoSite NOTIFY LinkChanged)
    // The device menu: a list of {id, name}, in the order the devices were reported.
    Q_PROPERTY(QVariantList devices READ Devices NOTIFY DevicesChanged)
public:
    explicit VideoHandOff(QObject *parent = nullptr);
    ~VideoHandOff() override;

    MainPageViewModel *ViewModel() const { return m_viewModel; }
    void SetViewModel(MainPageViewModel *viewModel);
    PostActions::Host GetHost() const { return m_host; }
    void SetHost(PostActions::Host host);
    QString Link() const { return m_link; }
    void SetLink(const QString &link);
    bool LinkIsVideoSite() const;
    QVariantList Devices() const;

    // The watch address of the host's video; none without a usable id.
    std::optional<QUrl> VideoAddress() const;

    // The Task forms are for tests and C++ hosts; QML calls the handlers.
    QCoro::Task<> OpenInMyTube();
    QCoro::Task<> BuildDeviceList();
    QCoro::Task<> SendToDevice(QString id);

    Q_INVOKABLE void btnOpenInMyTube_Click();
    Q_INVOKABLE void buildDeviceList();
    Q_INVOKABLE void Itm_Click(const QString &id);

signals:
    void ViewModelChanged();
    void HostChanged();
    void LinkChanged();
    void DevicesChanged();

private:
    QPointer<MainPageViewModel> m_viewModel;
    PostActions::Host m_host = PostActions::Host::FlipviewMainView;
    QString m_link;
    platform::DeviceList *m_menu = nullptr;
};
