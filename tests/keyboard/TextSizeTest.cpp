// The app's text follows the desktop's font size: every text shown grows with the application
// font, the controls' own and the sizes the views set alike.
#include "AppFixture.h"
#include "CustomControls/IconSet.h"
#include "platform/KeyboardFocus.h"
#include "platform/TextSize.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPointer>

namespace {
class TextSizeTest : public AppFixture
{
public:
    using AppFixture::Find;
    using AppFixture::Settle;
    using AppFixture::Focused;
    using AppFixture::Key;
    using AppFixture::TabTo;
    using AppFixture::Type;
    using AppFixture::vm;
    using AppFixture::window;

    // Searching for subreddits: the longest of the types in its box.
    void ChooseSubredditSearch()
    {
        Key(Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Named(Focused(), "txtSearch") && platform::keyboard::IsShown(Find("cbSearchType")); }));
        ASSERT_TRUE(TabTo([](QQuickItem *item) { return Named(item, "cbSearchType"); }));
        // The box keeps its choice from an earlier search.
        const QString chosen = Find("cbSearchType")->property("currentText").toString();
        if (chosen != QLatin1String("SubReddit"))
            Key(chosen == QLatin1String("User") ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_EQ(Find("cbSearchType")->property("currentText").toString(), QStringLiteral("SubReddit"));
    }

protected:
    void TearDown() override
    {
        QGuiApplication::setFont(desktopFont);
        AppFixture::TearDown();
    }
    struct Drawn
    {
        QPointer<QQuickItem> item;
        double pixels;
    };
    // Every shown item that draws text, with its font's size in pixels.
    QList<Drawn> Texts() const
    {
        QList<Drawn> texts;
        QList<QQuickItem *> queue{window->contentItem()};
        while (!queue.isEmpty()) {
            QQuickItem *item = queue.takeFirst();
            queue << item->childItems();
            const bool drawsText = item->inherits("QQuickText") || item->inherits("QQuickTextEdit") || item->inherits("QQuickTextInput");
            if (!drawsText || !platform::keyboard::IsShown(item) || item->property("text").toString().trimmed().isEmpty())
                continue;
            const QFont font = item->property("font").value<QFont>();
            // Icons keep their size, as the desktop's do.
            if (customcontrols::IconSet::Instance().Available() && font.family() == customcontrols::IconSet::Instance().Family())
                continue;
            texts << Drawn{item, platform::TextSize::Pixels(font)};
        }
        return texts;
    }
    static QString Describe(const QQuickItem *item)
    {
        QString path;
        for (const QQuickItem *at = item; at && path.size() < 200; at = at->parentItem())
            if (!at->objectName().isEmpty())
                path += u'/' + at->objectName();
        return QStringLiteral("\"%1\" %2").arg(item->property("text").toString().left(30), path);
    }
    // Placed by one layout or row near both (a layer over the page may cover what is under it).
    static bool SameArrangement(const QQuickItem *a, const QQuickItem *b)
    {
        QList<const QQuickItem *> above;
        for (const QQuickItem *at = a->parentItem(); at && above.size() < 3; at = at->parentItem())
            above << at;
        int levels = 0;
        for (const QQuickItem *at = b->parentItem(); at && levels < 3; at = at->parentItem(), ++levels)
            if (above.contains(at))
                return at->inherits("QQuickLayout") || at->inherits("QQuickBasePositioner");
        return false;
    }
    // Where the text itself is drawn, in the window.
    static QRectF Ink(const QQuickItem *item)
    {
        const double wide = std::min(item->property("contentWidth").toDouble(), item->width());
        const double high = std::min(item->property("contentHeight").toDouble(), item->height());
        return item->mapRectToScene(QRectF(0, 0, wide, high));
    }
    // What of the shown texts runs past its own box: a layout gave it less than it needs.
    static QStringList Spills(const QList<Drawn> &texts)
    {
        QStringList found;
        for (const Drawn &text : texts) {
            QQuickItem *item = text.item;
            if (!item)
                continue;
            // An editable field scrolls its text; an elided or wrapping text gives way by design. A
            // combo box's field is disabled, not read-only, and shows its value whole.
            if (item->inherits("QQuickTextInput") && item->isEnabled() && !item->property("readOnly").toBool())
                continue;
            if (item->property("truncated").toBool())
                continue;
            const double wide = item->property("contentWidth").toDouble(), high = item->property("contentHeight").toDouble();
            // The room inside the text's own padding.
            const double across = item->width() - item->property("leftPadding").toDouble() - item->property("rightPadding").toDouble();
            const double down = item->height() - item->property("topPadding").toDouble() - item->property("bottomPadding").toDouble();
            if (item->property("wrapMode").toInt() == 0 && wide > across + 1)
                found << QStringLiteral("%1: %2 px wide in %3").arg(Describe(item)).arg(wide).arg(across);
            if (high > down + 1)
                found << QStringLiteral("%1: %2 px high in %3").arg(Describe(item)).arg(high).arg(down);
        }
        // A combo box's value that runs under its arrow.
        for (const Drawn &text : texts) {
            QQuickItem *box = text.item ? text.item->parentItem() : nullptr;
            while (box && !box->inherits("QQuickComboBox"))
                box = box->parentItem();
            QQuickItem *arrow = box ? box->property("indicator").value<QQuickItem *>() : nullptr;
            if (arrow && arrow->isVisible() && Ink(text.item).right() > arrow->mapRectToScene(QRectF(0, 0, arrow->width(), arrow->height())).left() + 1)
                found << QStringLiteral("%1: under its box's arrow").arg(Describe(text.item));
        }
        // Two texts drawn over each other.
        for (qsizetype i = 0; i < texts.size(); ++i) {
            for (qsizetype j = i + 1; j < texts.size(); ++j) {
                QQuickItem *a = texts[i].item, *b = texts[j].item;
                if (!a || !b || !SameArrangement(a, b))
                    continue;
                const QRectF both = Ink(a) & Ink(b);
                if (both.width() > 2 && both.height() > 2)
                    found << QStringLiteral("%1 over %2").arg(Describe(a), Describe(b));
            }
        }
        return found;
    }
    // What of the shown texts and controls the window or a clipping parent cuts at a side: a row
    // or a box wider than its page. What a view scrolls sideways it may cut.
    QStringList Cuts(const QList<Drawn> &texts) const
    {
        QList<QPair<QQuickItem *, QRectF>> drawn;
        for (const Drawn &text : texts)
            if (text.item)
                drawn << qMakePair(text.item.data(), Ink(text.item));
        QList<QQuickItem *> queue{window->contentItem()};
        while (!queue.isEmpty()) {
            QQuickItem *item = queue.takeFirst();
            queue << item->childItems();
            if (item->inherits("QQuickControl") && platform::keyboard::IsShown(item))
                drawn << qMakePair(item, item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
        }
        QStringList found;
        for (const auto &[item, rect] : drawn) {
            double left = 0, right = window->width();
            for (const QQuickItem *at = item->parentItem(); at; at = at->parentItem()) {
                if (at->inherits("QQuickFlickable") && at->property("contentWidth").toReal() > at->width() + 1)
                    break;
                if (!at->clip())
                    continue;
                const QRectF box = at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
                left = std::max(left, box.left());
                right = std::min(right, box.right());
            }
            if (rect.left() < left - 1 || rect.right() > right + 1)
                found << QStringLiteral("%1: %2..%3, cut at %4..%5").arg(Describe(item)).arg(rect.left()).arg(rect.right()).arg(left).arg(right);
        }
        return found;
    }
    const QFont desktopFont = QGuiApplication::font();
};
} // namespace

TEST_F(TextSizeTest, EveryShownTextGrowsWithTheDesktopFont)
{
    Launch(1100);
    EXPECT_DOUBLE_EQ(platform::TextSize::Instance().Scale(), 1.0) << "the views' sizes were drawn for Qt's default font";
    QFont larger = desktopFont;
    larger.setPointSizeF(desktopFont.pointSizeF() * 1.5);
    const struct {
        const char *name;
        Qt::Key key;
        const char *page;
    } pages[] = {{"post list and post", Qt::Key_unknown, "PostListView"},
                 {"settings", Qt::Key_Comma, "SettingsView"},
                 {"inbox", Qt::Key_I, "MessagingView"},
                 // Its type box measured its entries at the old size.
                 {"search", Qt::Key_F, "PostListView"}};
    for (const auto &page : pages) {
        SCOPED_TRACE(page.name);
        if (page.key == Qt::Key_F) {
            ChooseSubredditSearch();
        } else if (page.key != Qt::Key_unknown) {
            Key(page.key, Qt::ControlModifier);
            ASSERT_TRUE(testsupport::WaitUntil([&] { return Shown() == QLatin1String(page.page); }));
        }
        // The page's texts are made as it fills in, later on a slow machine.
        QList<Drawn> before;
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            Settle();
            before = Texts();
            return before.size() > 5;
        })) << before.size() << " texts shown";

        QGuiApplication::setFont(larger);
        ASSERT_TRUE(testsupport::WaitUntil([] { return std::abs(platform::TextSize::Instance().Scale() - 1.5) < 0.01; }));
        // Texts take the new size as each lays itself out again: read until all have, or the wait ends.
        QStringList fixed;
        int compared = 0;
        testsupport::WaitUntil([&] {
            Settle();
            fixed.clear();
            compared = 0;
            for (const Drawn &text : before) {
                if (!text.item)
                    continue; // made again at the new size
                ++compared;
                const double now = platform::TextSize::Pixels(text.item->property("font").value<QFont>());
                if (std::abs(now - text.pixels * 1.5) > 1.0)
                    fixed << QStringLiteral("%1: %2 px, then %3 px").arg(Describe(text.item)).arg(text.pixels).arg(now);
            }
            return fixed.isEmpty();
        });
        EXPECT_GT(compared, 5);
        fixed.removeDuplicates();
        EXPECT_TRUE(fixed.isEmpty()) << fixed.join(u'\n').toStdString();
        // What was measured at the old size is measured again: nothing runs past its box.
        const QStringList spills = Spills(Texts());
        EXPECT_TRUE(spills.isEmpty()) << spills.join(u'\n').toStdString();

        // Back to the desktop's size, and to the post list.
        QGuiApplication::setFont(desktopFont);
        ASSERT_TRUE(testsupport::WaitUntil([] { return std::abs(platform::TextSize::Instance().Scale() - 1.0) < 0.01; }));
        if (page.key != Qt::Key_unknown) {
            Key(Qt::Key_Escape);
            ASSERT_TRUE(testsupport::WaitUntil([&] { return Shown() == QLatin1String("PostListView"); }));
        }
    }
}

TEST_F(TextSizeTest, AtOneAndAHalfNoTextRunsPastItsBox)
{
    QFont larger = desktopFont;
    larger.setPointSizeF(desktopFont.pointSizeF() * 1.5);
    QGuiApplication::setFont(larger);
    Launch(1100);
    const struct {
        const char *name;
        std::function<void(TextSizeTest &)> open;
        const char *shows = "PostListView";
    } pages[] = {
        {"post list", [](TextSizeTest &) {}},
        {"settings", [](TextSizeTest &t) { t.Key(Qt::Key_Comma, Qt::ControlModifier); }, "SettingsView"},
        {"inbox", [](TextSizeTest &t) { t.Key(Qt::Key_I, Qt::ControlModifier); }, "MessagingView"},
        {"search", [](TextSizeTest &t) { t.ChooseSubredditSearch(); }},
        // The new post's line of its subreddit box and its switch: the box keeps room for a name.
        {"new post", [](TextSizeTest &t) {
             t.Key(Qt::Key_N, Qt::ControlModifier);
             ASSERT_TRUE(testsupport::WaitUntil([&] { return platform::keyboard::IsShown(t.Find("btnSelfText")); }));
             // Its first entry, a text post.
             t.Key(Qt::Key_Down);
             t.Key(Qt::Key_Return);
             QQuickItem *box = nullptr;
             ASSERT_TRUE(testsupport::WaitUntil([&] { return platform::keyboard::IsShown(box = t.Find("txtSubReddit")); }));
             t.Settle();
             const double letter = QFontMetricsF(box->property("font").value<QFont>()).horizontalAdvance(u'n');
             EXPECT_GE(box->width(), 10 * letter) << "room for a name";
         }},
        // A subreddit's, with its count of subscribers beside the box.
        {"side bar", [](TextSizeTest &t) {
             // The bar is as wide at any width; the list alone beside it.
             t.window->resize(std::min(800, t.window->width()), t.window->height());
             t.vm->SetIsMenuOpen(true);
             ASSERT_TRUE(testsupport::WaitUntil([&] { return Named(t.Focused(), "txtAutoSuggestBox"); }));
             t.Type(QStringLiteral("linux"));
             t.Key(Qt::Key_Return);
             ASSERT_TRUE(testsupport::WaitUntil([&] { return t.vm->CurrentSubReddit().contains(QLatin1String("linux")) && !t.vm->IsSubLoading(); }))
                 << t.vm->CurrentSubReddit().toStdString();
             t.vm->SetIsSideBarOpen(true);
             ASSERT_TRUE(testsupport::WaitUntil([&] {
                 QQuickItem *count = t.Find("sideBarUserCount");
                 return count && platform::keyboard::IsShown(count) && !count->property("text").toString().isEmpty();
             }));
         }},
    };
    for (const int width : {1100, 400}) {
        SCOPED_TRACE(width);
        for (const auto &page : pages) {
            SCOPED_TRACE(page.name);
            window->resize(width, window->height());
            page.open(*this);
            ASSERT_TRUE(testsupport::WaitUntil([&] { return Shown() == QLatin1String(page.shows); })) << Shown().toStdString();
            Settle();
            const QStringList spills = Spills(Texts());
            EXPECT_TRUE(spills.isEmpty()) << spills.join(u'\n').toStdString();
            // Rows and panes that slide in are cut until they rest.
            QStringList cuts;
            EXPECT_TRUE(testsupport::WaitUntil([&] {
                LaidOut();
                cuts = Cuts(Texts());
                return cuts.isEmpty();
            })) << cuts.join(u'\n').toStdString();
            Key(Qt::Key_Escape);
            ASSERT_TRUE(testsupport::WaitUntil([&] {
                return Shown() == QLatin1String("PostListView") && !vm->ShowSearchPrompt() && !vm->IsSideBarOpen() && !vm->TappedLink()->IsPanelOpen();
            }));
            Settle();
        }
    }
}

// The inbox's rows wrap and stack parts whose height follows their width (the header's and the
// commands' flows, the body): each row is as high as what it stacks, at the desktop's size and
// larger, narrow and wide, on a row's first layout and after the window's width changes.
TEST_F(TextSizeTest, InboxRowsGrowToHoldTheirLines)
{
    QFont larger = desktopFont;
    larger.setPointSizeF(desktopFont.pointSizeF() * 1.5);
    QGuiApplication::setFont(larger);
    Launch(1100);
    Key(Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Shown() == QLatin1String("MessagingView") && !vm->LoadingInboxMessages(); }));
    // Made at the larger size first, then taken back to the desktop's.
    for (const double scale : {1.5, 1.0}) {
        SCOPED_TRACE(scale);
        if (scale != 1.5) {
            QGuiApplication::setFont(desktopFont);
            ASSERT_TRUE(testsupport::WaitUntil([&] { return std::abs(platform::TextSize::Instance().Scale() - scale) < 0.01; }));
        }
        const struct {
            const char *tab;
            int index;
            const char *list;
        } tabs[] = {{"comment replies", 0, "lstComments"}, {"messages", 2, "lstMessages"}};
        for (const auto &tab : tabs) {
            SCOPED_TRACE(tab.tab);
            Find("pivot")->setProperty("currentIndex", tab.index);
            QQuickItem *list = Find(tab.list);
            ASSERT_TRUE(list);
            for (const int width : {1100, 400, 1400}) {
                SCOPED_TRACE(width);
                window->resize(width, window->height());
                QStringList faults;
                int rows = 0;
                // Rows come as the list fills; wait for a few, then read them laid out.
                ASSERT_TRUE(testsupport::WaitUntil([&] {
                    Settle();
                    faults = Spills(Texts());
                    rows = 0;
                    for (int i = 0; i < 8; ++i) {
                        QQuickItem *row = nullptr;
                        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, i));
                        if (!row || !platform::keyboard::IsShown(row))
                            continue;
                        ++rows;
                        // A row drawn into the next one: its height was read before its parts had theirs.
                        const QRectF box = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
                        for (const Drawn &text : Texts())
                            if (text.item && row->isAncestorOf(text.item) && !box.adjusted(-1, -1, 1, 1).contains(Ink(text.item)))
                                faults << QStringLiteral("%1: out of its row").arg(Describe(text.item));
                    }
                    return rows >= 3 && faults.isEmpty();
                })) << rows << " rows\n" << faults.join(u'\n').toStdString();
            }
        }
    }
}

// The search panel's background holds all it shows, and the subreddit results start where the
// panel ends (with the gap the panel keeps under a subreddit search), at the desktop's size and
// larger, for either kind of search.
TEST_F(TextSizeTest, SearchResultsFollowThePanelsHeight)
{
    Launch(1100);
    ChooseSubredditSearch();
    ASSERT_TRUE(TabTo([](QQuickItem *item) { return Named(item, "txtSearch"); }, 30, false));
    Type(QStringLiteral("pics"));
    Key(Qt::Key_Return);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return vm->SearchedSubs() && vm->SearchedSubs()->Count() > 0 && !vm->IsSearching(); }));
    QQuickItem *background = Find("background"), *panel = Find("panelTop"), *results = Find("lstSubSearch");
    ASSERT_TRUE(background && panel && results);
    const auto bottomOf = [](QQuickItem *item) { return item->mapToScene(QPointF(0, item->height())).y(); };
    const struct {
        const char *type;
        double height; // at the desktop's size
        double gap;
    } kinds[] = {{"SubReddit", 196, 40}, {"Post", 236, 0}};
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.type);
        if (Find("cbSearchType")->property("currentText").toString() != QLatin1String(kind.type)) {
            ASSERT_TRUE(TabTo([](QQuickItem *item) { return Named(item, "cbSearchType"); }));
            Key(Qt::Key_Up);
            ASSERT_EQ(Find("cbSearchType")->property("currentText").toString(), QLatin1String(kind.type));
        }
        for (const double scale : {1.0, 1.5, 2.0, 3.0}) {
            SCOPED_TRACE(scale);
            QFont font = desktopFont;
            font.setPointSizeF(desktopFont.pointSizeF() * scale);
            QGuiApplication::setFont(font);
            ASSERT_TRUE(testsupport::WaitUntil([&] { return std::abs(platform::TextSize::Instance().Scale() - scale) < 0.01; }));
            ASSERT_TRUE(testsupport::WaitUntil([&] {
                LaidOut();
                return std::abs(background->mapToScene(QPointF()).y()) < 0.5;
            })) << "the panel slid down";
            // What the panel's rows show (the filler under them aside).
            double shown = 0;
            for (QQuickItem *row : panel->childItems())
                if (row->isVisible() && row->height() > 0 && !row->childItems().isEmpty())
                    shown = std::max(shown, bottomOf(row));
            EXPECT_GE(bottomOf(background) + 0.5, shown) << "the panel's rows run past its background";
            EXPECT_NEAR(results->mapToScene(QPointF()).y(), bottomOf(background) + kind.gap, 0.5);
            if (scale == 1.0)
                EXPECT_NEAR(bottomOf(background), kind.height, 0.5);
        }
        QGuiApplication::setFont(desktopFont);
    }
}

// A flip item's header strip holds the post's title and lines clear of its buttons, however large
// the text in a narrow window; with the comments open, their list starts under the strip.
TEST_F(TextSizeTest, APostsStripHoldsItsLinesClearOfItsButtons)
{
    for (const double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        QFont font = desktopFont;
        font.setPointSizeF(desktopFont.pointSizeF() * scale);
        QGuiApplication::setFont(font);
        // The mode whose items have the strip.
        platform::ApplicationData::LocalSettings().Insert(QStringLiteral("CommentView"), QStringLiteral("Tap to view"));
        Launch(400);
        ASSERT_TRUE(TabTo([&](QQuickItem *item) { return Within(item, "lstPosts") && item->parentItem() && item->parentItem()->parentItem() == Find("lstPosts"); }));
        // The pinned post first: the longest title and lines of the demo's.
        Key(Qt::Key_Home);
        Key(Qt::Key_Return);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Shown() == QLatin1String("FlipviewMainView"); }));
        QQuickItem *strip = nullptr, *lines = nullptr, *button = nullptr;
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            Settle();
            // The flip view's item of the post, among those it keeps made.
            QList<QQuickItem *> queue{window->contentItem()};
            while (!queue.isEmpty()) {
                QQuickItem *item = queue.takeFirst();
                queue << item->childItems();
                if (Named(item, "FlipviewTitleContentView") && platform::keyboard::IsShown(item)
                    && item->property("modelData").value<QObject *>() == vm->SelectedPost().get()) {
                    strip = Find("openButton", item);
                    lines = Find("titleContent", item);
                    button = Find("btnShowPost", item);
                }
            }
            return strip && lines && button && platform::keyboard::IsShown(button);
        }));
        const auto rectOf = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        QStringList faults;
        for (const Drawn &text : Texts()) {
            if (!text.item || !lines->isAncestorOf(text.item))
                continue;
            const QRectF ink = Ink(text.item);
            if (!rectOf(strip).adjusted(-1, -1, 1, 1).contains(ink))
                faults << Describe(text.item) + QStringLiteral(": out of the strip");
            if ((ink & rectOf(button)).height() > 1)
                faults << Describe(text.item) + QStringLiteral(": under ") + button->property("text").toString();
        }
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

        // Opened by Enter on its button: the list rises to just under the strip.
        button->forceActiveFocus(Qt::TabFocusReason);
        Key(Qt::Key_Return);
        QQuickItem *list = Find("lstComments", strip->parentItem()->parentItem()->parentItem());
        ASSERT_TRUE(list);
        EXPECT_TRUE(testsupport::WaitUntil([&] {
            LaidOut();
            return std::abs(rectOf(list).top() - rectOf(strip).bottom()) <= 1.5;
        })) << rectOf(list).top() << " under a strip ending at " << rectOf(strip).bottom();
        Key(Qt::Key_Escape);
        TearDown();
        SetUp();
    }
}
