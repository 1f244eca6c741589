#pragma once
#include "platform/Frame.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <chrono>
#include <QtQml/qqml.h>
#include <type_traits>
#include <typeinfo>

class TappedLink;
namespace platform {
struct BackRequestedEventArgs;
}

// The single navigation service over the main page's inner frame: animated forward and back
// navigation and the back rule shared by the system back request and the app's back button.
class Navigation : public QObject
{
    Q_OBJECT
public:
    enum class AnimationType { RightOut = 0, DownOut = 1, RightIn = 2, LeftIn = 3 };
    Q_ENUM(AnimationType)

    // One transition: what is set at once, where the offset and opacity go, and how long.
    struct AnimationSpec {
        bool vertical = false;           // the offset path: y instead of x
        std::optional<QPointF> startOffset; // set at once
        std::optional<qreal> startOpacity;  // set at once
        qreal toOffset = 0;
        qreal toOpacity = 0;
        std::chrono::milliseconds offsetDuration{0};
        std::chrono::milliseconds opacityDuration{0};
        std::chrono::milliseconds delay{0};
    };
    static AnimationSpec Spec(AnimationType type);

    // The view model is read for its "TappedLink" (a TappedLink); it may be null.
    explicit Navigation(platform::Frame *innerFrame, QObject *viewModel = nullptr, QObject *parent = nullptr);
    ~Navigation() override;

    static Navigation *Instance();

    QString CurrentPageType() const;
    QString GetCurrentPage() const { return CurrentPageType(); }
    QList<platform::Frame::Entry> GetBackStack() const;

    // Not awaited by callers; each step waits for its transition.
    virtual QCoro::Task<> NavigateTo(QString pageType, QVariant parameter);
    // Goes back one page; with no page behind, the shown page is only restored.
    virtual QCoro::Task<> NavigateBack();
    QCoro::Task<> GoBackSoftwareButton();
    QCoro::Task<> RunAnimation(AnimationType type);

    void AnimateRightFadeOut(QQuickItem *page);
    void AnimateDownFadeOut(QQuickItem *page);
    void AnimateRightFadeIn(QQuickItem *page);
    void AnimateLeftFadeIn(QQuickItem *page);

    void NavigationService_BackRequested(platform::BackRequestedEventArgs *args);
    void UpdateBackButtonVisibility();
    void ShowBackButton();
    // Drops the pages the frame keeps for the way back.
    void ClearNavigationCache()
    {
        if (frame)
            frame->ClearCache();
    }

    QPointer<platform::Frame> frame;
    QPointer<QObject> vm;

private:
    // The back rule; true when the press is handled here.
    bool ApplyBackRule();
    QCoro::Task<> GoBackAnimated();
    void Animate(QQuickItem *page, AnimationType type);
    TappedLink *Overlay() const;
};

// The depth-first collector of elements of exactly type T below a parent.
class MyVisualTreeHelper
{
public:
    static constexpr qsizetype Limit = 9999999;

    // Exactly T: a C++ subclass is not, an element markup made (wrapped by the engine) is.
    template <typename T>
    static bool IsExactly(const QQuickItem *item)
    {
        const std::type_info &type = typeid(*item);
        if (type == typeid(T))
            return true;
        if constexpr (std::is_default_constructible_v<T>)
            return type == typeid(QQmlPrivate::QQmlElement<T>);
        return false;
    }

    template <typename T>
    static void FindChildren(QQuickItem *parent, QList<T *> &found)
    {
        if (!parent)
            return;
        for (QQuickItem *child : parent->childItems()) {
            if (IsExactly<T>(child))
                found.append(static_cast<T *>(child));
            if (found.size() > Limit)
                return;
            FindChildren<T>(child, found);
        }
    }
};

class GetChildren
{
public:
    // The first element of exactly type T named `name` (its objectName), depth first; or null.
    template <typename T>
    static T *ByName(QQuickItem *parent, const QString &name)
    {
        QList<T *> found;
        MyVisualTreeHelper::FindChildren<T>(parent, found);
        for (T *item : found)
            if (item->objectName() == name)
                return item;
        return nullptr;
    }
};
