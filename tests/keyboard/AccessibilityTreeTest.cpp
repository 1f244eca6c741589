// What a screen reader finds on each page the app walks through: every control it shows has a
// worded name, the role of what it is, its state, and takes the focus (or is reached with its
// list's row).
#include "AppFixture.h"
#include "platform/KeyboardFocus.h"

#include <QAccessible>
#include <functional>

namespace {
const QSet<QAccessible::Role> kInteractive = {QAccessible::Button, QAccessible::CheckBox, QAccessible::RadioButton, QAccessible::ComboBox,
                                              QAccessible::Slider, QAccessible::SpinBox, QAccessible::EditableText, QAccessible::ListItem,
                                              QAccessible::Link, QAccessible::PageTab, QAccessible::MenuItem, QAccessible::ButtonMenu,
                                              QAccessible::ButtonDropDown};

// The roles a control of that kind may report; empty for kinds that may be any.
QList<QAccessible::Role> RolesFor(const QObject *item)
{
    const struct {
        const char *type;
        QList<QAccessible::Role> roles;
    } kinds[] = {{"QQuickCheckBox", {QAccessible::CheckBox}},
                 {"QQuickSwitch", {QAccessible::CheckBox, QAccessible::Button}},
                 {"QQuickRadioButton", {QAccessible::RadioButton}},
                 {"QQuickComboBox", {QAccessible::ComboBox}},
                 {"QQuickSlider", {QAccessible::Slider}},
                 {"QQuickSpinBox", {QAccessible::SpinBox}},
                 {"QQuickTextField", {QAccessible::EditableText}},
                 {"QQuickTextArea", {QAccessible::EditableText}},
                 {"QQuickTextInput", {QAccessible::EditableText}},
                 {"QQuickTabButton", {QAccessible::PageTab}},
                 {"QQuickMenuItem", {QAccessible::MenuItem}},
                 {"QQuickItemDelegate", {QAccessible::ListItem, QAccessible::MenuItem, QAccessible::Button}},
                 {"QQuickAbstractButton", {QAccessible::Button, QAccessible::CheckBox, QAccessible::ButtonMenu, QAccessible::Link}}};
    for (const auto &kind : kinds)
        if (item->inherits(kind.type))
            return kind.roles;
    return {};
}

// Inside a row of a list that takes the focus: reached with the arrows, then Tab.
bool InListRow(const QQuickItem *item)
{
    for (const QQuickItem *at = item; at && at->parentItem(); at = at->parentItem()) {
        const QQuickItem *view = at->parentItem()->parentItem();
        if (view && view->inherits("QQuickItemView") && view->activeFocusOnTab())
            return true;
    }
    return false;
}

// The name a screen reader hears. Offscreen there is no platform bridge, so QAccessible::isActive()
// stays false and Qt skips the names it gives controls from their own words while a reader
// listens: a button's text, a field's placeholder. Those are read here the way Qt reads them.
// A combo box's own name would be its value, not what it sets: it needs a name of its own.
QString NameOf(QAccessibleInterface *node, const QQuickItem *item)
{
    const QString name = node->text(QAccessible::Name);
    if (!name.isEmpty() || item->inherits("QQuickComboBox"))
        return name;
    if (item->inherits("QQuickAbstractButton"))
        return item->property("text").toString();
    if (item->inherits("QQuickTextField") || item->inherits("QQuickTextArea"))
        return item->property("placeholderText").toString();
    return name;
}

// The lists whose rows are posts, comments and messages.
const QSet<QString> kContentLists = {QStringLiteral("lstPosts"), QStringLiteral("lstComments"), QStringLiteral("lstMessages"),
                                     QStringLiteral("lstConvo")};

// The row of a list the node lies in, if any.
QAccessibleInterface *RowOf(QAccessibleInterface *node)
{
    for (QAccessibleInterface *at = node->parent(); at; at = at->parent())
        if (at->role() == QAccessible::ListItem)
            return at;
    return nullptr;
}

// A button with a menu declared inside it, which it opens.
bool OpensMenu(const QQuickItem *item)
{
    if (!item->inherits("QQuickAbstractButton"))
        return false;
    const QObjectList children = item->children();
    return std::any_of(children.cbegin(), children.cend(), [](const QObject *child) { return child->inherits("QQuickMenu"); });
}

int Letters(const QString &text)
{
    return int(std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); }));
}

struct Page
{
    const char *name;
    int width;
    // Rows of posts, comments or messages the page shows.
    int rows;
    // Opens the page from the post list, by keys where a key reaches it.
    std::function<void(class AccessibilityTreeTest &)> open;
};

class AccessibilityTreeTest : public AppFixture, public ::testing::WithParamInterface<Page>
{
public:
    using AppFixture::Find;
    using AppFixture::Shown;
    using AppFixture::TabTo;
    using AppFixture::Within;
    using AppFixture::Key;
    using AppFixture::vm;
    // As when a screen reader starts listening: every control made so far fills in its role and
    // name. Offscreen there is no platform bridge, so controls made later do not know of it.
    static void Listen() { QAccessible::setActive(true); }

    // What is wrong with the shown part of the tree under `node`, one line each.
    void Walk(QAccessibleInterface *node, QStringList &problems, int depth = 0)
    {
        if (!node || !node->isValid() || depth > 80)
            return;
        auto *item = qobject_cast<QQuickItem *>(node->object());
        if (item && !item->isVisible())
            return;
        // A combo box's own text field is a part of the box, which carries the name.
        if (item && item->parentItem() && item->parentItem()->inherits("QQuickComboBox")
            && item->parentItem()->property("contentItem").value<QQuickItem *>() == item)
            return;
        const QAccessible::Role role = node->role();
        if (item && kInteractive.contains(role) && platform::keyboard::IsShown(item)) {
            ++controls;
            const QString name = NameOf(node, item);
            const QString what = QStringLiteral("%1 \"%2\" (%3)").arg(item->objectName(), name, QString::fromLatin1(item->metaObject()->className()));
            if (Letters(name) < 2)
                problems << what + QStringLiteral(": no worded name");
            const QList<QAccessible::Role> roles = RolesFor(item);
            if (!roles.isEmpty() && !roles.contains(role))
                problems << what + QStringLiteral(": role %1").arg(int(role));
            const QAccessible::State state = node->state();
            if (!state.focusable && !InListRow(item))
                problems << what + QStringLiteral(": cannot take the focus");
            // Its state as the reader hears it.
            if (item->property("checkable").toBool()
                && (!state.checkable || state.checked != item->property("checked").toBool()))
                problems << what + QStringLiteral(": read as %1, shown %2").arg(state.checked ? "ticked" : "clear", item->property("checked").toBool() ? "ticked" : "clear");
            if (state.focused != item->hasActiveFocus())
                problems << what + QStringLiteral(": the focused state is not the focus");
            if (OpensMenu(item) && (role != QAccessible::ButtonMenu || !state.expandable))
                problems << what + QStringLiteral(": opens a menu, not read as a menu button");
            // A row of content is read as one item: its name, then the rest of it.
            const QQuickItem *list = item->parentItem() ? item->parentItem()->parentItem() : nullptr;
            if (role == QAccessible::ListItem && list && kContentLists.contains(list->objectName())) {
                ++rows;
                if (Letters(node->text(QAccessible::Description)) < 2)
                    problems << what + QStringLiteral(": a row without its description");
            }
            // A box of a row says what it acts on ("Upvote: Harbour at first light").
            if (role == QAccessible::CheckBox && RowOf(node) && Letters(name.section(QStringLiteral(": "), 1)) < 2)
                problems << what + QStringLiteral(": does not name what it acts on");
        }
        for (int i = 0; i < node->childCount(); ++i)
            Walk(node->child(i), problems, depth + 1);
    }
    QStringList Problems()
    {
        Settle();
        Listen();
        controls = rows = 0;
        QStringList problems;
        Walk(QAccessible::queryAccessibleInterface(window), problems);
        // A page longer than the window is read to its end: scrolled a window at a time.
        for (QQuickItem *page : Scrollable()) {
            const double step = page->height() * 0.8;
            const double end = page->property("contentHeight").toDouble() - page->height();
            for (double y = step; y < end + step; y += step) {
                page->setProperty("contentY", std::min(y, end));
                Settle();
                Listen();
                Walk(QAccessible::queryAccessibleInterface(window), problems);
            }
        }
        problems.removeDuplicates();
        return problems;
    }
    // The shown flickables, other than lists, that hold more than they show.
    QList<QQuickItem *> Scrollable() const
    {
        QList<QQuickItem *> found, queue{window->contentItem()};
        while (!queue.isEmpty()) {
            QQuickItem *item = queue.takeFirst();
            queue << item->childItems();
            if (item->inherits("QQuickFlickable") && !item->inherits("QQuickItemView") && platform::keyboard::IsShown(item)
                && item->property("contentHeight").toDouble() > item->height() + 1)
                found << item;
        }
        return found;
    }
    bool OpenFirstPost()
    {
        vm->SetSelectedPost(vm->PostList()->At(1));
        if (!TabTo([&](QQuickItem *item) { return Within(item, "lstPosts"); }))
            return false;
        Key(Qt::Key_Return);
        if (!testsupport::WaitUntil([&] { return Shown() == QLatin1String("FlipviewMainView"); })
            || !testsupport::WaitUntil([&] { return vm->SelectedPost()->commentList() && vm->SelectedPost()->commentList()->Count() > 0; }))
            return false;
        Settle();
        // On to the comments, which the list scrolls into view under a tall picture.
        return TabTo([&](QQuickItem *item) {
            for (QQuickItem *at = item; at; at = at->parentItem())
                if (at->objectName() == QLatin1String("lstComments") && platform::keyboard::IsShown(at))
                    return item == at->property("currentItem").value<QQuickItem *>();
            return false;
        });
    }
    bool OpenPage(Qt::Key key, const char *page)
    {
        Key(key, Qt::ControlModifier);
        return testsupport::WaitUntil([&] { return Shown() == QLatin1String(page); });
    }
    int controls = 0;
    int rows = 0;
};

const Page kPages[] = {
    {"PostList", 800, 3, [](AccessibilityTreeTest &) {}},
    {"PostListWithPostBeside", 1280, 3, [](AccessibilityTreeTest &) {}},
    {"SideMenu", 800, 0, [](AccessibilityTreeTest &t) { t.vm->SetIsMenuOpen(true); }},
    {"Search", 800, 0, [](AccessibilityTreeTest &t) { t.Key(Qt::Key_F, Qt::ControlModifier); }},
    {"ShortcutsHelp", 800, 0, [](AccessibilityTreeTest &t) { t.Key(Qt::Key_F1); }},
    {"PostAndComments", 800, 1, [](AccessibilityTreeTest &t) { ASSERT_TRUE(t.OpenFirstPost()); }},
    {"Settings", 800, 0, [](AccessibilityTreeTest &t) { ASSERT_TRUE(t.OpenPage(Qt::Key_Comma, "SettingsView")); }},
    {"Inbox", 800, 1, [](AccessibilityTreeTest &t) { ASSERT_TRUE(t.OpenPage(Qt::Key_I, "MessagingView")); }},
    {"InboxMessages", 800, 1,
     [](AccessibilityTreeTest &t) {
         ASSERT_TRUE(t.OpenPage(Qt::Key_I, "MessagingView"));
         t.Find("pivot")->setProperty("currentIndex", 2);
     }},
    {"Conversation", 800, 1,
     [](AccessibilityTreeTest &t) {
         ASSERT_TRUE(t.OpenPage(Qt::Key_I, "MessagingView"));
         t.Find("pivot")->setProperty("currentIndex", 2);
         ASSERT_TRUE(testsupport::WaitUntil([&] { return t.Find("lstMessages")->property("count").toInt() > 0; }));
         ASSERT_TRUE(t.TabTo([](QQuickItem *item) {  return AccessibilityTreeTest::Within(item, "lstMessages") && item->objectName() == QLatin1String("MessagePreviewView"); }));
         t.Key(Qt::Key_Return);
         ASSERT_TRUE(testsupport::WaitUntil([&] { return t.Shown() == QLatin1String("ConversationThreadedView"); })) << t.Shown().toStdString();
     }},
    {"NewPost", 800, 0, [](AccessibilityTreeTest &t) { t.Key(Qt::Key_N, Qt::ControlModifier); }},
};
} // namespace

TEST_P(AccessibilityTreeTest, EveryShownControlHasWordsARoleAndTheFocus)
{
    Launch(GetParam().width);
    GetParam().open(*this);
    // Walked again until the page's controls and rows are laid out.
    QStringList problems;
    testsupport::WaitUntil([&] {
        problems = Problems();
        return rows >= GetParam().rows && controls >= 5;
    });
    EXPECT_GE(controls, 5) << "the walk reached the page's controls";
    EXPECT_GE(rows, GetParam().rows) << "the walk reached the page's rows";
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, AccessibilityTreeTest, ::testing::ValuesIn(kPages), [](const auto &info) { return std::string(info.param.name); });
