/*
 * Turns a render tree into one line of text that can be compared or read. Print wraps the style in
 * a Printer, which walks the tree recursively: elements lead to paragraphs, paragraphs to inlines,
 * and a raised inline back to an element. Values at their defaults, and text settings equal to the
 * style's, are left out, so what is printed is what differs. A bold "Hi" in an otherwise plain
 * block gives RTB{P(B("Hi"))}.
 */
#include "markdown/Display/RenderTreePrinter.h"

#include <QStringList>

namespace Markdown::Display::RenderTreePrinter {

namespace {

QString Number(double value)
{
    // Six significant digits hide floating-point residue: 15.0 prints as 15 and 0.1 + 0.2 as 0.3.
    // From a million up the form turns to an exponent, 1234567 giving 1.23457e+06.
    return QString::number(value, 'g', 6);
}

QString Colour(quint32 argb)
{
    // Opaque colours drop their alpha: 0xFF1A2B3C gives #1A2B3C, 0x801A2B3C gives #801A2B3C. Zero
    // padding keeps the length at six or eight digits, so the two forms can't be confused.
    if ((argb >> 24) == 0xFF)
        return QStringLiteral("#%1").arg(argb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("#%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper();
}

// Escapes the delimiter, the backslash and line breaks, so that a text can't end its own quotes or
// split the output over lines. Other characters pass through unchanged, UTF-16 unit by unit, which
// keeps surrogate pairs together.
QString Quote(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default: out += c;
        }
    }
    return out + u'"';
}

// Holds the style by reference, so the style must outlive the printer.
class Printer
{
public:
    explicit Printer(const RenderStyle &style) : style(style) {}

    // Attributes shared by all kinds come first, then those of the kind. The casts below rely on
    // Kind matching the real type, which the constructors of the tree's structs set.
    QString Element(const UIElement &element) const
    {
        QStringList attrs;
        // Cell 0,0 is also the default outside a grid, so it prints nothing; row 2, column 1
        // prints rc=2,1.
        if (element.GridRow != 0 || element.GridColumn != 0)
            attrs << QStringLiteral("rc=%1,%2").arg(element.GridRow).arg(element.GridColumn);
        Thick(attrs, "m", element.Margin);
        if (element.HorizontalAlignment == HorizontalAlignment::Left)
            attrs << QStringLiteral("left");
        else if (element.HorizontalAlignment == HorizontalAlignment::Right)
            attrs << QStringLiteral("right");
        switch (element.Kind) {
        case ElementKind::StackPanel: {
            const auto &panel = static_cast<const StackPanel &>(element);
            Paint(attrs, "bg", panel.Background);
            Paint(attrs, "bb", panel.BorderBrush);
            Thick(attrs, "bt", panel.BorderThickness);
            Thick(attrs, "pad", panel.Padding);
            return Named("Stack", attrs) + u'{' + Children(panel.Children) + u'}';
        }
        case ElementKind::RichTextBlock: {
            const auto &block = static_cast<const RichTextBlock &>(element);
            Settings(attrs, block.Settings);
            if (block.TextAlignment == TextAlignment::Center)
                attrs << QStringLiteral("center");
            else if (block.TextAlignment == TextAlignment::Right)
                attrs << QStringLiteral("alignright");
            QStringList paragraphs;
            for (const Paragraph &paragraph : block.Blocks)
                paragraphs << ParagraphText(paragraph);
            return Named("RTB", attrs) + u'{' + paragraphs.join(u' ') + u'}';
        }
        case ElementKind::TextBlock: {
            const auto &text = static_cast<const TextBlock &>(element);
            Settings(attrs, text.Settings);
            if (text.LineHeight != 0)
                attrs << QStringLiteral("lh=") + Number(text.LineHeight);
            return Named("TB", attrs) + Quote(text.Text);
        }
        case ElementKind::Border: {
            const auto &border = static_cast<const Border &>(element);
            Paint(attrs, "bg", border.Background);
            Paint(attrs, "bb", border.BorderBrush);
            Thick(attrs, "bt", border.BorderThickness);
            Thick(attrs, "pad", border.Padding);
            // A border may have no child and then prints empty braces.
            return Named("Border", attrs) + u'{' + (border.Child ? Element(*border.Child) : QString()) + u'}';
        }
        case ElementKind::Grid: {
            const auto &grid = static_cast<const Grid &>(element);
            attrs << QStringLiteral("gutter=") + Number(grid.GutterWidth);
            return Named("Grid", attrs) + u'{' + Children(grid.Children) + u'}';
        }
        case ElementKind::Rectangle: {
            const auto &rule = static_cast<const Rectangle &>(element);
            attrs << QStringLiteral("h=") + Number(rule.Height);
            Paint(attrs, "fill", rule.Fill);
            return Named("Rule", attrs);
        }
        case ElementKind::Table: {
            const auto &table = static_cast<const TablePanel &>(element);
            // Prepended so the size leads even when a margin was already added: 3 columns and 2
            // rows with a margin of 4 start Table[3x2,m=4,4,4,4.
            attrs.prepend(QStringLiteral("%1x%2").arg(table.ColumnCount).arg(table.RowCount));
            attrs << QStringLiteral("line=") + Number(table.BorderThickness);
            Paint(attrs, "bb", table.BorderBrush);
            return Named("Table", attrs) + u'{' +
                   Joined(table.Cells, [this](const UIElement &e) { return Element(e); }) + u'}';
        }
        }
        // Reached only by a value outside the enumeration; the switch has no default, so a
        // compiler can warn when a new kind lacks its case.
        return {};
    }

private:
    static QString Named(const char *name, const QStringList &attrs)
    {
        // Without attributes the brackets go too, leaving the bare name.
        QString out = QString::fromLatin1(name);
        if (!attrs.isEmpty())
            out += u'[' + attrs.join(u',') + u']';
        return out;
    }
    static void Thick(QStringList &attrs, const char *name, const Thickness &t)
    {
        if (!t.IsZero())
            attrs << QStringLiteral("%1=%2,%3,%4,%5")
                         .arg(QLatin1String(name), Number(t.Left), Number(t.Top), Number(t.Right), Number(t.Bottom));
    }
    static void Paint(QStringList &attrs, const char *name, const Brush &brush)
    {
        // An empty brush prints nothing, while a fully transparent one has a value and prints as
        // #00000000 when its colour bits are zero.
        if (brush)
            attrs << QLatin1String(name) + u'=' + Colour(*brush);
    }
    void Settings(QStringList &attrs, const TextSettings &s) const
    {
        // Here an empty brush can itself be the difference from the style, so it is spelled out as
        // fg=none instead of being skipped.
        if (s.Foreground != style.Foreground)
            attrs << (s.Foreground ? QStringLiteral("fg=") + Colour(*s.Foreground) : QStringLiteral("fg=none"));
        if (s.FontFamily != style.FontFamily)
            attrs << QStringLiteral("font=") + s.FontFamily;
        // The comparison is exact while the printed number is rounded, so a tiny difference can
        // show as a size that looks equal to the style's.
        if (s.FontSize != style.FontSize)
            attrs << QStringLiteral("size=") + Number(s.FontSize);
        if (s.FontWeight != style.FontWeight)
            attrs << Weight(s.FontWeight);
    }
    static QString Weight(int weight)
    {
        return weight == FontWeights::Bold ? QStringLiteral("bold") : QStringLiteral("w=%1").arg(weight);
    }
    // A template because table cells, elements and inlines are vectors of different pointer types.
    // Each entry is dereferenced unchecked, so lists must hold no null pointers; an empty list
    // gives an empty string.
    template <typename List, typename Print>
    static QString Joined(const List &list, const Print &print)
    {
        QStringList out;
        for (const auto &child : list)
            out << print(*child);
        return out.join(u' ');
    }
    QString Children(const Elements &children) const
    {
        return Joined(children, [this](const UIElement &e) { return Element(e); });
    }
    QString ParagraphText(const Paragraph &p) const
    {
        QStringList attrs;
        Thick(attrs, "m", p.Margin);
        if (p.FontSize)
            attrs << QStringLiteral("size=") + Number(*p.FontSize);
        if (p.FontWeight)
            attrs << Weight(*p.FontWeight);
        // An unset style compares unequal to Italic, so unset and Normal both print nothing.
        if (p.Style == FontStyle::Italic)
            attrs << QStringLiteral("italic");
        return Named("P", attrs) + u'(' + InlineList(p.Children) + u')';
    }
    QString InlineList(const Inlines &inlines) const
    {
        return Joined(inlines, [this](const Inline &e) { return InlineText(e); });
    }
    QString InlineText(const Inline &element) const
    {
        switch (element.Kind) {
        case InlineKind::Run: {
            const auto &run = static_cast<const Run &>(element);
            return (run.FontFamily ? QStringLiteral("font(%1)").arg(*run.FontFamily) : QString()) + Quote(run.Text);
        }
        case InlineKind::Span: {
            const auto &span = static_cast<const Span &>(element);
            // The first match wins: a span both bold and italic prints as B. An unset optional
            // equals no value, so a span with nothing set falls to the last name.
            QString name = span.FontWeight == FontWeights::Bold ? QStringLiteral("B")
                           : span.Style == FontStyle::Italic    ? QStringLiteral("I")
                           : span.FontFamily                    ? QStringLiteral("S")
                                                                : QStringLiteral("Span");
            return name + u'(' + InlineList(span.Children) + u')';
        }
        case InlineKind::Underline:
            return QStringLiteral("U(") + InlineList(static_cast<const Span &>(element).Children) + u')';
        case InlineKind::Hyperlink: {
            const auto &link = static_cast<const Hyperlink &>(element);
            // The address is filled in last, because a percent escape in it, such as %20, would be
            // taken for a place marker by a later arg call. A link not yet registered shows index
            // -1.
            return QStringLiteral("Link#%1<%2>(").arg(link.Index).arg(link.Url) + InlineList(link.Children) + u')';
        }
        case InlineKind::Raised: {
            const auto &raised = static_cast<const Raised &>(element);
            // The block inside goes back through Element, so its settings are again compared with
            // the outer style, not with the surrounding text.
            return QStringLiteral("Raise[pad=%1]{").arg(Number(raised.BottomPadding)) +
                   (raised.Block ? Element(*raised.Block) : QString()) + u'}';
        }
        }
        return {};
    }

    const RenderStyle &style;
};

} // namespace

QString Print(const UIElement &element, const RenderStyle &style)
{
    // The temporary printer lives until the full string is built, so its reference to the style
    // never outlasts this call.
    return Printer(style).Element(element);
}

} // namespace Markdown::Display::RenderTreePrinter
