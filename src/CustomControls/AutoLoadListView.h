#pragma once
// A list that tells its page when the user has scrolled close to its end, so the page can load the
// next page of items. Set on any ListView:
//     ListView { AutoLoadListView.suppressEndOfListEvent: busy; AutoLoadListView.onEndDetectedEvent: more()
// (markup reaches attached members only by names in lower case) }
// The list's own vertical scroll range stands for the template's scroll bar: its value is how far
// the content is scrolled, its maximum how far it can be.
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace customcontrols {

class AutoLoadListView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("set as an attached property on a ListView")
    QML_ATTACHED(customcontrols::AutoLoadListView)
    Q_PROPERTY(bool suppressEndOfListEvent READ SuppressEndOfListEvent WRITE SetSuppressEndOfListEvent NOTIFY SuppressEndOfListEventChanged)
public:
    explicit AutoLoadListView(QObject *list);
    static AutoLoadListView *qmlAttachedProperties(QObject *object) { return new AutoLoadListView(object); }
    // The attached object of `list`, made when it has none.
    static AutoLoadListView *Of(QObject *list);

    bool SuppressEndOfListEvent() const { return suppressEndOfListEvent; }
    void SetSuppressEndOfListEvent(bool suppress);

    // Also tells the end when the content is too short to fill the list (so it cannot be scrolled to
    // its end), once for each length of content.
    void SetEndWhenShort(bool ask);

    // Past the end: more than 95 % of a scroll range that is not empty.
    static bool IsNearEnd(qreal value, qreal maximum) { return maximum > 0 && value / maximum > 0.95; }
    // One change of the scroll value.
    void MyScrollBar_ValueChanged(qreal value, qreal maximum);

signals:
    void SuppressEndOfListEventChanged();
    void endDetectedEvent(QObject *sender);

private Q_SLOTS:
    void ContentYChanged();
    void CheckFilled();

private:
    void AutoLoadListView_Loaded();

    QPointer<QQuickItem> m_list;
    bool suppressEndOfListEvent = false;
    // The content height for which a list that does not fill its height last told its end.
    qreal m_filledAt = -1;
    bool m_endWhenShort = false;
};

} // namespace customcontrols
