/*
 * Keeps the app's options in memory and exposes them to Qt's property system, so bindings and C++
 * callers read the same fields. Construction starts a coroutine that looks up stored values by key
 * and passes them, or a fallback, to the ordinary setters. Until it reaches an option, that field
 * keeps its initialiser, which need not be the option's default. Later changes take the same
 * setters, with shared helpers that compare, store and notify. The text option lists go through a
 * helper that takes no key, so they are choices to offer, not saved values.
 */
#pragma once
#include "core/settings/AccentColorChoices.h"
#include "core/bindable/ViewModelBase.h"

#include <QCoroTask>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace platform {
// The class holds only a reference to the container, so this declaration is enough and includers
// do not pull in the platform header.
class SettingsContainer;
}

// The app's settings: one property per option over the local settings container, restored when
// the object is created and written back on every change. The background program reads several
// of the same keys, so keys, value types and defaults are shared with it.
class AppSettings : public ViewModelBase
{
    Q_OBJECT
    Q_PROPERTY(QString SelectedPositionPortrait READ SelectedPositionPortrait WRITE SetSelectedPositionPortrait NOTIFY SelectedPositionPortraitChanged)
    Q_PROPERTY(bool UsePageTransitionAnimations READ UsePageTransitionAnimations WRITE SetUsePageTransitionAnimations NOTIFY UsePageTransitionAnimationsChanged)
    Q_PROPERTY(bool ShowLargePostPreview READ ShowLargePostPreview WRITE SetShowLargePostPreview NOTIFY ShowLargePostPreviewChanged)
    Q_PROPERTY(bool FilterNSFW READ FilterNSFW WRITE SetFilterNSFW NOTIFY FilterNSFWChanged)
    Q_PROPERTY(bool UseBlurredHeader READ UseBlurredHeader WRITE SetUseBlurredHeader NOTIFY UseBlurredHeaderChanged)
    Q_PROPERTY(QString SelectedTheme READ SelectedTheme WRITE SetSelectedTheme NOTIFY SelectedThemeChanged)
    // An AccentColorChoices, or nothing while no choice is made.
    Q_PROPERTY(QVariant SelectedColor READ SelectedColorVariant WRITE SetSelectedColorVariant NOTIFY SelectedColorChanged)
    Q_PROPERTY(bool IsJavaScriptEnabled READ IsJavaScriptEnabled WRITE SetIsJavaScriptEnabled NOTIFY IsJavaScriptEnabledChanged)
    Q_PROPERTY(bool ShowClock READ ShowClock WRITE SetShowClock NOTIFY ShowClockChanged)
    Q_PROPERTY(bool TrimPostTitle READ TrimPostTitle WRITE SetTrimPostTitle NOTIFY TrimPostTitleChanged)
    Q_PROPERTY(bool ShowNotifications READ ShowNotifications WRITE SetShowNotifications NOTIFY ShowNotificationsChanged)
    Q_PROPERTY(bool ShowLiveTile READ ShowLiveTile WRITE SetShowLiveTile NOTIFY ShowLiveTileChanged)
    Q_PROPERTY(QString CommentViewingMode READ CommentViewingMode WRITE SetCommentViewingMode NOTIFY CommentViewingModeChanged)
    Q_PROPERTY(QString SelectedCommentSort READ SelectedCommentSort WRITE SetSelectedCommentSort NOTIFY SelectedCommentSortChanged)
    Q_PROPERTY(QString SelectedSubSort READ SelectedSubSort WRITE SetSelectedSubSort NOTIFY SelectedSubSortChanged)
    Q_PROPERTY(bool AllowSwipeToVoteComments READ AllowSwipeToVoteComments WRITE SetAllowSwipeToVoteComments NOTIFY AllowSwipeToVoteCommentsChanged)
    Q_PROPERTY(QString LiveTileSubReddit READ LiveTileSubReddit WRITE SetLiveTileSubReddit NOTIFY LiveTileSubRedditChanged)
    Q_PROPERTY(bool IncludeStickyPostsInLiveTile READ IncludeStickyPostsInLiveTile WRITE SetIncludeStickyPostsInLiveTile NOTIFY IncludeStickyPostsInLiveTileChanged)
    Q_PROPERTY(bool ShowKarmaInLiveTile READ ShowKarmaInLiveTile WRITE SetShowKarmaInLiveTile NOTIFY ShowKarmaInLiveTileChanged)
    Q_PROPERTY(bool AllowWallpaperUpdate READ AllowWallpaperUpdate WRITE SetAllowWallpaperUpdate NOTIFY AllowWallpaperUpdateChanged)
    Q_PROPERTY(QString WallpaperSubReddit READ WallpaperSubReddit WRITE SetWallpaperSubReddit NOTIFY WallpaperSubRedditChanged)
    Q_PROPERTY(bool AllowLockscreenUpdate READ AllowLockscreenUpdate WRITE SetAllowLockscreenUpdate NOTIFY AllowLockscreenUpdateChanged)
    Q_PROPERTY(QString LockscreenSubReddit READ LockscreenSubReddit WRITE SetLockscreenSubReddit NOTIFY LockscreenSubRedditChanged)
    Q_PROPERTY(QString ScreenOrientation READ ScreenOrientation WRITE SetScreenOrientation NOTIFY ScreenOrientationChanged)
    Q_PROPERTY(qint32 ScreenWidth READ ScreenWidth WRITE SetScreenWidth NOTIFY ScreenWidthChanged)

    Q_PROPERTY(QStringList MenuPositionOptions READ MenuPositionOptions WRITE SetMenuPositionOptions NOTIFY MenuPositionOptionsChanged)
    Q_PROPERTY(QStringList ThemeOptions READ ThemeOptions WRITE SetThemeOptions NOTIFY ThemeOptionsChanged)
    // AccentColorChoices entries.
    Q_PROPERTY(QVariantList ColorChoices READ ColorChoicesVariant NOTIFY ColorChoicesChanged)
    Q_PROPERTY(QStringList CommentViewingOptions READ CommentViewingOptions WRITE SetCommentViewingOptions NOTIFY CommentViewingOptionsChanged)
    Q_PROPERTY(QStringList CommentSortOptions READ CommentSortOptions WRITE SetCommentSortOptions NOTIFY CommentSortOptionsChanged)
    Q_PROPERTY(QStringList SubSortOptions READ SubSortOptions WRITE SetSubSortOptions NOTIFY SubSortOptionsChanged)

public:
    // Builds the fixed option lists and starts loading; returns at loading's first wait on an
    // unfinished operation (or when it has ended).
    explicit AppSettings(QObject *parent = nullptr);

    // True once loading has ended, completed or stopped by a failure.
    bool IsLoaded() const { return _loaded; }

    // The inline getters return the cached field and do not touch the container. Before loading
    // reaches a text option the result is a null QString. Returning by value is cheap because
    // QString shares its data, and the caller's copy survives a later change.
    QString SelectedPositionPortrait() const { return _selectedPositionPortrait; }
    void SetSelectedPositionPortrait(const QString &value);
    bool UsePageTransitionAnimations() const { return _usePageTransitionAnimations; }
    // LoadBool takes pointers to exactly this void(bool) setter shape and to a const bool getter.
    // An accessor whose signature changes can no longer be passed to it.
    void SetUsePageTransitionAnimations(bool value);
    bool ShowLargePostPreview() const { return _showLargePostPreview; }
    void SetShowLargePostPreview(bool value);
    bool FilterNSFW() const { return _filterNSFW; }
    void SetFilterNSFW(bool value);
    bool UseBlurredHeader() const { return _useBlurredHeader; }
    void SetUseBlurredHeader(bool value);
    QString SelectedTheme() const { return _selectedTheme; }
    // Also switches the root frame's theme (when it exists) and recolours the title bar.
    void SetSelectedTheme(const QString &value);
    // C++ callers get the typed optional, while bindings read the same field through
    // SelectedColorVariant. An empty optional means that no choice is made, so test it before
    // taking the value.
    std::optional<AccentColorChoices> SelectedColor() const { return _selectedColor; }
    // No choice after a choice removes the stored name, so the next start uses the system accent.
    void SetSelectedColor(const std::optional<AccentColorChoices> &value);
    bool IsJavaScriptEnabled() const { return _isJavaScriptEnabled; }
    void SetIsJavaScriptEnabled(bool value);
    bool ShowClock() const { return _showClock; }
    void SetShowClock(bool value);
    bool TrimPostTitle() const { return _trimPostTitle; }
    void SetTrimPostTitle(bool value);
    bool ShowNotifications() const { return _showNotifications; }
    void SetShowNotifications(bool value);
    bool ShowLiveTile() const { return _showLiveTile; }
    void SetShowLiveTile(bool value);
    // commentviewing::ModeFor matches its text exactly: "Tap to view" gives Tap, but "tap to view"
    // gives Fancy, as does the null text held before loading.
    QString CommentViewingMode() const { return _commentViewingMode; }
    void SetCommentViewingMode(const QString &value);
    QString SelectedCommentSort() const { return _selectedCommentSort; }
    void SetSelectedCommentSort(const QString &value);
    QString SelectedSubSort() const { return _selectedSubSort; }
    void SetSelectedSubSort(const QString &value);
    bool AllowSwipeToVoteComments() const { return _allowSwipeToVoteComments; }
    void SetAllowSwipeToVoteComments(bool value);
    QString LiveTileSubReddit() const { return _liveTileSubReddit; }
    void SetLiveTileSubReddit(const QString &value);
    bool IncludeStickyPostsInLiveTile() const { return _includeStickyPostsInLiveTile; }
    void SetIncludeStickyPostsInLiveTile(bool value);
    bool ShowKarmaInLiveTile() const { return _showKarmaInLiveTile; }
    void SetShowKarmaInLiveTile(bool value);
    bool AllowWallpaperUpdate() const { return _allowWallpaperUpdate; }
    void SetAllowWallpaperUpdate(bool value);
    QString WallpaperSubReddit() const { return _wallpaperSubReddit; }
    void SetWallpaperSubReddit(const QString &value);
    bool AllowLockscreenUpdate() const { return _allowLockscreenUpdate; }
    void SetAllowLockscreenUpdate(bool value);
    QString LockscreenSubReddit() const { return _lockscreenSubReddit; }
    void SetLockscreenSubReddit(const QString &value);
    QString ScreenOrientation() const { return _screenOrientation; }
    void SetScreenOrientation(const QString &value);
    // A width of 0 means none has been set yet. StoreBool and StoreText bind to bool and QString
    // fields, so this integer option cannot use either of them.
    qint32 ScreenWidth() const { return _screenWidth; }
    void SetScreenWidth(qint32 value);

    QStringList MenuPositionOptions() const { return _menuPositionOptions; }
    void SetMenuPositionOptions(const QStringList &value);
    QStringList ThemeOptions() const { return _themeOptions; }
    void SetThemeOptions(const QStringList &value);
    // Returns a reference to the member, unlike the text lists, which are returned by value. It
    // shows later SetColorChoices calls and dies with this object, so copy the list before keeping
    // it across a wait.
    const QList<AccentColorChoices> &ColorChoices() const { return _colorChoices; }
    // Reachable from C++ only: the ColorChoices property declares no WRITE, and this is neither a
    // slot nor invokable.
    void SetColorChoices(const QList<AccentColorChoices> &value);
    // An entry that becomes the viewing mode is compared as text by ModeFor. Rewording or
    // translating "Swipe to view" here would therefore select the fancy views, not just change a
    // label.
    QStringList CommentViewingOptions() const { return _commentViewingOptions; }
    void SetCommentViewingOptions(const QStringList &value);
    QStringList CommentSortOptions() const { return _commentSortOptions; }
    void SetCommentSortOptions(const QStringList &value);
    QStringList SubSortOptions() const { return _subSortOptions; }
    void SetSubSortOptions(const QStringList &value);

    // The phone status-bar clock; complete at once where there is no status bar.
    QCoro::Task<> ShowSystemClock();
    QCoro::Task<> HideSystemClock();

signals:
    // The change signals carry no value, so a receiver reads the getter, and the field must hold
    // the new value before the signal goes out. Each name also appears in a NOTIFY clause above;
    // rename both together.
    void SelectedPositionPortraitChanged();
    void UsePageTransitionAnimationsChanged();
    void ShowLargePostPreviewChanged();
    void FilterNSFWChanged();
    void UseBlurredHeaderChanged();
    void SelectedThemeChanged();
    // Serves both views of the colour, the typed optional and the QVariant property, so either
    // setter has to lead to this one signal.
    void SelectedColorChanged();
    void IsJavaScriptEnabledChanged();
    void ShowClockChanged();
    void TrimPostTitleChanged();
    void ShowNotificationsChanged();
    void ShowLiveTileChanged();
    void CommentViewingModeChanged();
    void SelectedCommentSortChanged();
    void SelectedSubSortChanged();
    void AllowSwipeToVoteCommentsChanged();
    void LiveTileSubRedditChanged();
    void IncludeStickyPostsInLiveTileChanged();
    void ShowKarmaInLiveTileChanged();
    void AllowWallpaperUpdateChanged();
    void WallpaperSubRedditChanged();
    void AllowLockscreenUpdateChanged();
    void LockscreenSubRedditChanged();
    void ScreenOrientationChanged();
    void ScreenWidthChanged();
    void MenuPositionOptionsChanged();
    void ThemeOptionsChanged();
    void ColorChoicesChanged();
    void CommentViewingOptionsChanged();
    void CommentSortOptionsChanged();
    void SubSortOptionsChanged();

private:
    // A member coroutine keeps a plain this pointer across its waits, so the object has to outlive
    // an unfinished load.
    QCoro::Task<> GetSavedValues();

    // Bridges the optional to the property system: an empty optional must come out as an invalid
    // QVariant, which bindings see as undefined.
    QVariant SelectedColorVariant() const;
    void SetSelectedColorVariant(const QVariant &value);
    // Wraps each entry in a QVariant, since bindings can walk a QVariantList but not a QList of a
    // type they do not know.
    QVariantList ColorChoicesVariant() const;

    // Notify on change with the store in between; false when the value was the same.
    bool StoreBool(bool &field, bool value, const char *key, const char *propertyName);
    // The field, key and property name must belong to the same option. Both names are const char*,
    // so swapping them still compiles and would store the value under the wrong key.
    bool StoreText(QString &field, const QString &value, const char *key, const char *propertyName);
    // Takes no key, unlike the two helpers above: the list has nowhere to be stored, and the
    // constructor builds it again at the next start.
    void SetTextList(QStringList &field, const QStringList &value, const char *propertyName);
    // Knows only dark or not dark, so the caller has to reduce the theme's text to a bool first.
    void RecolourTitleBar(bool dark);

    // Loading reads. A boolean key holding another type counts as absent; so does a text key
    // that must hold text. `wrongType` reports it so the default is written back.
    std::optional<bool> LookupBool(const char *key, bool *wrongType) const;
    // For keys that need not hold text. Without a wrongType flag the caller learns only whether
    // there is a text to use, not why there is none.
    std::optional<QString> LookupTextForm(const char *key) const;
    // An empty result has two causes that only wrongType separates: a missing key, and a key
    // holding something else, such as a number. The second needs its default written back.
    std::optional<QString> LookupText(const char *key, bool *wrongType) const;
    // Applies the value through the public setter, so loading has the same side effects as a
    // change by the user. A field starts as false, so a fallback of false is no change to a setter
    // that ignores equal values; the getter makes that case visible.
    void LoadBool(const char *key, bool fallback, void (AppSettings::*setter)(bool), bool (AppSettings::*getter)() const);
    // Needs no getter, in step with LookupTextForm, which reports no wrong type to repair.
    void LoadTextForm(const char *key, const QString &fallback, void (AppSettings::*setter)(const QString &));
    // Has the same equal-value case as LoadBool: a null QString equals an empty one under ==, so
    // an empty fallback is no change to a field not yet set.
    void LoadText(const char *key, const QString &fallback, void (AppSettings::*setter)(const QString &),
                  QString (AppSettings::*getter)() const);

    // Not owned. The container must outlive this object, and the reference has to be bound in the
    // constructor's initialiser list.
    platform::SettingsContainer &localSettings;
    // Says that loading has ended, not that it succeeded. After a failure part-way, options not
    // yet reached can still hold the initialisers below.
    bool _loaded = false;

    QString _selectedPositionPortrait;
    // False here is only a starting value; the real default is the fallback given to LoadBool.
    bool _usePageTransitionAnimations = false;
    bool _showLargePostPreview = false;
    bool _filterNSFW = false;
    bool _useBlurredHeader = false;
    QString _selectedTheme;
    // Starts empty, the same state as having no choice, so before loading the two cannot be told
    // apart without IsLoaded.
    std::optional<AccentColorChoices> _selectedColor;
    bool _isJavaScriptEnabled = false;
    bool _showClock = false;
    bool _trimPostTitle = false;
    bool _showNotifications = false;
    bool _showLiveTile = false;
    QString _commentViewingMode;
    QString _selectedCommentSort;
    QString _selectedSubSort;
    bool _allowSwipeToVoteComments = false;
    QString _liveTileSubReddit;
    bool _includeStickyPostsInLiveTile = false;
    bool _showKarmaInLiveTile = false;
    bool _allowWallpaperUpdate = false;
    QString _wallpaperSubReddit;
    bool _allowLockscreenUpdate = false;
    QString _lockscreenSubReddit;
    QString _screenOrientation;
    qint32 _screenWidth = 0;

    QStringList _menuPositionOptions;
    QStringList _themeOptions;
    QList<AccentColorChoices> _colorChoices;
    QStringList _commentViewingOptions;
    QStringList _commentSortOptions;
    QStringList _subSortOptions;
};
