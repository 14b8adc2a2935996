#pragma once

#include <QString>

// Texts as searches compare them, whatever width and case the reader typed them in:
// full-width letters, digits and punctuation (what a Chinese input method gives,
// "ＳＱＬ，") become their ASCII forms and the ideographic space a space; then every
// letter takes its case-folded form (É é, Σ ς σ, and ß ẞ become "ss"). ASCII text
// only turns lower case, so a like test of folded text against a folded pattern
// matches ASCII exactly as like matches it. Titles and page texts are folded once,
// when a library is written; a search folds only what was typed.
namespace foldtext {

QString fold(const QString& text);

}  // namespace foldtext
