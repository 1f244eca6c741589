// Text from the service or another program is drawn as plain text: a Text or Label left at its
// default (AutoText) draws a title such as `<img src=...>` as rich text and fetches the picture.
// The app's markup is read as written, so a new label cannot forget it.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct Element
{
    QString type;     // as written: "Label", "MenuItem", "component Badge: Label" gives "Label"
    QString component; // the name an inline component gives it
    QString file;
    int line = 0;
    int depth = 0; // 0 for the file's root
    QString body;     // the element's own bindings, nested elements and strings left out
    QStringList textBindings; // the right-hand sides of `text:` (and `ToolTip.text:`), each with its line's comment
};

// A small reader of QML: enough to pair braces, skip strings and comments and keep each
// element's own lines.
class QmlElements
{
public:
    explicit QmlElements(const QString &file, const QString &source)
    {
        Read(file, source);
    }
    const QList<Element> &All() const { return m_done; }

private:
    void Read(const QString &file, const QString &src)
    {
        // An element opens with `Type {`, `name: Type {` or `component Name: Type {`.
        static const QRegularExpression opener(QStringLiteral(R"((?:component\s+(\w+)\s*:\s*|[\w.]+\s*:\s*)?([A-Z][\w.]*)\s*\{$)"));
        QList<Element> stack;
        QString lineText; // the current line with strings kept, for the openers and bindings
        int line = 1;
        auto closeLine = [&] {
            if (!stack.isEmpty()) {
                // A binding of the innermost element, once its line is complete.
                static const QRegularExpression textBinding(QStringLiteral(R"((?:^|[;{]\s*)(?:ToolTip\.)?text\s*:\s*(.*)$)"));
                for (const QString &part : SplitStatements(lineText)) {
                    const auto m = textBinding.match(part.trimmed());
                    if (m.hasMatch())
                        stack.last().textBindings << m.captured(1).trimmed();
                }
                stack.last().body += lineText + QLatin1Char('\n');
            }
        };
        for (int i = 0; i < src.size(); ++i) {
            const QChar c = src[i];
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                const int start = i;
                for (++i; i < src.size() && src[i] != c; ++i)
                    if (src[i] == QLatin1Char('\\'))
                        ++i;
                lineText += src.mid(start, i - start + 1);
                continue;
            }
            if (c == QLatin1Char('/') && i + 1 < src.size() && src[i + 1] == QLatin1Char('/')) {
                const int end = src.indexOf(QLatin1Char('\n'), i);
                lineText += src.mid(i, (end < 0 ? src.size() : end) - i);
                i = (end < 0 ? src.size() : end) - 1;
                continue;
            }
            if (c == QLatin1Char('/') && i + 1 < src.size() && src[i + 1] == QLatin1Char('*')) {
                const int end = src.indexOf(QStringLiteral("*/"), i + 2);
                line += src.mid(i, (end < 0 ? src.size() : end) - i).count(QLatin1Char('\n'));
                i = end < 0 ? src.size() : end + 1;
                continue;
            }
            if (c == QLatin1Char('{')) {
                const QString before = lineText.trimmed() + QLatin1Char('{');
                // The last statement of the line so far: `Label { text: "a"; Text {` has two.
                const QString last = SplitStatements(before).constLast().trimmed();
                const auto m = opener.match(last);
                Element e;
                e.type = m.hasMatch() ? m.captured(2) : QString(); // a block of script, not an element
                e.component = m.captured(1);
                e.file = file;
                e.line = line;
                e.depth = int(std::count_if(stack.cbegin(), stack.cend(), [](const Element &o) { return !o.type.isEmpty(); }));
                closeLineUpTo(stack, lineText);
                stack.append(e);
                lineText.clear();
                continue;
            }
            if (c == QLatin1Char('}')) {
                closeLine();
                lineText.clear();
                if (!stack.isEmpty()) {
                    Element e = stack.takeLast();
                    if (!e.type.isEmpty())
                        m_done.append(e);
                    else if (!stack.isEmpty())
                        stack.last().body += e.body; // a script block belongs to its element
                }
                continue;
            }
            if (c == QLatin1Char('\n')) {
                closeLine();
                lineText.clear();
                ++line;
                continue;
            }
            lineText += c;
        }
    }

    // The part of a line before an element opens on it belongs to the element around it.
    static void closeLineUpTo(QList<Element> &stack, const QString &lineText)
    {
        if (!stack.isEmpty())
            stack.last().body += lineText + QLatin1Char('\n');
    }

    // A line cut at its top-level semicolons (strings kept whole).
    static QStringList SplitStatements(const QString &text)
    {
        QStringList parts;
        QString cur;
        QChar quote;
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (!quote.isNull()) {
                cur += c;
                if (c == QLatin1Char('\\') && i + 1 < text.size())
                    cur += text[++i];
                else if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == QLatin1Char('"') || c == QLatin1Char('\''))
                quote = c;
            if (c == QLatin1Char(';')) {
                parts << cur;
                cur.clear();
                continue;
            }
            cur += c;
        }
        parts << cur;
        return parts;
    }

    QList<Element> m_done;
};

QList<Element> AppElements()
{
    QList<Element> all;
    QDirIterator it(QStringLiteral(APP_SOURCE_DIR), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString rel = path.mid(QStringLiteral(APP_SOURCE_DIR).size() + 1);
        all += QmlElements(rel, QString::fromUtf8(f.readAll())).All();
    }
    return all;
}

// The buttons and items of Qt Quick Controls draw their text through a label of the style
// that is AutoText too.
bool DrawsTextThroughTheStyle(const QString &type)
{
    static const QStringList types = {
        QStringLiteral("Button"), QStringLiteral("ToolButton"), QStringLiteral("RoundButton"), QStringLiteral("DelayButton"),
        QStringLiteral("MenuItem"), QStringLiteral("MenuBarItem"), QStringLiteral("ItemDelegate"), QStringLiteral("CheckDelegate"),
        QStringLiteral("RadioDelegate"), QStringLiteral("SwitchDelegate"), QStringLiteral("SwipeDelegate"), QStringLiteral("CheckBox"),
        QStringLiteral("RadioButton"), QStringLiteral("Switch"), QStringLiteral("TabButton"), QStringLiteral("ToolTip")};
    return types.contains(type);
}

// The app's own types that are one of those: files whose root is one, and inline components. A
// type that draws its words through content of its own is not: its labels say their format.
QStringList StyleDrawnTypes(const QList<Element> &els)
{
    static const QRegularExpression content(QStringLiteral(R"(\bcontentItem\s*:)"));
    QStringList names;
    for (const Element &e : els) {
        if (!DrawsTextThroughTheStyle(e.type) || e.body.contains(content))
            continue;
        if (!e.component.isEmpty())
            names << e.component;
        else if (e.depth == 0)
            names << QFileInfo(e.file).baseName();
    }
    return names;
}

// A text the markup writes itself: a literal, a translated literal, or a choice of two of them.
bool OwnText(const QString &binding)
{
    static const QRegularExpression literal(QStringLiteral(R"(^(?:qsTr\()?"(?:[^"\\]|\\.)*"\)?\s*[;}]?\s*(//.*)?$)"));
    static const QRegularExpression choice(QStringLiteral(
        R"(^[^"?]+\?\s*(?:qsTr\()?"(?:[^"\\]|\\.)*"\)?\s*:\s*(?:qsTr\()?"(?:[^"\\]|\\.)*"\)?\s*[;}]?\s*(//.*)?$)"));
    // The app's own words that come from code (a converter, a record's button text): marked.
    return literal.match(binding).hasMatch() || choice.match(binding).hasMatch() || binding.contains(QLatin1String("// own text"));
}

QString Where(const Element &e)
{
    return QStringLiteral("%1:%2 %3").arg(e.file).arg(e.line).arg(e.type);
}

} // namespace

TEST(ServiceTextIsPlain, TheReaderFindsElementsAndTheirOwnBindings)
{
    // One-line and nested elements, strings with braces, a script block, a component.
    const QString qml = QStringLiteral(R"(Item {
    component Badge: Label { font.bold: true }
    Label { objectName: "a"; text: "x { y }"; textFormat: Text.PlainText }
    Column {
        Label {
            text: post.title
            onTextChanged: { console.log("}") }
        }
        ToolButton { text: qsTr("Go") }
        MenuItem { text: model.name // own text
        }
    }
})");
    const QList<Element> els = QmlElements(QStringLiteral("t.qml"), qml).All();
    QStringList seen;
    for (const Element &e : els)
        seen << QStringLiteral("%1@%2").arg(e.type).arg(e.line);
    EXPECT_EQ(seen.join(u' '), QStringLiteral("Label@2 Label@3 Label@5 ToolButton@9 MenuItem@10 Column@4 Item@1"));
    EXPECT_EQ(els[0].component, QStringLiteral("Badge"));
    EXPECT_EQ(els[6].depth, 0);
    EXPECT_EQ(els[2].depth, 2);
    EXPECT_FALSE(els[0].body.contains(QLatin1String("textFormat")));
    EXPECT_TRUE(els[1].body.contains(QLatin1String("textFormat")));
    EXPECT_EQ(els[2].textBindings, QStringList{QStringLiteral("post.title")});
    EXPECT_FALSE(els[5].body.contains(QLatin1String("post.title"))); // a nested element's lines are its own
    EXPECT_TRUE(OwnText(els[3].textBindings.value(0)));
    EXPECT_TRUE(OwnText(els[4].textBindings.value(0)));
    EXPECT_FALSE(OwnText(QStringLiteral("root.post.title")));
    EXPECT_TRUE(OwnText(QStringLiteral(R"(on ? qsTr("Turn off") : qsTr("Turn on"))")));
    EXPECT_FALSE(OwnText(QStringLiteral(R"(on ? post.title : "none")")));
}

TEST(ServiceTextIsPlain, EveryTextAndLabelOfTheAppSaysItsFormat)
{
    const QList<Element> els = AppElements();
    int labels = 0;
    for (const Element &e : els) {
        if (e.type != QLatin1String("Text") && e.type != QLatin1String("Label"))
            continue;
        ++labels;
        EXPECT_TRUE(e.body.contains(QRegularExpression(QStringLiteral(R"(\btextFormat\s*:)")))) << Where(e).toStdString();
    }
    EXPECT_GT(labels, 50); // the reader found the app's markup
}

TEST(ServiceTextIsPlain, ControlsShowingOtherTextsDrawItWithAPlainLabel)
{
    const QList<Element> els = AppElements();
    const QStringList ours = StyleDrawnTypes(els);
    int controls = 0;
    for (const Element &e : els) {
        // An attached tool tip draws through the style's label.
        static const QRegularExpression toolTip(QStringLiteral(R"(ToolTip\.text\s*:\s*[^"\sq][^\n]*)"));
        const QRegularExpressionMatch tip = toolTip.match(e.body);
        EXPECT_FALSE(tip.hasMatch() && !tip.captured().contains(QLatin1String("// own text"))) << Where(e).toStdString();
        if (!DrawsTextThroughTheStyle(e.type) && !ours.contains(e.type))
            continue;
        ++controls;
        const bool ownContent = e.body.contains(QRegularExpression(QStringLiteral(R"(\bcontentItem\s*:)")));
        for (const QString &binding : e.textBindings)
            EXPECT_TRUE(ownContent || OwnText(binding)) << Where(e).toStdString() << " text: " << binding.toStdString();
    }
    EXPECT_GT(controls, 30); // the reader found the app's controls
}
