#include "core/settings/AppSettings.h"

#include "core/settings/BackgroundTasks.h"
#include "core/session/Session.h"
#include "core/session/SessionEvents.h"
#include "platform/ApplicationData.h"
#include "platform/Colors.h"
#include "platform/SystemInfo.h"

#include <QLoggingCategory>
#include <QPointer>
#include <exception>

Q_LOGGING_CATEGORY(lcSettings, "brindlecap.settings")

namespace {
const QString kDark = QStringLiteral("Dark");

// Before loading a text holds no value, which differs from the empty text a setter may store.
bool SameText(const QString &a, const QString &b)
{
    return a.isNull() == b.isNull() && a == b;
}

QString NonNull(QString text)
{
    if (text.isNull())
        text = QString(0, QChar());
    return text;
}

bool IsMobile()
{
    return platform::DeviceFamily() == QLatin1String("Windows.Mobile");
}

bool IsDesktopOrXbox()
{
    const QString family = platform::DeviceFamily();
    return family == QLatin1String("Windows.Desktop") || family == QLatin1String("Windows.Xbox");
}

} // namespace

AppSettings::AppSettings(QObject *parent)
    : ViewModelBase(parent), localSettings(platform::ApplicationData::LocalSettings())
{
    SetMenuPositionOptions({QStringLiteral("Top"), QStringLiteral("Bottom")});
    SetThemeOptions({kDark, QStringLiteral("Light")});
    QList<AccentColorChoices> choices;
    choices.append({QStringLiteral("System Accent Color"), platform::AppResources::Instance().SystemAccentColor()});
    for (const auto &named : NamedColors()) {
        if (named.Name != QLatin1String("Gold"))
            choices.append(named);
    }
    SetColorChoices(choices);
    // Runs up to its first unfinished wait; the rest continues on this thread.
    auto loading = GetSavedValues();
}

// ---- loading ----

std::optional<bool> AppSettings::LookupBool(const char *key, bool *wrongType) const
{
    *wrongType = false;
    const auto value = localSettings.Lookup(QString::fromLatin1(key));
    if (!value)
        return std::nullopt;
    if (value->typeId() != QMetaType::Bool) {
        qCWarning(lcSettings) << "setting" << key << "is not a boolean; the default is used";
        *wrongType = true;
        return std::nullopt;
    }
    return value->toBool();
}

std::optional<QString> AppSettings::LookupTextForm(const char *key) const
{
    const auto value = localSettings.Lookup(QString::fromLatin1(key));
    if (!value)
        return std::nullopt;
    switch (value->typeId()) {
    case QMetaType::Bool:
        return value->toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return QString::number(value->toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return NonNull(value->toString());
    }
}

std::optional<QString> AppSettings::LookupText(const char *key, bool *wrongType) const
{
    *wrongType = false;
    const auto value = localSettings.Lookup(QString::fromLatin1(key));
    if (!value)
        return std::nullopt;
    if (value->typeId() != QMetaType::QString) {
        qCWarning(lcSettings) << "setting" << key << "is not a text; the default is used";
        *wrongType = true;
        return std::nullopt;
    }
    return NonNull(value->toString());
}

void AppSettings::LoadBool(const char *key, bool fallback, void (AppSettings::*setter)(bool), bool (AppSettings::*getter)() const)
{
    bool wrongType = false;
    const auto stored = LookupBool(key, &wrongType);
    (this->*setter)(stored.value_or(fallback));
    if (wrongType)
        localSettings.Insert(QString::fromLatin1(key), (this->*getter)());
}

void AppSettings::LoadTextForm(const char *key, const QString &fallback, void (AppSettings::*setter)(const QString &))
{
    (this->*setter)(LookupTextForm(key).value_or(fallback));
}

void AppSettings::LoadText(const char *key, const QString &fallback, void (AppSettings::*setter)(const QString &),
                           QString (AppSettings::*getter)() const)
{
    bool wrongType = false;
    const auto stored = LookupText(key, &wrongType);
    (this->*setter)(stored.value_or(fallback));
    if (wrongType)
        localSettings.Insert(QString::fromLatin1(key), (this->*getter)());
}

QCoro::Task<> AppSettings::GetSavedValues()
{
    QPointer<AppSettings> self(this);
    try {
        LoadTextForm("SelectedPositionPortrait", IsMobile() ? QStringLiteral("Bottom") : QStringLiteral("Top"),
                     &AppSettings::SetSelectedPositionPortrait);
        LoadBool("UsePageTransitionAnimations", true, &AppSettings::SetUsePageTransitionAnimations,
                 &AppSettings::UsePageTransitionAnimations);
        LoadBool("ShowLargePostPreview", false, &AppSettings::SetShowLargePostPreview, &AppSettings::ShowLargePostPreview);
        {
            // Assigned without the setter: nothing written, nothing raised (unless the stored value is unusable).
            bool wrongType = false;
            _filterNSFW = LookupBool("FilterNSFWContent", &wrongType).value_or(true);
            if (wrongType)
                localSettings.Insert(QStringLiteral("FilterNSFWContent"), _filterNSFW);
        }
        LoadBool("UseBlurredHeader", IsDesktopOrXbox(), &AppSettings::SetUseBlurredHeader, &AppSettings::UseBlurredHeader);
        LoadTextForm("AppTheme", kDark, &AppSettings::SetSelectedTheme);
        try {
            if (const auto name = LookupTextForm("AppAccentColor")) {
                for (const auto &choice : std::as_const(_colorChoices)) {
                    if (choice.Name == *name) {
                        SetSelectedColor(choice);
                        break;
                    }
                }
            }
        } catch (const std::exception &error) {
            qCWarning(lcSettings) << "accent colour not restored:" << error.what();
        } catch (...) {
            qCWarning(lcSettings) << "accent colour not restored";
        }
        LoadBool("IsJavaScriptEnabled", false, &AppSettings::SetIsJavaScriptEnabled, &AppSettings::IsJavaScriptEnabled);
        SessionEvents::SetAllowJavaScript(_isJavaScriptEnabled);
        LoadBool("ShowClock", false, &AppSettings::SetShowClock, &AppSettings::ShowClock);
        if (_showClock)
            co_await ShowSystemClock();
        else
            co_await HideSystemClock();
        if (!self)
            co_return;
        LoadBool("TrimPostTitle", true, &AppSettings::SetTrimPostTitle, &AppSettings::TrimPostTitle);
        try {
            bool wrongType = false;
            const auto notifications = LookupBool("GetNotifications", &wrongType);
            if (!notifications) {
                SetShowNotifications(true);
                if (wrongType)
                    localSettings.Insert(QStringLiteral("GetNotifications"), true);
                co_await BackgroundTasks::SetUp();
            } else {
                SetShowNotifications(*notifications);
                if (*notifications)
                    co_await BackgroundTasks::SetUp();
            }
        } catch (const std::exception &error) {
            qCWarning(lcSettings) << "background tasks not set up:" << error.what();
        } catch (...) {
            qCWarning(lcSettings) << "background tasks not set up";
        }
        if (!self)
            co_return;
        LoadBool("ShowLiveTile", true, &AppSettings::SetShowLiveTile, &AppSettings::ShowLiveTile);
        LoadTextForm("LiveTileSubReddit", QStringLiteral("EarthPorn"), &AppSettings::SetLiveTileSubReddit);
        LoadBool("AllowWallpaperUpdate", false, &AppSettings::SetAllowWallpaperUpdate, &AppSettings::AllowWallpaperUpdate);
        LoadTextForm("WallpaperSubReddit", NonNull(QString()), &AppSettings::SetWallpaperSubReddit);
        LoadBool("AllowLockscreenUpdate", false, &AppSettings::SetAllowLockscreenUpdate, &AppSettings::AllowLockscreenUpdate);
        LoadTextForm("LockscreenSubReddit", NonNull(QString()), &AppSettings::SetLockscreenSubReddit);
        LoadBool("IncludeStickyPostsInLiveTile", false, &AppSettings::SetIncludeStickyPostsInLiveTile,
                 &AppSettings::IncludeStickyPostsInLiveTile);
        LoadBool("ShowKarmaInLiveTile", false, &AppSettings::SetShowKarmaInLiveTile, &AppSettings::ShowKarmaInLiveTile);
        SetCommentViewingOptions({QStringLiteral("Tap to view"), QStringLiteral("Swipe to view"), QStringLiteral("Swipe to view fancy")});
        LoadText("CommentView", IsDesktopOrXbox() ? QStringLiteral("Swipe to view fancy") : QStringLiteral("Swipe to view"),
                 &AppSettings::SetCommentViewingMode, &AppSettings::CommentViewingMode);
        SetCommentSortOptions({QStringLiteral("Best"), QStringLiteral("Top"), QStringLiteral("New"),
                               QStringLiteral("Controversial"), QStringLiteral("Old")});
        LoadText("SelectedCommentSort", QStringLiteral("Best"), &AppSettings::SetSelectedCommentSort, &AppSettings::SelectedCommentSort);
        SetSubSortOptions({QStringLiteral("Hot"), QStringLiteral("New"), QStringLiteral("Rising"),
                           QStringLiteral("Controversial"), QStringLiteral("Gilded")});
        LoadText("SelectedSubSort", QStringLiteral("Hot"), &AppSettings::SetSelectedSubSort, &AppSettings::SelectedSubSort);
        LoadBool("AllowSwipeToVoteComments", false, &AppSettings::SetAllowSwipeToVoteComments,
                 &AppSettings::AllowSwipeToVoteComments);
    } catch (const std::exception &error) {
        // The later options keep their initial values; the app goes on.
        SessionEvents::ReportUnhandled(QStringLiteral("Loading the settings stopped: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        SessionEvents::ReportUnhandled(QStringLiteral("Loading the settings stopped."));
    }
    if (self)
        _loaded = true;
}

// ---- setters ----

bool AppSettings::StoreBool(bool &field, bool value, const char *key, const char *propertyName)
{
    if (field == value)
        return false;
    field = value;
    localSettings.Insert(QString::fromLatin1(key), value);
    OnPropertyChanged(QString::fromLatin1(propertyName));
    return true;
}

bool AppSettings::StoreText(QString &field, const QString &value, const char *key, const char *propertyName)
{
    if (SameText(field, value))
        return false;
    field = value;
    localSettings.Insert(QString::fromLatin1(key), NonNull(value));
    OnPropertyChanged(QString::fromLatin1(propertyName));
    return true;
}

void AppSettings::SetSelectedPositionPortrait(const QString &value)
{
    StoreText(_selectedPositionPortrait, value, "SelectedPositionPortrait", "SelectedPositionPortrait");
}

void AppSettings::SetUsePageTransitionAnimations(bool value)
{
    StoreBool(_usePageTransitionAnimations, value, "UsePageTransitionAnimations", "UsePageTransitionAnimations");
}

void AppSettings::SetShowLargePostPreview(bool value)
{
    StoreBool(_showLargePostPreview, value, "ShowLargePostPreview", "ShowLargePostPreview");
}

void AppSettings::SetFilterNSFW(bool value)
{
    StoreBool(_filterNSFW, value, "FilterNSFWContent", "FilterNSFW");
}

void AppSettings::SetUseBlurredHeader(bool value)
{
    StoreBool(_useBlurredHeader, value, "UseBlurredHeader", "UseBlurredHeader");
}

void AppSettings::SetSelectedTheme(const QString &value)
{
    if (SameText(_selectedTheme, value))
        return;
    _selectedTheme = value;
    localSettings.Insert(QStringLiteral("AppTheme"), NonNull(value));
    const bool dark = value == kDark;
    // Before the main page has loaded there is no changer: App applies the stored theme at start.
    SessionEvents::RequestTheme(dark);
    RecolourTitleBar(dark);
    OnPropertyChanged(QStringLiteral("SelectedTheme"));
}

void AppSettings::RecolourTitleBar(bool dark)
{
    Q_UNUSED(dark);
    if (!platform::IsTypePresent(QStringLiteral("Windows.UI.ViewManagement.ApplicationView")))
        return;
    // The window manager draws the title bar here; the app has no colours to give it.
}

void AppSettings::SetSelectedColor(const std::optional<AccentColorChoices> &value)
{
    if (_selectedColor == value)
        return;
    _selectedColor = value;
    if (value)
        localSettings.Insert(QStringLiteral("AppAccentColor"), NonNull(value->Name));
    else
        localSettings.Remove(QStringLiteral("AppAccentColor"));
    OnPropertyChanged(QStringLiteral("SelectedColor"));
}

QVariant AppSettings::SelectedColorVariant() const
{
    return _selectedColor ? QVariant::fromValue(*_selectedColor) : QVariant();
}

void AppSettings::SetSelectedColorVariant(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<AccentColorChoices>())
        SetSelectedColor(value.value<AccentColorChoices>());
    else if (!value.isValid() || value.isNull())
        SetSelectedColor(std::nullopt);
    else
        qCWarning(lcSettings) << "ignored an accent colour that is not a choice";
}

void AppSettings::SetIsJavaScriptEnabled(bool value)
{
    if (_isJavaScriptEnabled == value)
        return;
    _isJavaScriptEnabled = value;
    localSettings.Insert(QStringLiteral("IsJavaScriptEnabled"), value);
    SessionEvents::SetAllowJavaScript(value);
    OnPropertyChanged(QStringLiteral("IsJavaScriptEnabled"));
}

void AppSettings::SetShowClock(bool value)
{
    StoreBool(_showClock, value, "ShowClock", "ShowClock");
}

void AppSettings::SetTrimPostTitle(bool value)
{
    StoreBool(_trimPostTitle, value, "TrimPostTitle", "TrimPostTitle");
}

void AppSettings::SetShowNotifications(bool value)
{
    StoreBool(_showNotifications, value, "GetNotifications", "ShowNotifications");
}

void AppSettings::SetShowLiveTile(bool value)
{
    StoreBool(_showLiveTile, value, "ShowLiveTile", "ShowLiveTile");
}

void AppSettings::SetCommentViewingMode(const QString &value)
{
    if (SameText(_commentViewingMode, value))
        return;
    _commentViewingMode = value;
    localSettings.Insert(QStringLiteral("CommentView"), NonNull(value));
    Session::CommentViewingMode = value;
    OnPropertyChanged(QStringLiteral("CommentViewingMode"));
}

void AppSettings::SetSelectedCommentSort(const QString &value)
{
    StoreText(_selectedCommentSort, value, "SelectedCommentSort", "SelectedCommentSort");
}

void AppSettings::SetSelectedSubSort(const QString &value)
{
    StoreText(_selectedSubSort, value, "SelectedSubSort", "SelectedSubSort");
}

void AppSettings::SetAllowSwipeToVoteComments(bool value)
{
    StoreBool(_allowSwipeToVoteComments, value, "AllowSwipeToVoteComments", "AllowSwipeToVoteComments");
}

void AppSettings::SetLiveTileSubReddit(const QString &value)
{
    StoreText(_liveTileSubReddit, value, "LiveTileSubReddit", "LiveTileSubReddit");
}

void AppSettings::SetIncludeStickyPostsInLiveTile(bool value)
{
    StoreBool(_includeStickyPostsInLiveTile, value, "IncludeStickyPostsInLiveTile", "IncludeStickyPostsInLiveTile");
}

void AppSettings::SetShowKarmaInLiveTile(bool value)
{
    StoreBool(_showKarmaInLiveTile, value, "ShowKarmaInLiveTile", "ShowKarmaInLiveTile");
}

void AppSettings::SetAllowWallpaperUpdate(bool value)
{
    StoreBool(_allowWallpaperUpdate, value, "AllowWallpaperUpdate", "AllowWallpaperUpdate");
}

void AppSettings::SetWallpaperSubReddit(const QString &value)
{
    StoreText(_wallpaperSubReddit, value, "WallpaperSubReddit", "WallpaperSubReddit");
}

void AppSettings::SetAllowLockscreenUpdate(bool value)
{
    StoreBool(_allowLockscreenUpdate, value, "AllowLockscreenUpdate", "AllowLockscreenUpdate");
}

void AppSettings::SetLockscreenSubReddit(const QString &value)
{
    StoreText(_lockscreenSubReddit, value, "LockscreenSubReddit", "LockscreenSubReddit");
}

void AppSettings::SetScreenOrientation(const QString &value)
{
    StoreText(_screenOrientation, value, "ScreenOrientation", "ScreenOrientation");
}

void AppSettings::SetScreenWidth(qint32 value)
{
    if (_screenWidth == value)
        return;
    _screenWidth = value;
    localSettings.Insert(QStringLiteral("ScreenWidth"), QVariant::fromValue<qint32>(value));
    OnPropertyChanged(QStringLiteral("ScreenWidth"));
}

// ---- option lists: kept and notified, never stored ----

void AppSettings::SetTextList(QStringList &field, const QStringList &value, const char *propertyName)
{
    SetIfChanged(field, value, propertyName);
}

void AppSettings::SetMenuPositionOptions(const QStringList &value)
{
    SetAndNotify(_menuPositionOptions, value, "MenuPositionOptions");
}

void AppSettings::SetThemeOptions(const QStringList &value)
{
    SetTextList(_themeOptions, value, "ThemeOptions");
}

void AppSettings::SetColorChoices(const QList<AccentColorChoices> &value)
{
    SetIfChanged(_colorChoices, value, "ColorChoices");
}

QVariantList AppSettings::ColorChoicesVariant() const
{
    QVariantList list;
    list.reserve(_colorChoices.size());
    for (const auto &choice : _colorChoices)
        list.append(QVariant::fromValue(choice));
    return list;
}

void AppSettings::SetCommentViewingOptions(const QStringList &value)
{
    SetTextList(_commentViewingOptions, value, "CommentViewingOptions");
}

void AppSettings::SetCommentSortOptions(const QStringList &value)
{
    SetTextList(_commentSortOptions, value, "CommentSortOptions");
}

void AppSettings::SetSubSortOptions(const QStringList &value)
{
    SetTextList(_subSortOptions, value, "SubSortOptions");
}

// ---- status-bar clock ----

QCoro::Task<> AppSettings::ShowSystemClock()
{
    if (!platform::IsTypePresent(QStringLiteral("Windows.UI.ViewManagement.StatusBar")))
        co_return;
    // No status bar belongs to a desktop window; there is nothing to show or colour.
}

QCoro::Task<> AppSettings::HideSystemClock()
{
    if (!platform::IsTypePresent(QStringLiteral("Windows.UI.ViewManagement.StatusBar")))
        co_return;
}
