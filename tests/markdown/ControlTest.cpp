// The markdown control offscreen: properties, render timing, failures, real clicks and hostile text.
#include "TestSupport.h"
#include "markdown/MarkdownTextBlock.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QFile>
#include <QScopeGuard>
#include <QImage>
#include <QJsonDocument>
#include <QSet>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <stdexcept>

// Drives the markdown control inside a live QML window and checks it from the outside. A test
// first calls the fixture's factory, which fills the window that clicks, key presses and screen
// grabs later use. It then changes properties or sends input, and reads back text items, anchors,
// render counts, events or pixels. Property changes are checked straight after the setter, while
// theme, accessibility and tap effects need the event loop to run first. The plugin import below
// links the static QML module, so that the markup's import of it resolves.
Q_IMPORT_QML_PLUGIN(Brindlecap_MarkdownPlugin)

using Markdown::MarkdownTextBlock;
using Markdown::OnMarkdownLinkTappedArgs;
using Markdown::OnMarkdownReadyArgs;

namespace {

// Keeps the control's events in arrival order, so a test can compare whole sequences instead of
// totals. It is a QObject because subscriptions pair an object with a member function, and the
// object's destruction has to end them.
class Listener : public QObject
{
public:
    void Tapped(QObject *sender, const OnMarkdownLinkTappedArgs &args)
    {
        // The sender must be the control itself, not the inner text item on which the click
        // landed.
        EXPECT_TRUE(qobject_cast<MarkdownTextBlock *>(sender));
        links << args.Link;
    }
    void Ready(QObject *, const OnMarkdownReadyArgs &args)
    {
        ++ready;
        errors << args.WasError;
    }
    QStringList links;
    int ready = 0;
    // One entry per ready event, so {false, true} reads as a render that worked followed by one
    // that failed.
    QList<bool> errors;
};

// The test framework builds a new fixture for each test, so the engine, window and render counts
// never carry over from one test to the next.
class ControlTest : public testing::Test
{
protected:
    // A window holding one control made by markup with the given bindings.
    MarkdownTextBlock *Make(const QString &bindings = {}, const QString &theme = QStringLiteral("Material.Dark"))
    {
        QQmlComponent component(&engine);
        // Both placeholders are filled by a single two-argument arg call, which replaces them in
        // one pass. A percent sign with a digit inside the bindings is therefore not taken for
        // another placeholder, as it would be with chained calls.
        component.setData(QStringLiteral("import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Controls.Material\n"
                                         "import Brindlecap.Markdown\n"
                                         "ApplicationWindow {\n"
                                         "    width: 560; height: 600; visible: true\n"
                                         "    Material.theme: %1\n"
                                         "    property alias view: view\n"
                                         "    function useLightTheme() { Material.theme = Material.Light }\n"
                                         "    MarkdownTextBlock { id: view; width: 540; %2 }\n"
                                         "}\n")
                              .arg(theme, bindings)
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/control-test.qml")));
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        EXPECT_TRUE(window) << component.errorString().toStdString();
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded above and null is returned. That is why callers assert the returned view before
        // using it.
        if (!window)
            return nullptr;
        // Clicks, focus and grabs need a window that is really shown, so wait for its exposure
        // before handing out the control.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window->property("view").value<MarkdownTextBlock *>();
    }

    // The scene position of the middle of the first character carrying the anchor "link:*" that
    // shows `text`, in any text item of the control.
    static std::optional<QPointF> LinkPoint(MarkdownTextBlock *view, const QString &text)
    {
        for (QQuickItem *item : view->TextItems()) {
            QTextDocument *document = item->property("textDocument").value<QQuickTextDocument *>()->textDocument();
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
                for (auto it = block.begin(); !it.atEnd(); ++it) {
                    const QTextFragment fragment = it.fragment();
                    // The fragment must contain the whole search text. Words split over several
                    // fragments, for example by bold in the middle, are not found, so callers pass
                    // text that lies within one fragment.
                    if (!fragment.charFormat().isAnchor() || !fragment.text().contains(text))
                        continue;
                    // Fragment positions count from the start of the document, while the layout
                    // counts from the start of its block. For "pics" in a block "see /r/pics", the
                    // fragment starts at 4 and the word is 3 further in, which gives 7.
                    const int position = fragment.position() - block.position() + fragment.text().indexOf(text);
                    QTextLayout *layout = block.layout();
                    const QTextLine line = layout->lineForTextPosition(position);
                    const QRectF blockRect = document->documentLayout()->blockBoundingRect(block);
                    // The cursor position is the left edge of the character; three pixels more put
                    // the point on the character and not on its border with the one before.
                    const qreal x = line.cursorToX(position) + 3;
                    // The line's y is relative to its block, so the block's top in the document is
                    // added. Half the line height then aims at the middle of the right line, even
                    // in wrapped text.
                    const qreal y = blockRect.top() + line.y() + line.height() / 2;
                    return item->mapToScene(QPointF(x, y));
                }
            }
        }
        return std::nullopt;
    }

    void Click(MarkdownTextBlock *view, const QString &text)
    {
        const auto point = LinkPoint(view, text);
        // The fatal assertion leaves only this helper, not the test that called it. A link that
        // was not found therefore also shows up in the caller's later expectations on events.
        ASSERT_TRUE(point) << text.toStdString();
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, point->toPoint());
        // Let the guard's reset run, and keep clicks apart from double clicks.
        QCoreApplication::processEvents();
        QTest::qWait(0);
        clickTime += 1000;
    }

    // Every anchor in the control's text items.
    static QStringList Anchors(MarkdownTextBlock *view)
    {
        QStringList anchors;
        for (QQuickItem *item : view->TextItems()) {
            QTextDocument *document = item->property("textDocument").value<QQuickTextDocument *>()->textDocument();
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
                for (auto it = block.begin(); !it.atEnd(); ++it) {
                    if (it.fragment().charFormat().isAnchor())
                        anchors << it.fragment().charFormat().anchorHref();
                }
            }
        }
        // A link made of several fragments, such as partly bold words, repeats its anchor for each
        // of them. Without duplicates the list has one entry per link and can be compared with the
        // control's own link count.
        anchors.removeDuplicates();
        return anchors;
    }

    // Declared before the window because members are destroyed in reverse order: the window and
    // its QML objects must go before the engine that runs them.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    int clickTime = 0;
};

} // namespace

TEST_F(ControlTest, DefaultsAndANeverChangedControlRendersNothing)
{
    MarkdownTextBlock *view = Make();
    ASSERT_TRUE(view);
    // The spy is attached after creation and would miss an event sent while the markup was
    // loading. The render count checked below covers that time too.
    QSignalSpy ready(view, &MarkdownTextBlock::OnMarkdownReady);
    const QVector4D none;
    const std::pair<const char *, QVariant> defaults[] = {
        {"markdown", QString()},
        {"isTextSelectionEnabled", true},
        {"codeBackground", QColor(30, 30, 30)},
        {"codeBorderBrush", QColor(40, 40, 40)},
        {"codeBorderThickness", QVector4D(2, 2, 2, 2)},
        {"codeForeground", QColor()},
        {"codeFontFamily", QStringLiteral("monospace")},
        {"codeMargin", QVector4D(0, 7, 0, 7)},
        {"codePadding", QVector4D(10, 6, 10, 6)},
        {"header1FontWeight", 700}, {"header1FontSize", 20.0}, {"header1Margin", QVector4D(0, 15, 0, 15)},
        {"header2FontWeight", 400}, {"header2FontSize", 20.0}, {"header2Margin", QVector4D(0, 15, 0, 15)},
        {"header3FontWeight", 700}, {"header3FontSize", 17.0}, {"header3Margin", QVector4D(0, 10, 0, 10)},
        {"header4FontWeight", 400}, {"header4FontSize", 17.0}, {"header4Margin", QVector4D(0, 10, 0, 10)},
        {"header5FontWeight", 700}, {"header5FontSize", 15.0}, {"header5Margin", QVector4D(0, 10, 0, 5)},
        {"header6FontWeight", 400}, {"header6FontSize", 15.0}, {"header6Margin", QVector4D(0, 10, 0, 0)},
        {"horizontalRuleBrush", QColor(128, 128, 128)},
        {"horizontalRuleMargin", QVector4D(0, 7, 0, 7)},
        {"horizontalRuleThickness", 2.0},
        {"listMargin", QVector4D(0, 5, 0, 5)},
        {"listGutterWidth", 32.0},
        {"listBulletSpacing", 8.0},
        {"paragraphMargin", QVector4D(0, 5, 0, 5)},
        {"quoteBackground", QColor(30, 30, 30)},
        {"quoteBorderBrush", QColor(80, 80, 80)},
        {"quoteBorderThickness", QVector4D(2, 0, 0, 0)},
        {"quoteForeground", QColor(180, 180, 180)},
        {"quoteMargin", QVector4D(7, 5, 0, 5)},
        {"quotePadding", QVector4D(7, 2, 0, 4)},
        {"tableBorderBrush", QColor(128, 128, 128)},
        {"tableBorderThickness", 1.0},
        {"tableCellPadding", QVector4D(9, 4, 9, 4)},
        {"tableMargin", QVector4D(0, 5, 0, 5)},
        {"textWrapping", 1},
    };
    EXPECT_EQ(std::size(defaults), 45u);
    for (const auto &[name, value] : defaults) {
        SCOPED_TRACE(name);
        const QVariant actual = view->property(name);
        // Reading an unknown property name gives an invalid variant, so a renamed or removed
        // property stops here instead of failing as a confusing value mismatch.
        ASSERT_TRUE(actual.isValid());
        EXPECT_EQ(actual, value);
    }
    EXPECT_TRUE(view->markdown().isEmpty() && !view->markdown().isNull()); // empty, not null
    EXPECT_EQ(view->borderThickness(), none);
    // Gives a render that was merely queued the chance to run, so the zero counts below mean none
    // was scheduled either.
    QCoreApplication::processEvents();
    EXPECT_EQ(view->RenderCount(), 0);
    EXPECT_TRUE(view->TextItems().isEmpty());
    EXPECT_EQ(ready.count(), 0);
}

TEST_F(ControlTest, RendersOnceFromMarkupThenOncePerEffectiveChange)
{
    MarkdownTextBlock *view = Make(QStringLiteral("markdown: \"a [x](/r/pics)\"; codeMargin: Qt.vector4d(1,2,3,4); "
                                                  "fontSize: 18"));
    ASSERT_TRUE(view);
    // The markup sets three properties, yet the control must render once when complete and not
    // once per binding.
    EXPECT_EQ(view->RenderCount(), 1);
    EXPECT_EQ(view->TextItemTexts(), QStringList{QStringLiteral("a x")});
    int renders = 1;
    // Adds the expected renders to a running total and compares at once, without running the event
    // loop, so an effective change has to render inside its setter. Setting the same value again
    // passes 0 and must leave the total alone.
    const auto change = [&](const char *name, const QVariant &value, int expectedRenders) {
        SCOPED_TRACE(name);
        view->setProperty(name, value);
        renders += expectedRenders;
        EXPECT_EQ(view->RenderCount(), renders);
    };
    change("markdown", QStringLiteral("b [y](/r/pics)"), 1);
    change("markdown", QStringLiteral("b [y](/r/pics)"), 0);
    change("quoteBackground", QColor(1, 2, 3), 1);
    change("quoteBackground", QColor(1, 2, 3), 0);
    // 18 is the size already given in the markup, so this is no change although the test sets it
    // for the first time.
    change("fontSize", 18.0, 0);
    change("fontSize", 21.0, 1);
    change("foreground", QColor(Qt::red), 1);
    change("foreground", QColor(Qt::red), 0);
    EXPECT_EQ(view->TextItems().constFirst()->property("color").value<QColor>(), QColor(Qt::red));

    // Null skips: content and links stay.
    const QStringList links = view->ListeningLinks();
    // A default-constructed QString is null, which the control tells apart from an empty string.
    view->setMarkdown(QString());
    EXPECT_EQ(view->RenderCount(), renders);
    EXPECT_EQ(view->TextItemTexts(), QStringList{QStringLiteral("b y")});
    EXPECT_EQ(view->ListeningLinks(), links);
}

TEST_F(ControlTest, AFailedRenderKeepsContentWithDeadLinks)
{
    MarkdownTextBlock *view = Make(QStringLiteral("markdown: \"[keep](/r/pics)\""));
    ASSERT_TRUE(view);
    Listener listener;
    view->add_OnMarkdownReady(&listener, &Listener::Ready);
    view->add_OnMarkdownLinkTapped(&listener, &Listener::Tapped);
    {
        // The failing render logs a warning. This object covers only the enclosing scope, so the
        // later, successful render runs outside it.
        testsupport::QmlWarningsExpected expected(QRegularExpression(QStringLiteral("Error while parsing and rendering")));
        // A negative gutter does no harm while the text holds no list, so this render succeeds and
        // reports false. The next text has a list, which makes its render fail and report true.
        view->setListGutterWidth(-1);
        view->setMarkdown(QStringLiteral("[new](/r/new)\n\n* a"));
    }
    EXPECT_EQ(listener.errors, (QList<bool>{false, true}));
    EXPECT_EQ(view->TextItemTexts(), QStringList{QStringLiteral("keep")});
    // The old text still carries its anchor, so the click has a point to hit; what must be gone is
    // the link behind it.
    Click(view, QStringLiteral("keep"));
    EXPECT_TRUE(listener.links.isEmpty()); // the old link is unhooked
    // The markdown of the failed render was kept as the property's value. Repairing the gutter
    // alone is enough to render it, and the new link then works.
    view->setListGutterWidth(20);
    EXPECT_EQ(listener.errors.last(), false);
    Click(view, QStringLiteral("new"));
    EXPECT_EQ(listener.links, QStringList{QStringLiteral("/r/new")});
}

TEST_F(ControlTest, RealClicksGiveOneEventWithTheExactUrl)
{
    // Three ways to a link: a bare path, an address that gains "mailto:", and a reference resolved
    // from its definition. The last target has an ampersand, which must arrive unescaped.
    MarkdownTextBlock *view = Make(QStringLiteral(
        "markdown: \"see /r/pics, mail me@x.org or [ref][r]\\n\\n[r]: https://example.org/a?b=1&c=2\""));
    ASSERT_TRUE(view);
    Listener listener;
    view->add_OnMarkdownLinkTapped(&listener, &Listener::Tapped);
    // Watches the Qt signal next to the subscription made through the add method, so both ways of
    // listening must see the same three taps.
    QSignalSpy tapped(view, &MarkdownTextBlock::OnMarkdownLinkTapped);
    Click(view, QStringLiteral("pics"));
    Click(view, QStringLiteral("me@x.org"));
    Click(view, QStringLiteral("ref"));
    EXPECT_EQ(listener.links, (QStringList{QStringLiteral("/r/pics"), QStringLiteral("mailto:me@x.org"),
                                           QStringLiteral("https://example.org/a?b=1&c=2")}));
    EXPECT_EQ(tapped.count(), 3);

    // Two taps before the guard's reset has run give one event; the next one after it counts.
    QQuickItem *item = view->TextItems().constFirst();
    const QString anchor = Anchors(view).constFirst();
    // Emitting the text item's signal directly puts two taps in one turn of the event loop, which
    // Click cannot do because it runs the loop after each click. Three events came before, so the
    // pair makes 4, and the tap after the reset makes 5.
    QMetaObject::invokeMethod(item, "linkActivated", Q_ARG(QString, anchor));
    QMetaObject::invokeMethod(item, "linkActivated", Q_ARG(QString, anchor));
    EXPECT_EQ(listener.links.size(), 4);
    QCoreApplication::processEvents();
    QMetaObject::invokeMethod(item, "linkActivated", Q_ARG(QString, anchor));
    EXPECT_EQ(listener.links.size(), 5);
    // Hover shows the target, never the markdown tooltip.
    QMetaObject::invokeMethod(item, "linkHovered", Q_ARG(QString, anchor));
    // The text item only passes an internal anchor of the form "link:" and a number. The control
    // must translate it to the real target before showing it.
    EXPECT_EQ(view->HoverTarget(), QStringLiteral("/r/pics"));
    EXPECT_EQ(item->cursor().shape(), Qt::PointingHandCursor);
    QMetaObject::invokeMethod(item, "linkHovered", Q_ARG(QString, QString()));
    EXPECT_TRUE(view->HoverTarget().isEmpty());
}

TEST_F(ControlTest, WeakSubscribers)
{
    MarkdownTextBlock *view = Make(QStringLiteral("markdown: \"[a](/r/a)\""));
    ASSERT_TRUE(view);
    Listener kept;
    // Subscribed first and destroyed before the click. The event must skip the dead receiver
    // without calling into it and still reach the one subscribed after it.
    auto gone = std::make_unique<Listener>();
    view->add_OnMarkdownLinkTapped(gone.get(), &Listener::Tapped);
    view->add_OnMarkdownLinkTapped(&kept, &Listener::Tapped);
    gone.reset();
    Click(view, QStringLiteral("a"));
    EXPECT_EQ(kept.links, QStringList{QStringLiteral("/r/a")});
    int captured = 0;
    // A capturing lambda has no receiver object whose destruction could end the subscription, so
    // adding it must throw instead of storing it.
    EXPECT_THROW(view->add_OnMarkdownReady([&captured](QObject *, const OnMarkdownReadyArgs &) { ++captured; }),
                 std::invalid_argument);
    // Removal names the same pair of object and method as the subscription did. The count staying
    // at 1 shows that the second click no longer reaches it.
    view->remove_OnMarkdownLinkTapped(&kept, &Listener::Tapped);
    Click(view, QStringLiteral("a"));
    EXPECT_EQ(kept.links.size(), 1);
}

TEST_F(ControlTest, AThemeSwitchReRenders)
{
    MarkdownTextBlock *view = Make(QStringLiteral("markdown: \"text\\n\\n> q\""));
    ASSERT_TRUE(view);
    const int before = view->RenderCount();
    const QColor dark = view->TextItems().constFirst()->property("color").value<QColor>();
    QMetaObject::invokeMethod(window.get(), "useLightTheme");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return view->RenderCount() > before; }));
    // Another turn of the event loop would let a second, trailing render run, so the exact count
    // below proves that one theme switch costs one render.
    QCoreApplication::processEvents();
    EXPECT_EQ(view->RenderCount(), before + 1);
    EXPECT_FALSE(view->IsDarkTheme());
    const QColor light = view->TextItems().constFirst()->property("color").value<QColor>();
    EXPECT_NE(dark, light);
    // This is the text colour under the light theme, so it has to be a dark one: below the middle
    // of the 0 to 255 lightness range.
    EXPECT_LT(light.lightness(), 128);
}

TEST_F(ControlTest, HostileTextShowsLiterally)
{
    MarkdownTextBlock *view = Make();
    ASSERT_TRUE(view);
    struct Case
    {
        const char *markdown;
        const char *shown;
    };
    // Each shown string is the full text of one item, since the list lookup compares whole
    // entries. The entity row is decoded once to "<script>" and must then stay plain text instead
    // of being read as markup.
    const Case cases[] = {
        {"<b>x</b>", "<b>x</b>"},
        {"<img src=x onerror=alert(1)>", "<img src=x onerror=alert(1)>"},
        {"&lt;script&gt;", "<script>"},
        {"<a href=\"javascript:alert(1)\">x</a>", "<a href=\"javascript:alert(1)\">x</a>"},
        {"    <b>code</b>", "<b>code</b>"},
        {"|<i>h</i>|\n|-|\n|<u>c</u>|", "<u>c</u>"},
        {"[<b>t</b>](/r/x)", "<b>t</b>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.markdown);
        view->setMarkdown(QString::fromUtf8(c.markdown));
        EXPECT_TRUE(view->TextItemTexts().contains(QString::fromUtf8(c.shown))) << view->TextItemTexts().join(u'|').toStdString();
        // The only anchors are the render's own links.
        const QStringList anchors = Anchors(view);
        // Had an HTML tag in the input been taken as a real link, its anchor would appear here
        // without a matching entry in the control's list, and the counts would differ.
        EXPECT_EQ(anchors.size(), view->ListeningLinks().size());
        for (const QString &anchor : anchors)
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^link:\\d+$")).match(anchor).hasMatch()) << anchor.toStdString();
    }
}

TEST_F(ControlTest, DemoSideBarDrawsSomething)
{
    QFile file(QStringLiteral(BRINDLECAP_DEMO_DIR "/r/linux/about.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString sideBar = QJsonDocument::fromJson(file.readAll())["data"]["description"].toString();
    // Missing JSON keys give an empty string instead of an error, so the length check catches a
    // changed file layout before the rendering checks run on nothing.
    ASSERT_GT(sideBar.size(), 500);
    MarkdownTextBlock *view = Make();
    ASSERT_TRUE(view);
    view->setWidth(320);
    view->setMarkdown(sideBar);
    EXPECT_GT(view->ListeningLinks().size(), 15);
    // The window grows to the full height of the content, as a grab holds only what lies inside
    // the window.
    window->resize(340, int(view->implicitHeight()) + 20);
    EXPECT_GT(view->implicitHeight(), 800);
    const QImage image = window->grabWindow();
    ASSERT_FALSE(image.isNull());
    QSet<QRgb> colours;
    // Every third pixel in both directions, about a ninth of the image, is enough to count
    // distinct colours and keeps the loop short.
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 50); // text, code, quote and link colours, anti-aliased
}

TEST_F(ControlTest, LayoutOfTextAndTables)
{
    MarkdownTextBlock *view = Make(QStringLiteral("markdown: \"a  \\nb\\rc\"; isTextSelectionEnabled: false"));
    ASSERT_TRUE(view);
    // A line break stays in its paragraph; a carriage return shows nothing.
    QQuickItem *text = view->TextItems().constFirst();
    QTextDocument *document = text->property("textDocument").value<QQuickTextDocument *>()->textDocument();
    EXPECT_EQ(document->blockCount(), 1);
    // The raw text keeps the line separator U+2028 that marks a break within a block. The plain
    // text getter would turn it into a newline, and the difference from a paragraph break would be
    // lost.
    EXPECT_EQ(document->toRawText(), QStringLiteral("a\u2028bc"));
    EXPECT_FALSE(text->property("selectByMouse").toBool());
    view->setIsTextSelectionEnabled(true);
    // The items are fetched again because a property change can rebuild them, and the pointer
    // taken earlier may then be out of date.
    EXPECT_TRUE(view->TextItems().constFirst()->property("selectByMouse").toBool());

    // Cells of a column share their left edge, cells of a row their top; columns do not overlap.
    view->setMarkdown(QStringLiteral("|a|longer header|c|\n|-|-|-|\n|x|y|a much longer cell that has to wrap "
                                     "somewhere inside the width of the control|\n|p|q|r|"));
    const QList<QQuickItem *> cells = view->TextItems();
    ASSERT_EQ(cells.size(), 9);
    // Cells come row by row, so row r and column c have index r * 3 + c. The long cell in row 1,
    // column 2 is index 5, and index 6 starts the row below it.
    const auto pos = [&](int i) { return cells[i]->mapToItem(view, QPointF(0, 0)); };
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(testing::Message() << r << "," << c);
            EXPECT_EQ(pos(r * 3 + c).x(), pos(c).x());
            EXPECT_EQ(pos(r * 3 + c).y(), pos(r * 3).y());
            if (c > 0) {
                EXPECT_GE(pos(r * 3 + c).x(), pos(r * 3 + c - 1).x() + cells[r * 3 + c - 1]->width());
            }
        }
    }
    EXPECT_GT(cells[5]->height(), cells[4]->height()); // the long cell wraps, its row grows
    EXPECT_GE(pos(6).y(), pos(5).y() + cells[5]->height());
    EXPECT_LE(pos(8).x() + cells[8]->width(), view->width());

    // Lists and panels that paint nothing place their texts at their own offsets: the gutter per
    // level, the quote's margin, bar and padding; rows follow one another down the page.
    view->setMarkdown(QStringLiteral("1. one\n2. two\n\n    * nested\n\n> 1. quoted"));
    const QList<QQuickItem *> items = view->TextItems();
    ASSERT_EQ(view->TextItemTexts(), (QStringList{"1.", "one", "2.", "two", QString(QChar(0x2022)), "nested", "1.", "quoted"}));
    const auto at = [&](int i) { return items[i]->mapToItem(view, QPointF(0, 0)); };
    EXPECT_EQ(at(0).x(), 0);
    EXPECT_EQ(at(1).x(), 32);
    EXPECT_EQ(at(3).x(), 32);
    EXPECT_EQ(at(4).x(), 32);
    EXPECT_EQ(at(5).x(), 64);
    // Left margin 7, bar 2 and left padding 7 put the quoted bullet at 16; its text stands one
    // gutter of 32 further in, at 48.
    EXPECT_EQ(at(6).x(), 7 + 2 + 7);
    EXPECT_EQ(at(7).x(), 7 + 2 + 7 + 32);
    // Compares each item's text with the text one row earlier, two indices back because a bullet
    // lies between them: "nested" at 5 must start below the end of "two" at 3.
    for (int i : {3, 5, 7})
        EXPECT_GE(at(i).y(), at(i - 2).y() + items[i - 2]->height()) << i;
    EXPECT_EQ(at(0).y(), at(1).y()); // a bullet and its item share their row's top
    EXPECT_EQ(at(6).y(), at(7).y());
    EXPECT_LE(at(7).x() + items[7]->width(), view->width());

    // The quote's border thickness 2,0,0,0 is one bar down its left side, the full height, over
    // the quote's background and nowhere else.
    view->setMarkdown(QStringLiteral("> quoted\n>\n> text"));
    const QImage shot = window->grabWindow();
    ASSERT_FALSE(shot.isNull());
    QQuickItem *quoted = view->TextItems().constFirst();
    const QPointF textTop = quoted->mapToItem(view, QPointF(0, 0));
    // The control's left edge in the scene, at half the height of the quoted text. Adding a column
    // of the control to its x gives the pixel to read, which assumes one image pixel per scene
    // unit.
    const QPoint middle = view->mapToScene(QPointF(0, textTop.y() + quoted->height() / 2)).toPoint();
    const QRgb bar = QColor(80, 80, 80).rgb(), quoteBackground = QColor(30, 30, 30).rgb();
    QList<int> barColumns;
    // The scan stops at the left edge of the text, so that no pixel of a letter can count as part
    // of the bar.
    for (int x = 0; x < int(textTop.x()); ++x) {
        if (shot.pixel(middle.x() + x, middle.y()) == bar)
            barColumns << x;
    }
    EXPECT_EQ(barColumns, (QList<int>{7, 8})); // the quote's left margin, then the bar
    EXPECT_EQ(shot.pixel(middle.x() + 9, middle.y()), quoteBackground);
    // Starting from the middle, the run is extended up and down until the colour changes, which
    // measures the bar's real height without knowing where it begins.
    int top = middle.y(), bottom = middle.y();
    while (top > 0 && shot.pixel(middle.x() + 7, top - 1) == bar)
        --top;
    while (bottom + 1 < shot.height() && shot.pixel(middle.x() + 7, bottom + 1) == bar)
        ++bottom;
    // Both paragraphs and the quote's padding (2 above, 4 below).
    EXPECT_EQ(bottom - top + 1, int(quoted->height()) + 6);
    EXPECT_GT(quoted->height(), 2 * cells[0]->height());
}

// Layout visits each node once per width: a list nested 60 levels deep and a 40 KB table lay out
// at once (measuring a child by laying it out and then again to place it took minutes here).
TEST_F(ControlTest, DeepListsAndLargeTablesLayOutAtOnce)
{
    MarkdownTextBlock *view = Make();
    ASSERT_TRUE(view);
    // Each level is indented by four more spaces than its parent, with a blank line between them,
    // so level 2 starts after eight spaces.
    QString nested;
    for (int i = 0; i < 60; ++i)
        nested += QString(4 * i, u' ') + QStringLiteral("* level %1\n\n").arg(i);
    QString table = QStringLiteral("|a|b|c|d|\n|-|-|-|-|\n");
    int rows = 0;
    while (table.size() < 40 * 1024) {
        for (int c = 0; c < 4; ++c)
            table += QStringLiteral("|r%1 c%2").arg(rows).arg(c);
        table += QStringLiteral("|\n");
        ++rows;
    }
    // In the second pass the width changes while the first pass's table is still shown, so laying
    // out existing content again is covered as well as a new render.
    for (const qreal width : {540.0, 300.0}) {
        SCOPED_TRACE(width);
        view->setWidth(width);
        view->setMarkdown(nested);
        const QList<QQuickItem *> items = view->TextItems();
        ASSERT_EQ(items.size(), 120); // a bullet and a text per level
        // Each level one gutter further in, one row further down.
        for (int level = 0; level < 60; ++level) {
            SCOPED_TRACE(level);
            EXPECT_EQ(items[2 * level + 1]->property("text").toString(), QStringLiteral("level %1").arg(level));
            // The indent keeps growing past the control's edge: level 17 already starts at 544,
            // beyond the wider width of 540, and level 59 at 1888. Positions must not be clamped
            // to the width.
            EXPECT_EQ(items[2 * level]->mapToItem(view, QPointF(0, 0)).x(), 32 * level);
            if (level > 0)
                EXPECT_GE(items[2 * level]->mapToItem(view, QPointF(0, 0)).y(),
                          items[2 * level - 2]->mapToItem(view, QPointF(0, 0)).y() + items[2 * level - 2]->height());
        }

        view->setMarkdown(table);
        const QList<QQuickItem *> cells = view->TextItems();
        // Four cells for each body row plus four for the header. The last index is thus in the
        // last column, like header cell 3, and its row starts three indices earlier.
        ASSERT_EQ(cells.size(), 4 * (rows + 1));
        const auto pos = [&](qsizetype i) { return cells[i]->mapToItem(view, QPointF(0, 0)); };
        const qsizetype last = cells.size() - 1;
        EXPECT_EQ(pos(last).x(), pos(3).x());
        EXPECT_EQ(pos(last).y(), pos(last - 3).y());
        // The last row lies as many rows below the header as there are body rows, and each is
        // taller than the bare text because of the cell padding.
        EXPECT_GT(pos(last).y(), pos(3).y() + rows * cells[3]->height());
        EXPECT_LE(pos(last).x() + cells[last]->width(), view->width());
    }
}

namespace {
// The nodes of the accessibility tree under `node` with that role.
void Collect(QAccessibleInterface *node, QAccessible::Role role, QList<QAccessibleInterface *> &found)
{
    if (!node || !node->isValid())
        return;
    // A match does not end the descent, so nodes nested inside a matching one are found too.
    // Parents come before their children, which gives the order that the tests rely on.
    if (node->role() == role)
        found << node;
    for (int i = 0; i < node->childCount(); ++i)
        Collect(node->child(i), role, found);
}
} // namespace

TEST_F(ControlTest, ScreenReadersHearTheTextAndEachLinkWithItsTarget)
{
    MarkdownTextBlock *view = Make(QStringLiteral("markdown: \"see [the docs](https://example.org/a) and /r/pics\\n\\nplain words\""));
    ASSERT_TRUE(view);
    Listener listener;
    view->add_OnMarkdownLinkTapped(&listener, &Listener::Tapped);
    // A screen reader starts listening: the text is drawn again with its words for it.
    const int renders = view->RenderCount();
    // This switch is global to the process. The guard below turns it off even when an assertion
    // leaves the test early, as later tests would otherwise run with a screen reader active.
    QAccessible::setActive(true);
    const auto stopListening = qScopeGuard([] { QAccessible::setActive(false); });
    ASSERT_TRUE(testsupport::WaitUntil([&] { return view->RenderCount() > renders; }));

    // Looked up only after the new render, since the interfaces belong to items which that render
    // may have replaced.
    QList<QAccessibleInterface *> texts, links;
    Collect(QAccessible::queryAccessibleInterface(window.get()), QAccessible::StaticText, texts);
    Collect(QAccessible::queryAccessibleInterface(window.get()), QAccessible::Link, links);
    QStringList spoken;
    for (QAccessibleInterface *text : texts)
        spoken << text->text(QAccessible::Name);
    // Joining the names by newline makes the check independent of whether the two paragraphs are
    // one node or two. Link words must be part of the running text as well.
    EXPECT_EQ(spoken.join(u'\n'), QStringLiteral("see the docs and /r/pics\nplain words"));
    const struct {
        const char *words, *target, *inText;
    } expected[] = {{"the docs", "https://example.org/a", "docs"}, {"/r/pics", "/r/pics", "pics"}};
    ASSERT_EQ(links.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].words);
        EXPECT_EQ(links[i]->text(QAccessible::Name), QLatin1String(expected[i].words));
        EXPECT_EQ(links[i]->text(QAccessible::Description), QLatin1String(expected[i].target));
        EXPECT_TRUE(links[i]->state().focusable);
        // Over its words, where the focus ring shows it.
        auto *item = qobject_cast<QQuickItem *>(links[i]->object());
        ASSERT_TRUE(item);
        const auto point = LinkPoint(view, QLatin1String(expected[i].inText));
        ASSERT_TRUE(point);
        // Both sides are in scene coordinates: the area of the accessible item must contain a
        // point on the link's drawn words.
        EXPECT_TRUE(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).contains(*point));
    }

    // Tab reaches each link in reading order; Enter opens it.
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(window.get(), Qt::Key_Tab);
        ASSERT_EQ(window->activeFocusItem(), links[i]->object()) << i;
        QTest::keyClick(window.get(), Qt::Key_Return);
        // Runs the reset of the guard against double taps; without it the next key press could be
        // swallowed as a repeat.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(listener.links, (QStringList{QStringLiteral("https://example.org/a"), QStringLiteral("/r/pics")}));

    // Space opens the focused link too, and a screen reader's press opens a link wherever the focus is.
    QTest::keyClick(window.get(), Qt::Key_Space);
    QCoreApplication::processEvents();
    QAccessibleActionInterface *actions = links[0]->actionInterface();
    ASSERT_TRUE(actions);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(listener.links, (QStringList{QStringLiteral("https://example.org/a"), QStringLiteral("/r/pics"),
                                           QStringLiteral("/r/pics"), QStringLiteral("https://example.org/a")}));
}
