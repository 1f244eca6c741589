#pragma once
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>

class QQmlComponent;

namespace platform {

// A page navigated to in a Frame. Pages whose markup root is a C++ class derive from this.
class Page : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PageBase)
public:
    explicit Page(QQuickItem *parent = nullptr);
    virtual void OnNavigatedTo(const QVariant &parameter);
    virtual void OnNavigatedFrom();
    QString PageTypeName() const { return m_pageType; }

private:
    friend class Frame;
    QString m_pageType;
};

// A page stack with a back stack: each entry is a page type (a registered name) and a parameter.
// The frame owns the page it shows and fills its own size with it.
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

    // Page types are registered once per process, by name, with the markup that builds them.
    static void RegisterPageType(const QString &name, const QUrl &markup);
    static bool IsPageTypeRegistered(const QString &name);

    // False (and NavigationFailed) when the type is unknown or its markup fails to load.
    Q_INVOKABLE bool Navigate(const QString &pageType, const QVariant &parameter = {});
    Q_INVOKABLE bool GoBack();
    bool CanGoBack() const { return !m_backStack.isEmpty(); }

    QQuickItem *Content() const { return m_content; }
    QString CurrentPageType() const { return m_currentType; }
    struct Entry {
        QString pageType;
        QVariant parameter;
    };
    const QList<Entry> &BackStack() const { return m_backStack; }
    void RemoveBackEntry(int index);

signals:
    void Navigated();
    void NavigationFailed(const QString &pageType);

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QQuickItem *Create(const QString &pageType);
    void Show(QQuickItem *page, const QString &pageType, const QVariant &parameter);

    QPointer<QQuickItem> m_content;
    QString m_currentType;
    QVariant m_currentParameter;
    QList<Entry> m_backStack;
};

} // namespace platform
