/*
 * Turns page type names into QML items and shows one at a time, with a stack of the pages left
 * behind. RegisterPageModule fills a table shared by all frames and Create looks names up in it,
 * so a module has to be registered before its pages are navigated to. Navigate and GoBack take the
 * same path: Leave warns the shown page, a new or kept page is obtained, the back stack changes,
 * and Show swaps the pages.
 */
#include "platform/Frame.h"
#include "platform/FreedMemory.h"

#include <QFile>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcFrame, "brindlecap.frame")

namespace platform {
namespace {
const char kParameterProperty[] = "navigationParameter";

QHash<QString, QUrl> &Registry()
{
    static QHash<QString, QUrl> registry;
    return registry;
}
} // namespace

Page::Page(QQuickItem *parent) : QQuickItem(parent) {}
void Page::OnNavigatedTo(const QVariant &) {}
void Page::OnNavigatedFrom() {}
void Page::OnNavigatingFrom(const QString &) {}

void Page::SetNavigationParameter(const QVariant &parameter)
{
    if (parameter == m_parameter)
        return;
    m_parameter = parameter;
    emit NavigationParameterChanged();
}

Frame::Frame(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, false);
}

Frame::~Frame() = default;

bool Frame::RegisterPageModule(const QString &uri)
{
    // A module built by qt_add_qml_module lies below its URI in the resources, and its qmldir
    // names each QML type with its file ("Name 1.0 Name.qml").
    QString prefix = QLatin1String(":/") + QString(uri).replace(QLatin1Char('.'), QLatin1Char('/')) + QLatin1Char('/');
    QFile qmldir(prefix + QLatin1String("qmldir"));
    if (!qmldir.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCWarning(lcFrame) << "no QML module" << uri << "in the resources";
        return false;
    }
    QList<std::pair<QString, QString>> types;
    while (!qmldir.atEnd()) {
        // A blank line gives no words and "singleton Name 1.0 Name.qml" gives four, so neither
        // becomes a page type.
        const QStringList words = QString::fromUtf8(qmldir.readLine()).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() == 2 && words.at(0) == QLatin1String("prefer"))
            prefix = words.at(1);
        else if (words.size() == 3 && words.at(0).at(0).isUpper() && words.at(2).endsWith(QLatin1String(".qml")))
            types.append({words.at(0), words.at(2)});
    }
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    // Done after the loop so that a "prefer" line also applies to types listed above it. The
    // prefix starts with ":/", so ":/a/b/" and "Name.qml" give "qrc:/a/b/Name.qml". A name
    // registered twice keeps the later file.
    for (const auto &[name, file] : types)
        Registry().insert(name, QUrl(QStringLiteral("qrc") + prefix + file));
    return true;
}

bool Frame::IsPageTypeRegistered(const QString &name)
{
    return Registry().contains(name);
}

QHash<QString, QUrl> Frame::RegisteredPageTypes()
{
    return Registry();
}

QQuickItem *Frame::Create(const QString &pageType, const QVariant &parameter)
{
    QQmlEngine *engine = qmlEngine(this);
    auto it = Registry().constFind(pageType);
    if (!engine || it == Registry().constEnd())
        return nullptr;
    // The engine keeps the compiled markup, so a component per page costs little.
    QQmlComponent component(engine, *it, QQmlComponent::PreferSynchronous);
    if (!component.isReady()) {
        qCWarning(lcFrame) << "page" << pageType << "failed to load:" << component.errorString();
        return nullptr;
    }
    // Begun first so the parameter goes in only where the page has the property for it.
    QObject *object = component.beginCreate(qmlContext(this));
    if (!object) {
        qCWarning(lcFrame) << "page" << pageType << "failed to load:" << component.errorString();
        return nullptr;
    }
    if (object->metaObject()->indexOfProperty(kParameterProperty) >= 0)
        component.setInitialProperties(object, {{QString::fromLatin1(kParameterProperty), parameter}});
    component.completeCreate();
    auto *item = qobject_cast<QQuickItem *>(object);
    // The object can exist and still be in error, for example when a required property was left
    // unset. Nothing owns it yet, so it is deleted here.
    if (component.isError() || !item) {
        qCWarning(lcFrame) << "page" << pageType << "failed to load:" << (item ? component.errorString() : QStringLiteral("not an item"));
        delete object;
        return nullptr;
    }
    return item;
}

// Runs before the new page is built, so a page can get OnNavigatingFrom and still stay when the
// load fails; OnNavigatedFrom comes only once the swap goes ahead.
void Frame::Leave(const QString &targetPageType, Page::NavigationMode mode)
{
    if (auto *old = qobject_cast<Page *>(m_content.data())) {
        old->m_leaving = mode;
        old->OnNavigatingFrom(targetPageType);
    }
}

// The old page hears OnNavigatedFrom while it is still the content. The new one hears
// OnNavigatedTo after content, type and mode are set, so it can read them there.
void Frame::Show(QQuickItem *page, const QString &pageType, const QVariant &parameter, Page::NavigationMode mode, bool keepOld)
{
    if (auto *old = qobject_cast<Page *>(m_content.data()))
        old->OnNavigatedFrom();
    // Deletion is deferred because the navigation may have been started by a handler running
    // inside the old page.
    if (m_content && keepOld)
        m_content->setVisible(false);
    else if (m_content)
        m_content->deleteLater();
    page->setVisible(true);
    page->setParentItem(this);
    // The parent item only places the page in the scene; the QObject parent owns it, also while it
    // is kept hidden.
    page->setParent(this);
    page->setSize(size());
    m_content = page;
    m_currentType = pageType;
    m_currentParameter = parameter;
    if (auto *p = qobject_cast<Page *>(page)) {
        p->m_pageType = pageType;
        p->m_mode = mode;
        p->OnNavigatedTo(parameter);
    }
    emit Navigated();
}

bool Frame::Navigate(const QString &pageType, const QVariant &parameter)
{
    if (!Registry().contains(pageType)) {
        emit NavigationFailed(pageType);
        return false;
    }
    Leave(pageType, Page::NavigationMode::New);
    QQuickItem *page = Create(pageType, parameter);
    if (!page) {
        emit NavigationFailed(pageType);
        return false;
    }
    // Read after OnNavigatingFrom, which may switch the cache off for this trip.
    auto *old = qobject_cast<Page *>(m_content.data());
    const bool keep = old && old->CacheMode() == Page::NavigationCacheMode::Enabled;
    // Show has not run yet, so the current fields still describe the page being left. In an empty
    // frame, going to A pushes nothing, and going on to B pushes A.
    if (m_content)
        m_backStack.append({m_currentType, m_currentParameter, keep ? m_content : nullptr});
    Show(page, pageType, parameter, Page::NavigationMode::New, keep);
    return true;
}

bool Frame::GoBack()
{
    if (m_backStack.isEmpty())
        return false;
    const Entry entry = m_backStack.constLast();
    Leave(entry.pageType, Page::NavigationMode::Back);
    QQuickItem *page = entry.cached ? entry.cached.data() : Create(entry.pageType, entry.parameter);
    if (!page) {
        emit NavigationFailed(entry.pageType);
        return false;
    }
    m_backStack.removeLast();
    // There is no forward stack, so the page being left is deleted whatever its cache mode.
    Show(page, entry.pageType, entry.parameter, Page::NavigationMode::Back, false);
    ReturnFreedMemorySoon();
    return true;
}

void Frame::RemoveBackEntry(int index)
{
    if (index >= 0 && index < m_backStack.size()) {
        if (QQuickItem *kept = m_backStack.at(index).cached)
            kept->deleteLater();
        m_backStack.removeAt(index);
        emit Navigated();
    }
}

void Frame::ClearCache()
{
    for (Entry &entry : m_backStack) {
        if (entry.cached)
            entry.cached->deleteLater();
        // Cleared at once because the page lives on until its deferred deletion runs, and GoBack
        // must not show it in between.
        entry.cached = nullptr;
    }
}

void Frame::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_content)
        m_content->setSize(newGeometry.size());
}

} // namespace platform
