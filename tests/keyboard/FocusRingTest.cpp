// The focus ring: on the focused item while the keys are in use, on the current row of a focused
// list and still there after the arrows move it, and clear against what lies around it in both
// themes (3:1, as for icons and borders).
#include "AppFixture.h"
#include "CustomControls/ThemeRoles.h"
#include "platform/ApplicationData.h"
#include "platform/KeyboardFocus.h"

#include <QQuickWindow>

namespace {
class FocusRingTest : public AppFixture, public ::testing::WithParamInterface<const char *>
{
protected:
    QQuickItem *Ring() const { return Find("focusRing", window->contentItem()->parentItem()); }
    QQuickItem *PostList() const
    {
        auto *frame = qobject_cast<platform::Frame *>(Find("navFrame"));
        return frame && frame->Content() ? Find("lstPosts", frame->Content()) : nullptr;
    }
    static QRectF SceneRect(const QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }
};
} // namespace

TEST_P(FocusRingTest, MarksTheFocusedRowAfterArrowMovesAndStandsOut)
{
    platform::ApplicationData::LocalSettings().Insert(QStringLiteral("AppTheme"), QString::fromLatin1(GetParam()));
    Launch(800);
    QQuickItem *ring = Ring();
    ASSERT_TRUE(ring);
    EXPECT_FALSE(ring->isVisible()) << "no ring before a key is pressed";
    QQuickItem *list = PostList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(TabTo([&](QQuickItem *item) { return item == list->property("currentItem").value<QQuickItem *>(); }));

    for (int move = 0; move < 4; ++move) {
        SCOPED_TRACE(move);
        auto *row = list->property("currentItem").value<QQuickItem *>();
        ASSERT_TRUE(row);
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            return ring->isVisible() && platform::keyboard::IsShown(row) && SceneRect(ring).contains(SceneRect(row) & SceneRect(list));
        })) << "the ring lies on the current row";

        // The ring's line against what shows beside it, as drawn: the page just outside, the
        // row just inside (past the ring's thin inner line of the page's colour).
        QQuickItem *line = Find("focusRingOuter", ring);
        ASSERT_TRUE(line);
        const QRect r = SceneRect(line).toAlignedRect();
        const QImage shot = window->grabWindow();
        ASSERT_FALSE(shot.isNull());
        const auto pixel = [&](int x, int y) { return shot.pixelColor(QPointF(QPointF(x, y) * shot.devicePixelRatio()).toPoint()); };
        const int x = r.center().x();
        const struct {
            int onLine, outside, inside;
        } edges[] = {{r.top() + 1, r.top() - 2, r.top() + 5}, {r.bottom() - 1, r.bottom() + 2, r.bottom() - 5}};
        // Drawn in the theme's focus-ring colour, which the contrast table holds.
        const QColor role = customcontrols::ThemeRoles::Instance().role(QStringLiteral("focusRing"), QLatin1String(GetParam()) == QLatin1String("Dark") ? 1 : 0);
        for (const auto &edge : edges) {
            const QColor ringColor = pixel(x, edge.onLine);
            EXPECT_EQ(ringColor.rgb(), role.rgb()) << ringColor.name().toStdString();
            EXPECT_GE(customcontrols::ThemeRoles::Contrast(ringColor, pixel(x, edge.outside)), 3.0) << ringColor.name().toStdString() << " beside " << pixel(x, edge.outside).name().toStdString();
            EXPECT_GE(customcontrols::ThemeRoles::Contrast(ringColor, pixel(x, edge.inside)), 3.0) << ringColor.name().toStdString() << " over " << pixel(x, edge.inside).name().toStdString();
        }
        Key(Qt::Key_Down);
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, FocusRingTest, ::testing::Values("Light", "Dark"));
