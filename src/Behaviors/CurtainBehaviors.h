#pragma once
// The comments curtain of a single post: the post's main content slides up out of the way, the
// comment list rises into the freed space, the arrow turns over, the title fades out and the large
// comment counter fades in; the reverse lowers the curtain.
#include "Behaviors/AnimationRows.h"
#include "Behaviors/Behavior.h"

#include <QCoroTask>
#include <QPointer>

namespace behaviors {

struct CurtainParts
{
    static inline const QString Main = QStringLiteral("mainGrid");
    static inline const QString Arrow = QStringLiteral("arrow");
    static inline const QString List = QStringLiteral("lstComments");
    static inline const QString Title = QStringLiteral("titleContent");
    static inline const QString Counter = QStringLiteral("tbCommentsLarge");
    // The header strip left of the post while the comments are open.
    static inline const QString Strip = QStringLiteral("openButton");
};

constexpr qreal kCurtainListRest = 350;
constexpr qreal kCurtainListOpen = 163;
constexpr qreal kCurtainTitleSpace = 162;
// The rows both curtains run, in start order; the list is first placed at 350 when opening, and
// opens under a strip taller than the usual one when given its place.
QList<AnimationRow> CurtainOpenRows(qreal curtainDistance, qreal listOpen = kCurtainListOpen);
QList<AnimationRow> CurtainCloseRows();

// Attached to the root grid of a single-post layout that holds the five parts by name.
class CurtainBehavior2 : public behaviors::Behavior
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool viewingComments READ ViewingComments WRITE SetViewingComments NOTIFY ViewingCommentsChanged)
public:
    explicit CurtainBehavior2(QObject *parent = nullptr) : Behavior(parent) {}
    bool ViewingComments() const { return m_viewingComments; }
    void SetViewingComments(bool viewing);
    qreal CurtainDistance() const { return curtainDistance; }

signals:
    void ViewingCommentsChanged();

protected:
    void OnAttached() override;

private:
    void GetChildControlsAndVisuals();
    void RootGrid_SizeChanged();
    // The strip's height: more than the usual when larger text needs it.
    qreal TitleSpace() const;
    void OpenCurtain();
    void CloseCurtain();
    QQuickItem *PartOf(const QString &name) const;
    // A new slide takes over from one still running, as a new animation of a property does.
    void Run(const QList<AnimationRow> &rows);

    bool m_viewingComments = false;
    // Whether the open slide ran: a post already open when its view is made opens once its parts are sized.
    bool m_opened = false;
    QPointer<QAbstractAnimation> m_running;
    QPointer<QQuickItem> rootGrid;
    QPointer<QQuickItem> mainVisual, arrowVisual, lstView, titleContentVisual, largeCommentCounterVisual, stripVisual;
    qreal curtainDistance = 0;
};

// The twin whose parts are given as properties and whose moved part is the associated item itself.
// No markup uses it.
class CurtainBehavior : public behaviors::Behavior
{
    Q_OBJECT
public:
    explicit CurtainBehavior(QObject *parent = nullptr) : Behavior(parent) {}
    bool IsClosed() const { return isClosed; }
    // True runs the opening, false the closing.
    void SetIsClosed(bool value);
    void SetContent(QQuickItem *item);
    void SetArrow(QQuickItem *item);
    void SetParallaxContent(QQuickItem *item);
    void SetTitleGrid(QQuickItem *item) { m_titleGrid = item; }
    void SetTitleContent(QQuickItem *item);
    void SetLargeCommentCounter(QQuickItem *item);
    qreal Distance() const { return distance; }

private:
    void UpdateDistance();
    QCoro::Task<> Content_SizeChanged();
    QQuickItem *PartOf(const QString &name) const;

    bool isClosed = true;
    bool m_changed = false;
    QPointer<QQuickItem> m_content, m_arrow, m_parallax, m_titleGrid, m_title, m_counter;
    qreal distance = 0;
};

} // namespace behaviors
