#pragma once
#include "core/models/ViewRecords.h"
#include "core/viewmodel/MainPageViewModel.h"

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The base of the overlay panels here: the TappedLink the overlay shows them for, the main view
// model (given, or found above the panel once it is placed) and closing by clearing the link.
class AccountPanel : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(TappedLink *DataContext READ DataContext WRITE SetDataContext NOTIFY DataContextChanged)
    Q_PROPERTY(MainPageViewModel *ViewModel READ ViewModel WRITE SetViewModel NOTIFY ViewModelChanged)
public:
    explicit AccountPanel(QQuickItem *parent = nullptr);

    TappedLink *DataContext() const { return m_dataContext; }
    void SetDataContext(TappedLink *value);
    MainPageViewModel *ViewModel() const { return m_viewModel; }
    void SetViewModel(MainPageViewModel *value);

    // Panel closed, not loading, then no URL and no kind, in that order.
    Q_INVOKABLE void ClosePanel();

signals:
    void DataContextChanged();
    void ViewModelChanged();
    // The panel is placed and has its view model (once).
    void Loaded();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    // Started without waiting; an error goes to the last-chance handler.
    static void Start(QCoro::Task<> task);

private:
    void TryLoad();

    QPointer<TappedLink> m_dataContext;
    QPointer<MainPageViewModel> m_viewModel;
    bool m_completed = false;
    bool m_loaded = false;
};
