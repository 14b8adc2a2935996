#pragma once

#include <QString>
#include <vector>

// Texts as searches compare them, whatever width and case the reader typed them in:
// full-width letters, digits and punctuation (what a Chinese input method gives,
// "ＳＱＬ，") become their ASCII forms and the ideographic space a space; then every
// letter takes its case-folded form (É é, Σ ς σ, and ß ẞ become "ss"). ASCII text
// only turns lower case, so a like test of folded text against a folded pattern
// matches ASCII exactly as like matches it. Titles and page texts are folded once,
// when a library is written; a search folds only what was typed.
namespace foldtext {

QString fold(const QString& text);

// A text with its fold, to find what a reader typed in the text as it stands: a match
// of the folded word is a stretch of the original text (ＨＡＶＩＮＧ finds "having",
// "strasse" finds "Straße").
class FoldedText {
public:
    explicit FoldedText(const QString& text);

    // A stretch of the original text, [start, end); start is -1 when nothing was found.
    struct Stretch {
        qsizetype start = -1;
        qsizetype end = -1;
        bool found() const { return start >= 0; }
    };
    // The first stretch at or after `from` (a place in the original text) whose fold
    // holds `foldedWord` (a word already folded).
    Stretch find(const QString& foldedWord, qsizetype from = 0) const;

private:
    qsizetype foldedPlace(qsizetype original) const;
    qsizetype originalEnd(qsizetype foldedEnd) const;

    QString folded_;
    qsizetype size_ = 0;
    // Where each folded character came from; empty while the fold kept every place (the
    // common case: only a few letters, ß among them, fold into more than one).
    std::vector<qsizetype> origin_;
};

}  // namespace foldtext
