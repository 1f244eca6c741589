/*
 * Emits Loaded once, when the item is complete and has a view model; either can come last, so
 * SetViewModel and componentComplete both end in TryLoad, and m_loaded stops a second signal.
 */
#include "Views/AccountPanels/AccountPanel.h"

AccountPanel::AccountPanel(QQuickItem *parent) : QQuickItem(parent) {}

void AccountPanel::SetDataContext(TappedLink *value)
{
    if (m_dataContext == value)
        return;
    m_dataContext = value;
    emit DataContextChanged();
}

void AccountPanel::SetViewModel(MainPageViewModel *value)
{
    if (m_viewModel == value)
        return;
    m_viewModel = value;
    emit ViewModelChanged();
    TryLoad();
}

void AccountPanel::ClosePanel()
{
    if (!m_dataContext)
        return;
    m_dataContext->setIsPanelOpen(false);
    m_dataContext->setIsLoading(false);
    m_dataContext->setUrl(QString());
    m_dataContext->setLinkType(QString());
}

void AccountPanel::componentComplete()
{
    QQuickItem::componentComplete();
    m_completed = true;
    // A view model given beforehand wins; the search runs only without one, and itemChange repeats
    // it when the panel gets a new parent later.
    if (!m_viewModel)
        SetViewModel(MainPageViewModel::FindFrom(this));
    TryLoad();
}

void AccountPanel::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemParentHasChanged && m_completed && !m_viewModel)
        SetViewModel(MainPageViewModel::FindFrom(this));
}

void AccountPanel::TryLoad()
{
    // When SetViewModel succeeds just above in componentComplete, the next TryLoad stops here.
    if (m_loaded || !m_completed || !m_viewModel)
        return;
    m_loaded = true;
    emit Loaded();
}

void AccountPanel::Start(QCoro::Task<> task)
{
    MainPageViewModel::StartDetached(std::move(task));
}
