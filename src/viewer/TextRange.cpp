/*
 * Wraps a QTextDocument and a pair of start and end character positions. The positions are kept
 * within 0..bodyEnd(), with start never past end. Through QTextCursor the range can find text, be
 * replaced with HTML, have its background marked, or give up its text. The colour helpers use the
 * WCAG relative luminance and contrast ratio to choose black or white text for a mark.
 */
#include "viewer/TextRange.h"

#include <QColor>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>
#include <cmath>

TextRange TextRange::body(QTextDocument* doc)
{
    TextRange r(doc, 0, 0);
    r.end_ = r.bodyEnd();
    return r;
}

TextRange TextRange::between(QTextDocument* doc, int start, int end)
{
    TextRange r(doc, 0, 0);
    // Both ends are clamped: with bodyEnd at 100, between(doc, 150, 500) gives the empty range
    // 100..100.
    r.end_ = std::clamp(end, 0, r.bodyEnd());
    r.start_ = std::clamp(start, 0, r.end_);
    return r;
}

int TextRange::bodyEnd() const
{
    // The last position holds the document's closing paragraph mark.
    return std::max(0, doc_->characterCount() - 1);
}

bool TextRange::findText(const QString& text, int count)
{
    if (text.isEmpty())
        return false;
    // A collapsed range searches to the end of the body. Otherwise the match must end within the
    // range and within count characters of start_: with start 10 and count 5, a match at 12..16
    // fails and the range stays as it was.
    const int limitEnd = start_ == end_ ? bodyEnd() : end_;
    const qint64 window = qint64(start_) + count;
    const int last = int(std::min<qint64>(limitEnd, window));
    // QTextDocument::find with no flags ignores case.
    const QTextCursor match = doc_->find(text, start_);
    if (match.isNull() || match.selectionEnd() > last)
        return false;
    start_ = match.selectionStart();
    end_ = match.selectionEnd();
    return true;
}

void TextRange::pasteHtml(const QString& html)
{
    QTextCursor c(doc_);
    c.setPosition(start_);
    c.setPosition(end_, QTextCursor::KeepAnchor);
    c.insertFragment(QTextDocumentFragment::fromHtml(html, doc_));
    // Afterwards the range is collapsed to just after the inserted content.
    start_ = end_ = c.position();
}

void TextRange::setBackground(const QString& colour)
{
    QTextCursor c(doc_);
    c.setPosition(start_);
    c.setPosition(end_, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    const QColor col(colour.trimmed());
    if (col.isValid()) {
        f.setBackground(col);
        // The page's own text colour may vanish on the mark (red code under a red
        // keyword mark, black text on dark blue): the marked word takes black or white,
        // whichever stands out more.
        f.setForeground(readableOn(col));
    } else {
        // A colour that cannot be read clears the background and leaves the text colour unchanged.
        f.clearBackground();
    }
    c.mergeCharFormat(f);
}

namespace {
double luminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
}  // namespace

double TextRange::contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TextRange::readableOn(const QColor& background)
{
    // Ties go to black. On Yellow, black gives a contrast of about 19.6 against 1.07 for white; on
    // navy (0,0,128), white wins at about 16 against 1.3.
    return contrast(Qt::black, background) >= contrast(Qt::white, background) ? QColor(Qt::black) : QColor(Qt::white);
}

void TextRange::moveStart(int characters)
{
    // Moving start past end drags end along with it, and moveEnd pulls start back in the same way.
    start_ = std::clamp(start_ + characters, 0, bodyEnd());
    end_ = std::max(end_, start_);
}

void TextRange::moveEnd(int characters)
{
    end_ = std::clamp(end_ + characters, 0, bodyEnd());
    start_ = std::min(start_, end_);
}

void TextRange::collapse(bool toStart)
{
    if (toStart)
        end_ = start_;
    else
        start_ = end_;
}

QString TextRange::text() const
{
    QTextCursor c(doc_);
    c.setPosition(start_);
    c.setPosition(end_, QTextCursor::KeepAnchor);
    QString s = c.selectedText();
    // selectedText marks paragraph and line breaks with Unicode separators, and both are turned
    // into CR LF.
    s.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    s.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return s;
}
