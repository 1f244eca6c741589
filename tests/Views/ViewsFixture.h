#pragma once
// The views over a recording view model on the fake service: a window, a frame with the
// navigation service, and helpers to build records and drive items with the mouse.
#include "ViewModelFixture.h"
#include "core/app/Navigation.h"
#include "core/models/CommentRecords.h"
#include "core/models/ViewRecords.h"
#include "platform/Frame.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

class ViewsTest : public ViewModelTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The view model, the frame and the navigation service over them.
    RecordingViewModel &Start(bool narrow = true);
    // A view of this module on its own, `width` wide, in the window.
    QQuickItem *Create(const QString &type, qreal width = 480);

    static std::shared_ptr<SubRedditPost> Post(const QString &title, int score = 10);
    static std::shared_ptr<modelComments::Data2> CommentAt(int depth, const QString &body = QStringLiteral("a comment"));

    template <typename T = QQuickItem>
    static T *Named(QObject *root, const QString &name)
    {
        return root ? root->findChild<T *>(name) : nullptr;
    }
    static QString Text(QObject *root, const QString &name);
    // A left click (or `button`) in the middle of the item.
    void Click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton);
    // A mouse drag in the window from `from` by (dx, dy), in small steps; released at the end
    // unless `release` is false.
    void Drag(QPointF from, qreal dx, qreal dy, bool release = true);
    QPointF Centre(QQuickItem *item) const;
    // Events until nothing is pending and the scene is drawn.
    void Settle();

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    QPointer<platform::Frame> frame;
    std::unique_ptr<Navigation> navigation;
    QList<QPointer<QQuickItem>> created;
};
