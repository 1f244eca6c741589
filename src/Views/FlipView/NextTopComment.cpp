#include "Views/FlipView/NextTopComment.h"

#include <QAbstractItemModel>
#include <QPropertyAnimation>
#include <QPointer>
#include <QTimer>
#include <QQuickItem>

namespace {
constexpr int ScrollMs = 250;

int Depth(const QAbstractItemModel *model, int role, int row)
{
    const QObject *comment = model->data(model->index(row, 0), role).value<QObject *>();
    return comment ? comment->property("commentDepth").toInt() : -1;
}

QQuickItem *ItemAt(QQuickItem *list, int row)
{
    QQuickItem *item = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, row));
    return item;
}

int IndexAt(QQuickItem *list, qreal y)
{
    int index = -1;
    QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, 0), Q_ARG(qreal, y));
    return index;
}

// The list's own bounds, its margins included (room kept under the last row, say).
qreal MinContentY(const QQuickItem *list)
{
    return list->property("originY").toReal() - list->property("topMargin").toReal();
}

qreal MaxContentY(const QQuickItem *list)
{
    const qreal end = list->property("originY").toReal() + list->property("contentHeight").toReal() + list->property("bottomMargin").toReal()
                      - list->height();
    return std::max(MinContentY(list), end);
}

qreal Clamped(const QQuickItem *list, qreal contentY)
{
    return std::clamp(contentY, MinContentY(list), MaxContentY(list));
}

// Puts row `index` `margin` below the top, again on later frames until its place has held a few
// rounds (rows made on the way take their heights late, more so on a loaded machine); a scroll
// by the reader or a new jump ends it.
void Settle(QPointer<QQuickItem> list, int index, qreal margin, int round, int steady)
{
    constexpr int Rounds = 40, Steady = 4;
    // The first round runs as the jump's own animation finishes.
    if (!list || list->property("moving").toBool()
        || (round > 0 && !list->findChildren<QPropertyAnimation *>(QStringLiteral("nextTopCommentScroll"), Qt::FindDirectChildrenOnly).isEmpty()))
        return;
    QMetaObject::invokeMethod(list, "forceLayout");
    QQuickItem *row = ItemAt(list, index);
    if (!row) {
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 1 /* ListView.Beginning */));
        QMetaObject::invokeMethod(list, "forceLayout");
        row = ItemAt(list, index);
    }
    bool moved = !row;
    if (row) {
        const qreal wanted = Clamped(list, row->y() - margin);
        if (std::abs(list->property("contentY").toReal() - wanted) > 1) {
            list->setProperty("contentY", wanted);
            moved = true;
        }
    }
    steady = moved ? 0 : steady + 1;
    if (steady < Steady && round + 1 < Rounds)
        QTimer::singleShot(100, list, [list, index, margin, round, steady] { Settle(list, index, margin, round + 1, steady); });
}

} // namespace

int NextTopComment::go(QQuickItem *list, qreal threshold, qreal margin)
{
    if (!list)
        return -1;
    const auto *model = qobject_cast<const QAbstractItemModel *>(list->property("model").value<QObject *>());
    const int count = list->property("count").toInt();
    if (!model || count <= 0)
        return -1;
    const int role = model->roleNames().key("modelData", -1);
    if (role < 0)
        return -1;
    // A jump still running counts from where it lands, so quick presses walk on from row to row.
    qreal top = list->property("contentY").toReal();
    for (auto *running : list->findChildren<QPropertyAnimation *>(QStringLiteral("nextTopCommentScroll"), Qt::FindDirectChildrenOnly))
        top = running->endValue().toReal();
    // The first visible row; over a header the search starts with the first row.
    const int first = std::max(0, IndexAt(list, top));
    const qreal start = top;
    for (int i = first; i < count; ++i) {
        if (Depth(model, role, i) != 0)
            continue;
        QQuickItem *row = ItemAt(list, i);
        if (!row) {
            // Beyond the realised rows: at the list's end it will never come into reach.
            if (list->property("contentY").toReal() >= MaxContentY(list))
                return -1;
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 1 /* ListView.Beginning */));
            QMetaObject::invokeMethod(list, "forceLayout");
            row = ItemAt(list, i);
            if (!row)
                return -1;
        }
        // Measured against where the reader was, not where the positioning left the list.
        const qreal y = row->y();
        if (y - start - threshold < 0)
            continue;
        // Near the list's end a row may come no higher than it is: reached as far as it can be.
        const qreal target = Clamped(list, y - margin);
        if (target <= start)
            continue;
        // Rows made on the way (above the target too) take their real heights only as they come,
        // which moves the row: once there, it is put exactly in its place until the rows settle.
        QPropertyAnimation *animation = ScrollTo(list, target);
        QObject::connect(animation, &QAbstractAnimation::finished, list, [list = QPointer<QQuickItem>(list), i, margin] { Settle(list, i, margin, 0, 0); });
        return i;
    }
    return -1;
}

QPropertyAnimation *NextTopComment::ScrollTo(QQuickItem *list, qreal contentY)
{
    for (auto *running : list->findChildren<QPropertyAnimation *>(QStringLiteral("nextTopCommentScroll"), Qt::FindDirectChildrenOnly))
        running->stop();
    auto *animation = new QPropertyAnimation(list, "contentY", list);
    animation->setObjectName(QStringLiteral("nextTopCommentScroll"));
    animation->setDuration(ScrollMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setEndValue(contentY);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}
