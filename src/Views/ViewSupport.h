#pragma once
// What every view of this module shares: the one way to the main view model, the theme colours
// the swipe indicators read, and the award strip's items.
#include "core/viewmodel/ViewEvents.h"

#include <optional>
#include <QColor>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <functional>
#include <initializer_list>
#include <memory>

class MainPageViewModel;
class SubRedditPost;
struct AllAwardsModel;

namespace views {

// The main page's view model, as every view reaches it; null without one (then a view does nothing).
MainPageViewModel *MainViewModel();

// A colour of the app's theme by its resource key ("MainColor", "SubRedditPointerOverItemBackground");
// transparent for an unknown key.
QColor ThemeColor(const QString &key);

// The award strip: one entry per award with "url" (the icon; the bundled gold icon when the award
// has none or it is not an http(s) address) and "count" (decimal text, empty when absent).
QVariantList AwardItems(const std::shared_ptr<QList<AllAwardsModel>> &awards);
QUrl FallbackAwardIcon();

// The two-way write-back of a post's box into the post: 0 up, 1 down, 2 saved.
void WritePostBox(SubRedditPost *post, int box, bool checked);
// A paged list of the view model: its end asks for the next page, and the view model's busy flag
// is the list's suppression, so no end is reported while a page loads. Lists that are absent are
// skipped; without a view model only the ends are connected.
struct PagedList {
    QQuickItem *list;
    std::function<void()> onEnd;
    bool (MainPageViewModel::*busy)() const;
    void (MainPageViewModel::*busyChanged)();
};
void HookPagedLists(QObject *context, MainPageViewModel *vm, std::initializer_list<PagedList> lists);

// Whether a control between `item` and `root` (both included) takes a press itself: a button,
// a box, a menu item.
bool IsInsideControl(QQuickItem *item, QQuickItem *root);
// The innermost item a tap at `at` (cell coordinates) in a list cell hits, where the lists' tap
// rule starts; none when the cell is none or a control of the cell takes the tap.
std::optional<QQuickItem *> CellTapSource(QQuickItem *cell, QPointF at);

// Runs `handler` with each link tapped in `markdownBlock` (a MarkdownTextBlock), for as long as
// `context` lives; nothing when the item is none.
void OnLinkTapped(QQuickItem *markdownBlock, QObject *context, std::function<void(const QString &)> handler);

} // namespace views
