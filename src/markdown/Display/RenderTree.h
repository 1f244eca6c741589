#pragma once
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

// What the renderer hands the screen: plain structs, no GUI types, so a render can be printed and
// tested without a window. The Qt Quick layer turns them into items.
namespace Markdown::Display {

struct Thickness
{
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    Thickness() = default;
    constexpr Thickness(double all) : Left(all), Top(all), Right(all), Bottom(all) {}
    constexpr Thickness(double l, double t, double r, double b) : Left(l), Top(t), Right(r), Bottom(b) {}
    bool IsZero() const { return Left == 0 && Top == 0 && Right == 0 && Bottom == 0; }
    friend bool operator==(const Thickness &, const Thickness &) = default;
};

// A solid colour as 0xAARRGGBB; no value is the "empty" brush.
using Brush = std::optional<quint32>;
constexpr quint32 Argb(quint8 a, quint8 r, quint8 g, quint8 b)
{
    return quint32(a) << 24 | quint32(r) << 16 | quint32(g) << 8 | b;
}

enum class FontStyle { Normal, Italic };
enum class TextWrapping { NoWrap, Wrap };
enum class TextAlignment { Left, Center, Right };
enum class HorizontalAlignment { Stretch, Left, Right };
namespace FontWeights {
constexpr int Normal = 400;
constexpr int Bold = 700;
} // namespace FontWeights

struct HeaderStyle
{
    int FontWeight = FontWeights::Normal;
    double FontSize = 15;
    Thickness Margin;
};

// Every value the renderer reads; the control fills all of them before a render.
struct RenderStyle
{
    Brush Background;
    Brush BorderBrush;
    Thickness BorderThickness;
    int CharacterSpacing = 0;
    QString FontFamily;
    double FontSize = 15;
    int FontStretch = 100;
    Display::FontStyle FontStyle = Display::FontStyle::Normal;
    int FontWeight = FontWeights::Normal;
    Brush Foreground;
    Thickness Padding;

    bool IsTextSelectionEnabled = true;
    Brush CodeBackground;
    Brush CodeBorderBrush;
    Thickness CodeBorderThickness;
    Brush CodeForeground;
    std::optional<QString> CodeFontFamily;
    Thickness CodeMargin;
    Thickness CodePadding;
    HeaderStyle Headers[6];
    Brush HorizontalRuleBrush;
    Thickness HorizontalRuleMargin;
    double HorizontalRuleThickness = 2;
    Thickness ListMargin;
    double ListGutterWidth = 32;
    double ListBulletSpacing = 8;
    Thickness ParagraphMargin;
    Brush QuoteBackground;
    Brush QuoteBorderBrush;
    Thickness QuoteBorderThickness;
    Brush QuoteForeground;
    Thickness QuoteMargin;
    Thickness QuotePadding;
    Brush TableBorderBrush;
    double TableBorderThickness = 1;
    Thickness TableCellPadding;
    Thickness TableMargin;
    Display::TextWrapping TextWrapping = Display::TextWrapping::Wrap;
};

// The markdown control's own defaults (dark theme greys), with a white sans-serif 15 px text.
RenderStyle DefaultRenderStyle();

// The font strikethrough text is drawn in, and the code font's default.
inline QString MonospaceFamily()
{
    return QStringLiteral("monospace");
}

// Settings every new rich text block and text block starts with.
struct TextSettings
{
    int CharacterSpacing = 0;
    QString FontFamily;
    double FontSize = 15;
    int FontStretch = 100;
    Display::FontStyle FontStyle = Display::FontStyle::Normal;
    int FontWeight = FontWeights::Normal;
    bool IsTextSelectionEnabled = true;
    Display::TextWrapping TextWrapping = Display::TextWrapping::Wrap;
    Brush Foreground;
};

// ---- inlines
enum class InlineKind { Run, Span, Underline, Hyperlink, Raised };

struct Inline
{
    explicit Inline(InlineKind kind) : Kind(kind) {}
    virtual ~Inline() = default;
    InlineKind Kind;
};
using Inlines = std::vector<std::unique_ptr<Inline>>;

struct Run : Inline
{
    Run() : Inline(InlineKind::Run) {}
    QString Text;
    std::optional<QString> FontFamily;
};

// Bold, italic and strikethrough spans; also the base of underlines and hyperlinks.
struct Span : Inline
{
    explicit Span(InlineKind kind = InlineKind::Span) : Inline(kind) {}
    Inlines Children;
    std::optional<int> FontWeight;
    std::optional<FontStyle> Style;
    std::optional<QString> FontFamily;
};

struct Hyperlink : Span
{
    Hyperlink() : Span(InlineKind::Hyperlink) {}
    // Both set by the link register.
    QString Url;
    qint64 Index = -1;
};

struct Paragraph
{
    Thickness Margin;
    std::optional<double> FontSize;
    std::optional<int> FontWeight;
    std::optional<FontStyle> Style;
    std::optional<QString> FontFamily;
    Inlines Children;
};

struct RichTextBlock;

// A superscript: a small rich text block raised by a bottom inner spacing, set in the text.
struct Raised : Inline
{
    Raised() : Inline(InlineKind::Raised) {}
    double BottomPadding = 0;
    std::unique_ptr<RichTextBlock> Block;
};

// ---- blocks
enum class ElementKind { StackPanel, RichTextBlock, TextBlock, Border, Grid, Rectangle, Table };

struct UIElement
{
    explicit UIElement(ElementKind kind) : Kind(kind) {}
    virtual ~UIElement() = default;
    ElementKind Kind;
    Thickness Margin;
    Display::HorizontalAlignment HorizontalAlignment = Display::HorizontalAlignment::Stretch;
    int GridRow = 0;
    int GridColumn = 0;
};
using Elements = std::vector<std::unique_ptr<UIElement>>;

struct StackPanel : UIElement
{
    StackPanel() : UIElement(ElementKind::StackPanel) {}
    Elements Children;
    Brush Background;
    Brush BorderBrush;
    Thickness BorderThickness;
    Thickness Padding;
};

struct RichTextBlock : UIElement
{
    RichTextBlock() : UIElement(ElementKind::RichTextBlock) {}
    TextSettings Settings;
    Display::TextAlignment TextAlignment = Display::TextAlignment::Left;
    std::vector<Paragraph> Blocks;
};

struct TextBlock : UIElement
{
    TextBlock() : UIElement(ElementKind::TextBlock) {}
    TextSettings Settings;
    QString Text;
    double LineHeight = 0; // 0: the font's own
};

struct Border : UIElement
{
    Border() : UIElement(ElementKind::Border) {}
    Brush Background;
    Brush BorderBrush;
    Thickness BorderThickness;
    Thickness Padding;
    std::unique_ptr<UIElement> Child;
};

// A list: a fixed gutter column and a star column, one automatic row per item.
struct Grid : UIElement
{
    Grid() : UIElement(ElementKind::Grid) {}
    double GutterWidth = 0;
    int RowCount = 0;
    Elements Children;
};

struct Rectangle : UIElement
{
    Rectangle() : UIElement(ElementKind::Rectangle) {}
    double Height = 0;
    Brush Fill;
};

struct TablePanel : UIElement
{
    TablePanel() : UIElement(ElementKind::Table) {}
    int ColumnCount = 0;
    int RowCount = 0;
    double BorderThickness = 0;
    Brush BorderBrush;
    std::vector<std::unique_ptr<RichTextBlock>> Cells;
};

} // namespace Markdown::Display
