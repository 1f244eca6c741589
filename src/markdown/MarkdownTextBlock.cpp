#include "markdown/MarkdownTextBlock.h"

#include "markdown/Display/TableLayout.h"
#include "markdown/Helpers/DebuggingReporter.h"
#include "markdown/Parse/MarkdownDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QCoreApplication>
#include <QCursor>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QKeyEvent>
#include <QtQml/qqml.h>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QSGRectangleNode>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextCharFormat>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace Markdown {

using namespace Display;

namespace {

const QEvent::Type ClickGuardReset = QEvent::Type(QEvent::registerEventType());

// Items are made from QML components, one set per engine, compiled once.
struct Components
{
    QQmlComponent *text = nullptr;
    // The same text item as a screen reader reads it, made while one listens.
    QQmlComponent *spokenText = nullptr;
    // An item whose accessibility properties are attached, to find how Qt Quick attaches them.
    QQmlComponent *link = nullptr;
    QQmlComponent *touchScroll = nullptr;
    QQmlComponent *probe = nullptr;
    QQmlComponent *toolTip = nullptr;
    // The text item's properties, looked up once: a lookup by name per write showed in profiles.
    QMetaProperty font, color, selectByMouse, wrapMode, textDocument;
    QMetaMethod linkActivated, linkHovered;
    bool resolved = false;

    void Resolve(const QObject *item)
    {
        if (std::exchange(resolved, true))
            return;
        const QMetaObject *meta = item->metaObject();
        const auto property = [meta](const char *name) { return meta->property(meta->indexOfProperty(name)); };
        font = property("font");
        color = property("color");
        selectByMouse = property("selectByMouse");
        wrapMode = property("wrapMode");
        textDocument = property("textDocument");
        linkActivated = meta->method(meta->indexOfSignal("linkActivated(QString)"));
        linkHovered = meta->method(meta->indexOfSignal("linkHovered(QString)"));
    }
};

QQmlComponent *Compile(QQmlEngine *engine, const char *source, const char *name)
{
    auto *component = new QQmlComponent(engine, engine);
    component->setData(source, QUrl(QStringLiteral("qrc:/Brindlecap/Markdown/") + QLatin1String(name)));
    if (!component->isReady())
        Helpers::DebuggingReporter::ReportCriticalError(component->errorString());
    return component;
}

Components &ComponentsFor(QQmlEngine *engine)
{
    static QHash<QQmlEngine *, Components> all;
    auto it = all.find(engine);
    if (it != all.end())
        return *it;
    Components c;
    // Plain text only: nothing the tree holds is read as HTML or markdown again.
    c.text = Compile(engine,
                     "import QtQuick\n"
                     "TextEdit { readOnly: true; textFormat: TextEdit.PlainText }\n",
                     "TextItem.qml");
    c.spokenText = Compile(engine,
                           "import QtQuick\n"
                           "TextEdit {\n"
                           "    readOnly: true; textFormat: TextEdit.PlainText\n"
                           "    property string spoken\n"
                           "    Accessible.role: Accessible.StaticText; Accessible.name: spoken\n"
                           "}\n",
                           "SpokenTextItem.qml");
    // A finger's drag over the text scrolls the list or page that holds it, as on any touch
    // screen (the text would keep the touch to itself); the mouse still selects. One for the
    // control, not one per text item: each cost as much to make as the text.
    c.touchScroll = Compile(engine,
                            "import QtQuick\n"
                            "DragHandler {\n"
                            "    acceptedDevices: PointerDevice.TouchScreen\n"
                            "    target: null\n"
                            "    xAxis.enabled: false\n"
                            "    grabPermissions: PointerHandler.CanTakeOverFromAnything\n"
                            "    property Item view\n"
                            "    property real startY\n"
                            "    onActiveChanged: {\n"
                            "        if (active) {\n"
                            "            view = parent.parent\n"
                            "            while (view && view.contentY === undefined) view = view.parent\n"
                            "            if (view) startY = view.contentY\n"
                            "        } else if (view) {\n"
                            "            view.flick(0, centroid.velocity.y)\n"
                            "            view = null\n"
                            "        }\n"
                            "    }\n"
                            "    onTranslationChanged: if (active && view) {\n"
                            "        const top = view.originY, bottom = view.originY + Math.max(0, view.contentHeight - view.height)\n"
                            "        view.contentY = Math.min(bottom, Math.max(top, startY - translation.y))\n"
                            "    }\n"
                            "}\n",
                            "TouchScroll.qml");
    // Only to find how Qt Quick attaches its accessibility properties (see LinkItem).
    c.link = Compile(engine, "import QtQuick\nItem { Accessible.role: Accessible.Link }\n", "LinkItem.qml");
    // One per control, made on the first hover of a link.
    c.toolTip = Compile(engine, "import QtQuick.Controls\nToolTip { delay: 400 }\n", "LinkToolTip.qml");
    c.probe = Compile(engine,
                      "import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Controls.Material\n"
                      "Control {\n"
                      "    visible: false\n"
                      "    readonly property color themeForeground: Material.foreground\n"
                      "    readonly property color themeAccent: Material.accent\n"
                      "    readonly property bool themeDark: Material.theme === Material.Dark\n"
                      "    signal themeChanged()\n"
                      "    onThemeForegroundChanged: themeChanged()\n"
                      "    onThemeAccentChanged: themeChanged()\n"
                      "    onThemeDarkChanged: themeChanged()\n"
                      "    onFontChanged: themeChanged()\n"
                      "}\n",
                      "ThemeProbe.qml");
    QObject::connect(engine, &QObject::destroyed, [engine] { all.remove(engine); });
    return *all.insert(engine, c);
}

// The engine of controls made from C++ outside any QML engine.
QQmlEngine *SharedEngine()
{
    static QPointer<QQmlEngine> engine;
    if (!engine)
        engine = new QQmlEngine(QCoreApplication::instance());
    return engine;
}

// Set-up before completion is cheap: a text item defers its size and layout work until then.
// A link for the keyboard and a screen reader, over the link's words: a Tab stop that Return,
// Enter or Space opens (whatever the modifiers), read as a link named by its words with its
// target as the description. Made in C++: one made from QML, with its own properties and key
// handlers, cost more than the text it stands over.
class LinkItem : public QQuickItem
{
public:
    using Open = std::function<void(const QString &anchor)>;

    LinkItem(QQuickItem *parent, QString anchor, Open open) : QQuickItem(parent), m_anchor(std::move(anchor)), m_open(std::move(open))
    {
        setParent(parent);
        setActiveFocusOnTab(true);
    }

    void Activate() { m_open(m_anchor); }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            event->accept();
            Activate();
            return;
        }
        QQuickItem::keyPressEvent(event);
    }

private:
    QString m_anchor;
    Open m_open;
};

// Qt Quick's accessibility properties (the QML "Accessible" group) for any item: its attaching
// function is found once from an item made with them.
struct Accessibility
{
    QQmlAttachedPropertiesFunc attach = nullptr;
    QMetaProperty role, name, description, focusable;
    QMetaMethod pressAction;

    static const Accessibility &From(QQmlComponent *probe)
    {
        static const Accessibility found = [probe] {
            Accessibility a;
            std::unique_ptr<QObject> item(probe->create());
            const QObject *attached = nullptr;
            for (const QObject *child : item ? item->children() : QObjectList())
                if (child->metaObject()->indexOfProperty("role") >= 0 && child->metaObject()->indexOfSignal("pressAction()") >= 0)
                    attached = child;
            if (!attached) {
                Helpers::DebuggingReporter::ReportCriticalError(QStringLiteral("No accessibility properties for the links"));
                return a;
            }
            const QMetaObject *meta = attached->metaObject();
            a.attach = qmlAttachedPropertiesFunction(item.get(), meta);
            a.role = meta->property(meta->indexOfProperty("role"));
            a.name = meta->property(meta->indexOfProperty("name"));
            a.description = meta->property(meta->indexOfProperty("description"));
            a.focusable = meta->property(meta->indexOfProperty("focusable"));
            a.pressAction = meta->method(meta->indexOfSignal("pressAction()"));
            return a;
        }();
        return found;
    }

    // The item read as a link with these words and target; a screen reader's press opens it.
    void MakeLink(LinkItem *item, const QString &words, const QString &target, QObject *receiver, const QMetaMethod &onPress) const
    {
        QObject *attached = attach ? qmlAttachedPropertiesObject(item, attach, true) : nullptr;
        if (!attached)
            return;
        role.write(attached, QVariant::fromValue(int(QAccessible::Link)));
        name.write(attached, words);
        description.write(attached, target);
        focusable.write(attached, true);
        QObject::connect(attached, pressAction, receiver, onPress);
    }
};

QQuickItem *BeginCreate(QQmlComponent *component, QQuickItem *parent)
{
    QObject *object = component->beginCreate(component->engine()->rootContext());
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        if (object)
            component->completeCreate();
        delete object;
        throw std::runtime_error("Cannot create a text item: " + component->errorString().toStdString());
    }
    item->setParentItem(parent);
    item->setParent(parent);
    return item;
}

// The tree names the monospace font generically; Qt gets the system's fixed font itself.
QStringList Families(const QString &family)
{
    if (family == MonospaceFamily())
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).families();
    return {family};
}

// Both the family and the family list: text layout on 6.4 reads the single family of a format.
void SetFamily(QTextCharFormat &format, const QString &family)
{
    QFont font;
    font.setFamilies(Families(family));
    format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
}

Thickness ToThickness(const QVector4D &v)
{
    return {v.x(), v.y(), v.z(), v.w()};
}

Brush ToBrush(const QColor &c)
{
    if (!c.isValid())
        return std::nullopt;
    return c.rgba();
}

QColor ToColor(const Brush &b)
{
    return b ? QColor::fromRgba(*b) : QColor(Qt::transparent);
}

// Light theme: the defaults are dark-theme greys; mirror them.
Brush Mirrored(const QColor &value, const QColor &darkDefault, bool dark)
{
    if (dark || value != darkDefault)
        return ToBrush(value);
    return Argb(quint8(value.alpha()), quint8(255 - value.red()), quint8(255 - value.green()),
                quint8(255 - value.blue()));
}

} // namespace

namespace detail {

// Solid rectangles drawn by one item: a panel's background and border sides, a rule, a table's
// grid lines. A rectangle item for each of them added items to create and tear down per render.
class Fills : public QQuickItem
{
public:
    struct Fill
    {
        QRectF rect;
        QColor color;
        friend bool operator==(const Fill &, const Fill &) = default;
    };

    explicit Fills(QQuickItem *parent) : QQuickItem(parent)
    {
        setParent(parent);
        setFlag(ItemHasContents);
    }

    void Set(std::vector<Fill> fills)
    {
        if (fills == m_fills)
            return;
        m_fills = std::move(fills);
        update();
    }

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override
    {
        delete old;
        auto *root = new QSGNode;
        for (const Fill &fill : m_fills) {
            QSGRectangleNode *node = window()->createRectangleNode();
            node->setRect(QRectF(fill.rect.topLeft(), fill.rect.size().expandedTo(QSizeF(0, 0))));
            node->setColor(fill.color);
            root->appendChildNode(node);
        }
        return root;
    }

private:
    std::vector<Fill> m_fills;
};

struct Theme
{
    QColor foreground, accent;
    bool dark = true;
    QFont font;
    QString key; // all of the above: a change of it re-renders

    void Read(const QObject *probe)
    {
        foreground = probe->property("themeForeground").value<QColor>();
        accent = probe->property("themeAccent").value<QColor>();
        dark = probe->property("themeDark").toBool();
        font = probe->property("font").value<QFont>();
        key = foreground.name(QColor::HexArgb) + u'|' + accent.name(QColor::HexArgb) + u'|' + font.family() + u'|' +
              QString::number(font.pixelSize()) + u'|' + QString::number(dark);
    }
};

struct LayoutNode
{
    ElementKind kind = ElementKind::StackPanel;
    Thickness margin;
    HorizontalAlignment halign = HorizontalAlignment::Stretch;
    int row = 0, column = 0;
    QQuickItem *item = nullptr;
    QTextDocument *document = nullptr;
    bool wrap = true;
    Thickness borderThickness;
    Thickness padding;
    Fills *fills = nullptr; // where the node paints a background or border sides
    Brush background, borderBrush;
    double fixedHeight = 0; // a rule's
    double gutter = 0;
    int rows = 0, columns = 0;
    double line = 0;
    Fills *lines = nullptr; // a table's
    QColor lineColor;
    TableLayout::Measure measure;
    std::vector<LayoutNode> children;
    // Text is laid out once per width: the natural width, and the height at the last width.
    double naturalWidth = -1;
    double heightAtWidth = -1;
    double height = 0;
    // The last measure: the slot's width it was for, and the size inside the margins.
    double measuredFor = -2;
    double measuredWidth = 0, measuredHeight = 0;
    std::vector<double> rowTops; // a list's, at that measure
    // A text's links: the item over each and the document range of its words.
    struct Link
    {
        QQuickItem *item;
        int start, end;
    };
    std::vector<Link> links;
};

} // namespace detail

using detail::LayoutNode;

namespace {

struct Builder
{
    Components &components;
    QColor linkColor;
    QList<QQuickItem *> *textItems;
    std::function<void(QQuickItem *)> hookText;
    LinkItem::Open openLink;
    QObject *pressReceiver; // onPress: a screen reader's press on a link
    QMetaMethod onPress;
    bool spoken = false; // a screen reader listens: text items carry their words
    bool filledLink = false; // the last filled document holds a link
    struct FilledLink
    {
        int start, end;
        qint64 index;
        QString url;
    };
    std::vector<FilledLink> filledLinks{}; // those of the last filled document

    static QQuickItem *Plain(QQuickItem *parent)
    {
        auto *item = new QQuickItem(parent);
        item->setParent(parent);
        return item;
    }

    // An item that paints its fills where a colour shows. Where nothing shows the children go
    // straight into the parent, placed by the node's offset: a plain item per panel and list
    // added to the cost of every render and teardown. The root always has an item of its own.
    static QQuickItem *Box(LayoutNode &node, QQuickItem *parent, const Brush &background, const Brush &border)
    {
        node.background = background;
        node.borderBrush = border;
        if (!background && !(border && !node.borderThickness.IsZero()))
            return parent ? nullptr : Plain(parent);
        node.fills = new detail::Fills(parent);
        return node.fills;
    }

    static QQuickItem *Host(const LayoutNode &node, QQuickItem *parent) { return node.item ? node.item : parent; }

    static QFont Font(const TextSettings &s)
    {
        QFont font;
        font.setFamilies(Families(s.FontFamily));
        font.setPixelSize(std::max(1, int(std::lround(s.FontSize))));
        font.setWeight(QFont::Weight(std::clamp(s.FontWeight, 1, 1000)));
        font.setItalic(s.FontStyle == FontStyle::Italic);
        font.setStretch(std::clamp(s.FontStretch, 1, 4000));
        if (s.CharacterSpacing != 0)
            font.setLetterSpacing(QFont::PercentageSpacing, 100.0 + s.CharacterSpacing / 10.0);
        return font;
    }

    // The width is the one the layout will give, so filling the document lays it out once.
    // A negative width leaves the item unbounded: a table cell is measured that way first.
    // Width, font and wrapping are set before the item is completed, so it lays out its text once.
    template <typename Fill>
    void TextItem(LayoutNode &node, QQuickItem *parent, const TextSettings &s, double width, Fill &&fill)
    {
        QQmlComponent *component = spoken ? components.spokenText : components.text;
        node.item = BeginCreate(component, parent);
        auto complete = qScopeGuard([component] { component->completeCreate(); });
        components.Resolve(node.item);
        if (width >= 0)
            node.item->setWidth(width);
        components.font.write(node.item, Font(s));
        components.color.write(node.item, ToColor(s.Foreground));
        components.selectByMouse.write(node.item, s.IsTextSelectionEnabled);
        components.wrapMode.write(node.item, s.TextWrapping == TextWrapping::Wrap ? 4 : 0);
        node.wrap = s.TextWrapping == TextWrapping::Wrap;
        auto *handle = components.textDocument.read(node.item).value<QQuickTextDocument *>();
        node.document = handle ? handle->textDocument() : nullptr;
        if (!node.document)
            throw std::runtime_error("A text item without a document");
        node.document->setDocumentMargin(0);
        // Read-only text needs no undo steps; recording them costs time and memory per run.
        node.document->setUndoRedoEnabled(false);
        complete.dismiss();
        component->completeCreate();
        textItems->append(node.item);
        filledLink = false;
        filledLinks.clear();
        fill(node.document);
        // Most texts hold no link: they need no click or hover listener.
        if (filledLink)
            hookText(node.item);
        if (spoken)
            node.item->setProperty("spoken", node.document->toPlainText());
        for (const FilledLink &link : filledLinks) {
            QTextCursor words(node.document);
            words.setPosition(link.start);
            words.setPosition(link.end, QTextCursor::KeepAnchor);
            auto *item = new LinkItem(node.item, QString(QLatin1String("link:") + QString::number(link.index)), openLink);
            Accessibility::From(components.link)
                .MakeLink(item, words.selectedText().replace(QChar::LineSeparator, u' ').trimmed(), link.url, pressReceiver, onPress);
            node.links.push_back({item, link.start, link.end});
        }
    }

    static QString Shown(QString text)
    {
        // A line break stays inside its paragraph; a carriage return shows nothing.
        text.remove(QLatin1Char('\r'));
        text.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
        return text;
    }

    void Inlines(QTextCursor &cursor, const Display::Inlines &inlines, const QTextCharFormat &format, int level)
    {
        for (const auto &element : inlines) {
            switch (element->Kind) {
            case InlineKind::Run: {
                const auto &run = static_cast<const Run &>(*element);
                QTextCharFormat f = format;
                if (run.FontFamily)
                    SetFamily(f, *run.FontFamily);
                cursor.insertText(Shown(run.Text), f);
                break;
            }
            case InlineKind::Span:
            case InlineKind::Underline:
            case InlineKind::Hyperlink: {
                const auto &span = static_cast<const Span &>(*element);
                QTextCharFormat f = format;
                if (span.FontWeight)
                    f.setFontWeight(*span.FontWeight);
                if (span.Style)
                    f.setFontItalic(*span.Style == FontStyle::Italic);
                if (span.FontFamily)
                    SetFamily(f, *span.FontFamily);
                if (element->Kind == InlineKind::Underline)
                    f.setFontUnderline(true);
                if (element->Kind == InlineKind::Hyperlink) {
                    filledLink = true;
                    const auto &link = static_cast<const Hyperlink &>(*element);
                    f.setAnchor(true);
                    f.setAnchorHref(QLatin1String("link:") + QString::number(link.Index));
                    f.setForeground(linkColor);
                    f.setFontUnderline(true);
                    const int start = cursor.position();
                    Inlines(cursor, span.Children, f, level);
                    if (cursor.position() > start)
                        filledLinks.push_back({start, cursor.position(), link.Index, link.Url});
                    break;
                }
                Inlines(cursor, span.Children, f, level);
                break;
            }
            case InlineKind::Raised: {
                const auto &raised = static_cast<const Raised &>(*element);
                if (!raised.Block)
                    break;
                for (const Paragraph &p : raised.Block->Blocks) {
                    QTextCharFormat f = ParagraphFormat(format, p);
                    // Qt draws raised text at two thirds of its size; the tree's size is what shows.
                    if (p.FontSize)
                        f.setProperty(QTextFormat::FontPixelSize, std::max(1, int(std::lround(*p.FontSize * 1.5))));
                    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                    f.setSuperScriptBaseline(50.0 + 45.0 * level);
                    Inlines(cursor, p.Children, f, level + 1);
                }
                break;
            }
            }
        }
    }

    static QTextCharFormat ParagraphFormat(const QTextCharFormat &base, const Paragraph &p)
    {
        QTextCharFormat f = base;
        if (p.FontSize)
            f.setProperty(QTextFormat::FontPixelSize, std::max(1, int(std::lround(*p.FontSize))));
        if (p.FontWeight)
            f.setFontWeight(*p.FontWeight);
        if (p.Style)
            f.setFontItalic(*p.Style == FontStyle::Italic);
        if (p.FontFamily)
            SetFamily(f, *p.FontFamily);
        return f;
    }

    // Alignment goes on the paragraphs: the item's own alignment lays the document out again once
    // text arrives.
    static void Align(QTextBlockFormat &format, TextAlignment alignment)
    {
        if (alignment != TextAlignment::Left)
            format.setAlignment(alignment == TextAlignment::Right ? Qt::AlignRight : Qt::AlignHCenter);
    }

    void FillRich(QTextDocument *document, const RichTextBlock &block)
    {
        QTextCursor cursor(document);
        // One change for the text item, not one per run.
        cursor.beginEditBlock();
        bool first = true;
        for (const Paragraph &p : block.Blocks) {
            QTextBlockFormat bf;
            bf.setLeftMargin(p.Margin.Left);
            bf.setTopMargin(p.Margin.Top);
            bf.setRightMargin(p.Margin.Right);
            bf.setBottomMargin(p.Margin.Bottom);
            Align(bf, block.TextAlignment);
            if (first)
                cursor.setBlockFormat(bf);
            else
                cursor.insertBlock(bf);
            first = false;
            Inlines(cursor, p.Children, ParagraphFormat(QTextCharFormat(), p), 0);
        }
        cursor.endEditBlock();
    }

    static void FillPlain(QTextDocument *document, const TextBlock &text)
    {
        QTextCursor cursor(document);
        cursor.beginEditBlock();
        // Set before the text: the blocks its line breaks open take the same format.
        QTextBlockFormat bf;
        if (text.LineHeight > 0)
            bf.setLineHeight(text.LineHeight, QTextBlockFormat::FixedHeight);
        Align(bf, text.HorizontalAlignment == HorizontalAlignment::Right ? TextAlignment::Right
                                                                           : TextAlignment::Left);
        cursor.setBlockFormat(bf);
        QString shown = text.Text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        shown.remove(QLatin1Char('\r'));
        cursor.insertText(shown);
        cursor.endEditBlock();
    }

    template <typename List>
    void BuildChildren(LayoutNode &node, QQuickItem *parent, const List &children, double slot)
    {
        node.children.resize(children.size());
        for (size_t i = 0; i < children.size(); ++i)
            Build(node.children[i], *children[i], Host(node, parent), slot);
    }

    // slot: the width Arrange will offer the element, margins included; negative where it is
    // measured unbounded first (table cells), so the first layout is that measurement.
    void Build(LayoutNode &node, const UIElement &element, QQuickItem *parent, double slot)
    {
        const double w = slot < 0 ? -1 : std::max(slot - element.Margin.Left - element.Margin.Right, 0.0);
        node.kind = element.Kind;
        node.margin = element.Margin;
        node.halign = element.HorizontalAlignment;
        node.row = element.GridRow;
        node.column = element.GridColumn;
        switch (element.Kind) {
        case ElementKind::StackPanel: {
            const auto &panel = static_cast<const StackPanel &>(element);
            node.borderThickness = panel.BorderThickness;
            node.padding = panel.Padding;
            node.item = Box(node, parent, panel.Background, panel.BorderBrush);
            BuildChildren(node, parent, panel.Children, Inner(node, w));
            break;
        }
        case ElementKind::RichTextBlock: {
            const auto &block = static_cast<const RichTextBlock &>(element);
            TextItem(node, parent, block.Settings, w, [&](QTextDocument *document) { FillRich(document, block); });
            break;
        }
        case ElementKind::TextBlock: {
            const auto &text = static_cast<const TextBlock &>(element);
            TextItem(node, parent, text.Settings, w, [&](QTextDocument *document) { FillPlain(document, text); });
            // A right-aligned bullet fills its gutter cell and aligns its text.
            if (node.halign == HorizontalAlignment::Right)
                node.halign = HorizontalAlignment::Stretch;
            break;
        }
        case ElementKind::Border: {
            const auto &border = static_cast<const Border &>(element);
            node.borderThickness = border.BorderThickness;
            node.padding = border.Padding;
            node.item = Box(node, parent, border.Background, border.BorderBrush);
            if (border.Child) {
                node.children.resize(1);
                Build(node.children[0], *border.Child, Host(node, parent), Inner(node, w));
            }
            break;
        }
        case ElementKind::Grid: {
            const auto &grid = static_cast<const Grid &>(element);
            node.item = Box(node, parent, std::nullopt, std::nullopt);
            node.gutter = grid.GutterWidth;
            node.rows = grid.RowCount;
            node.children.resize(grid.Children.size());
            for (size_t i = 0; i < grid.Children.size(); ++i) {
                const double cell = grid.Children[i]->GridColumn == 0 ? node.gutter : w < 0 ? -1 : w - node.gutter;
                Build(node.children[i], *grid.Children[i], Host(node, parent), cell);
            }
            break;
        }
        case ElementKind::Rectangle: {
            const auto &rule = static_cast<const Rectangle &>(element);
            node.item = Box(node, parent, rule.Fill, std::nullopt);
            node.fixedHeight = rule.Height;
            break;
        }
        case ElementKind::Table: {
            const auto &table = static_cast<const TablePanel &>(element);
            node.item = Plain(parent);
            node.columns = table.ColumnCount;
            node.rows = table.RowCount;
            node.line = table.BorderThickness;
            node.lines = new detail::Fills(node.item);
            node.lines->setZ(1);
            node.lineColor = table.BorderBrush ? ToColor(table.BorderBrush) : QColor();
            BuildChildren(node, parent, table.Cells, -1);
            break;
        }
        }
    }

    // A panel's or border's width inside its borders and padding, as Arrange computes it.
    static double Inner(const LayoutNode &node, double w)
    {
        if (w < 0)
            return -1;
        return w - node.borderThickness.Left - node.padding.Left - node.borderThickness.Right - node.padding.Right;
    }
};

double Horizontal(const Thickness &t)
{
    return t.Left + t.Right;
}
double Vertical(const Thickness &t)
{
    return t.Top + t.Bottom;
}

// Desired width with no bound, margins included; it depends on the content alone, so it is
// worked out once per node.
double Natural(LayoutNode &node);

double TextNatural(LayoutNode &node)
{
    if (node.document->textWidth() >= 0)
        node.document->setTextWidth(-1);
    node.heightAtWidth = -1;
    return std::ceil(node.document->idealWidth());
}

double Natural(LayoutNode &node)
{
    if (node.naturalWidth >= 0)
        return node.naturalWidth;
    double inner = 0;
    switch (node.kind) {
    case ElementKind::RichTextBlock:
    case ElementKind::TextBlock: inner = TextNatural(node); break;
    case ElementKind::StackPanel:
    case ElementKind::Border:
        for (LayoutNode &child : node.children)
            inner = std::max(inner, Natural(child));
        inner += Horizontal(node.borderThickness) + Horizontal(node.padding);
        break;
    case ElementKind::Grid:
        for (LayoutNode &child : node.children) {
            if (child.column == 1)
                inner = std::max(inner, Natural(child));
        }
        inner += node.gutter;
        break;
    case ElementKind::Rectangle: break;
    case ElementKind::Table: {
        std::vector<double> natural(size_t(std::max(node.columns, 0)), 0);
        for (LayoutNode &cell : node.children)
            natural[size_t(cell.column)] = std::max(natural[size_t(cell.column)], Natural(cell));
        inner = TableLayout::DesiredSize(natural, {}, node.line).width();
        break;
    }
    }
    node.naturalWidth = inner + Horizontal(node.margin);
    return node.naturalWidth;
}

double TextHeight(LayoutNode &node, double width)
{
    width = node.wrap ? std::max(width, 0.0) : -1;
    if (node.heightAtWidth != width || node.document->textWidth() != width) {
        // Setting the width it already has lays the whole document out again.
        if (node.document->textWidth() != width)
            node.document->setTextWidth(width);
        node.heightAtWidth = width;
        node.height = std::ceil(node.document->size().height());
    }
    return node.height;
}

void Place(QQuickItem *item, double x, double y, double w, double h)
{
    item->setPosition(QPointF(x, y));
    item->setSize(QSizeF(std::max(w, 0.0), std::max(h, 0.0)));
}

// Each link's item over the first line of its words, where the focus ring shows it.
void PlaceLinks(const LayoutNode &node)
{
    for (const LayoutNode::Link &link : node.links) {
        const QTextBlock block = node.document->findBlock(link.start);
        const QTextLayout *layout = block.layout();
        if (!layout)
            continue;
        const QRectF box = node.document->documentLayout()->blockBoundingRect(block);
        const int from = link.start - block.position();
        const QTextLine line = layout->lineForTextPosition(from);
        if (!line.isValid())
            continue;
        const int to = std::min(link.end - block.position(), line.textStart() + line.textLength());
        const double x = line.cursorToX(from), right = line.cursorToX(to);
        Place(link.item, box.x() + x, box.y() + line.y(), std::max(right - x, 1.0), line.height());
    }
}

// Layout comes in two passes that each visit a node once per width: Measure works out sizes
// (and keeps them on the node), Position places the items from the kept sizes. Laying a child
// out once to measure it and again to place it would cost two to the power of the nesting depth.

// The node's height with margins in a slot of the given width.
double Measure(LayoutNode &node, double width);

double GridSlot(const LayoutNode &grid, const LayoutNode &child, double w)
{
    return child.column == 0 ? grid.gutter : w - grid.gutter;
}

double MeasureInner(LayoutNode &node, double w)
{
    switch (node.kind) {
    case ElementKind::RichTextBlock:
    case ElementKind::TextBlock: return TextHeight(node, w);
    case ElementKind::StackPanel:
    case ElementKind::Border: {
        const double inner = w - Horizontal(node.borderThickness) - Horizontal(node.padding);
        double y = node.borderThickness.Top + node.padding.Top;
        for (LayoutNode &child : node.children)
            y += Measure(child, inner);
        return y + node.borderThickness.Bottom + node.padding.Bottom;
    }
    case ElementKind::Grid: {
        // Rows are automatic: a row is as high as its highest cell.
        node.rowTops.assign(size_t(node.rows) + 1, 0);
        std::vector<double> rowHeight(size_t(node.rows), 0);
        for (LayoutNode &child : node.children)
            rowHeight[size_t(child.row)] = std::max(rowHeight[size_t(child.row)], Measure(child, GridSlot(node, child, w)));
        for (int r = 0; r < node.rows; ++r)
            node.rowTops[size_t(r) + 1] = node.rowTops[size_t(r)] + rowHeight[size_t(r)];
        return node.rowTops.back();
    }
    case ElementKind::Rectangle: return node.fixedHeight;
    case ElementKind::Table: {
        // Every cell measured unbounded, then at its column's width.
        std::vector<double> natural(size_t(std::max(node.columns, 0)), 0);
        for (LayoutNode &cell : node.children)
            natural[size_t(cell.column)] = std::max(natural[size_t(cell.column)], Natural(cell));
        node.measure.ColumnWidths = TableLayout::ColumnWidths(natural, w, node.line);
        std::vector<TableLayout::CellHeight> heights;
        heights.reserve(node.children.size());
        for (LayoutNode &cell : node.children)
            heights.push_back({cell.row, Measure(cell, node.measure.ColumnWidths[size_t(cell.column)])});
        node.measure.RowHeights = TableLayout::RowHeights(node.rows, heights);
        node.measure.Measured = true;
        const QSizeF size = TableLayout::DesiredSize(node.measure.ColumnWidths, node.measure.RowHeights, node.line);
        node.measuredWidth = size.width();
        return size.height();
    }
    }
    return 0;
}

double Measure(LayoutNode &node, double width)
{
    if (node.measuredFor == width)
        return node.measuredHeight + Vertical(node.margin);
    double w = std::max(width - Horizontal(node.margin), 0.0);
    if (node.kind != ElementKind::Table && node.halign != HorizontalAlignment::Stretch)
        w = std::min(w, Natural(node) - Horizontal(node.margin));
    node.measuredWidth = w;
    node.measuredHeight = MeasureInner(node, w); // a table sets its own width
    node.measuredFor = width;
    return node.measuredHeight + Vertical(node.margin);
}

// The background, then the border sides over it (left, top, right, bottom).
std::vector<detail::Fills::Fill> BoxFills(const LayoutNode &node, double w, double h)
{
    std::vector<detail::Fills::Fill> fills;
    if (node.background)
        fills.push_back({QRectF(0, 0, w, h), ToColor(node.background)});
    if (node.borderBrush) {
        const QColor color = ToColor(node.borderBrush);
        const Thickness &t = node.borderThickness;
        const QRectF sides[4] = {{0, 0, t.Left, h}, {0, 0, w, t.Top}, {w - t.Right, 0, t.Right, h},
                                 {0, h - t.Bottom, w, t.Bottom}};
        for (const QRectF &side : sides) {
            if (side.width() > 0 && side.height() > 0)
                fills.push_back({side, color});
        }
    }
    return fills;
}

// Places the node, measured in a slot of the given width, at (x, y) of its parent item.
void Position(LayoutNode &node, double x, double y, double width)
{
    Measure(node, width);
    const double w = node.measuredWidth, h = node.measuredHeight;
    // (ox, oy): the node's top left in the item that holds its children.
    const double ox = node.item ? 0 : x + node.margin.Left, oy = node.item ? 0 : y + node.margin.Top;
    switch (node.kind) {
    case ElementKind::RichTextBlock:
    case ElementKind::TextBlock: // the document at the width it is shown at
        TextHeight(node, w);
        PlaceLinks(node);
        break;
    case ElementKind::StackPanel:
    case ElementKind::Border: {
        const double left = node.borderThickness.Left + node.padding.Left;
        const double inner = w - Horizontal(node.borderThickness) - Horizontal(node.padding);
        double top = node.borderThickness.Top + node.padding.Top;
        for (LayoutNode &child : node.children) {
            Position(child, ox + left, oy + top, inner);
            top += child.measuredHeight + Vertical(child.margin);
        }
        break;
    }
    case ElementKind::Grid:
        for (LayoutNode &child : node.children)
            Position(child, ox + (child.column == 0 ? 0 : node.gutter), oy + node.rowTops[size_t(child.row)], GridSlot(node, child, w));
        break;
    case ElementKind::Rectangle: break;
    case ElementKind::Table: {
        const TableLayout::Edges edges = TableLayout::CellEdges(node.measure, node.line);
        for (LayoutNode &cell : node.children) {
            const QRectF r = TableLayout::CellRect(node.measure, edges, cell.row, cell.column);
            Position(cell, r.x(), r.y(), r.width());
        }
        const QSizeF size(w, h);
        std::vector<detail::Fills::Fill> lines;
        if (node.lineColor.isValid()) {
            for (const QRectF &r : TableLayout::VerticalLines(node.measure, node.line, size))
                lines.push_back({r, node.lineColor});
            for (const QRectF &r : TableLayout::HorizontalLines(node.measure, node.line, size))
                lines.push_back({r, node.lineColor});
        }
        Place(node.lines, 0, 0, size.width(), size.height());
        node.lines->Set(std::move(lines));
        break;
    }
    }
    if (node.item)
        Place(node.item, x + node.margin.Left, y + node.margin.Top, w, h);
    if (node.fills)
        node.fills->Set(BoxFills(node, w, h));
}

// Lays the node out in a slot of the given width at (x, y) of its parent item; returns its
// height with margins.
double Arrange(LayoutNode &node, double x, double y, double width)
{
    const double height = Measure(node, width);
    Position(node, x, y, width);
    return height;
}

} // namespace

namespace {
// The texts shown, so a screen reader that starts listening hears those already drawn.
QSet<MarkdownTextBlock *> &LiveBlocks()
{
    static QSet<MarkdownTextBlock *> blocks;
    return blocks;
}

class ReaderObserver : public QAccessible::ActivationObserver
{
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (std::exchange(listening, active) == active || !active)
            return;
        for (MarkdownTextBlock *block : LiveBlocks())
            QMetaObject::invokeMethod(block, "OnReaderListening");
    }
    bool listening = false;
};

ReaderObserver &Observer()
{
    static ReaderObserver *observer = [] {
        auto *made = new ReaderObserver;
        QAccessible::installActivationObserver(made);
        return made;
    }();
    return *observer;
}
} // namespace

bool MarkdownTextBlock::ReaderListening()
{
    return Observer().listening || QAccessible::isActive();
}

MarkdownTextBlock::MarkdownTextBlock(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, false);
    Observer();
    LiveBlocks().insert(this);
}

MarkdownTextBlock::~MarkdownTextBlock()
{
    LiveBlocks().remove(this);
}

void MarkdownTextBlock::OnReaderListening()
{
    if (m_content)
        OnPropertyChanged();
}

bool MarkdownTextBlock::IsDarkTheme() const
{
    return !m_theme || m_theme->dark;
}

// One probe per window (or per engine outside any window) reads the theme for every control in
// it: a Material control is costly to make, and a window has one theme. Its values are read
// once per change and shared, not read again for every render.
void MarkdownTextBlock::EnsureThemeProbe()
{
    QQuickItem *host = window() ? window()->contentItem() : nullptr;
    QQmlEngine *engine = nullptr;
    QObject *key = host;
    if (!key) {
        engine = qmlEngine(this);
        key = engine ? engine : SharedEngine();
    }
    if (m_themeProbe && key == m_probeHost)
        return;
    if (!engine) {
        engine = qmlEngine(this);
        if (!engine)
            engine = SharedEngine();
    }
    struct Probe
    {
        QPointer<QQuickItem> item;
        std::shared_ptr<detail::Theme> theme;
        QMetaMethod changed;
    };
    static QHash<QObject *, Probe> probes;
    Probe &probe = probes[key];
    if (!probe.item) {
        Components &components = ComponentsFor(engine);
        if (!components.probe->isReady())
            return;
        QObject *object = components.probe->create(components.probe->engine()->rootContext());
        probe.item = qobject_cast<QQuickItem *>(object);
        if (!probe.item) {
            delete object;
            return;
        }
        probe.item->setParent(key);
        probe.item->setParentItem(host);
        probe.theme = std::make_shared<detail::Theme>();
        probe.theme->Read(probe.item);
        const QMetaObject *meta = probe.item->metaObject();
        probe.changed = meta->method(meta->indexOfSignal("themeChanged()"));
        QObject::connect(key, &QObject::destroyed, [key] { probes.remove(key); });
    }
    m_probeHost = key;
    if (probe.item == m_themeProbe)
        return;
    // By method, not by signature: every new control connects, and parsing a signature each time showed.
    static const QMetaMethod onChanged = staticMetaObject.method(staticMetaObject.indexOfSlot("OnThemeChanged()"));
    if (m_themeProbe)
        disconnect(m_themeProbe, m_probeChanged, this, onChanged);
    const bool hadProbe = m_themeProbe != nullptr;
    m_themeProbe = probe.item;
    m_theme = probe.theme;
    m_probeChanged = probe.changed;
    connect(m_themeProbe, m_probeChanged, this, onChanged);
    if (hadProbe)
        OnThemeChanged(); // moved to another window: its theme may differ
    else
        m_themeKey = ThemeKey();
}

void MarkdownTextBlock::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange && value.window && isComponentComplete())
        EnsureThemeProbe();
}

QString MarkdownTextBlock::ThemeKey() const
{
    return m_theme ? m_theme->key : QString();
}

// A theme switch re-renders once when it changes what the render uses; its several notifications
// arrive one by one, so the check waits for the last of them.
void MarkdownTextBlock::OnThemeChanged()
{
    if (std::exchange(m_themeCheckQueued, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_themeCheckQueued = false;
            if (m_themeProbe && m_theme)
                m_theme->Read(m_themeProbe);
            const QString key = ThemeKey();
            if (key == m_themeKey)
                return;
            m_themeKey = key;
            OnPropertyChanged();
        },
        Qt::QueuedConnection);
}

Display::RenderStyle MarkdownTextBlock::CurrentStyle() const
{
    const bool dark = IsDarkTheme();
    RenderStyle s;
    s.Background = ToBrush(background());
    s.BorderBrush = ToBrush(borderBrush());
    s.BorderThickness = ToThickness(borderThickness());
    s.CharacterSpacing = characterSpacing();
    const QFont themeFont = m_theme ? m_theme->font : QFont();
    s.FontFamily = !fontFamily().isEmpty() ? fontFamily() : themeFont.family();
    const double themeSize = themeFont.pixelSize() > 0 ? themeFont.pixelSize() : themeFont.pointSizeF() * 4.0 / 3.0;
    s.FontSize = fontSize() > 0 ? fontSize() : (themeSize > 0 ? themeSize : 15);
    s.FontStretch = fontStretch();
    s.FontStyle = fontStyle() == 1 ? Display::FontStyle::Italic : Display::FontStyle::Normal;
    s.FontWeight = fontWeight();
    const QColor themeForeground = m_theme ? m_theme->foreground : QColor(dark ? Qt::white : Qt::black);
    s.Foreground = ToBrush(foreground().isValid() ? foreground() : themeForeground);
    s.Padding = ToThickness(padding());
    s.IsTextSelectionEnabled = isTextSelectionEnabled();
    s.CodeBackground = Mirrored(codeBackground(), QColor(30, 30, 30), dark);
    s.CodeBorderBrush = Mirrored(codeBorderBrush(), QColor(40, 40, 40), dark);
    s.CodeBorderThickness = ToThickness(codeBorderThickness());
    s.CodeForeground = ToBrush(codeForeground());
    if (!codeFontFamily().isEmpty())
        s.CodeFontFamily = codeFontFamily();
    s.CodeMargin = ToThickness(codeMargin());
    s.CodePadding = ToThickness(codePadding());
    // Header sizes are drawn for the controls' 14 px text: with the theme's text they grow and
    // shrink with it, as the desktop's font size does.
    const double headerScale = fontSize() > 0 || themeSize <= 0 ? 1.0 : themeSize / 14.0;
    s.Headers[0] = {header1FontWeight(), header1FontSize() * headerScale, ToThickness(header1Margin())};
    s.Headers[1] = {header2FontWeight(), header2FontSize() * headerScale, ToThickness(header2Margin())};
    s.Headers[2] = {header3FontWeight(), header3FontSize() * headerScale, ToThickness(header3Margin())};
    s.Headers[3] = {header4FontWeight(), header4FontSize() * headerScale, ToThickness(header4Margin())};
    s.Headers[4] = {header5FontWeight(), header5FontSize() * headerScale, ToThickness(header5Margin())};
    s.Headers[5] = {header6FontWeight(), header6FontSize() * headerScale, ToThickness(header6Margin())};
    s.HorizontalRuleBrush = Mirrored(horizontalRuleBrush(), QColor(128, 128, 128), dark);
    s.HorizontalRuleMargin = ToThickness(horizontalRuleMargin());
    s.HorizontalRuleThickness = horizontalRuleThickness();
    s.ListMargin = ToThickness(listMargin());
    s.ListGutterWidth = listGutterWidth();
    s.ListBulletSpacing = listBulletSpacing();
    s.ParagraphMargin = ToThickness(paragraphMargin());
    s.QuoteBackground = Mirrored(quoteBackground(), QColor(30, 30, 30), dark);
    s.QuoteBorderBrush = Mirrored(quoteBorderBrush(), QColor(80, 80, 80), dark);
    s.QuoteBorderThickness = ToThickness(quoteBorderThickness());
    s.QuoteForeground = Mirrored(quoteForeground(), QColor(180, 180, 180), dark);
    s.QuoteMargin = ToThickness(quoteMargin());
    s.QuotePadding = ToThickness(quotePadding());
    // Greys of 48 and 64 vanished on the dark background (48): table lines and rules are a
    // mid grey, which shows on both themes.
    s.TableBorderBrush = Mirrored(tableBorderBrush(), QColor(128, 128, 128), dark);
    s.TableBorderThickness = tableBorderThickness();
    s.TableCellPadding = ToThickness(tableCellPadding());
    s.TableMargin = ToThickness(tableMargin());
    s.TextWrapping = textWrapping() == 0 ? Display::TextWrapping::NoWrap : Display::TextWrapping::Wrap;
    return s;
}

void MarkdownTextBlock::componentComplete()
{
    QQuickItem::componentComplete();
    EnsureThemeProbe();
    // Properties set while markup made the control render once, now.
    if (std::exchange(m_pendingRender, false))
        OnPropertyChanged();
}

void MarkdownTextBlock::OnPropertyChanged()
{
    if (!isComponentComplete()) {
        m_pendingRender = true;
        return;
    }
    if (m_markdown.isNull())
        return;
    UnhookListeners();
    OnMarkdownReadyArgs args;
    try {
        EnsureThemeProbe();
        Render();
    } catch (const std::exception &e) {
        Helpers::DebuggingReporter::ReportCriticalError(QStringLiteral("Error while parsing and rendering: ") +
                                                        QString::fromUtf8(e.what()));
        args.WasError = true;
        args.Exception = std::current_exception();
    }
    ++m_renderCount;
    QString error;
    if (args.Exception) {
        try {
            std::rethrow_exception(args.Exception);
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
    }
    m_onMarkdownReady.Raise(this, args);
    emit OnMarkdownReady(args.WasError, error);
}

void MarkdownTextBlock::Render()
{
    // The parsed document and the tree go as soon as they are used: the items are made after.
    std::unique_ptr<StackPanel> tree;
    {
        Parse::MarkdownDocument document;
        document.Parse(m_markdown);
        tree = XamlRenderer(document, *this, CurrentStyle()).Render();
    }

    QQmlEngine *engine = qmlEngine(this);
    Components &components = ComponentsFor(engine ? engine : SharedEngine());
    if (!components.text->isReady())
        throw std::runtime_error("The text components did not load");
    if (!m_touchScroll && components.touchScroll->isReady()) {
        m_touchScroll = components.touchScroll->create();
        if (m_touchScroll)
            QQmlListReference(this, "data").append(m_touchScroll);
    }
    auto content = std::make_unique<LayoutNode>();
    QList<QQuickItem *> textItems;
    const QColor accent = m_theme ? m_theme->accent : QColor();
    static const QMetaMethod onActivated =
        staticMetaObject.method(staticMetaObject.indexOfSlot("OnLinkActivated(QString)"));
    static const QMetaMethod onHovered =
        staticMetaObject.method(staticMetaObject.indexOfSlot("OnLinkHovered(QString)"));
    static const QMetaMethod onPress = staticMetaObject.method(staticMetaObject.indexOfSlot("OnLinkPressAction()"));
    Builder builder{components, accent.isValid() ? accent : QColor(IsDarkTheme() ? 0x6CB4EE : 0x1565C0),
                    &textItems,
                    [this, &components](QQuickItem *item) {
                        connect(item, components.linkActivated, this, onActivated);
                        connect(item, components.linkHovered, this, onHovered);
                    },
                    [this](const QString &anchor) { OnLinkActivated(anchor); },
                    this,
                    onPress,
                    ReaderListening()};
    // Built aside and swapped in whole, so a failure keeps the old content.
    try {
        builder.Build(*content, *tree, nullptr, LayoutWidth());
    } catch (...) {
        delete content->item;
        throw;
    }
    tree.reset();
    content->item->setParentItem(this);
    content->item->setParent(this);
    if (m_content && m_content->item)
        m_content->item->deleteLater(), m_content->item->setParentItem(nullptr);
    m_content = std::move(content);
    m_textItems = textItems;
    Relayout();
}

void MarkdownTextBlock::Relayout()
{
    if (!m_content || m_inLayout)
        return;
    m_inLayout = true;
    const double height = Arrange(*m_content, 0, 0, LayoutWidth());
    setImplicitHeight(height);
    m_inLayout = false;
}

double MarkdownTextBlock::LayoutWidth() const
{
    return width() > 0 ? width() : implicitWidth();
}

void MarkdownTextBlock::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        Relayout();
}

void MarkdownTextBlock::RegisterNewHyperLink(Display::Hyperlink &newHyperlink, const QString &linkUrl)
{
    newHyperlink.Url = linkUrl;
    newHyperlink.Index = m_nextLinkIndex++;
    m_listeningHyperlinks.push_back({newHyperlink.Index, linkUrl});
}

void MarkdownTextBlock::UnhookListeners()
{
    m_listeningHyperlinks.clear();
}

const QString *MarkdownTextBlock::ListeningUrl(const QString &anchor) const
{
    if (!anchor.startsWith(QLatin1String("link:")))
        return nullptr;
    bool ok = false;
    const qint64 index = anchor.mid(5).toLongLong(&ok);
    if (!ok)
        return nullptr;
    for (const Listening &link : m_listeningHyperlinks) {
        if (link.Index == index)
            return &link.Url;
    }
    return nullptr;
}

void MarkdownTextBlock::OnLinkPressAction()
{
    if (auto *link = dynamic_cast<LinkItem *>(sender() ? sender()->parent() : nullptr))
        link->Activate();
}

void MarkdownTextBlock::OnLinkActivated(const QString &anchor)
{
    // Only links of the current render are hooked; others stay dead.
    const QString *url = ListeningUrl(anchor);
    if (!url)
        return;
    if (multiClickDetectionTriggered)
        return;
    multiClickDetectionTriggered = true;
    QCoreApplication::postEvent(this, new QEvent(ClickGuardReset), Qt::HighEventPriority);
    OnMarkdownLinkTappedArgs args;
    args.Link = *url;
    m_onMarkdownLinkTapped.Raise(this, args);
    emit OnMarkdownLinkTapped(args.Link);
}

// Hover shows where a link goes, with a pointing hand; the markdown tooltip stays hidden.
void MarkdownTextBlock::OnLinkHovered(const QString &anchor)
{
    auto *item = qobject_cast<QQuickItem *>(sender());
    if (!item)
        return;
    const QString *url = ListeningUrl(anchor);
    m_hoverTarget = url ? *url : QString();
    if (url)
        item->setCursor(QCursor(Qt::PointingHandCursor));
    else
        item->unsetCursor();
    if (!m_toolTip && url) {
        QQmlEngine *engine = qmlEngine(this);
        Components &components = ComponentsFor(engine ? engine : SharedEngine());
        if (components.toolTip->isReady()) {
            m_toolTip = components.toolTip->create(components.toolTip->engine()->rootContext());
            if (m_toolTip)
                m_toolTip->setParent(this);
        }
    }
    if (m_toolTip) {
        m_toolTip->setProperty("parent", QVariant::fromValue(item));
        m_toolTip->setProperty("text", m_hoverTarget);
        m_toolTip->setProperty("visible", url != nullptr);
    }
}

bool MarkdownTextBlock::event(QEvent *event)
{
    if (event->type() == ClickGuardReset) {
        multiClickDetectionTriggered = false;
        return true;
    }
    return QQuickItem::event(event);
}

QList<QQuickItem *> MarkdownTextBlock::TextItems() const
{
    return m_textItems;
}

QStringList MarkdownTextBlock::TextItemTexts() const
{
    QStringList texts;
    for (QQuickItem *item : m_textItems) {
        if (item)
            texts << item->property("text").toString();
    }
    return texts;
}

QStringList MarkdownTextBlock::ListeningLinks() const
{
    QStringList urls;
    for (const Listening &link : m_listeningHyperlinks)
        urls << link.Url;
    return urls;
}

} // namespace Markdown
