/*
 * Measures a prepared page and compares its text with the page it came from. shapeOf walks the
 * parsed tree once and keeps the largest value of each measure, with the path to the deepest
 * element for messages. visibleText and shownText both drop blanks and break marks through
 * squeezed, so the page's own text can be compared character by character with what a
 * QTextDocument shows of the prepared HTML. check runs both and joins every failed bound and the
 * first text difference into one message, which is empty when nothing is wrong.
 */
#include "support/PageChecks.h"

#include "common/Html.h"

#include <QTextDocument>

#include <libxml/tree.h>

#include <algorithm>
#include <vector>

namespace pagechecks {

namespace {

// These characters take no visible place, so both sides drop them before comparing: blanks, the
// inserted break opportunity, U+FFFC (the object replacement character) and the line and paragraph
// separators.
bool shownAsNothing(QChar c)
{
    return c.isSpace() || c.unicode() == pageprep::breakOpportunity || c.unicode() == 0xFFFC
        || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

QString squeezed(const QString& t)
{
    QString out;
    out.reserve(t.size());
    for (QChar c : t)
        if (!shownAsNothing(c))
            out += c;
    return out;
}

// A text run ends at blanks, hyphens, slashes, inserted break opportunities and any code unit from
// U+2E80 up, which takes in the CJK ranges, where a line may break between any two characters.
bool breaksLine(QChar c)
{
    const char16_t u = c.unicode();
    return c.isSpace() || u == '-' || u == '/' || u == pageprep::breakOpportunity || u >= 0x2E80;
}

}  // namespace

// The run counter carries across text nodes and goes back to zero only at a break character or an
// element. So in "ab<b>cd</b>ef" the run is 2 at "ab", 2 at "cd", then 4 at "ef", because the text
// after the closing tag continues the run begun inside the element.
Shape shapeOf(const QString& htmlText)
{
    Shape s;
    html::Document doc = html::parse(htmlText);
    html::Node* body = html::body(doc);
    html::Node* top = html::root(doc);
    int run = 0;
    for (html::Node* n = top; n; n = html::next(n, top)) {
        if (html::isText(n)) {
            // Style text is skipped without resetting the run, so text on either side of a style
            // element counts as one run.
            if (html::is(n->parent, "style"))
                continue;  // a style sheet is not laid out as text
            for (QChar c : html::text(n)) {
                run = breaksLine(c) ? 0 : run + 1;
                s.textRun = std::max(s.textRun, run);
            }
            continue;
        }
        if (!html::isElement(n))
            continue;
        ++s.elements;
        run = 0;
        int depth = 0, tables = 0;
        html::Node* p = n;
        // The climb counts n and each element parent up to the body. For body>table>tr>td, the td
        // gets depth 3 and tables 1, and a table element counts itself.
        for (; p && p != body && html::isElement(p); p = p->parent) {
            ++depth;
            tables += html::is(p, "table") ? 1 : 0;
        }
        // Only elements that sit inside the body reach it on the climb, so depth and deepestPath
        // ignore the head.
        if (body && p == body && depth > s.depth) {
            s.depth = depth;
            QStringList path;
            for (html::Node* q = n; q && q != body; q = q->parent)
                path.prepend(html::name(q));
            s.deepestPath = path.join(QLatin1Char('/'));
        }
        s.tableDepth = std::max(s.tableDepth, tables);
        int items = 0, rows = 0;
        // Only direct children count, so a tr under a tbody is counted for the tbody and never
        // reaches tableRows.
        for (html::Node* c = n->children; c; c = c->next) {
            items += html::is(c, "li") ? 1 : 0;
            rows += html::is(c, "tr") ? 1 : 0;
        }
        if (html::is(n, "ul") || html::is(n, "ol"))
            s.listItems = std::max(s.listItems, items);
        if (html::is(n, "table"))
            s.tableRows = std::max(s.tableRows, rows);
    }
    return s;
}

QString visibleText(const QString& page)
{
    html::Document doc = html::parse(page);
    html::Node* top = html::root(doc);
    QString out;
    for (html::Node* n = top; n;) {
        // A left-out element is still visited, but because skip is passed as false, its subtree is
        // stepped over and its text never joins out.
        const bool skip = html::isElement(n) && pageprep::isLeftOut(html::name(n));
        if (html::isText(n))
            out += squeezed(html::text(n));
        n = html::next(n, top, !skip);
    }
    return out;
}

namespace {
// A document that loads nothing: left to itself, it would read any file a page names.
class NothingLoaded : public QTextDocument {
protected:
    // Every resource comes back as empty bytes, so images or style sheets named by a prepared page
    // are never read from disk while its text is taken.
    QVariant loadResource(int, const QUrl&) override { return QVariant(QByteArray()); }
};
}  // namespace

QString shownText(const QString& preparedHtml)
{
    NothingLoaded doc;
    doc.setHtml(preparedHtml);
    return squeezed(doc.toPlainText());
}

QString check(const QString& page, const pageprep::Prepared& prepared, const pageprep::Bounds& b)
{
    QStringList wrong;
    const Shape s = shapeOf(prepared.html);
    // Each failed bound becomes a message such as "depth 12 > 10".
    const auto over = [&](const char* what, int value, int bound) {
        if (value > bound)
            wrong << QStringLiteral("%1 %2 > %3").arg(QLatin1String(what)).arg(value).arg(bound);
    };
    over("depth", s.depth, b.depth);
    // The deepest path follows the depth message, so a failure shows the nesting that caused it.
    if (s.depth > b.depth)
        wrong << s.deepestPath;
    over("table depth", s.tableDepth, b.tableDepth);
    over("list items", s.listItems, b.listItems);
    over("table rows", s.tableRows, b.tableRows);
    over("text run", s.textRun, b.textRun);
    // A letter keeps its first few combining marks (blanks between them hold none).
    QString seen;
    int marks = 0;
    for (QChar c : visibleText(page)) {
        // The mark count goes back to zero at any other character. With b.marks = 2, a letter
        // followed by 4 marks keeps the letter and its first 2 marks.
        marks = c.isMark() ? marks + 1 : 0;
        if (marks <= b.marks)
            seen += c;
    }
    const QString shown = shownText(prepared.html);
    // Besides the budget: the head, places made for loose text inside each open table
    // or list, and a paragraph opened again (with its inline elements) at every
    // stretch of text the paragraph length allows.
    const int splits = int(shown.size() / b.blockChars) + 1;
    over("elements", s.elements, b.elements + 8 + 2 * b.depth + splits * (b.depth + 1));
    if (seen != shown) {
        // The two texts are scanned to their first differing index, and 40 characters from that
        // point on each side go into the message.
        qsizetype at = 0;
        while (at < seen.size() && at < shown.size() && seen.at(at) == shown.at(at))
            ++at;
        wrong << QStringLiteral("text differs at %1 of %2/%3: page \"%4\", shown \"%5\"")
                     .arg(at)
                     .arg(seen.size())
                     .arg(shown.size())
                     .arg(seen.mid(at, 40), shown.mid(at, 40));
    }
    return wrong.join(QStringLiteral("; "));
}

}  // namespace pagechecks
