#pragma once
// The keys of a list the user moves through row by row: Up and Down, Page Up and Page Down, Home
// and End move the current row and bring it into view; Enter or Return activates it. Declared
// inside the list view (or pointed at one with `view`); rows the list's delegates do not take
// themselves reach it.
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace platform {

class ListKeyNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *view READ View WRITE SetView NOTIFY ViewChanged)
public:
    explicit ListKeyNavigation(QObject *parent = nullptr);
    QQuickItem *View() const { return m_view; }
    void SetView(QQuickItem *view);
    // The row a key moves to from `current` in a list of `count` rows, `page` rows to a screen;
    // -1 for a key that does not move.
    static int Target(int key, int current, int count, int page);

signals:
    void ViewChanged();
    // The current row changed by a key.
    void moved(int index);
    void activated(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Attach(QQuickItem *view);
    void FocusChanged();
    int RowsPerPage() const;
    void Reveal(int index);
    QPointer<QQuickItem> m_view;
    QMetaObject::Connection m_focus;
};

} // namespace platform
