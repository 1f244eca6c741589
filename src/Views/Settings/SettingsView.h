#pragma once
#include "core/viewmodel/MainPageViewModel.h"
#include "core/viewmodel/ViewEvents.h"
#include "platform/Frame.h"

#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// The names of a side list's entries, in its order; none for anything but such a list.
class SubInfoToSubRedditNameConverter
{
public:
    static std::optional<QStringList> Convert(const QObject *value);
};

// The settings page's code-behind: what a bare binding to AppSettings cannot do.
class SettingsView : public platform::Page
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SettingsViewBase)
    Q_PROPERTY(MainPageViewModel *DataContext READ DataContext WRITE SetDataContext NOTIFY DataContextChanged)
    Q_PROPERTY(AppSettings *Settings READ Settings NOTIFY DataContextChanged)
    Q_PROPERTY(QStringList SubRedditNames READ SubRedditNames NOTIFY SubRedditNamesChanged)
    Q_PROPERTY(bool GlimraInstalled READ GlimraInstalled NOTIFY GlimraInstalledChanged)
    Q_PROPERTY(bool GlimraChecked READ GlimraChecked NOTIFY GlimraInstalledChanged)
    Q_PROPERTY(bool StoreLinkAvailable READ StoreLinkAvailable CONSTANT)
    Q_PROPERTY(bool HasStatusBar READ HasStatusBar CONSTANT)
    Q_PROPERTY(QString VersionText READ VersionText CONSTANT)
    Q_PROPERTY(QString ClientId READ ClientId NOTIFY ClientIdChanged)
    Q_PROPERTY(bool SignedIn READ SignedIn NOTIFY ClientIdChanged)
    Q_PROPERTY(QString RedirectUri READ RedirectUri CONSTANT)
public:
    // Local settings of the page: where feedback goes and the companion's download page.
    static inline const QString FeedbackEmailKey = QStringLiteral("FeedbackEmail");
    static inline const QString DefaultFeedbackEmail = QStringLiteral("feedback@brindlecap.invalid");
    static inline const QString GlimraStoreUrlKey = QStringLiteral("GlimraStoreUrl");

    explicit SettingsView(QQuickItem *parent = nullptr);
    ~SettingsView() override;

    static SettingsViewEvents &Events() { return SettingsViewEvents::Instance(); }

    MainPageViewModel *DataContext() const { return m_dataContext; }
    AppSettings *Settings() const { return m_dataContext ? m_dataContext->AppSettings().get() : nullptr; }
    void SetDataContext(MainPageViewModel *value);
    bool GlimraInstalled() const { return m_glimraInstalled; }
    // The first companion check has answered: until then the page says it is looking.
    bool GlimraChecked() const { return m_glimraChecked; }
    // Only phones have a status bar, and so the clock switch.
    static bool HasStatusBar();
    static bool StoreLinkAvailable();
    static QString VersionText();
    static QString ClientId();
    static bool SignedIn();
    static QString RedirectUri();
    // How many companion checks this page has started.
    int GlimraChecks() const { return m_glimraChecks; }

    // A chooser whose change takes a restart: the user is asked to close the app.
    Q_INVOKABLE void AccentColorChosen();
    Q_INVOKABLE void CommentViewChosen();
    Q_INVOKABLE void HeaderPositionChosen();
    Q_INVOKABLE void LiveTileToggled(bool on);
    Q_INVOKABLE void NotificationsToggled(bool on);
    Q_INVOKABLE void ClockToggled(bool on);
    Q_INVOKABLE void ResetHistory();
    Q_INVOKABLE void ShowChangelog();
    Q_INVOKABLE void ContactDev();
    Q_INVOKABLE void InstallGlimra();
    Q_INVOKABLE void SetupGlimra();
    Q_INVOKABLE void WallpaperChosen(const QString &subreddit);
    Q_INVOKABLE void LockscreenChosen(const QString &subreddit);
    // The picture choosers' items: the side list's names, following the list.
    QStringList SubRedditNames() const;
    // Stores a client id; the error text when it cannot be, else empty.
    Q_INVOKABLE QString SetClientId(const QString &id);

    void OnNavigatingFrom(const QString &targetPageType) override;

    QCoro::Task<> CheckGlimraInstalled();
    QCoro::Task<> ResetHistoryAsync();
    QCoro::Task<> ContactDevAsync();

signals:
    void DataContextChanged();
    void GlimraInstalledChanged();
    void ClientIdChanged();
    void SubRedditNamesChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void PromptRestart(const QString &text);
    void HookWindow(QQuickWindow *window);
    void FollowSubRedditList();

    QPointer<MainPageViewModel> m_dataContext;
    QPointer<QQuickWindow> m_hookedWindow;
    QMetaObject::Connection m_activation;
    QList<QMetaObject::Connection> m_listConnections;
    bool m_glimraInstalled = false;
    bool m_glimraChecked = false;
    int m_glimraChecks = 0;
};
