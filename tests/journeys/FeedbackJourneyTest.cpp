// What a user expects to see after acting: a submitted post where they will look for it.
#include "JourneyFixture.h"

#include "platform/DeviceInfo.h"

#include <QQmlListReference>
#include <QSet>
#include <QTest>

using testsupport::WaitUntil;

class FeedbackJourney : public JourneyTest
{
public:
    using JourneyTest::OpenFromMenu;
};

// A text post submitted from a subreddit's list: first in that list at once, and first among the
// account's posts on its profile; picked, the pane shows it whole.
TEST_F(FeedbackJourney, ASubmittedPostLeadsItsSubredditsListAndTheProfile)
{
    const QString title = QStringLiteral("Which file system for a home server");
    Open(1100);
    OpenFromMenu(QStringLiteral("linux"));
    Click(WaitShown(QStringLiteral("btnAddNewPost")));
    Click(WaitShown(QStringLiteral("btnSelfText")));
    QQuickItem *titleBox = WaitShown(QStringLiteral("txtTitle"));
    ASSERT_TRUE(titleBox);
    Click(titleBox);
    Type(title);
    Click(WaitShown(QStringLiteral("txtBody")));
    Type(QStringLiteral("Four disks mostly photos"));
    Click(WaitShown(QStringLiteral("btnSubmit")));
    ASSERT_TRUE(WaitUntil([&] { return dialogs->Count(QStringLiteral("Your post has been submitted.")) == 1; }))
        << dialogs->shown.join(u'|').toStdString();
    ASSERT_TRUE(WaitUntil([&] { return !Vm()->TappedLink()->IsPanelOpen(); }));

    QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(WaitUntil([&] { return Vm()->PostList()->Count() > 0 && Vm()->PostList()->At(0)->title() == title; }))
        << Vm()->PostList()->At(0)->title().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return list->property("contentY").toReal() <= list->property("originY").toReal() + 1; }))
        << "the list shows its top";
    QQuickItem *first = Row(list, 0);
    ASSERT_TRUE(first);
    QQuickItem *shownTitle = WaitShown(QStringLiteral("tbTitle"), first);
    ASSERT_TRUE(shownTitle);
    EXPECT_EQ(shownTitle->property("text").toString(), title);
    // Highlighted, and the pane beside the list shows it whole: not the post it pushed down.
    const QString pane = PaneMismatch(0);
    EXPECT_TRUE(pane.isEmpty()) << pane.toStdString();

    // The account's profile lists it first.
    OpenFromMenuButton(QStringLiteral("btnAccount"), QStringLiteral("ProfileView"));
    EXPECT_TRUE(WaitUntil([&] {
        const auto own = Vm()->UserSubmittedPosts();
        return own && own->Count() > 0 && own->At(0)->title() == title;
    }, std::chrono::seconds(10)));
    QQuickItem *profilePosts = WaitShown(QStringLiteral("lstPosts"), WaitShown(QStringLiteral("ProfileView")));
    ASSERT_TRUE(profilePosts);
    QQuickItem *firstOwn = Row(profilePosts, 0);
    ASSERT_TRUE(firstOwn);
    QQuickItem *ownTitle = WaitShown(QStringLiteral("tbTitle"), firstOwn);
    ASSERT_TRUE(ownTitle);
    EXPECT_EQ(ownTitle->property("text").toString(), title);
}

namespace {
// The entries of the menu that shows, by their words.
QList<QQuickItem *> MenuEntries(const QList<QQuickItem *> &all)
{
    QList<QQuickItem *> entries;
    for (QQuickItem *item : all)
        if (item->inherits("QQuickMenuItem"))
            entries << item;
    return entries;
}
} // namespace

// Each sort menu marks the sort in force, and the mark moves with a pick.
TEST_F(FeedbackJourney, TheSortMenusMarkTheCurrentSort)
{
    const struct
    {
        const char *name;
        QString within; // the view that holds the menu's button
        QString current, pick;
    } kMenus[] = {
        {"the post list's", QStringLiteral("PostListView"), QStringLiteral("hot"), QStringLiteral("new")},
        {"the comments'", QStringLiteral("FlipviewMainUserControl"), QStringLiteral("best"), QStringLiteral("top")},
    };
    Open(1100);
    for (const auto &m : kMenus) {
        SCOPED_TRACE(m.name);
        const auto marked = [&](const QString &sort) {
            QQuickItem *button = WaitShown(QStringLiteral("btnSortPosts"), WaitShown(m.within));
            if (!button)
                return QString();
            Click(button);
            QString found;
            const bool shown = WaitUntil([&] {
                found.clear();
                int entries = 0;
                for (QQuickItem *entry : MenuEntries(AllShown(QString()))) {
                    ++entries;
                    if (entry->property("checked").toBool())
                        found += entry->property("text").toString();
                }
                return entries >= 5 && found == sort;
            });
            Q_UNUSED(shown);
            return found;
        };
        EXPECT_EQ(marked(m.current), m.current);
        // The pick closes the menu and reads again; opened once more, the mark is on the pick.
        QQuickItem *choice = nullptr;
        for (QQuickItem *entry : MenuEntries(AllShown(QString())))
            if (entry->property("text").toString() == m.pick)
                choice = entry;
        ASSERT_TRUE(choice);
        Click(choice);
        ASSERT_TRUE(WaitUntil([&] { return MenuEntries(AllShown(QString())).isEmpty(); }));
        Settle();
        EXPECT_EQ(marked(m.pick), m.pick);
        Key(Qt::Key_Escape);
        ASSERT_TRUE(WaitUntil([&] { return MenuEntries(AllShown(QString())).isEmpty(); }));
    }
}

// A right click on a card offers the post's actions, and they act on that card's post.
TEST_F(FeedbackJourney, ARightClickOnACardOffersThePostsActions)
{
    Open(1100);
    QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
    ASSERT_TRUE(list);
    QQuickItem *card = Row(list, 2);
    ASSERT_TRUE(card);
    const auto post = Vm()->PostList()->At(2);
    ASSERT_NE(Vm()->SelectedPost(), post);
    Click(WaitShown(QStringLiteral("tbTitle"), card), Qt::RightButton);
    for (const char *entry : {"cardComment", "cardShare", "cardOpenInBrowser", "cardCopyUrl", "cardCopyPerm", "HidePostButton"})
        EXPECT_TRUE(WaitShown(QString::fromLatin1(entry))) << entry;
    Click(WaitShown(QStringLiteral("cardCopyPerm")));
    ASSERT_TRUE(WaitUntil([&] { return Vm()->SelectedPost() == post; }));
    EXPECT_TRUE(WaitUntil([&] {
        const std::optional<QString> text = testsupport::Run(platform::ClipboardTextAsync());
        return text && text->endsWith(post->permalink());
    }));
}

// The bars' menus wait until first asked for; then the mouse and the keys open the same menu at the
// same place, beside its button, with the current choice marked from the first opening.
TEST_F(FeedbackJourney, TheBarsMenusAreMadeWhenFirstOpenedAndOpenAlikeByMouseAndKeys)
{
    Open(1400);
    QQuickItem *list = WaitShown(QStringLiteral("PostListView"));
    ASSERT_TRUE(list);
    QQuickItem *scene = list->window()->contentItem();
    // Through the item tree (a list's rows are no QObject children of it): the items that pass.
    const auto items = [&](const std::function<bool(QQuickItem *)> &wanted) {
        QList<QQuickItem *> found;
        QList<QQuickItem *> queue{scene};
        while (!queue.isEmpty()) {
            QQuickItem *item = queue.takeFirst();
            queue << item->childItems();
            if (wanted(item))
                found << item;
        }
        return found;
    };
    // The bars' buttons whose menus have been made (a button owns its menu), shown or not.
    const auto madeMenus = [&] {
        QStringList made;
        const QStringList owners{QStringLiteral("btnAddNewPost"), QStringLiteral("btnSortPosts"), QStringLiteral("btnSendToDevice")};
        for (QQuickItem *button : items([&](QQuickItem *item) { return owners.contains(item->objectName()); }))
            for (QObject *child : button->children())
                if (child->inherits("QQuickMenu"))
                    made << button->objectName();
        return made;
    };
    // The entries of the menu that shows, whatever their names.
    const auto shownEntries = [&] { return items([](QQuickItem *item) { return item->inherits("QQuickMenuItem") && item->isVisible(); }); };
    EXPECT_TRUE(madeMenus().isEmpty()) << madeMenus().join(u' ').toStdString();

    struct Opened {
        QStringList entries;
        QString marked;
        QRectF at; // the menu's entries, in the scene
        bool operator==(const Opened &) const = default;
    };
    const auto open = [&](QQuickItem *button, bool byKeys) {
        Opened seen;
        if (byKeys) {
            button->forceActiveFocus(Qt::TabFocusReason);
            Key(Qt::Key_Space);
        } else {
            Click(button);
        }
        // Opened: its entrance over, so the entries stand where they stay.
        QObject *menu = button->property("menu").value<QObject *>();
        EXPECT_TRUE(WaitUntil([&] { return menu && menu->property("opened").toBool() && !shownEntries().isEmpty(); }));
        Settle();
        for (QQuickItem *entry : shownEntries()) {
            seen.entries << entry->property("text").toString();
            if (entry->property("checked").toBool())
                seen.marked += entry->property("text").toString();
            seen.at |= entry->mapRectToScene(QRectF(0, 0, entry->width(), entry->height()));
        }
        Key(Qt::Key_Escape);
        EXPECT_TRUE(WaitUntil([&] { return shownEntries().isEmpty(); }));
        return seen;
    };
    const struct {
        const char *name;
        QString within, button;
        QStringList entries;
        QString marked;
        bool keysFirst;
    } kMenus[] = {
        {"the list's sort", QStringLiteral("PostListView"), QStringLiteral("btnSortPosts"),
         {QStringLiteral("hot"), QStringLiteral("new"), QStringLiteral("rising"), QStringLiteral("top"), QStringLiteral("controversial")},
         QStringLiteral("hot"), false},
        {"the new post's", QStringLiteral("PostListView"), QStringLiteral("btnAddNewPost"),
         {QStringLiteral("Text post"), QStringLiteral("Link post")}, QString(), true},
        {"the comments' sort", QStringLiteral("FlipviewMainUserControl"), QStringLiteral("btnSortPosts"),
         {QStringLiteral("best"), QStringLiteral("top"), QStringLiteral("new"), QStringLiteral("controversial"), QStringLiteral("old"),
          QStringLiteral("qa")},
         QStringLiteral("best"), true},
    };
    for (const auto &m : kMenus) {
        SCOPED_TRACE(m.name);
        QQuickItem *button = WaitShown(m.button, WaitShown(m.within));
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->property("menu").value<QObject *>()) << "the button names its menu before it is made";
        const Opened first = open(button, m.keysFirst);
        const Opened second = open(button, !m.keysFirst);
        EXPECT_EQ(first.entries, m.entries);
        EXPECT_EQ(first.marked, m.marked);
        EXPECT_TRUE(first == second) << "the other way showed " << second.entries.join(u' ').toStdString() << ", marked "
                                     << second.marked.toStdString();
        // Wholly above or below its button: the first opening knew the menu's height.
        const QRectF own = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        EXPECT_TRUE(first.at.bottom() <= own.top() + 1 || first.at.top() >= own.bottom() - 1)
            << "entries " << first.at.top() << ".." << first.at.bottom() << ", button " << own.top() << ".." << own.bottom();
    }
    // Each made once, whichever way it opened; the device menu, never opened, still not made.
    QStringList made = madeMenus();
    made.sort();
    EXPECT_EQ(made, QStringList({QStringLiteral("btnAddNewPost"), QStringLiteral("btnSortPosts"), QStringLiteral("btnSortPosts")}));
}

// The bars' "More" menus, the side list's and the pins' options, the shortcuts help and the search
// overlay are made the first time they are asked for and kept: opened again they are the same, at
// the same place, and closing them gives the focus back.
TEST_F(FeedbackJourney, TheMoreMenusOptionsAndShortcutsAreMadeWhenFirstAskedFor)
{
    Open(1400);
    QQuickItem *scene = WaitShown(QStringLiteral("PostListView"))->window()->contentItem();
    ASSERT_TRUE(scene);
    // Everything in the scene (the overlay too), and what each item owns.
    const auto all = [&] {
        QList<QObject *> found;
        QList<QQuickItem *> queue{scene};
        while (!queue.isEmpty()) {
            QQuickItem *item = queue.takeFirst();
            queue << item->childItems();
            found << item;
            found << item->children();
        }
        return found;
    };
    const auto made = [&](const QString &name) {
        QSet<QObject *> named;
        for (QObject *object : all())
            if (object->objectName() == name)
                named << object;
        return named;
    };
    const QStringList kWaiting{QStringLiteral("overflowMenu"), QStringLiteral("pinOptions"), QStringLiteral("subOptions"),
                               QStringLiteral("shortcutsHelp"), QStringLiteral("searchBarHeader")};
    for (const QString &name : kWaiting)
        EXPECT_TRUE(made(name).isEmpty()) << name.toStdString() << " made with the front page";

    struct Opened {
        QObject *popup = nullptr;
        QStringList entries;
        QRectF at; // the popup, in the scene
    };
    const auto sceneRect = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    // Asks by `ask`, waits for the popup of that name to have opened, reads it, closes it with
    // Escape; the focus goes back to `owner`, or where it was.
    const auto open = [&](const QString &name, QQuickItem *owner, const std::function<void()> &ask) {
        Opened seen;
        Settle(); // a layer that just opened has placed its focus
        QQuickItem *focused = owner ? owner : scene->window()->activeFocusItem();
        ask();
        EXPECT_TRUE(WaitUntil([&] {
            const QSet<QObject *> named = made(name);
            seen.popup = named.size() == 1 ? *named.begin() : nullptr;
            return seen.popup && seen.popup->property("opened").toBool();
        })) << name.toStdString() << " did not open";
        if (!seen.popup)
            return seen;
        Settle();
        QQuickItem *content = seen.popup->property("contentItem").value<QQuickItem *>();
        QQuickItem *shown = content ? content->parentItem() : nullptr;
        if (shown)
            seen.at = sceneRect(shown);
        QList<QQuickItem *> queue{shown};
        while (!queue.isEmpty()) {
            QQuickItem *item = queue.takeFirst();
            if (!item)
                continue;
            queue << item->childItems();
            if (item->isVisible() && item->inherits("QQuickMenuItem"))
                seen.entries << item->property("text").toString();
        }
        Key(Qt::Key_Escape);
        EXPECT_TRUE(WaitUntil([&] { return !seen.popup->property("visible").toBool(); })) << name.toStdString() << " stayed open";
        QQuickItem *now = nullptr;
        EXPECT_TRUE(WaitUntil([&] { return (now = scene->window()->activeFocusItem()) == focused; }))
            << name.toStdString() << ": the focus went to " << (now ? now->objectName().toStdString() : "nothing");
        return seen;
    };
    const QRectF window(QPointF(), scene->window()->size());
    // Twice: the first made it, the second finds it kept and alike.
    const auto openTwice = [&](const QString &name, QQuickItem *owner, const std::function<void()> &first,
                               const std::function<void()> &second) {
        const Opened one = open(name, owner, first);
        const Opened two = open(name, owner, second);
        EXPECT_EQ(one.popup, two.popup) << name.toStdString() << " made again";
        EXPECT_EQ(one.entries, two.entries) << name.toStdString();
        EXPECT_EQ(one.at, two.at) << name.toStdString() << " moved between openings";
        EXPECT_TRUE(window.contains(one.at)) << name.toStdString() << " runs out of the window";
        return one;
    };

    // The post pane's "More", by mouse and by keys: its entries are the commands its bar lists there,
    // above or below the button.
    QQuickItem *more = WaitShown(QStringLiteral("btnMoreCommands"), WaitShown(QStringLiteral("FlipviewMainUserControl")));
    ASSERT_TRUE(more);
    QStringList listed;
    for (QQuickItem *bar = more->parentItem(); bar && listed.isEmpty(); bar = bar->parentItem()) {
        const QQmlListReference commands(bar, "overflowCommands");
        for (qsizetype i = 0; commands.isValid() && i < commands.count(); ++i)
            listed << commands.at(i)->property("text").toString();
    }
    ASSERT_FALSE(listed.isEmpty());
    const Opened overflow = openTwice(
        QStringLiteral("overflowMenu"), more, [&] { Click(more); },
        [&] {
            more->forceActiveFocus(Qt::TabFocusReason);
            Key(Qt::Key_Space);
        });
    EXPECT_EQ(overflow.entries, listed);
    const QRectF own = sceneRect(more);
    EXPECT_TRUE(overflow.at.bottom() <= own.top() + 1 || overflow.at.top() >= own.bottom() - 1)
        << "menu " << overflow.at.top() << ".." << overflow.at.bottom() << ", button " << own.top() << ".." << own.bottom();

    // The shortcuts help by its two keys, in the middle of the window.
    const Opened help = openTwice(
        QStringLiteral("shortcutsHelp"), nullptr, [&] { Key(Qt::Key_F1); }, [&] { QTest::keyClick(scene->window(), '?'); });
    EXPECT_LE(std::abs(help.at.center().x() - window.center().x()), 1);
    EXPECT_LE(std::abs(help.at.center().y() - window.center().y()), 1);

    // A side list entry's options and a pin's, by the right click.
    OpenMenu();
    QQuickItem *pics = WaitShown(QStringLiteral("sub_pics"));
    ASSERT_TRUE(pics);
    const auto rightClick = [&](QQuickItem *item) { return [this, item] { Click(item, Qt::RightButton); }; };
    const Opened options = openTwice(QStringLiteral("subOptions"), nullptr, rightClick(pics), rightClick(pics));
    EXPECT_EQ(options.entries, (QStringList{QStringLiteral("Pin to title bar"), QStringLiteral("Favourite on or off"), QStringLiteral("Unsubscribe")}));
    Click(pics, Qt::RightButton);
    Click(WaitShown(QStringLiteral("btnPinToTitleBar")));
    QQuickItem *pin = WaitShown(QStringLiteral("pin_pics"));
    ASSERT_TRUE(pin);
    // Closed, its focus given back, before the pin's opens.
    ASSERT_TRUE(WaitUntil([&] { return !options.popup->property("visible").toBool(); }));
    const Opened pinMenu = openTwice(QStringLiteral("pinOptions"), nullptr, rightClick(pin), rightClick(pin));
    EXPECT_EQ(pinMenu.entries, QStringList{QStringLiteral("Remove pin")});
    Click(pin, Qt::RightButton);
    Click(WaitShown(QStringLiteral("btnRemovePin")));
    EXPECT_TRUE(WaitUntil([&] { return !Shown(QStringLiteral("pin_pics")); }));

    // The list's own "More", never opened, is still not made.
    EXPECT_EQ(made(QStringLiteral("overflowMenu")).size(), 1);

    // The search overlay: its box has the keys at once, Escape closes it, the second opening finds it kept.
    Key(Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return !Vm()->IsMenuOpen(); }));
    QQuickItem *searchButton = WaitShown(QStringLiteral("btnSearch"));
    ASSERT_TRUE(searchButton);
    QObject *overlay = nullptr;
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        Click(searchButton);
        QQuickItem *box = WaitShown(QStringLiteral("txtSearch"));
        ASSERT_TRUE(box);
        EXPECT_TRUE(WaitUntil([&] { return box->hasActiveFocus(); }));
        const QSet<QObject *> named = made(QStringLiteral("searchBarHeader"));
        ASSERT_EQ(named.size(), 1);
        if (opening == 0)
            overlay = *named.begin();
        EXPECT_EQ(*named.begin(), overlay) << "made again";
        Key(Qt::Key_Escape);
        EXPECT_TRUE(WaitUntil([&] { return !Vm()->ShowSearchPrompt() && !Shown(QStringLiteral("searchBarHeader")); }));
        Settle();
    }
}
