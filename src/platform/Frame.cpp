#include "platform/Frame.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcFrame, "brindlecap.frame")

namespace platform {
namespace {
QHash<QString, QUrl> &Registry()
{
    static QHash<QString, QUrl> registry;
    return registry;
}
} // namespace

Page::Page(QQuickItem *parent) : QQuickItem(parent) {}
void Page::OnNavigatedTo(const QVariant &) {}
void Page::OnNavigatedFrom() {}

Frame::Frame(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, false);
}

Frame::~Frame() = default;

void Frame::RegisterPageType(const QString &name, const QUrl &markup)
{
    Registry().insert(name, markup);
}

bool Frame::IsPageTypeRegistered(const QString &name)
{
    return Registry().contains(name);
}

QQuickItem *Frame::Create(const QString &pageType)
{
    QQmlEngine *engine = qmlEngine(this);
    auto it = Registry().constFind(pageType);
    if (!engine || it == Registry().constEnd())
        return nullptr;
    QQmlComponent component(engine, *it);
    QObject *object = component.create(qmlContext(this));
    if (!object) {
        qCWarning(lcFrame) << "page" << pageType << "failed to load:" << component.errorString();
        return nullptr;
    }
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        delete object;
        return nullptr;
    }
    return item;
}

void Frame::Show(QQuickItem *page, const QString &pageType, const QVariant &parameter)
{
    if (auto *old = qobject_cast<Page *>(m_content.data()))
        old->OnNavigatedFrom();
    if (m_content)
        m_content->deleteLater();
    page->setParentItem(this);
    page->setParent(this);
    page->setSize(size());
    m_content = page;
    m_currentType = pageType;
    m_currentParameter = parameter;
    if (auto *p = qobject_cast<Page *>(page)) {
        p->m_pageType = pageType;
        p->OnNavigatedTo(parameter);
    }
    emit Navigated();
}

bool Frame::Navigate(const QString &pageType, const QVariant &parameter)
{
    QQuickItem *page = Create(pageType);
    if (!page) {
        emit NavigationFailed(pageType);
        return false;
    }
    if (m_content)
        m_backStack.append({m_currentType, m_currentParameter});
    Show(page, pageType, parameter);
    return true;
}

bool Frame::GoBack()
{
    if (m_backStack.isEmpty())
        return false;
    const Entry entry = m_backStack.takeLast();
    QQuickItem *page = Create(entry.pageType);
    if (!page) {
        emit NavigationFailed(entry.pageType);
        return false;
    }
    Show(page, entry.pageType, entry.parameter);
    return true;
}

void Frame::RemoveBackEntry(int index)
{
    if (index >= 0 && index < m_backStack.size()) {
        m_backStack.removeAt(index);
        emit Navigated();
    }
}

void Frame::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_content)
        m_content->setSize(newGeometry.size());
}

} // namespace platform
