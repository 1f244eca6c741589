#pragma once
#include <QString>
#include <QStringView>

// The HTML 4 character references the service leaves in titles, self text and flair, and that the
// markdown parser resolves in text runs: one table for both.
namespace HtmlEntities {

// The code point of a named reference (the name between "&" and ";"), or -1.
int LookUp(QStringView name);
// Longest name in the table; a ";" further away than this cannot end a reference.
constexpr int kLongestName = 8;

// `text` with every named, decimal ("&#38;") and hex ("&#x26;") reference replaced by its
// character; unknown or unterminated ones stay as they are. Text without "&" is returned shared.
QString Decode(const QString &text);

} // namespace HtmlEntities
