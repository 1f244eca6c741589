#include "core/bindable/ViewModelBase.h"

#include <QHash>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QThread>

ViewModelBase::ViewModelBase(QObject *parent) : QObject(parent) {}

namespace {
// Looked up once per class and property: the NOTIFY signal index, or -1.
int NotifySignalIndex(const QMetaObject *meta, const QString &propertyName)
{
    // Per thread: records built on the pool raise notifications there too.
    thread_local QHash<QPair<const QMetaObject *, QString>, int> cache;
    const auto key = qMakePair(meta, propertyName);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    int index = -1;
    const int propertyIndex = meta->indexOfProperty(propertyName.toLatin1().constData());
    if (propertyIndex >= 0) {
        const QMetaProperty property = meta->property(propertyIndex);
        if (property.hasNotifySignal())
            index = property.notifySignalIndex();
    }
    cache.insert(key, index);
    return index;
}
} // namespace

void ViewModelBase::OnPropertyChanged(const QString &propertyName)
{
    // A change from another thread than the object's races its bindings: an object built on the pool
    // and never handed over, or one changed from the pool after it was.
    Q_ASSERT_X(thread() == QThread::currentThread(), "ViewModelBase::OnPropertyChanged",
               qPrintable(QStringLiteral("%1 changed off its object's thread").arg(propertyName)));
    const int notifyIndex = NotifySignalIndex(metaObject(), propertyName);
    if (notifyIndex >= 0) {
        const QMetaMethod notify = metaObject()->method(notifyIndex);
        if (notify.parameterCount() == 0 && isSignalConnected(notify))
            notify.invoke(this, Qt::DirectConnection);
    }
    static const QMetaMethod changed = QMetaMethod::fromSignal(&ViewModelBase::PropertyChanged);
    // Nothing is built for an object nobody listens to.
    if (isSignalConnected(changed))
        emit PropertyChanged(propertyName);
}
