#pragma once
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>

namespace platform {

// A page navigated to in a Frame. Pages whose markup root is a C++ class derive from this.
// The frame hands the navigation parameter to a new page as the initial property
// `navigationParameter` (markup may declare it `required`) and then calls OnNavigatedTo.
// A page whose cache mode is Enabled when the frame leaves it forward is kept (hidden, with its
// state) and shown again when the frame comes back to it.
class Page : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PageBase)
    Q_PROPERTY(QVariant navigationParameter READ NavigationParameter WRITE SetNavigationParameter NOTIFY NavigationParameterChanged)
public:
    enum class NavigationMode { New, Back };
    Q_ENUM(NavigationMode)
    enum class NavigationCacheMode { Disabled, Enabled };
    Q_ENUM(NavigationCacheMode)

    explicit Page(QQuickItem *parent = nullptr);
    virtual void OnNavigatedTo(const QVariant &parameter);
    virtual void OnNavigatedFrom();
    // Before the frame leaves the page for `targetPageType`.
    virtual void OnNavigatingFrom(const QString &targetPageType);
    QString PageTypeName() const { return m_pageType; }
    QVariant NavigationParameter() const { return m_parameter; }
    void SetNavigationParameter(const QVariant &parameter);
    // How the page was reached, for OnNavigatedTo.
    NavigationMode CurrentNavigationMode() const { return m_mode; }
    // How the page is being left, for OnNavigatingFrom: Back when the frame goes back.
    NavigationMode LeavingMode() const { return m_leaving; }
    NavigationCacheMode CacheMode() const { return m_cacheMode; }
    void SetCacheMode(NavigationCacheMode mode) { m_cacheMode = mode; }

signals:
    void NavigationParameterChanged();

private:
    friend class Frame;
    QString m_pageType;
    QVariant m_parameter;
    NavigationMode m_mode = NavigationMode::New;
    NavigationMode m_leaving = NavigationMode::New;
    NavigationCacheMode m_cacheMode = NavigationCacheMode::Disabled;
};

// A page stack with a back stack: each entry is a page type (the name of a QML type of a
// registered page module) and a parameter. The frame owns the page it shows and fills its own
// size with it.
class Frame : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FrameBase)
    Q_PROPERTY(QQuickItem *content READ Content NOTIFY Navigated)
    Q_PROPERTY(QString currentPageType READ CurrentPageType NOTIFY Navigated)
    Q_PROPERTY(bool canGoBack READ CanGoBack NOTIFY Navigated)
public:
    explicit Frame(QQuickItem *parent = nullptr);
    ~Frame() override;

    // Every QML type of the module (a linked QML module, by its URI) becomes a page type under its
    // type name. False when the module is not in the resources.
    static bool RegisterPageModule(const QString &uri);
    static bool IsPageTypeRegistered(const QString &name);
    // The registered page types with the markup that builds each.
    static QHash<QString, QUrl> RegisteredPageTypes();

    // False (and NavigationFailed) when the type is unknown or its markup fails to load; the
    // current page and the back stack stay as they were.
    Q_INVOKABLE bool Navigate(const QString &pageType, const QVariant &parameter = {});
    Q_INVOKABLE bool GoBack();
    bool CanGoBack() const { return !m_backStack.isEmpty(); }

    QQuickItem *Content() const { return m_content; }
    QString CurrentPageType() const { return m_currentType; }
    struct Entry {
        QString pageType;
        QVariant parameter;
        QPointer<QQuickItem> cached; // the page kept for the way back, if any
    };
    const QList<Entry> &BackStack() const { return m_backStack; }
    void RemoveBackEntry(int index);
    // Drops every kept page: the way back builds them anew.
    void ClearCache();

signals:
    void Navigated();
    void NavigationFailed(const QString &pageType);

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QQuickItem *Create(const QString &pageType, const QVariant &parameter);
    void Leave(const QString &targetPageType, Page::NavigationMode mode);
    void Show(QQuickItem *page, const QString &pageType, const QVariant &parameter, Page::NavigationMode mode, bool keepOld);

    QPointer<QQuickItem> m_content;
    QString m_currentType;
    QVariant m_currentParameter;
    QList<Entry> m_backStack;
};

// The registered page types for markup that builds one by name (the overlay's frame).
class PageTypes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // The markup of the type; empty when no module registered it.
    Q_INVOKABLE static QUrl UrlOf(const QString &name) { return Frame::RegisteredPageTypes().value(name); }
};

} // namespace platform
