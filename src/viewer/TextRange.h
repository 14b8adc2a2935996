#pragma once

#include <QColor>
#include <QString>

class QTextDocument;

// A stretch of a page's text, as the reading tools work with it: find a word
// (ignoring case, also inside words), replace the stretch, move its ends by
// characters, collapse it to one end.
class TextRange {
public:
    // The whole body of the document.
    static TextRange body(QTextDocument* doc);
    // The stretch [start, end) of the document's positions.
    static TextRange between(QTextDocument* doc, int start, int end);

    // Searches forward from the range's start, within the range, or to the end of the
    // page when the range is collapsed, over at most `count` characters. On success
    // the range becomes the match.
    bool findText(const QString& text, int count = 1073741823);

    // Replaces the stretch with HTML; the range then lies collapsed behind it.
    void pasteHtml(const QString& html);
    // Gives the stretch a background colour, keeping its text and fonts; the text
    // takes black or white, whichever reads better on that colour.
    void setBackground(const QString& colour);

    // The contrast ratio of two colours (1 to 21), and the text colour for a background.
    static double contrast(const QColor& a, const QColor& b);
    static QColor readableOn(const QColor& background);

    void moveStart(int characters);
    void moveEnd(int characters);
    void collapse(bool toStart = true);

    QString text() const;
    int start() const { return start_; }
    int end() const { return end_; }
    QTextDocument* document() const { return doc_; }

private:
    TextRange(QTextDocument* doc, int start, int end) : doc_(doc), start_(start), end_(end) { }
    int bodyEnd() const;

    QTextDocument* doc_;
    int start_;
    int end_;
};
