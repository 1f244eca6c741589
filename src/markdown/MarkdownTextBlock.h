/*
 * Draws markdown in a Qt Quick item whose look is set through notifying properties. A property
 * setter ignores an equal value; otherwise it stores the new one, emits the change signal and
 * calls OnPropertyChanged() last, so signal handlers already read the new value. Links arrive
 * through the ILinkRegister interface, and the anchor of an activated or hovered link comes back
 * to the slots here. Two outward paths exist side by side: weak events with argument structs for
 * C++ receivers, and Qt signals with plain values. Theme, layout tree, text items and link list
 * are kept per object and describe the current render.
 */
#pragma once
#include "markdown/Display/XamlRenderer.h"
#include "markdown/Helpers/SmartWeakEvent.h"

#include <QColor>
#include <QMetaMethod>
#include <QPointer>
#include <QQuickItem>
#include <QVector4D>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <memory>
#include <vector>

namespace Markdown {

// The sender travels as the handler's first argument, so the struct carries nothing but the link.
struct OnMarkdownLinkTappedArgs : Helpers::EventArgs
{
    QString Link;
};

struct OnMarkdownReadyArgs : Helpers::EventArgs
{
    // The defaults describe success: false here together with a null Exception, so a successful
    // result needs no field set.
    bool WasError = false;
    // Test this for null before std::rethrow_exception, which must not be given a null pointer.
    std::exception_ptr Exception;
};

namespace detail {
// Forward declarations are enough because the class holds both types only through smart pointers;
// their definitions stay out of every file that includes this header.
struct LayoutNode;
struct Theme;
}

// A notifying property whose every effective change re-renders. Thicknesses are
// vector4d(left, top, right, bottom); an invalid colour is the empty brush.
#define BRINDLECAP_MD_PROPERTY(Type, name, Name, ...)                                                                \
    Q_PROPERTY(Type name READ name WRITE set##Name NOTIFY name##Changed)                                             \
public:                                                                                                              \
    Type name() const { return m_##name; }                                                                           \
    void set##Name(const Type &value)                                                                                \
    {                                                                                                                \
        if (m_##name == value)                                                                                       \
            return;                                                                                                  \
        m_##name = value;                                                                                            \
        emit name##Changed();                                                                                        \
        OnPropertyChanged();                                                                                         \
    }                                                                                                                \
    Q_SIGNAL void name##Changed();                                                                                   \
                                                                                                                     \
private:                                                                                                             \
    Type m_##name = __VA_ARGS__;

// Shows text in the service's markdown dialect: each effective change of a property parses and
// renders the whole text at once; taps on links are reported with the URL as parsed.
class MarkdownTextBlock : public QQuickItem, public Display::ILinkRegister
{
    Q_OBJECT
    QML_ELEMENT

    BRINDLECAP_MD_PROPERTY(QString, markdown, Markdown, QStringLiteral(""))
    BRINDLECAP_MD_PROPERTY(bool, isTextSelectionEnabled, IsTextSelectionEnabled, true)
    BRINDLECAP_MD_PROPERTY(QColor, codeBackground, CodeBackground, QColor(30, 30, 30))
    BRINDLECAP_MD_PROPERTY(QColor, codeBorderBrush, CodeBorderBrush, QColor(40, 40, 40))
    BRINDLECAP_MD_PROPERTY(QVector4D, codeBorderThickness, CodeBorderThickness, QVector4D(2, 2, 2, 2))
    BRINDLECAP_MD_PROPERTY(QColor, codeForeground, CodeForeground, QColor())
    BRINDLECAP_MD_PROPERTY(QString, codeFontFamily, CodeFontFamily, Display::MonospaceFamily())
    BRINDLECAP_MD_PROPERTY(QVector4D, codeMargin, CodeMargin, QVector4D(0, 7, 0, 7))
    BRINDLECAP_MD_PROPERTY(QVector4D, codePadding, CodePadding, QVector4D(10, 6, 10, 6))
    BRINDLECAP_MD_PROPERTY(int, header1FontWeight, Header1FontWeight, 700)
    BRINDLECAP_MD_PROPERTY(double, header1FontSize, Header1FontSize, 20)
    BRINDLECAP_MD_PROPERTY(QVector4D, header1Margin, Header1Margin, QVector4D(0, 15, 0, 15))
    BRINDLECAP_MD_PROPERTY(int, header2FontWeight, Header2FontWeight, 400)
    BRINDLECAP_MD_PROPERTY(double, header2FontSize, Header2FontSize, 20)
    BRINDLECAP_MD_PROPERTY(QVector4D, header2Margin, Header2Margin, QVector4D(0, 15, 0, 15))
    BRINDLECAP_MD_PROPERTY(int, header3FontWeight, Header3FontWeight, 700)
    BRINDLECAP_MD_PROPERTY(double, header3FontSize, Header3FontSize, 17)
    BRINDLECAP_MD_PROPERTY(QVector4D, header3Margin, Header3Margin, QVector4D(0, 10, 0, 10))
    BRINDLECAP_MD_PROPERTY(int, header4FontWeight, Header4FontWeight, 400)
    BRINDLECAP_MD_PROPERTY(double, header4FontSize, Header4FontSize, 17)
    BRINDLECAP_MD_PROPERTY(QVector4D, header4Margin, Header4Margin, QVector4D(0, 10, 0, 10))
    BRINDLECAP_MD_PROPERTY(int, header5FontWeight, Header5FontWeight, 700)
    BRINDLECAP_MD_PROPERTY(double, header5FontSize, Header5FontSize, 15)
    BRINDLECAP_MD_PROPERTY(QVector4D, header5Margin, Header5Margin, QVector4D(0, 10, 0, 5))
    BRINDLECAP_MD_PROPERTY(int, header6FontWeight, Header6FontWeight, 400)
    BRINDLECAP_MD_PROPERTY(double, header6FontSize, Header6FontSize, 15)
    BRINDLECAP_MD_PROPERTY(QVector4D, header6Margin, Header6Margin, QVector4D(0, 10, 0, 0))
    BRINDLECAP_MD_PROPERTY(QColor, horizontalRuleBrush, HorizontalRuleBrush, QColor(128, 128, 128))
    BRINDLECAP_MD_PROPERTY(QVector4D, horizontalRuleMargin, HorizontalRuleMargin, QVector4D(0, 7, 0, 7))
    BRINDLECAP_MD_PROPERTY(double, horizontalRuleThickness, HorizontalRuleThickness, 2)
    BRINDLECAP_MD_PROPERTY(QVector4D, listMargin, ListMargin, QVector4D(0, 5, 0, 5))
    BRINDLECAP_MD_PROPERTY(double, listGutterWidth, ListGutterWidth, 32)
    BRINDLECAP_MD_PROPERTY(double, listBulletSpacing, ListBulletSpacing, 8)
    BRINDLECAP_MD_PROPERTY(QVector4D, paragraphMargin, ParagraphMargin, QVector4D(0, 5, 0, 5))
    BRINDLECAP_MD_PROPERTY(QColor, quoteBackground, QuoteBackground, QColor(30, 30, 30))
    BRINDLECAP_MD_PROPERTY(QColor, quoteBorderBrush, QuoteBorderBrush, QColor(80, 80, 80))
    BRINDLECAP_MD_PROPERTY(QVector4D, quoteBorderThickness, QuoteBorderThickness, QVector4D(2, 0, 0, 0))
    BRINDLECAP_MD_PROPERTY(QColor, quoteForeground, QuoteForeground, QColor(180, 180, 180))
    BRINDLECAP_MD_PROPERTY(QVector4D, quoteMargin, QuoteMargin, QVector4D(7, 5, 0, 5))
    BRINDLECAP_MD_PROPERTY(QVector4D, quotePadding, QuotePadding, QVector4D(7, 2, 0, 4))
    BRINDLECAP_MD_PROPERTY(QColor, tableBorderBrush, TableBorderBrush, QColor(128, 128, 128))
    BRINDLECAP_MD_PROPERTY(double, tableBorderThickness, TableBorderThickness, 1)
    BRINDLECAP_MD_PROPERTY(QVector4D, tableCellPadding, TableCellPadding, QVector4D(9, 4, 9, 4))
    BRINDLECAP_MD_PROPERTY(QVector4D, tableMargin, TableMargin, QVector4D(0, 5, 0, 5))
    // 0: no wrapping, 1: wrap at the width.
    BRINDLECAP_MD_PROPERTY(int, textWrapping, TextWrapping, 1)

    // The control properties that take part in rendering. An invalid foreground and an empty
    // font family or a font size of 0 follow the theme.
    BRINDLECAP_MD_PROPERTY(QColor, background, Background, QColor())
    BRINDLECAP_MD_PROPERTY(QColor, borderBrush, BorderBrush, QColor())
    BRINDLECAP_MD_PROPERTY(QVector4D, borderThickness, BorderThickness, QVector4D())
    BRINDLECAP_MD_PROPERTY(int, characterSpacing, CharacterSpacing, 0)
    BRINDLECAP_MD_PROPERTY(QString, fontFamily, FontFamily, QString())
    BRINDLECAP_MD_PROPERTY(double, fontSize, FontSize, 0)
    BRINDLECAP_MD_PROPERTY(int, fontStretch, FontStretch, 100)
    // 0: normal, 1: italic.
    BRINDLECAP_MD_PROPERTY(int, fontStyle, FontStyle, 0)
    BRINDLECAP_MD_PROPERTY(int, fontWeight, FontWeight, 400)
    BRINDLECAP_MD_PROPERTY(QColor, foreground, Foreground, QColor())
    BRINDLECAP_MD_PROPERTY(QVector4D, padding, Padding, QVector4D())

public:
    explicit MarkdownTextBlock(QQuickItem *parent = nullptr);
    // Has to be defined where detail::LayoutNode is a complete type, because destroying the
    // unique_ptr in m_content needs its destructor. Defaulting it here would break files that only
    // see the forward declaration.
    ~MarkdownTextBlock() override;

    // Receiver is deduced from both parameters and the two results must agree. A handler inherited
    // from a base class has the type of a base member, so target must then be cast to that base or
    // the call does not compile. The method must also be non-const and take exactly these
    // arguments.
    template <typename Receiver>
    void add_OnMarkdownReady(Receiver *target, void (Receiver::*method)(QObject *, const OnMarkdownReadyArgs &))
    {
        m_onMarkdownReady.Add(target, method);
    }
    // Takes the same target and method as the matching add call; the method alone would not tell
    // two receivers of one class apart.
    template <typename Receiver>
    void remove_OnMarkdownReady(Receiver *target, void (Receiver::*method)(QObject *, const OnMarkdownReadyArgs &))
    {
        m_onMarkdownReady.Remove(target, method);
    }
    // Chosen by the number of arguments: a single callable comes here, a target with a method goes
    // to the overload above. Forwarding lets a temporary lambda be moved and leaves a named one
    // intact.
    template <typename F>
    void add_OnMarkdownReady(F &&handler) { m_onMarkdownReady.Add(std::forward<F>(handler)); }
    template <typename F>
    void remove_OnMarkdownReady(F &&handler) { m_onMarkdownReady.Remove(std::forward<F>(handler)); }

    // The same deduction rule holds as for the ready event: target and method must name one and
    // the same class.
    template <typename Receiver>
    void add_OnMarkdownLinkTapped(Receiver *target,
                                  void (Receiver::*method)(QObject *, const OnMarkdownLinkTappedArgs &))
    {
        m_onMarkdownLinkTapped.Add(target, method);
    }
    template <typename Receiver>
    void remove_OnMarkdownLinkTapped(Receiver *target,
                                     void (Receiver::*method)(QObject *, const OnMarkdownLinkTappedArgs &))
    {
        m_onMarkdownLinkTapped.Remove(target, method);
    }
    template <typename F>
    void add_OnMarkdownLinkTapped(F &&handler) { m_onMarkdownLinkTapped.Add(std::forward<F>(handler)); }
    template <typename F>
    void remove_OnMarkdownLinkTapped(F &&handler) { m_onMarkdownLinkTapped.Remove(std::forward<F>(handler)); }

    // Called through the ILinkRegister base, so whoever builds the links needs to know nothing
    // else of this class. The hyperlink comes as a non-const reference and can be changed here,
    // while its URL is passed separately.
    void RegisterNewHyperLink(Display::Hyperlink &newHyperlink, const QString &linkUrl) override;

    // For tools and tests: the text items in reading order, and the links of the current render.
    QList<QQuickItem *> TextItems() const;
    QStringList TextItemTexts() const;
    // Returned by value, so the strings stay valid after a later render replaces the links.
    QStringList ListeningLinks() const;
    // Lets a test see whether a write had an effect. Setting listGutterWidth to 32 on a new
    // object, for example, returns at the setter's comparison and never reaches
    // OnPropertyChanged(), so the count stays as it was.
    int RenderCount() const { return m_renderCount; }
    bool IsDarkTheme() const;
    // The target of the link under the mouse, as its tooltip shows it.
    QString HoverTarget() const { return m_hoverTarget; }
    // The style the control draws with now: its properties over the theme's defaults.
    Display::RenderStyle CurrentStyle() const;

signals:
    // Carries the error as text because QML cannot read a std::exception_ptr. QML puts "on" before
    // the signal name, so the handler there is called onOnMarkdownReady.
    void OnMarkdownReady(bool wasError, const QString &error);
    void OnMarkdownLinkTapped(const QString &link);

protected:
    // The QML engine calls this once the values from markup are set, which makes it the point
    // where a render held back by m_pendingRender can run. An override must call the base version,
    // or Qt goes on treating the item as incomplete.
    void componentComplete() override;
    // Qt calls this from inside setters such as setWidth() and setHeight(), so a size set during a
    // layout re-enters here before that setter returns. The base version must still run, since it
    // updates anchors and emits the size signals.
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    // The value is a union, and the kind of change decides which member may be read: for
    // ItemSceneChange it is the window, which is null when the item leaves its scene.
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    // Events not handled here must go on to QQuickItem::event(), which passes mouse, key and touch
    // events to their own handlers.
    bool event(QEvent *event) override;

private:
    // Runs after the change signal, so nested writes finish first. If a fontSizeChanged handler
    // sets padding, the call for padding comes first and sees both new values; the call for
    // fontSize follows.
    void OnPropertyChanged();
    void Render();
    void UnhookListeners();
    void EnsureThemeProbe();
    QString ThemeKey() const;
    void Relayout();
    double LayoutWidth() const;
    // Gives a pointer, not a copy. Copy the URL before running handlers that may set a property,
    // because a new render can change the link list and leave pointers into it dangling.
    const QString *ListeningUrl(const QString &anchor) const;
    // The click handler of every hooked link: one tap per guard period.
    Q_SLOT void OnLinkActivated(const QString &anchor);
    // A screen reader's press on a link item (the sender is the item's accessibility properties).
    Q_SLOT void OnLinkPressAction();
    // Qt Quick text items send an empty string when the mouse leaves a link, so an empty anchor
    // stands for no link.
    Q_SLOT void OnLinkHovered(const QString &anchor);
    Q_SLOT void OnThemeChanged();
    // Drawn again with the words a screen reader reads.
    Q_INVOKABLE void OnReaderListening();
    // A screen reader listens: text items carry their words for it.
    static bool ReaderListening();

    struct Listening
    {
        // Stored with the entry, so a link's number does not have to match its position in the
        // vector.
        qint64 Index;
        QString Url;
    };

    // Separate from the Qt signals of similar name: a handler added here is not connected to the
    // signal, and a connection to the signal adds nothing here.
    Helpers::SmartWeakEvent<void(QObject *, const OnMarkdownReadyArgs &)> m_onMarkdownReady;
    Helpers::SmartWeakEvent<void(QObject *, const OnMarkdownLinkTappedArgs &)> m_onMarkdownLinkTapped;
    std::vector<Listening> m_listeningHyperlinks;
    // One flag for the whole control, not one per link, so a quick tap on a second link falls
    // under the same guard.
    bool multiClickDetectionTriggered = false;

    qint64 m_nextLinkIndex = 0;
    bool m_pendingRender = false; // a property changed while markup was still creating the control
    int m_renderCount = 0;
    bool m_inLayout = false;
    // A QPointer turns null when its object is deleted, so test it before each use.
    QPointer<QQuickItem> m_themeProbe;
    QPointer<QObject> m_touchScroll; // the drag handler that scrolls what holds the text
    // A plain pointer does not turn null when its object is destroyed, unlike the QPointer members
    // around it.
    QObject *m_probeHost = nullptr; // the window content or engine the probe belongs to
    // Qt connects a signal held as a QMetaMethod only to another QMetaMethod, so the receiver must
    // be a slot or invokable known to the meta-object, not a lambda. A default-constructed one is
    // invalid.
    QMetaMethod m_probeChanged;
    // Null until first assigned. It is not mutable, so const methods such as IsDarkTheme() and
    // CurrentStyle() can read the theme but cannot put one here.
    std::shared_ptr<detail::Theme> m_theme;
    QString m_themeKey;
    bool m_themeCheckQueued = false;
    // Clearing this list deletes no item, since it holds plain pointers.
    QList<QQuickItem *> m_textItems;
    QString m_hoverTarget;
    QPointer<QObject> m_toolTip;
    // Declared last and therefore destroyed first: the layout tree goes while the theme and the
    // other members still exist. Keep it at the end if its nodes refer to them.
    std::unique_ptr<detail::LayoutNode> m_content;
};

#undef BRINDLECAP_MD_PROPERTY

} // namespace Markdown
