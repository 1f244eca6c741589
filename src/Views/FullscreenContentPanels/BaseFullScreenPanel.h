#pragma once
#include "core/models/ViewRecords.h"

#include <QPointer>
#include <QQuickItem>
#include <QUrl>

// The full-screen overlay's frame: a loading ring, a back button, an open-in-browser button,
// closing by a tap on the backdrop, and the panel for the tapped link's kind, built anew on every
// change of the kind.
class BaseFullScreenPanel : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BaseFullScreenPanelBase)
    Q_PROPERTY(QObject *DataContext READ DataContext WRITE SetDataContext NOTIFY DataContextChanged)
    Q_PROPERTY(TappedLink *TappedLink READ GetTappedLink NOTIFY DataContextChanged)
    Q_PROPERTY(QString PanelType READ PanelType NOTIFY PanelChanged)
    Q_PROPERTY(bool BackButtonVisible READ BackButtonVisible NOTIFY BackButtonVisibleChanged)
public:
    explicit BaseFullScreenPanel(QQuickItem *parent = nullptr);

    QObject *DataContext() const { return m_context; }
    void SetDataContext(QObject *context);
    ::TappedLink *GetTappedLink() const { return qobject_cast<::TappedLink *>(m_context.data()); }
    QString PanelType() const { return m_panelType; }
    bool BackButtonVisible() const { return m_backVisible; }
    // How often a panel was built (tests).
    int PanelBuilds() const { return m_builds; }

    Q_INVOKABLE void UserControl_Loaded();
    Q_INVOKABLE void btnBack_Tapped();
    // `hit` is the element the tap landed on, not the backdrop that relays it.
    Q_INVOKABLE void Grid_Tapped(QQuickItem *hit);
    Q_INVOKABLE void btnOpenInBrowser_Click();
    // The deepest visible element under a point of the frame.
    Q_INVOKABLE QQuickItem *ElementAt(qreal x, qreal y) const;

    // Whether a tap on `hit` closes the overlay of `link`.
    static bool TapCloses(const ::TappedLink &link, const QQuickItem *hit);

signals:
    void DataContextChanged();
    void PanelChanged();
    void BackButtonVisibleChanged();
    // The markup builds the panel at `source` with the record as its data context.
    void buildPanel(const QUrl &source, QObject *context);

private:
    void Rebuild();
    void BuildPanel();

    QPointer<QObject> m_context;
    QMetaObject::Connection m_kindConnection;
    QString m_panelType;
    bool m_backVisible = true;
    int m_builds = 0;
    bool m_rebuildPending = false;
};
