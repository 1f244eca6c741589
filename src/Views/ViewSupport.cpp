/*
 * Small helpers that connect views to the view model and turn its data into what the markup can
 * show. They keep no state of their own: what lasts after a call is a connection, bound to the
 * life of the objects it joins. Missing posts, lists, awards and cells are skipped or answered
 * with an empty result.
 */
#include "Views/ViewSupport.h"

#include "Converters/Converters.h"
#include "CustomControls/AutoLoadListView.h"
#include "core/models/ListingRecords.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "markdown/MarkdownTextBlock.h"
#include "platform/Colors.h"
#include "platform/TappedEventArgs.h"


namespace views {

void OnLinkTapped(QQuickItem *markdownBlock, QObject *context, std::function<void(const QString &)> handler)
{
    if (auto *block = qobject_cast<Markdown::MarkdownTextBlock *>(markdownBlock))
        QObject::connect(block, &Markdown::MarkdownTextBlock::OnMarkdownLinkTapped, context, std::move(handler));
}

void WritePostBox(SubRedditPost *post, int box, bool checked)
{
    if (!post)
        return;
    // Any number other than 0 and 1 is written as saved.
    if (box == 0)
        post->setUpvoted(checked);
    else if (box == 1)
        post->setDownvoted(checked);
    else
        post->setSaved(checked);
}

void HookPagedLists(QObject *context, MainPageViewModel *vm, std::initializer_list<PagedList> lists)
{
    using customcontrols::AutoLoadListView;
    const QPointer<MainPageViewModel> model(vm);
    for (const PagedList &l : lists) {
        if (!l.list)
            continue;
        auto *autoLoad = AutoLoadListView::Of(l.list);
        QObject::connect(autoLoad, &AutoLoadListView::endDetectedEvent, context, l.onEnd);
        if (!model)
            continue;
        // The flag is copied once by hand because the signal below reports later changes only; a
        // page already loading would be missed otherwise.
        autoLoad->SetSuppressEndOfListEvent((model->*l.busy)());
        // The list helper is the receiver, so the lambda does not run after it is destroyed. The
        // member pointer is copied because the list entry lives no longer than this call.
        QObject::connect(model, l.busyChanged, autoLoad, [model, autoLoad, busy = l.busy] {
            if (model)
                autoLoad->SetSuppressEndOfListEvent((model.data()->*busy)());
        });
    }
}

MainPageViewModel *MainViewModel()
{
    // The leading colons pick the global class, which this function's own name hides inside the
    // namespace.
    return ::MainViewModel::Instance().Current();
}

QColor ThemeColor(const QString &key)
{
    auto &resources = platform::AppResources::Instance();
    if (key == QLatin1String("MainColor"))
        return converters::Converters::Instance().MainColor();
    // Alpha 0x33 is 51 of 255, a 20% veil: black when the theme is 1, white otherwise.
    if (key == QLatin1String("SubRedditPointerOverItemBackground"))
        return resources.RequestedTheme() == 1 ? QColor(0, 0, 0, 0x33) : QColor(255, 255, 255, 0x33);
    return Qt::transparent;
}

QUrl FallbackAwardIcon()
{
    return QUrl(QStringLiteral("qrc:/Brindlecap/Views/Assets/gold_16.png"));
}

QVariantList AwardItems(const std::shared_ptr<QList<AllAwardsModel>> &awards)
{
    QVariantList items;
    if (!awards)
        return items;
    for (const AllAwardsModel &award : *awards) {
        // Only web addresses are loaded: a file or resource address from a reply must not be read.
        const QUrl url(award.url);
        const bool web = url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
        // An award without a usable address keeps its entry, so its count still shows. A count of
        // zero gives "0", an absent one an empty text.
        items.append(QVariantMap{{QStringLiteral("url"), web ? url : FallbackAwardIcon()},
                                 {QStringLiteral("count"), award.count ? QString::number(*award.count) : QString()}});
    }
    return items;
}

bool IsInsideControl(QQuickItem *item, QQuickItem *root)
{
    // Climbs from the item to the root and tests each before stopping, so a root that is itself a
    // control counts. Matching by class name covers subclasses as well, such as a check box, which
    // descends from the abstract button.
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (at->inherits("QQuickAbstractButton") || at->inherits("QQuickMenuItem"))
            return true;
        if (at == root)
            break;
    }
    return false;
}

std::optional<QQuickItem *> CellTapSource(QQuickItem *cell, QPointF at)
{
    if (!cell)
        return std::nullopt;
    const platform::TappedEventArgs args = platform::TappedEventArgs::At(cell, at);
    if (IsInsideControl(args.OriginalSource, cell))
        return std::nullopt;
    return args.OriginalSource;
}

} // namespace views
