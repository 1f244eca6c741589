// What a screen reader hears of a control's state as keys change it: a box or toggle says whether
// it is ticked, a menu button whether its menu is open, and the focused state moves with the focus.
#include "AppFixture.h"
#include "platform/KeyboardFocus.h"

#include <QAccessible>

namespace {
class AccessibleStatesTest : public AppFixture
{
public:
    using AppFixture::Key;
    using AppFixture::TabTo;

    // As when a reader starts listening: the controls made so far fill in their states. Changes
    // after that must reach the reader without it.
    static void Listen() { QAccessible::setActive(true); }
    static QAccessible::State StateOf(QQuickItem *item)
    {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(item);
        return node ? node->state() : QAccessible::State();
    }
    static QAccessible::Role RoleOf(QQuickItem *item)
    {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(item);
        return node ? node->role() : QAccessible::NoRole;
    }
    // Tab to the shown control of that name (inside `area` when named).
    bool TabToControl(const char *name, const char *area = nullptr)
    {
        return TabTo([&](QQuickItem *item) { return Named(item, name) && (!area || Within(item, area)) && platform::keyboard::IsShown(item); }, 60);
    }
    bool OpenFirstPost()
    {
        if (!TabTo([&](QQuickItem *item) {
                QQuickItem *list = Find("lstPosts");
                return list && item == list->property("currentItem").value<QQuickItem *>();
            }))
            return false;
        Key(Qt::Key_Home);
        Key(Qt::Key_Return);
        if (!testsupport::WaitUntil([&] { return Shown() == QLatin1String("FlipviewMainView"); }))
            return false;
        Settle();
        return true;
    }
    bool OpenSettings()
    {
        Key(Qt::Key_Comma, Qt::ControlModifier);
        if (!testsupport::WaitUntil([&] { return Shown() == QLatin1String("SettingsView"); }))
            return false;
        Settle();
        return true;
    }
    // Every shown node of the tree that says it has the focus.
    void FocusedNodes(QAccessibleInterface *node, QList<QQuickItem *> &found, int depth = 0) const
    {
        if (!node || !node->isValid() || depth > 80)
            return;
        auto *item = qobject_cast<QQuickItem *>(node->object());
        if (item && !item->isVisible())
            return;
        if (item && node->state().focused)
            found << item;
        for (int i = 0; i < node->childCount(); ++i)
            FocusedNodes(node->child(i), found, depth + 1);
    }
    QList<QQuickItem *> FocusedNodes() const
    {
        QList<QQuickItem *> found;
        FocusedNodes(QAccessible::queryAccessibleInterface(window), found);
        return found;
    }
};
} // namespace

// Space ticks and clears a vote box, a save box and a toggle; each says so as it changes.
TEST_F(AccessibleStatesTest, BoxesAndTogglesSayWhetherTheyAreTicked)
{
    const struct {
        const char *name;
        std::function<bool(AccessibleStatesTest &)> reach;
    } controls[] = {
        {"upvote of a post row", [](AccessibleStatesTest &t) { return t.TabToControl("cbUpvote", "lstPosts"); }},
        {"save box of the open post", [](AccessibleStatesTest &t) { return t.OpenFirstPost() && t.TabToControl("cbSaved", "lstComments"); }},
        {"downvote of a comment", [](AccessibleStatesTest &t) { return t.OpenFirstPost() && t.TabToControl("cboDownvote", "lstComments"); }},
        {"toggle of the settings", [](AccessibleStatesTest &t) { return t.OpenSettings() && t.TabToControl("toggleLargePreview"); }},
    };
    for (const auto &control : controls) {
        SCOPED_TRACE(control.name);
        Launch(800);
        ASSERT_TRUE(control.reach(*this));
        // A reader that listens gets the state of controls as they are made; offscreen that is
        // done once the page is there.
        Listen();
        QQuickItem *box = Focused();
        EXPECT_TRUE(StateOf(box).checkable);
        EXPECT_TRUE(StateOf(box).focused);
        const bool before = box->property("checked").toBool();
        EXPECT_EQ(StateOf(box).checked, before);
        for (const bool ticked : {!before, before}) {
            Key(Qt::Key_Space);
            ASSERT_TRUE(testsupport::WaitUntil([&] { return box->property("checked").toBool() == ticked; }));
            Settle();
            EXPECT_EQ(StateOf(box).checked, ticked) << "the reader hears the box " << (ticked ? "ticked" : "cleared");
        }
        TearDown();
        SetUp();
    }
}

// A button that opens a menu is read as one, expanded while the menu is open; the focus goes into
// the menu and comes back to the button when Escape closes it.
TEST_F(AccessibleStatesTest, AMenuButtonIsExpandedWhileItsMenuIsOpen)
{
    const struct {
        const char *name;
        int width;
        std::function<bool(AccessibleStatesTest &)> reach;
    } buttons[] = {
        {"sort of the post list", 800, [](AccessibleStatesTest &t) { return t.TabToControl("btnSortPosts", "commandBar"); }},
        {"new post", 800, [](AccessibleStatesTest &t) { return t.TabToControl("btnAddNewPost", "commandBar"); }},
        {"the bar's More", 400, [](AccessibleStatesTest &t) { return t.OpenFirstPost() && t.TabToControl("btnMoreCommands", "commandBar"); }},
        {"sort of the comments", 800, [](AccessibleStatesTest &t) { return t.OpenFirstPost() && t.TabToControl("btnSortPosts", "commandBar"); }},
    };
    for (const auto &entry : buttons) {
        SCOPED_TRACE(entry.name);
        Launch(entry.width);
        Listen();
        ASSERT_TRUE(entry.reach(*this));
        QQuickItem *button = Focused();
        auto *menu = button->property("menu").value<QObject *>();
        ASSERT_TRUE(menu) << "the button declares the menu it opens";
        EXPECT_EQ(RoleOf(button), QAccessible::ButtonMenu);
        EXPECT_TRUE(StateOf(button).expandable);
        EXPECT_FALSE(StateOf(button).expanded);

        Key(Qt::Key_Space);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return menu->property("opened").toBool(); }));
        EXPECT_TRUE(StateOf(button).expanded);
        EXPECT_TRUE(platform::keyboard::InPopup(Focused())) << "the open menu has the focus";
        EXPECT_FALSE(StateOf(button).focused);

        Key(Qt::Key_Escape);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !menu->property("visible").toBool() && Focused() == button; }));
        EXPECT_FALSE(StateOf(button).expanded);
        EXPECT_TRUE(StateOf(button).focused);
        TearDown();
        SetUp();
    }
}

// Tab by Tab over the post list and the open post, the focused item says so, and only it and the
// areas holding it (its row, its list, its bar) do: nothing the focus left keeps the state.
TEST_F(AccessibleStatesTest, TheFocusedStateFollowsTheFocus)
{
    for (const bool post : {false, true}) {
        SCOPED_TRACE(post ? "post" : "post list");
        Launch(800);
        if (post)
            ASSERT_TRUE(OpenFirstPost());
        Listen();
        QList<QQuickItem *> seen;
        for (int press = 0; press < 25; ++press) {
            Key(Qt::Key_Tab);
            QQuickItem *focused = Focused();
            ASSERT_TRUE(focused);
            seen << focused;
            const QList<QQuickItem *> saying = FocusedNodes();
            EXPECT_TRUE(saying.contains(focused)) << focused->objectName().toStdString() << " " << focused->metaObject()->className();
            for (QQuickItem *item : saying)
                EXPECT_TRUE(item == focused || item->isAncestorOf(focused))
                    << item->objectName().toStdString() << " " << item->metaObject()->className() << " says it has the focus";
        }
        EXPECT_GT(QSet<QQuickItem *>(seen.cbegin(), seen.cend()).size(), 5) << "Tab went round the page";
        TearDown();
        SetUp();
    }
}
