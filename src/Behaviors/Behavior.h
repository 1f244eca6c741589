#pragma once
// The base of the behaviours: an object declared inside an item (or given one) that it then works
// on. It attaches once, when markup has finished creating it. Markup binds only properties named in
// lower case (isMenuOpen: vm.IsMenuOpen); the C++ accessors keep the full names.
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace behaviors {

class Behavior : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS
    Q_PROPERTY(QQuickItem *associatedObject READ AssociatedObject WRITE Attach NOTIFY AssociatedObjectChanged)
public:
    explicit Behavior(QObject *parent = nullptr);

    QQuickItem *AssociatedObject() const { return m_associated; }
    // Attaches to `item` (the first item only: a behaviour works on one item for its life).
    void Attach(QQuickItem *item);

signals:
    void AssociatedObjectChanged();

protected:
    virtual void OnAttached() {}
    // The item a behaviour declared inside `parent` works on when markup names none.
    virtual QQuickItem *DefaultAssociatedObject(QObject *parent) const { return qobject_cast<QQuickItem *>(parent); }
    void classBegin() override {}
    void componentComplete() override;

private:
    QPointer<QQuickItem> m_associated;
};

} // namespace behaviors
