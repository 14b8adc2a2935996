#pragma once

#include <QString>

class QTextDocument;

namespace viewer {

// Marks every occurrence of `word` in the page, in page order, ignoring case and
// also inside words: each match gets the background of the span opening
// ("<span style='background:RED'>") and keeps its own text, letter case and fonts.
// Returns the number of marks. At most `maxMarks` are made: a page that holds a word
// a million times is no page to mark it in (each mark costs the layout).
constexpr int maxMarks = 10000;
int markOccurrences(QTextDocument* page, const QString& word, const QString& openingTag);

// The colour word of a span opening such as "<span style='background:Yellow'>".
QString backgroundOf(const QString& openingTag);

}  // namespace viewer
