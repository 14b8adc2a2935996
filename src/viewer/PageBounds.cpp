#include "viewer/PageBounds.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <vector>

namespace pagebounds {

namespace {

// Elements without content, and elements whose end tag may be left out (they do not
// carry nesting on their own, and an open one must not count for ever).
const QSet<QString>& unnested()
{
    static const QSet<QString> names = {
        "area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source", "track", "wbr",
        "p", "li", "dt", "dd", "tr", "td", "th", "thead", "tbody", "tfoot", "option", "colgroup", "caption", "html",
        "head", "body"};
    return names;
}

bool isTablePart(const QString& name)
{
    static const QSet<QString> parts = {"tr", "td", "th", "thead", "tbody", "tfoot", "caption", "col", "colgroup"};
    return parts.contains(name);
}

struct Open {
    QString name;
    bool dropped;
    QString tag;    // the start tag as written (lists repeat it when they split)
    int items = 0;  // lists: items so far
};

bool isList(const QString& name)
{
    return name == QLatin1String("ul") || name == QLatin1String("ol");
}

// The start tag of the next part of a split list; a numbered one starts where the
// last part ended.
QString continuedList(const Open& list)
{
    if (list.name != QLatin1String("ol"))
        return list.tag;
    static const QRegularExpression start(QStringLiteral("\\s+start\\s*=\\s*[\"']?(\\d+)[\"']?"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString tag = list.tag;
    const auto m = start.match(tag);
    const int first = m.hasMatch() ? m.captured(1).toInt() : 1;
    if (m.hasMatch())
        tag.remove(m.capturedStart(), m.capturedLength());
    tag.insert(3, QStringLiteral(" start=%1").arg(first + list.items));
    return tag;
}

// Position behind the tag that starts at `from` (a '<'), quotes respected; the text's
// end when the tag does not close.
qsizetype tagEnd(const QString& html, qsizetype from)
{
    QChar quote;
    for (qsizetype i = from + 1; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            return i + 1;
        }
    }
    return html.size();
}

QString tagName(const QString& html, qsizetype at)
{
    qsizetype end = at;
    while (end < html.size() && (html.at(end).isLetterOrNumber() || html.at(end) == QLatin1Char('-')))
        ++end;
    return html.mid(at, end - at).toLower();
}

}  // namespace

QString bound(const QString& html)
{
    QString out;
    std::vector<Open> open;
    std::vector<size_t> keptAt;       // places in `open` of the kept elements
    QHash<QString, int> openByName;   // how many of each name are open
    int depth = 0;       // kept elements open
    int tableDepth = 0;  // kept tables open
    int flatTables = 0;  // flattened tables open
    bool changed = false;
    qsizetype copied = 0;  // html up to here is in `out` or left out

    auto keepUpTo = [&](qsizetype pos) {
        out += QStringView(html).mid(copied, pos - copied);
        copied = pos;
    };
    auto replace = [&](qsizetype from, qsizetype to, const QString& with) {
        keepUpTo(from);
        out += with;
        copied = to;
        changed = true;
    };

    qsizetype i = 0;
    while ((i = html.indexOf(QLatin1Char('<'), i)) >= 0 && i + 1 < html.size()) {
        const QChar next = html.at(i + 1);
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? html.size() : end + 3;
            continue;
        }
        const bool closing = next == QLatin1Char('/');
        if (!closing && !next.isLetter()) {
            ++i;
            continue;
        }
        const QString name = tagName(html, closing ? i + 2 : i + 1);
        const qsizetype end = tagEnd(html, i);
        if (name.isEmpty()) {
            i = end;
            continue;
        }
        if (!closing && (name == QLatin1String("script") || name == QLatin1String("style"))) {
            // Raw text up to the end tag.
            const qsizetype close = html.indexOf(QLatin1String("</") + name, end, Qt::CaseInsensitive);
            i = close < 0 ? html.size() : close;
            continue;
        }

        if (flatTables > 0 && isTablePart(name)) {
            // Inside a flattened table rows become lines and cells blanks.
            replace(i, end, name == QLatin1String("tr") && !closing ? QStringLiteral("<br>")
                            : (name == QLatin1String("td") || name == QLatin1String("th")) && !closing ? QStringLiteral(" ")
                                                                                                     : QString());
            i = end;
            continue;
        }
        // Items belong to the innermost list that is kept (what was left out is not there).
        if (!closing && name == QLatin1String("li") && !keptAt.empty() && isList(open[keptAt.back()].name)) {
            Open& list = open[keptAt.back()];
            if (list.items == maxListItems) {
                // The list goes on as a list of its own.
                const QString continued = continuedList(list);
                replace(i, i, QStringLiteral("</") + list.name + QLatin1Char('>') + continued);
                list.tag = continued;
                list.items = 0;
            }
            ++list.items;
        }
        const bool selfClosing = end >= 2 && html.at(end - 2) == QLatin1Char('/');
        if (unnested().contains(name) || selfClosing) {
            i = end;
            continue;
        }

        if (!closing) {
            const bool table = name == QLatin1String("table");
            const bool drop = depth >= maxDepth || (table && (tableDepth >= maxTableDepth || flatTables > 0));
            open.push_back({name, drop, html.mid(i, end - i)});
            ++openByName[name];
            if (!drop)
                keptAt.push_back(open.size() - 1);
            if (drop) {
                if (table)
                    ++flatTables;
                replace(i, end, QString());
            } else {
                ++depth;
                if (table)
                    ++tableDepth;
            }
            i = end;
            continue;
        }

        // An end tag closes its element and whatever was left open inside it; one
        // that closes nothing is left as it is.
        if (openByName.value(name) == 0) {
            i = end;
            continue;
        }
        qsizetype match = qsizetype(open.size()) - 1;
        while (open[size_t(match)].name != name)
            --match;
        bool droppedSelf = false;
        while (qsizetype(open.size()) > match) {
            const Open o = open.back();
            open.pop_back();
            --openByName[o.name];
            if (!o.dropped)
                keptAt.pop_back();
            const bool table = o.name == QLatin1String("table");
            if (o.dropped) {
                if (table)
                    --flatTables;
            } else {
                --depth;
                if (table)
                    --tableDepth;
            }
            if (qsizetype(open.size()) == match)
                droppedSelf = o.dropped;
        }
        if (droppedSelf)
            replace(i, end, QString());
        i = end;
    }
    if (!changed)
        return html;
    keepUpTo(html.size());
    return out;
}

}  // namespace pagebounds
