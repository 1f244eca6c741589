/*
 * Carries out the settings page's actions and supplies the values its markup cannot bind to
 * directly. The page takes its view model from the markup or finds it through its parents, then
 * follows that model's subreddit list to keep the names current. It looks for the companion app on
 * completion and whenever its window becomes active. Slow work runs in detached coroutines, so the
 * invokable methods return without waiting for it.
 */
#include "Views/Settings/SettingsView.h"

#include "core/app/Navigation.h"
#include "core/desktop/CompanionLink.h"
#include "core/desktop/WallpaperPipeline.h"
#include "core/session/GetAppVersion.h"
#include "core/session/Prompts.h"
#include "core/session/ServiceHosts.h"
#include "core/session/Session.h"
#include "core/settings/BackgroundTasks.h"
#include "core/storage/ListFiles.h"
#include "platform/AppServiceConnection.h"
#include "platform/ApplicationData.h"
#include "platform/Launcher.h"
#include "platform/TileUpdater.h"

#include <QQuickWindow>


// Null and objects of another type give nullopt, while an empty list gives an empty result, so a
// caller can tell the two apart.
std::optional<QStringList> SubInfoToSubRedditNameConverter::Convert(const QObject *value)
{
    const auto *list = dynamic_cast<const SubRedditInfoCollection *>(value);
    if (!list)
        return std::nullopt;
    QStringList names;
    // A null entry becomes an empty name instead of being skipped, so name positions still match
    // list positions.
    for (const auto &entry : list->Items())
        names.append(entry ? entry->Name() : QString());
    return names;
}

QStringList SettingsView::SubRedditNames() const
{
    if (!m_dataContext)
        return {};
    return SubInfoToSubRedditNameConverter::Convert(m_dataContext->SubRedditList().get()).value_or(QStringList());
}

// Drops the old connections and builds them anew, so it can be called repeatedly without doubling
// signals. It calls itself again when the view model swaps its list object, since the row signals
// belong to the old object.
void SettingsView::FollowSubRedditList()
{
    for (const auto &connection : std::as_const(m_listConnections))
        QObject::disconnect(connection);
    m_listConnections.clear();
    if (m_dataContext) {
        m_listConnections.append(connect(m_dataContext, &MainPageViewModel::SubRedditListChanged, this, [this] {
            FollowSubRedditList();
        }));
        if (auto *list = m_dataContext->SubRedditList().get()) {
            m_listConnections.append(connect(list, &QAbstractItemModel::modelReset, this, &SettingsView::SubRedditNamesChanged));
            m_listConnections.append(connect(list, &QAbstractItemModel::rowsInserted, this, &SettingsView::SubRedditNamesChanged));
            m_listConnections.append(connect(list, &QAbstractItemModel::rowsRemoved, this, &SettingsView::SubRedditNamesChanged));
            m_listConnections.append(connect(list, &QAbstractItemModel::dataChanged, this, &SettingsView::SubRedditNamesChanged));
        }
    }
    // Emitted even without a view model or list, so that names shown earlier are cleared.
    emit SubRedditNamesChanged();
}

SettingsView::SettingsView(QQuickItem *parent) : platform::Page(parent) {}

SettingsView::~SettingsView()
{
    // Members are destroyed before the QObject base drops its connections. Disconnecting here
    // keeps a late signal from running a handler on members that are already gone.
    QObject::disconnect(m_activation);
    for (const auto &connection : std::as_const(m_listConnections))
        QObject::disconnect(connection);
}

void SettingsView::SetDataContext(MainPageViewModel *value)
{
    if (m_dataContext == value)
        return;
    // The pointer is set first because DataContextChanged makes bindings read both DataContext and
    // Settings again.
    m_dataContext = value;
    emit DataContextChanged();
    FollowSubRedditList();
}

void SettingsView::componentComplete()
{
    platform::Page::componentComplete();
    // A view model set by the markup wins; the parents are searched only when there is none.
    if (!m_dataContext)
        SetDataContext(MainPageViewModel::FindFrom(this));
    MainPageViewModel::StartDetached(CheckGlimraInstalled());
}

void SettingsView::itemChange(ItemChange change, const ItemChangeData &value)
{
    platform::Page::itemChange(change, value);
    // The window is null when the page leaves a scene, which removes the hook.
    if (change == ItemSceneChange)
        HookWindow(value.window);
    else if (change == ItemParentHasChanged && !m_dataContext)
        SetDataContext(MainPageViewModel::FindFrom(this));
}

// One hook per page, whatever number of loads: each activation of the window checks once.
void SettingsView::HookWindow(QQuickWindow *window)
{
    if (window == m_hookedWindow)
        return;
    // Without this, a page moved to another window would still react to the first one. On the
    // first call the connection is empty and disconnecting it does nothing.
    QObject::disconnect(m_activation);
    m_hookedWindow = window;
    if (window)
        m_activation = connect(window, &QWindow::activeChanged, this, [this] {
            // The signal is also sent when the window loses focus, so the state is tested before a
            // check starts.
            if (m_hookedWindow && m_hookedWindow->isActive())
                MainPageViewModel::StartDetached(CheckGlimraInstalled());
        });
}

QCoro::Task<> SettingsView::CheckGlimraInstalled()
{
    // The page may be closed before the answer arrives; the pointer is then null and no member is
    // touched.
    QPointer<SettingsView> self(this);
    // Counted at the start, so checks still waiting for an answer are included.
    ++m_glimraChecks;
    auto asked = platform::AppServiceConnection::IsAvailableAsync(CompanionLink::BusName());
    const bool installed = co_await std::move(asked);
    if (!self || installed == m_glimraInstalled)
        co_return;
    m_glimraInstalled = installed;
    emit GlimraInstalledChanged();
}

// Accepts only an https address with a host: an http or mailto address is refused.
bool SettingsView::StoreLinkAvailable()
{
    const QUrl url(platform::ApplicationData::LocalSettings().LookupText(GlimraStoreUrlKey));
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

QString SettingsView::VersionText()
{
    return QStringLiteral("Brindlecap v") + GetAppVersion::Get();
}

QString SettingsView::ClientId()
{
    return ServiceHosts::OAuthClientId();
}

// A missing account name and an empty one both count as signed out.
bool SettingsView::SignedIn()
{
    return Session::AccountName && !Session::AccountName->isEmpty();
}

QString SettingsView::RedirectUri()
{
    return ServiceHosts::OAuthRedirectUri();
}

// The id is fixed while an account is signed in. Outer spaces are removed before the check, so "
// abc-1 " is tested and stored as "abc-1". A refused id leaves the stored one unchanged.
QString SettingsView::SetClientId(const QString &id)
{
    if (SignedIn())
        return QStringLiteral("Sign out to change the client id.");
    const QString text = id.trimmed();
    if (!ServiceHosts::IsPlainId(text))
        return QStringLiteral("A client id holds only letters, digits, hyphens and underscores.");
    platform::ApplicationData::LocalSettings().Insert(ServiceHosts::OAuthClientIdKey, text);
    emit ClientIdChanged();
    return {};
}

void SettingsView::PromptRestart(const QString &text)
{
    // The text is passed as a parameter, not captured: parameters are copied into the coroutine's
    // frame, while captures would vanish with the lambda object as soon as this statement ends.
    MainPageViewModel::StartDetached([](QString message) -> QCoro::Task<> {
        auto asked = prompts::ShowYesNoDialog(message);
        // Any answer other than "Yes" leaves the app running.
        if (co_await std::move(asked) == QLatin1String("Yes"))
            prompts::Exit();
    }(text));
}

void SettingsView::AccentColorChosen()
{
    PromptRestart(QStringLiteral(
        "Any changes made to your accent color will not take effect until the app is restarted.  Would you like to close the app now?"));
}

void SettingsView::CommentViewChosen()
{
    PromptRestart(QStringLiteral(
        "Changing comment viewing mode will not take effect until the app is restarted.  Would you like to close the app now?"));
}

void SettingsView::HeaderPositionChosen()
{
    // In the default header mode nothing is hidden.
    if (m_dataContext && m_dataContext->HeaderMode() != Mode::Default)
        emit Events().HideHeader();
}

void SettingsView::LiveTileToggled(bool on)
{
    // Switching on needs no work here; switching off clears the tile at once.
    if (!on)
        platform::TileUpdater::Clear();
}

void SettingsView::NotificationsToggled(bool on)
{
    if (on)
        MainPageViewModel::StartDetached([]() -> QCoro::Task<> {
            // A scheduler that refuses is not the page's business: the toggle stays as set.
            try {
                auto registered = BackgroundTasks::SetUp();
                co_await std::move(registered);
            } catch (...) {
            }
        }());
}

void SettingsView::ResetHistory()
{
    MainPageViewModel::StartDetached(ResetHistoryAsync());
}

QCoro::Task<> SettingsView::ResetHistoryAsync()
{
    // The list in memory is emptied before the first wait, and the stored history is then
    // overwritten even if there is no view model. No member is used after a wait, so no guard
    // pointer is needed.
    if (m_dataContext && m_dataContext->ViewedPostList())
        m_dataContext->ViewedPostList()->clear();
    auto saved = SaveLoadViewedPostHistory::Save({});
    co_await std::move(saved);
    auto shown = prompts::ShowDone(QStringLiteral("Browsing history cleared! Refresh your subreddit to see changes."));
    co_await std::move(shown);
}

void SettingsView::ShowChangelog()
{
    if (m_dataContext)
        MainPageViewModel::StartDetached(m_dataContext->OpenCommand(ViewCommand::Kind::ShowUpdateNotes, {}, {}));
}

void SettingsView::ContactDev()
{
    MainPageViewModel::StartDetached(ContactDevAsync());
}

QCoro::Task<> SettingsView::ContactDevAsync()
{
    // An address in local settings takes precedence over the built-in one.
    QString address = platform::ApplicationData::LocalSettings().LookupText(FeedbackEmailKey);
    if (address.isEmpty())
        address = DefaultFeedbackEmail;
    QUrl uri;
    uri.setScheme(QStringLiteral("mailto"));
    uri.setPath(address);
    auto launched = platform::Launcher::LaunchUriAsync(uri);
    if (!co_await std::move(launched)) {
        auto shown = prompts::ShowDialog(QStringLiteral("Error launching email."));
        co_await std::move(shown);
    }
}

void SettingsView::InstallGlimra()
{
    // Tested again here because markup can call this method whatever StoreLinkAvailable says. The
    // address goes in as a parameter so that it outlives the lambda.
    if (StoreLinkAvailable())
        MainPageViewModel::StartDetached([](QUrl url) -> QCoro::Task<> {
            auto launched = platform::Launcher::LaunchUriAsync(url);
            co_await std::move(launched);
        }(QUrl(platform::ApplicationData::LocalSettings().LookupText(GlimraStoreUrlKey))));
}

void SettingsView::SetupGlimra()
{
    // The page name must match the one tested in OnNavigatingFrom.
    if (Navigation *navigation = Navigation::Instance())
        MainPageViewModel::StartDetached(navigation->NavigateTo(QStringLiteral("GlimraSetupView"), {}));
}

void SettingsView::WallpaperChosen(const QString &subreddit)
{
    // The choice is applied only while wallpaper updates are allowed; otherwise this call does
    // nothing.
    if (m_dataContext && m_dataContext->AppSettings() && m_dataContext->AppSettings()->AllowWallpaperUpdate())
        MainPageViewModel::StartDetached(WallpaperPipeline::ApplyChoice(WallpaperPipeline::Purpose::Wallpaper, subreddit,
                                             m_dataContext->AppSettings()->ScreenOrientation()));
}

void SettingsView::LockscreenChosen(const QString &subreddit)
{
    // Same path as the wallpaper, but behind the lock screen's own permission.
    if (m_dataContext && m_dataContext->AppSettings() && m_dataContext->AppSettings()->AllowLockscreenUpdate())
        MainPageViewModel::StartDetached(WallpaperPipeline::ApplyChoice(WallpaperPipeline::Purpose::Lockscreen, subreddit,
                                             m_dataContext->AppSettings()->ScreenOrientation()));
}

void SettingsView::OnNavigatingFrom(const QString &targetPageType)
{
    platform::Page::OnNavigatingFrom(targetPageType);
    // The setup page counts as part of the settings: the header mode stays and no exit is
    // announced.
    if (targetPageType == QLatin1String("GlimraSetupView"))
        return;
    // Going to PostListView restores the default header; another target, such as a profile page,
    // gets the small one with buttons.
    if (m_dataContext)
        m_dataContext->SetHeaderMode(targetPageType == QLatin1String("PostListView") ? Mode::Default : Mode::SmallWithButtons);
    emit Events().exitingSettingsPage();
}
