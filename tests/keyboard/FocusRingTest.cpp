// The focus ring: on the focused item while the keys are in use, on the current row of a focused
// list and still there after the arrows move it, and clear against what lies around it in both
// themes (3:1, as for icons and borders); not after the mouse, nor for typing into a clicked field.
#include "AppFixture.h"
#include "CustomControls/ThemeRoles.h"
#include "platform/ApplicationData.h"
#include "platform/KeyboardFocus.h"

#include <QQuickWindow>
#include <functional>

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

namespace {
class FocusRingAfterMouseTest : public AppFixture
{
public:
    using AppFixture::Focused;
    using AppFixture::Key;
    using AppFixture::Settle;
    using AppFixture::Type;
    using AppFixture::shownDialogs;
    using AppFixture::vm;
    using AppFixture::window;

    QQuickItem *Ring() const { return Find("focusRing", window->contentItem()->parentItem()); }
    // The first item of that name the user sees, once there is one.
    QQuickItem *Shown(const char *name) const
    {
        QQuickItem *found = nullptr;
        testsupport::WaitUntil([&] {
            QList<QQuickItem *> queue{window->contentItem()};
            while (!queue.isEmpty() && !found) {
                QQuickItem *item = queue.takeFirst();
                if (Named(item, name) && platform::keyboard::IsShown(item))
                    found = item;
                queue << item->childItems();
            }
            return found != nullptr;
        });
        return found;
    }
    void Click(const char *name)
    {
        QQuickItem *item = Shown(name);
        ASSERT_TRUE(item) << name;
        QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        LaidOut();
    }
    QQuickItem *PostRow() const
    {
        auto *frame = qobject_cast<platform::Frame *>(Find("navFrame"));
        QQuickItem *list = frame && frame->Content() ? Find("lstPosts", frame->Content()) : nullptr;
        QQuickItem *row = nullptr;
        if (list)
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 1));
        return row;
    }
};
} // namespace

// One user's morning, in order: each step ends with the focus on something shown, the ring on it
// or not as the way the focus came there says.
TEST_F(FocusRingAfterMouseTest, ShowsForKeysThatMoveNotForTypingIntoAClickedField)
{
    Launch(1100);
    QQuickItem *ring = Ring();
    ASSERT_TRUE(ring);
    const struct {
        const char *name;
        std::function<void(FocusRingAfterMouseTest &)> act;
        bool ring;
    } steps[] = {
        {"a post row clicked, then Down", [](FocusRingAfterMouseTest &t) {
             QQuickItem *row = t.PostRow();
             ASSERT_TRUE(row);
             QTest::mouseClick(t.window, Qt::LeftButton, {}, row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
             t.Settle();
             t.Key(Qt::Key_Down);
         }, true},
        {"a new post's title clicked and typed into", [](FocusRingAfterMouseTest &t) {
             t.Click("btnAddNewPost");
             t.Click("btnSelfText");
             t.Click("txtTitle");
             t.Type(QStringLiteral("Home server"));
             ASSERT_EQ(t.Focused()->objectName(), QStringLiteral("txtTitle"));
         }, false},
        {"Tab on from the title", [](FocusRingAfterMouseTest &t) { t.Key(Qt::Key_Tab); }, true},
        {"the body clicked", [](FocusRingAfterMouseTest &t) { t.Click("txtBody"); }, false},
        // The focus goes back to the page.
        {"the post thrown away by clicks", [](FocusRingAfterMouseTest &t) {
             t.Click("btnCancel");
             t.Settle();
             if (platform::DialogHost::Instance().LatestId())
                 t.Click("dialogButton0");
             ASSERT_TRUE(testsupport::WaitUntil([&] { return !t.vm->TappedLink()->IsPanelOpen(); }));
             t.shownDialogs.clear();
         }, false},
        {"a search typed into its clicked field and sent with Return", [](FocusRingAfterMouseTest &t) {
             t.Click("btnSearch");
             t.Click("txtSearch");
             t.Key(Qt::Key_A, Qt::ControlModifier);
             t.Type(QStringLiteral("harbour"));
             t.Key(Qt::Key_Return);
             t.Settle();
         }, false},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        step.act(*this);
        Settle();
        QQuickItem *focused = Focused();
        ASSERT_TRUE(focused && platform::keyboard::IsShown(platform::FocusRing::RingTarget(focused)))
            << (focused ? focused->objectName().toStdString() : "nothing") << " has the focus";
        // The ring follows the focus at the next frame.
        EXPECT_TRUE(testsupport::WaitUntil([&] { return ring->isVisible() == step.ring; }))
            << "ring " << (step.ring ? "missing" : "shown") << " on " << focused->objectName().toStdString() << "; "
            << shownDialogs.join(u';').toStdString();
    }
}
