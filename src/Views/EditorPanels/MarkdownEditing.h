#pragma once
#include <QString>

// The text side of the markdown editor's toolbar, free of any widget: what each button makes of
// the box's text and selection, the line-break rule of the preview and the upload's link.
namespace MarkdownEditing {

enum class Operation { Bold, Italics, Quote, Link, Superscript, List, NumberedList, CodeBlock };

struct Edit {
    QString text;
    int selectionStart = 0;
    int selectionLength = 0;
    bool operator==(const Edit &) const = default;
};

// The selection (start, length; clamped to the text) replaced by the operation's markers around
// it. The caret goes to the end afterwards; a link selects the "link url" it inserted.
Edit Format(Operation op, const QString &text, int selectionStart, int selectionLength);
// Just the text that replaces the selection.
QString Replacement(Operation op, const QString &selected);
// "\r\n" and then a lone "\r" become "\n".
QString Normalise(const QString &text);
// The markdown of an uploaded picture's link.
QString LinkMarkdown(const QString &link);
QString AppendLink(const QString &text, const QString &link);

constexpr const char *kLinkPlaceholder = "link url";

} // namespace MarkdownEditing
