#pragma once
// The search overlay of the main page: a query, what to search (posts, subreddits, users), for
// posts a sort, a time window and the limit to the subreddit shown; subreddit results are listed
// in it. IsShowing fades it in and slides its panel down, or back up and out.
#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "core/viewmodel/MainPageViewModel.h"

namespace customcontrols {

class SearchBarHeader : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SearchBarHeaderBase)
    Q_PROPERTY(bool isShowing READ IsShowing WRITE SetIsShowing NOTIFY IsShowingChanged)
    Q_PROPERTY(MainPageViewModel *dataContext READ ViewModel WRITE SetDataContext NOTIFY DataContextChanged)
    Q_PROPERTY(QQuickItem *header MEMBER m_header)
    Q_PROPERTY(QQuickItem *txtSearch MEMBER m_txtSearch)
    Q_PROPERTY(QQuickItem *cbSearchType MEMBER m_cbSearchType)
    Q_PROPERTY(QQuickItem *cbSort MEMBER m_cbSort)
    Q_PROPERTY(QQuickItem *cbTime MEMBER m_cbTime)
    Q_PROPERTY(QQuickItem *cbLimitSearch MEMBER m_cbLimitSearch)
    // Set by the search type.
    Q_PROPERTY(qreal PanelHeight READ PanelHeight NOTIFY TypeLayoutChanged)
    Q_PROPERTY(bool FiltersVisible READ FiltersVisible NOTIFY TypeLayoutChanged)
    Q_PROPERTY(qreal ListTopMargin READ ListTopMargin NOTIFY TypeLayoutChanged)
public:
    static constexpr qreal PanelOffset = 196;

    explicit SearchBarHeader(QQuickItem *parent = nullptr);

    bool IsShowing() const { return m_showing; }
    void SetIsShowing(bool showing);
    
    void SetDataContext(MainPageViewModel *context);
    MainPageViewModel *ViewModel() const;
    qreal PanelHeight() const { return m_panelHeight; }
    bool FiltersVisible() const { return m_filtersVisible; }
    qreal ListTopMargin() const { return m_listTopMargin; }

    QCoro::Task<> PerformSearch();
    QCoro::Task<> LimitChecked();
    // The limit cannot apply to the front page, all, saved or a multireddit.
    static bool CannotLimitTo(const QString &currentSubReddit);

    Q_INVOKABLE void txtSearch_KeyDown(int key);
    Q_INVOKABLE void btnSearch_Tapped();
    Q_INVOKABLE void cbLimitSearch_Checked();
    Q_INVOKABLE void cbSearchType_SelectionChanged();
    Q_INVOKABLE void lstSubSearch_SelectionChanged(QObject *item);
    Q_INVOKABLE void btnExitSearch_Tapped();
    Q_INVOKABLE void Rectangle_Tapped();

signals:
    void IsShowingChanged();
    void DataContextChanged();
    void TypeLayoutChanged();

private:
    void ShowSearchPrompt();
    QCoro::Task<> HideSearchPrompt();
    QCoro::Task<> SearchThenCollapseBack();
    QString TextOf(QQuickItem *combo) const;
    void Animate(QObject *target, const char *property, qreal to, int durationMs);

    bool m_showing = true;
    QPointer<MainPageViewModel> m_dataContext;
    QPointer<QQuickItem> m_header;
    QPointer<QQuickItem> m_txtSearch;
    QPointer<QQuickItem> m_cbSearchType;
    QPointer<QQuickItem> m_cbSort;
    QPointer<QQuickItem> m_cbTime;
    QPointer<QQuickItem> m_cbLimitSearch;
    qreal m_panelHeight = 236;
    bool m_filtersVisible = true;
    qreal m_listTopMargin = 236;
};

// A text box whose template part "SearchButton" raises SearchButtonClick.
class SearchTextBox : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SearchTextBoxBase)
    Q_PROPERTY(QQuickItem *searchButtonPart READ SearchButton WRITE SetSearchButton NOTIFY SearchButtonChanged)
public:
    using QQuickItem::QQuickItem;
    QQuickItem *SearchButton() const { return m_button; }
    void SetSearchButton(QQuickItem *button);
signals:
    void SearchButtonChanged();
    void SearchButtonClick(QObject *sender);

private slots:
    void OnSearchButtonClicked() { emit SearchButtonClick(m_button); }

private:
    QPointer<QQuickItem> m_button;
    QMetaObject::Connection m_clicked;
};

} // namespace customcontrols
