#pragma once
// A split view: content with a pane over it. The pane's root is the item named "PaneRoot"; the
// pane slides by the first Translate of that item (see PaneSplitView.qml). An outside tap and Esc
// ask to close the open pane, and a PaneClosing handler may cancel that.
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace platform {

class SplitViewPaneClosingEventArgs : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool Cancel MEMBER Cancel)
public:
    bool Cancel = false;
};

class SplitView : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SplitViewBase)
    Q_PROPERTY(bool IsPaneOpen READ IsPaneOpen WRITE SetIsPaneOpen NOTIFY IsPaneOpenChanged)
    // The open pane slides out: it and the light dismiss take no input, so a click lands on what
    // lies under them.
    Q_PROPERTY(bool IsPaneClosing READ IsPaneClosing WRITE SetIsPaneClosing NOTIFY IsPaneClosingChanged)
public:
    explicit SplitView(QQuickItem *parent = nullptr);
    ~SplitView() override;

    bool IsPaneOpen() const { return m_paneOpen; }
    void SetIsPaneOpen(bool open);
    bool IsPaneClosing() const { return m_paneClosing; }
    void SetIsPaneClosing(bool closing);
    // The pane slides in, not open yet: Esc is already the pane's, not the page's back.
    bool IsPaneOpening() const { return m_paneOpening; }
    void SetIsPaneOpening(bool opening) { m_paneOpening = opening; }
    // The light dismiss: raises PaneClosing and closes unless a handler cancelled. True when closed.
    Q_INVOKABLE bool RequestClosePane();

    QQuickItem *PaneRoot() const;
    // The item's first Translate transform (its "x" and "y" are the offset); null without one.
    static QQuickTransform *OffsetOf(QQuickItem *item);

signals:
    void IsPaneOpenChanged();
    void IsPaneClosingChanged();
    void PaneClosing(platform::SplitViewPaneClosingEventArgs *args);

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_paneOpen = false;
    bool m_paneClosing = false;
    bool m_paneOpening = false;
    QPointer<QQuickWindow> m_window;
};

} // namespace platform
