/*
 * Runs the search overlay: fades and slides it, reads its QML controls by property name and hands
 * the query to the view model. The tap and key handlers are plain functions that start coroutines
 * through Detach, so a standard exception there ends in the app's handler. Both search triggers
 * share one path, where SearchThenCollapseBack awaits PerformSearch and then hides the back
 * button. The controls and the view model are held by weak pointers that can turn null, and a
 * coroutine that touches the header after a wait first checks that it still exists.
 */
#include "CustomControls/SearchBarHeader.h"

#include "Behaviors/AnimationRows.h"
#include "CustomControls/HeaderControls.h"
#include "core/app/App.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "platform/Delay.h"
#include "platform/SystemNavigation.h"

#include <QPropertyAnimation>

using namespace std::chrono_literals;

namespace customcontrols {
namespace {
void Detach(QCoro::Task<> task)
{
    // The task is a parameter rather than a capture, so it lives in the coroutine's frame; the
    // lambda itself is a temporary, gone at the end of this statement.
    [](QCoro::Task<> body) -> QCoro::Task<> {
        try {
            co_await std::move(body);
        } catch (const std::exception &error) {
            App::Current_UnhandledException(QString::fromUtf8(error.what()));
        }
    }(std::move(task));
}

void CollapseBackButton()
{
    platform::SystemNavigationManager::Instance().SetAppViewBackButtonVisible(false);
}
} // namespace

SearchBarHeader::SearchBarHeader(QQuickItem *parent) : QQuickItem(parent) {}

// The flag starts out true, so a first call with true does nothing. It changes before either
// animation starts, because HideSearchPrompt reads it again after its wait.
void SearchBarHeader::SetIsShowing(bool showing)
{
    if (m_showing == showing)
        return;
    m_showing = showing;
    emit IsShowingChanged();
    if (showing)
        ShowSearchPrompt();
    else
        Detach(HideSearchPrompt());
}

void SearchBarHeader::SetDataContext(MainPageViewModel *context)
{
    if (m_dataContext == context)
        return;
    m_dataContext = context;
    emit DataContextChanged();
}

MainPageViewModel *SearchBarHeader::ViewModel() const
{
    return m_dataContext;
}

// No start value is set, so the property moves from whatever it holds when the animation starts;
// hiding halfway through a fade continues from there.
void SearchBarHeader::Animate(QObject *target, const char *property, qreal to, int durationMs)
{
    if (!target)
        return;
    auto *animation = new QPropertyAnimation(target, property, this);
    animation->setEndValue(to);
    animation->setDuration(int(platform::Scaled(std::chrono::milliseconds(durationMs)).count()));
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void SearchBarHeader::ShowSearchPrompt()
{
    setEnabled(true);
    setVisible(true);
    // Both properties are put at their hidden values first, since Animate starts from the current
    // ones.
    setOpacity(0);
    SetOffsetY(m_header, -PanelOffset);
    Animate(this, "opacity", 1, 300);
    Animate(m_header ? behaviors::OffsetTransform(m_header, false) : nullptr, "y", 0, 400);
}

QCoro::Task<> SearchBarHeader::HideSearchPrompt()
{
    QPointer<SearchBarHeader> self(this);
    // While it fades, the page under it takes the clicks: the menu or the search button clicked
    // at once opens at the first click.
    setEnabled(false);
    Animate(this, "opacity", 0, 300);
    Animate(m_header ? behaviors::OffsetTransform(m_header, false) : nullptr, "y", -PanelOffset, 400);
    // As long as the slide's nominal time, the longer of the two animations. The header may be
    // destroyed meanwhile, hence the weak pointer.
    co_await platform::Delay(400ms);
    // Shown again meanwhile: stays.
    if (self && !m_showing)
        setVisible(false);
}

QString SearchBarHeader::TextOf(QQuickItem *combo) const
{
    return combo ? combo->property("currentText").toString() : QString();
}

// Apart from "/m/", which counts anywhere in the name, the match is on the whole, case-sensitive
// string: "/r/all" is refused, "/r/allthings" is not.
bool SearchBarHeader::CannotLimitTo(const QString &current)
{
    return current == QLatin1String("frontpage") || current == QLatin1String("all") || current == QLatin1String("/r/all")
        || current == QLatin1String("saved") || current.contains(QLatin1String("/m/"));
}

QCoro::Task<> SearchBarHeader::PerformSearch()
{
    QPointer<MainPageViewModel> vm(ViewModel());
    if (!vm)
        co_return;
    vm->SetCurrentSortMode(QStringLiteral(""));
    const QString type = TextOf(m_cbSearchType);
    QString query = m_txtSearch ? m_txtSearch->property("text").toString() : QString();
    if (m_cbLimitSearch && m_cbLimitSearch->property("checked").toBool()) {
        const QString current = vm->CurrentSubReddit();
        // Checked again here because the subreddit can change after the box was ticked. The search
        // still runs, only without the limit.
        if (CannotLimitTo(current))
            m_cbLimitSearch->setProperty("checked", false);
        else
            query = QStringLiteral("subreddit:") + QString(current).remove(QStringLiteral("/r/")) + u' ' + query;
    }
    // Only posts have a sort and a time window. A missing type box yields an empty type and so
    // takes the other branch.
    if (type == QLatin1String("Post"))
        co_await vm->StartSearch(type, query, TextOf(m_cbSort), TextOf(m_cbTime));
    else
        co_await vm->StartSearch(type, query);
}

QCoro::Task<> SearchBarHeader::SearchThenCollapseBack()
{
    // If the search throws, the next line is skipped and the back button stays as it was.
    co_await PerformSearch();
    CollapseBackButton();
}

void SearchBarHeader::txtSearch_KeyDown(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    // Off and on again: the box gives up the focus.
    if (m_txtSearch) {
        m_txtSearch->setEnabled(false);
        m_txtSearch->setEnabled(true);
    }
    Detach(SearchThenCollapseBack());
}

void SearchBarHeader::btnSearch_Tapped()
{
    Detach(SearchThenCollapseBack());
}

QCoro::Task<> SearchBarHeader::LimitChecked()
{
    QPointer<SearchBarHeader> self(this);
    MainPageViewModel *vm = ViewModel();
    if (!vm)
        co_return;
    const QString current = vm->CurrentSubReddit();
    if (!CannotLimitTo(current))
        co_return;
    // The box stays ticked until this wait returns, and by then the header or the box may be gone.
    co_await App::ShowDialog(QStringLiteral("Cannot limit search to '") + current
                             + QStringLiteral(".' Please select a subreddit if you'd like to search it."));
    if (self && m_cbLimitSearch)
        m_cbLimitSearch->setProperty("checked", false);
}

void SearchBarHeader::cbLimitSearch_Checked()
{
    Detach(LimitChecked());
}

void SearchBarHeader::cbSearchType_SelectionChanged()
{
    const bool post = TextOf(m_cbSearchType) == QLatin1String("Post");
    m_filtersVisible = post;
    // Without the filters the panel is 40 lower. All three values are set before the one signal
    // they share, so bindings read a consistent layout.
    m_panelHeight = post ? 236 : 196;
    m_listTopMargin = 236;
    emit TypeLayoutChanged();
    if (MainPageViewModel *vm = ViewModel())
        if (const auto subs = vm->SearchedSubs())
            subs->Clear();
}

void SearchBarHeader::lstSubSearch_SelectionChanged(QObject *item)
{
    MainPageViewModel *vm = ViewModel();
    const auto *sub = qobject_cast<SubRedditInfo *>(item);
    if (!vm || !sub)
        return;
    // The command's argument is only the sort; the subreddit's name travels through the view
    // model, so it must be set before Execute and is emptied afterwards.
    vm->SetSearchedSubName(sub->Name().trimmed());
    vm->LoadSearchedSub()->Execute(QStringLiteral("hot"));
    vm->SetSearchedSubName(QStringLiteral(""));
    vm->SetShowSearchPrompt(false);
}

void SearchBarHeader::btnExitSearch_Tapped()
{
    if (MainPageViewModel *vm = ViewModel())
        vm->SetShowSearchPrompt(false);
}

void SearchBarHeader::Rectangle_Tapped()
{
    MainPageViewModel *vm = ViewModel();
    if (!vm)
        return;
    // Unlike btnExitSearch_Tapped, this goes through the view model's command and also hides the
    // back button.
    vm->ShowHideSearchCommand()->Execute();
    CollapseBackButton();
}

void SearchTextBox::SetSearchButton(QQuickItem *button)
{
    if (m_button == button)
        return;
    disconnect(m_clicked);
    m_button = button;
    // Without a clickable part it is a plain text box.
    const int clicked = button ? button->metaObject()->indexOfSignal("clicked()") : -1;
    // QQuickItem declares no clicked signal, so it is looked up at run time by its exact
    // signature; a clicked signal with parameters is not found.
    if (clicked >= 0)
        m_clicked = connect(button, button->metaObject()->method(clicked), this,
                            metaObject()->method(metaObject()->indexOfSlot("OnSearchButtonClicked()")));
    emit SearchButtonChanged();
}

} // namespace customcontrols
