/*
 * Turns a toolbar operation and a selection into new markdown, working on plain strings and
 * keeping no state. Format cuts the text around the selection, has Replacement wrap the middle,
 * joins the pieces and works out what to select next. Normalise and the link functions stand apart
 * from that path.
 */
#include "Views/EditorPanels/MarkdownEditing.h"

#include <algorithm>

namespace MarkdownEditing {

QString Replacement(Operation op, const QString &selected)
{
    switch (op) {
    case Operation::Bold:
        return QStringLiteral("**") + selected + QStringLiteral("**");
    case Operation::Italics:
        return QLatin1Char('*') + selected + QLatin1Char('*');
    case Operation::Quote:
        return QLatin1Char('>') + selected;
    case Operation::Link:
        return QLatin1Char('[') + selected + QStringLiteral("](") + QLatin1String(kLinkPlaceholder) + QLatin1Char(')');
    case Operation::Superscript: {
        // Every word raised: each space is followed by a caret.
        QString raised = selected;
        return QLatin1Char('^') + raised.replace(QLatin1Char(' '), QStringLiteral(" ^"));
    }
    case Operation::List:
        return QStringLiteral("* ") + selected;
    case Operation::NumberedList:
        return QStringLiteral("1. ") + selected;
    case Operation::CodeBlock:
        return QStringLiteral("    ") + selected;
    }
    return selected;
}

Edit Format(Operation op, const QString &text, int selectionStart, int selectionLength)
{
    const int start = std::clamp(selectionStart, 0, int(text.size()));
    // The upper bound is what remains after the clamped start, so it is never negative; a start
    // past the end gives an empty selection there.
    const int length = std::clamp(selectionLength, 0, int(text.size()) - start);
    const QString selected = text.mid(start, length);
    const QString replacement = Replacement(op, selected);
    Edit edit;
    edit.text = text.left(start) + replacement + text.mid(start + length);
    // With "docs" selected in "see docs", start is 4 and the replacement has 16 characters, so the
    // selection begins at 4 + 16 - 1 - 8 = 11, right after "[docs](".
    if (op == Operation::Link) {
        // The placeholder of this link, not an earlier one left in the text.
        edit.selectionStart = start + int(replacement.size()) - 1 - int(qstrlen(kLinkPlaceholder));
        edit.selectionLength = int(qstrlen(kLinkPlaceholder));
    } else {
        edit.selectionStart = int(edit.text.size());
    }
    return edit;
}

QString Normalise(const QString &text)
{
    QString out = text;
    // Pairs go first; otherwise "\r\n" would end up as two line breaks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QString LinkMarkdown(const QString &link)
{
    return QStringLiteral("[link](") + link + QLatin1Char(')');
}

QString AppendLink(const QString &text, const QString &link)
{
    return text + LinkMarkdown(link);
}

} // namespace MarkdownEditing
