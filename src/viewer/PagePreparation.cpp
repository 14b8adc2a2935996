#include "viewer/PagePreparation.h"

#include "common/Html.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringBuilder>

#include <libxml/tree.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace pageprep {

namespace {

using html::Node;

// Elements the view lays out as themselves.
const QSet<QString>& kept()
{
    static const QSet<QString> names = {
        "a",   "address", "b",     "big",  "blockquote", "br", "center", "cite", "code", "dd",    "dfn",  "div",
        "dl",  "dt",      "em",    "font", "h1",         "h2", "h3",     "h4",   "h5",   "h6",    "hr",   "i",
        "img", "kbd",     "li",    "nobr", "ol",         "p",  "pre",    "s",    "samp", "small", "span", "strong",
        "sub", "sup",     "table", "td",   "th",         "tr", "tt",     "u",    "ul",   "var",   "q"};
    return names;
}

// Elements of newer HTML the view does not know, written as the nearest it does.
QString mapped(const QString& n)
{
    static const QHash<QString, QString> names = {{"section", "div"},
                                                  {"article", "div"},
                                                  {"main", "div"},
                                                  {"header", "div"},
                                                  {"footer", "div"},
                                                  {"nav", "div"},
                                                  {"aside", "div"},
                                                  {"figure", "div"},
                                                  {"figcaption", "div"},
                                                  {"details", "div"},
                                                  {"summary", "div"},
                                                  {"form", "div"},
                                                  {"fieldset", "div"},
                                                  {"legend", "div"},
                                                  {"caption", "div"},
                                                  {"option", "div"},
                                                  {"optgroup", "div"},
                                                  {"listing", "pre"},
                                                  {"xmp", "pre"},
                                                  {"plaintext", "pre"},
                                                  {"textarea", "pre"},
                                                  {"mark", "span"},
                                                  {"abbr", "span"},
                                                  {"acronym", "span"},
                                                  {"time", "span"},
                                                  {"label", "span"},
                                                  {"button", "span"},
                                                  {"ins", "u"},
                                                  {"del", "s"},
                                                  {"strike", "s"},
                                                  {"menu", "ul"},
                                                  {"dir", "ul"},
                                                  {"tbody", ""},
                                                  {"thead", ""},
                                                  {"tfoot", ""},
                                                  // The view draws h5 and h6 smaller than the text; a heading never is.
                                                  {"h5", "h4"},
                                                  {"h6", "h4"}};
    const auto it = names.constFind(n);
    if (it != names.constEnd())
        return *it;
    return kept().contains(n) ? n : QString();
}

}  // namespace

bool isLeftOut(const QString& n)
{
    // Code and embedded documents the view does not run or show; the fallback text of
    // objects, frames and media stays (the view shows what a browser without them would).
    static const QSet<QString> names = {"script", "template", "iframe",   "embed", "frame", "frameset", "head",
                                        "title",  "meta",     "base",     "link",  "input", "param",    "source",
                                        "track",  "area",     "colgroup", "col",   "style", "svg",      "math"};
    return names.contains(n);
}

namespace {

// Elements that end a line: left out, they leave a line break in their place.
bool endsLine(const QString& n)
{
    static const QSet<QString> names = {"p",       "div",     "li",      "tr",         "h1",       "h2",      "h3",
                                        "h4",      "h5",      "h6",      "table",      "ul",       "ol",      "dl",
                                        "dt",      "dd",      "pre",     "blockquote", "address",  "center",  "hr",
                                        "br",      "section", "article", "header",     "footer",   "nav",     "aside",
                                        "figure",  "caption", "option",  "form",       "fieldset", "legend",  "main",
                                        "details", "summary", "menu",    "dir",        "textarea", "listing", "xmp"};
    return names.contains(n);
}

bool isBlank(const QString& t)
{
    for (QChar c : t)
        if (!c.isSpace())
            return false;
    return true;
}

// What the writer needs to know of an element kind, worked out once per name (the
// parser gives every element a copy of its name: looked up by its characters).
enum class Role { Other, Table, Row, Cell, List, Item, Caption, RowGroup, Columns, Style, Link };

struct Kind {
    QString name;
    Role role = Role::Other;
    QString tag;           // written as, or empty when left out around its content
    bool leftOut = false;  // left out with its content
    bool endsLine = false;
    bool cell = false;
};

class Kinds {
public:
    const Kind& of(const Node* n)
    {
        const char* name = reinterpret_cast<const char*>(n->name);
        if (last_ && last_->first == name)
            return last_->second;
        std::string key(name ? name : "");
        auto it = kinds_.find(key);
        if (it != kinds_.end()) {
            last_ = &*it;
            return it->second;
        }
        Kind k;
        k.name = html::name(n);
        k.tag = mapped(k.name);
        k.leftOut = isLeftOut(k.name);
        k.endsLine = endsLine(k.name);
        k.cell = k.name == QLatin1String("td") || k.name == QLatin1String("th");
        static const QHash<QString, Role> roles = {
            {"table", Role::Table},     {"tr", Role::Row},           {"td", Role::Cell},
            {"th", Role::Cell},         {"ul", Role::List},          {"ol", Role::List},
            {"menu", Role::List},       {"dir", Role::List},         {"li", Role::Item},
            {"caption", Role::Caption}, {"thead", Role::RowGroup},   {"tbody", Role::RowGroup},
            {"tfoot", Role::RowGroup},  {"colgroup", Role::Columns}, {"col", Role::Columns},
            {"style", Role::Style},     {"link", Role::Link}};
        k.role = roles.value(k.name, Role::Other);
        it = kinds_.emplace(std::move(key), std::move(k)).first;
        last_ = &*it;
        return it->second;
    }

    Role role(const Node* n) { return html::isElement(n) ? of(n).role : Role::Other; }

private:
    std::unordered_map<std::string, Kind> kinds_;
    std::pair<const std::string, Kind>* last_ = nullptr;  // runs of one kind (list items, rows) ask again
};

// ---- Repairing the tree into the shapes the view builds as written ---------------

Node* newElement(Node* like, const char* name)
{
    return xmlNewDocNode(like->doc, nullptr, reinterpret_cast<const xmlChar*>(name), nullptr);
}

std::vector<Node*> childrenOf(Node* n)
{
    std::vector<Node*> out;
    for (Node* c = n->children; c; c = c->next)
        out.push_back(c);
    return out;
}

void moveBefore(Node* anchor, Node* n)
{
    xmlUnlinkNode(n);
    xmlAddPrevSibling(anchor, n);
}

// Consecutive children of `parent` that `belongs` refuses go into a new `wrapper`
// element in their place; blank text between them stays where it is.
template <typename Belongs> void wrapStrays(Node* parent, const char* wrapper, Belongs belongs)
{
    Node* open = nullptr;
    for (Node* c : childrenOf(parent)) {
        if (html::isText(c) && isBlank(html::text(c))) {
            if (open) {
                xmlUnlinkNode(c);
                xmlAddChild(open, c);
            }
            continue;
        }
        if (!html::isElement(c) && !html::isText(c))
            continue;
        if (belongs(c)) {
            open = nullptr;
            continue;
        }
        if (!open) {
            open = newElement(parent, wrapper);
            xmlAddPrevSibling(c, open);
        }
        xmlUnlinkNode(c);
        xmlAddChild(open, c);
    }
}

// A table holds rows only: its caption goes before it, row groups give up their
// rows, and whatever else it holds (text, cells outside rows, other elements) gets a
// row of its own where it stands, so that its text keeps its place in reading order.
void repairTable(Node* table, Kinds& kinds, std::vector<Node*>& trash)
{
    bool first = true;  // nothing with text before it in the table
    for (Node* c : childrenOf(table)) {
        const Role r = kinds.role(c);
        const bool blank = html::isText(c) ? isBlank(html::text(c)) : !html::isElement(c);
        if (r == Role::Caption && first) {
            moveBefore(table, c);  // a caption further down stays in its place, in a row
        } else if (r == Role::RowGroup) {
            for (Node* g : childrenOf(c))
                moveBefore(c, g);
            xmlUnlinkNode(c);
            trash.push_back(c);
        } else if (r == Role::Columns) {
            xmlUnlinkNode(c);
            trash.push_back(c);
        }
        first = first && (blank || r == Role::Columns);
    }
    wrapStrays(table, "tr", [&](Node* c) { return kinds.role(c) == Role::Row; });
}

void repair(const html::Document& doc, Kinds& kinds, std::vector<Node*>& trash)
{
    std::vector<Node*> tables, rows, lists;
    Node* top = html::root(doc);
    for (Node* n = top; n; n = html::next(n, top)) {
        const Role r = kinds.role(n);
        if (r == Role::Table)
            tables.push_back(n);
        else if (r == Role::List)
            lists.push_back(n);
    }
    for (Node* t : tables)
        repairTable(t, kinds, trash);
    for (Node* n = top; n; n = html::next(n, top))
        if (kinds.role(n) == Role::Row)
            rows.push_back(n);
    for (Node* r : rows)
        wrapStrays(r, "td", [&](Node* c) { return kinds.role(c) == Role::Cell; });
    for (Node* l : lists)
        wrapStrays(l, "li", [&](Node* c) { return kinds.role(c) == Role::Item; });
}

// ---- Writing the bounded page -----------------------------------------------------

QString escaped(const QString& t, bool attribute)
{
    QString out;
    out.reserve(t.size() + 8);
    for (QChar c : t) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            if (attribute) {
                out += QLatin1String("&quot;");
                break;
            }
            Q_FALLTHROUGH();
        default:
            out += c;
        }
    }
    return out;
}

// A number of an attribute held within [0, most]; other values pass as they are.
QString boundedNumber(const QString& value, int most)
{
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+)(\\s*(px|%)?\\s*)$"));
    const auto m = number.match(value);
    if (!m.hasMatch())
        return value.size() > 32 ? QString() : value;
    bool ok = false;
    const qint64 n = m.captured(1).left(12).toLongLong(&ok);
    if (!ok)
        return {};
    const bool percent = m.captured(3) == QLatin1String("%");
    return QString::number(std::min<qint64>(n, percent ? 100 : most)) + (percent ? QStringLiteral("%") : QString());
}

// Declarations of a style attribute whose numbers stay within what a page needs (a
// font or a box of a million pixels would take the layout with it).
QString boundedStyle(const QString& style)
{
    static const QRegularExpression big(QStringLiteral("\\d{5,}|\\d{4,}\\s*(px|pt|em|ex|%|rem|vw|vh)?\\b"));
    QStringList keep;
    for (const QString& d : style.left(2048).split(QLatin1Char(';'))) {
        const QString t = d.trimmed();
        if (t.isEmpty() || big.match(t).hasMatch())
            continue;
        keep << t;
    }
    return boundedLengths(keep.join(QStringLiteral("; ")));
}

}  // namespace

QString boundedLengths(const QString& css)
{
    // The layout keeps places in fixed point: a page of a few thousand elements each
    // 999em apart runs past its range, and the view then lays the page out without end.
    static const QRegularExpression length(
        QStringLiteral("(\\d+(?:\\.\\d*)?|\\.\\d+)\\s*(em|ex|rem|ch|px|pt|pc|cm|mm|in|vh|vw)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QHash<QString, double> most = {{"em", 40},  {"ex", 80},  {"rem", 40}, {"ch", 80},
                                                {"px", 640}, {"pt", 480}, {"pc", 40},  {"cm", 17},
                                                {"mm", 170}, {"in", 6.7}, {"vh", 100}, {"vw", 100}};
    QString out;
    out.reserve(css.size());
    qsizetype from = 0;
    for (auto it = length.globalMatch(css); it.hasNext();) {
        const auto m = it.next();
        const double cap = most.value(m.captured(2).toLower(), 0);
        out += QStringView(css).mid(from, m.capturedStart() - from);
        out += m.captured(1).toDouble() > cap ? QString::number(cap) + m.captured(2) : m.captured(0);
        from = m.capturedEnd();
    }
    out += QStringView(css).mid(from);
    return out;
}

namespace {

// The attributes a kept element keeps, with their bounds.
QString attributesOf(const Node* n, const QString& tag)
{
    struct Rule {
        const char* attribute;
        int most;  // 0: text, not a number
    };
    static const QHash<QString, std::vector<Rule>> rules = {
        {"a", {{"href", 0}, {"name", 0}}},
        {"img", {{"src", 0}, {"alt", 0}, {"width", 4000}, {"height", 4000}}},
        {"table", {{"border", 20}, {"cellpadding", 50}, {"cellspacing", 50}, {"width", 4000}, {"bgcolor", 0}}},
        {"td", {{"colspan", 100}, {"rowspan", 100}, {"width", 4000}, {"bgcolor", 0}, {"nowrap", 0}}},
        {"th", {{"colspan", 100}, {"rowspan", 100}, {"width", 4000}, {"bgcolor", 0}, {"nowrap", 0}}},
        {"tr", {{"bgcolor", 0}}},
        {"font", {{"color", 0}, {"face", 0}, {"size", 7}}},
        {"ol", {{"start", 1000000000}, {"type", 0}}},
        {"ul", {{"type", 0}}},
        {"li", {{"value", 1000000000}}},
        {"hr", {{"width", 4000}}},
    };
    QString out;
    const auto add = [&](const char* attribute, const QString& value) {
        out += QLatin1Char(' ') % QLatin1String(attribute) % QStringLiteral("=\"") % escaped(value, true)
            % QLatin1Char('"');
    };
    for (const char* common : {"class", "id", "align", "valign", "dir"}) {
        const QString v = html::attribute(n, common);
        if (!v.isNull() && v.size() <= 256)
            add(common, v);
    }
    const QString style = html::attribute(n, "style");
    if (!style.isNull()) {
        const QString s = boundedStyle(style);
        if (!s.isEmpty())
            add("style", s);
    }
    const auto it = rules.constFind(tag);
    if (it == rules.constEnd())
        return out;
    for (const Rule& r : *it) {
        const QString v = html::attribute(n, r.attribute);
        if (v.isNull())
            continue;
        if (r.most == 0) {
            if (v.size() <= 4096)
                add(r.attribute, v);
        } else {
            const QString b = boundedNumber(v, r.most);
            if (!b.isEmpty())
                add(r.attribute, b);
        }
    }
    return out;
}

class Writer {
public:
    Writer(const Bounds& b, Kinds& kinds) : b_(b), kinds_(kinds) { }

    void head(const html::Document& doc)
    {
        // Style sheets of the whole page (the parser puts some into the body) and
        // linked ones the view's loader will be asked for.
        QString css;
        QStringList links;
        Node* top = html::root(doc);
        for (Node* n = top; n; n = html::next(n, top, kinds_.role(n) != Role::Style)) {
            if (kinds_.role(n) == Role::Style) {
                if (css.size() < b_.styleLength)
                    css += html::textContent(n).left(b_.styleLength - css.size()) + QLatin1Char('\n');
            } else if (kinds_.role(n) == Role::Link
                       && html::attribute(n, "rel").toLower().contains(QLatin1String("stylesheet"))
                       && !html::attribute(n, "href").isEmpty() && links.size() < 16) {
                links << html::attribute(n, "href");
            }
        }
        out_ += QLatin1String("<html><head>");
        elements_ += 2;
        for (const QString& l : links) {
            out_ += QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"") + escaped(l, true)
                + QStringLiteral("\">");
            ++elements_;
        }
        if (!css.isEmpty()) {
            css = boundedLengths(css);
            // The view's parser reads markup inside a style sheet: no "<" or "&" may
            // reach it as such (in a style sheet "\3c " and "\26 " are the same
            // characters, and a "<" outside a string is no valid style anyway).
            css.replace(QLatin1Char('<'), QStringLiteral("\\3c "));
            css.replace(QLatin1Char('&'), QStringLiteral("\\26 "));
            out_ += QStringLiteral("<style type=\"text/css\">") + css + QStringLiteral("</style>");
            ++elements_;
        }
        out_ += QLatin1String("</head>");
    }

    void body(const html::Document& doc)
    {
        Node* body = html::body(doc);
        out_ += QLatin1String("<body");
        if (body)
            for (const char* a : {"bgcolor", "text", "link"}) {
                const QString v = html::attribute(body, a);
                if (!v.isNull() && v.size() <= 64)
                    out_ += QLatin1Char(' ') % QLatin1String(a) % QStringLiteral("=\"") % escaped(v, true)
                        % QLatin1Char('"');
            }
        out_ += QLatin1Char('>');
        ++elements_;
        // Everything but the head, from the document's top: broken pages leave text
        // beside the body (in a second <html>, say), and pages of frames have none.
        walk(html::root(doc));
        closeSynthetic(0);
        out_ += QLatin1String("</body></html>");
    }

    Prepared result() { return {std::move(out_), elements_}; }

private:
    struct Frame {
        Node* node = nullptr;
        QString tag;              // what was written for it, or empty when it was left out
        bool lineAfter = false;   // left out, it ends a line
        bool spaceAfter = false;  // a left-out cell
        int count = 0;            // rows of a table, items of a list
        QString attributes;       // to open the table or list again
        int opened = 0;           // index in open_ of its tag
    };
    struct Open {
        QString tag;
        bool synthetic;      // opened to give text a place (a cell in a row, an item in a list, a block in the body)
        QString attributes;  // to open it again where a long paragraph is split
    };

    void walk(Node* top)
    {
        Node* n = top->children;
        while (n) {
            bool descend = enter(n);
            if (descend && n->children) {
                n = n->children;
                continue;
            }
            if (descend)
                leave();
            // Up until a node with a next sibling, leaving what is done.
            while (n && n != top && !n->next) {
                n = n->parent;
                if (n != top)
                    leave();
            }
            if (!n || n == top)
                break;
            n = n->next;
        }
    }

    // What is written on the way into a node; whether to go into its children (a frame
    // is then pushed, and `leave` pops it).
    bool enter(Node* n)
    {
        if (html::isText(n)) {
            writeText(html::text(n));
            return false;
        }
        if (!html::isElement(n))
            return false;
        const Kind& kind = kinds_.of(n);
        const QString& name = kind.name;
        if (kind.leftOut)
            return false;
        if (name == QLatin1String("wbr")) {
            writeRaw(QString(QChar(breakOpportunity)));
            return intoChildrenOfVoid(n);
        }
        if (name == QLatin1String("br")) {
            if (canWriteElement())
                writeVoid(QStringLiteral("br"), QString());
            else
                writeText(QString(QChar::LineSeparator));
            return intoChildrenOfVoid(n);
        }
        QString tag = kind.tag;
        Frame f;
        f.node = n;
        f.lineAfter = kind.endsLine;
        f.spaceAfter = kind.cell;
        if (!tag.isEmpty() && (!canWriteElement() || !fits(tag) || !hasRoomFor(tag)))
            tag.clear();
        if (tag == QLatin1String("img") || tag == QLatin1String("hr")) {
            if (canWriteElement())
                writeVoid(tag, attributesOf(n, tag));
            else if (tag == QLatin1String("hr"))
                writeText(QString(QChar::LineSeparator));
            return intoChildrenOfVoid(n);
        }
        if (!tag.isEmpty() && canWriteElement()) {
            f.attributes = attributesOf(n, tag);
            openElement(f, tag);
        }
        frames_.push_back(std::move(f));
        return true;
    }

    // Broken markup can leave text inside an element that has none (a line break
    // holding the rest of a paragraph): it is written after the element.
    bool intoChildrenOfVoid(Node* n)
    {
        if (!n->children)
            return false;
        Frame f;
        f.node = n;
        frames_.push_back(std::move(f));
        return true;
    }

    void leave()
    {
        Frame f = std::move(frames_.back());
        frames_.pop_back();
        if (!f.tag.isEmpty()) {
            closeSynthetic(f.opened + 1);
            out_ += QStringLiteral("</") + f.tag + QLatin1Char('>');
            open_.pop_back();
            if (endsLine(f.tag)) {
                atLineStart_ = true;
                blockChars_ = 0;
            }
            if (f.tag == QLatin1String("table"))
                --tableDepth_;
            if (f.tag == QLatin1String("pre"))
                --preDepth_;
        } else if (f.lineAfter) {
            writeText(QString(QChar::LineSeparator));
        } else if (f.spaceAfter) {
            writeText(QStringLiteral(" "));
        }
    }

    // Whether an element of this kind may be written where the writer stands: rows
    // only in tables, cells only in rows, items only in lists, tables only to their
    // depth, elements only to theirs.
    bool fits(const QString& tag) const
    {
        const QString& inner = innermostReal();
        if (tag == QLatin1String("tr"))
            return inner == QLatin1String("table");
        if (tag == QLatin1String("td") || tag == QLatin1String("th"))
            return inner == QLatin1String("tr");
        if (tag == QLatin1String("li"))
            return inner == QLatin1String("ul") || inner == QLatin1String("ol");
        if (tag == QLatin1String("table") && tableDepth_ >= b_.tableDepth)
            return false;
        // Only cells go straight into rows, only rows into tables, only items into lists.
        if (inner == QLatin1String("table") || inner == QLatin1String("tr") || inner == QLatin1String("ul")
            || inner == QLatin1String("ol"))
            return false;
        return true;
    }

    bool canWriteElement() const { return elements_ < b_.elements && int(open_.size()) < b_.depth; }

    // A table or a list is written only with room below it for a row and a cell, or an
    // item: the places loose text may need inside it must not go past the depth.
    bool hasRoomFor(const QString& tag) const
    {
        int levels = 1;
        if (tag == QLatin1String("table"))
            levels = 3;
        else if (tag == QLatin1String("tr") || tag == QLatin1String("ul") || tag == QLatin1String("ol"))
            levels = 2;
        return int(open_.size()) + levels <= b_.depth;
    }

    const QString& innermostReal() const
    {
        static const QString none;
        for (auto it = open_.rbegin(); it != open_.rend(); ++it)
            if (!it->synthetic)
                return it->tag;
        return none;
    }

    void openElement(Frame& f, const QString& tag)
    {
        // A row goes into its table, a cell into its row, an item into its list, a block
        // into its container: a place made for loose text there is closed first. Inline
        // elements at the top of the body go into a block made for them.
        if (endsLine(tag) || tag == QLatin1String("td") || tag == QLatin1String("th"))
            closeSyntheticAboveReal();
        else if (open_.empty())
            openSynthetic();
        if (tag == QLatin1String("tr") || tag == QLatin1String("li"))
            countInContainer(tag);
        out_ += QLatin1Char('<') % tag % f.attributes % QLatin1Char('>');
        ++elements_;
        atLineStart_ = endsLine(tag);
        if (atLineStart_)
            blockChars_ = 0;
        f.tag = tag;
        f.opened = int(open_.size());
        open_.push_back({tag, false, f.attributes});
        if (tag == QLatin1String("table"))
            ++tableDepth_;
        if (tag == QLatin1String("pre"))
            ++preDepth_;
        if (tag == QLatin1String("ul") || tag == QLatin1String("ol") || tag == QLatin1String("table"))
            f.count = tag == QLatin1String("ol") ? startOf(f) - 1 : 0;
        run_ = 0;
    }

    static int startOf(const Frame& f)
    {
        bool ok = false;
        const int start = html::attribute(f.node, "start").toInt(&ok);
        return ok ? start : 1;
    }

    // A long table or list goes on as one of its own.
    void countInContainer(const QString& tag)
    {
        const QString container = tag == QLatin1String("tr") ? QStringLiteral("table") : innermostReal();
        for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
            if (it->tag != container)
                continue;
            const int limit = container == QLatin1String("table") ? b_.tableRows : b_.listItems;
            const int first = container == QLatin1String("ol") ? startOf(*it) - 1 : 0;
            if (it->count - first > 0 && (it->count - first) % limit == 0) {
                QString attributes = it->attributes;
                if (container == QLatin1String("ol")) {
                    static const QRegularExpression start(QStringLiteral(" start=\"[^\"]*\""));
                    attributes.remove(start);
                    attributes = QStringLiteral(" start=\"%1\"").arg(it->count + 1) + attributes;
                }
                out_ +=
                    QStringLiteral("</") % container % QStringLiteral("><") % container % attributes % QLatin1Char('>');
                ++elements_;
            }
            ++it->count;
            return;
        }
    }

    void writeVoid(const QString& tag, const QString& attributes)
    {
        if (!innermostRealAcceptsText())
            openSynthetic();
        out_ += QLatin1Char('<') % tag % attributes % QLatin1Char('>');
        ++elements_;
        atLineStart_ = endsLine(tag);
        run_ = 0;
    }

    bool innermostRealAcceptsText() const
    {
        if (open_.empty())
            return false;  // text at the top of the body gets a block of its own
        if (open_.back().synthetic)
            return true;
        const QString& inner = innermostReal();
        return !(inner == QLatin1String("table") || inner == QLatin1String("tr") || inner == QLatin1String("ul")
                 || inner == QLatin1String("ol"));
    }

    // Loose text in a table, a row or a list gets a place the view keeps text in.
    void openSynthetic()
    {
        const QString inner = open_.empty() ? QString() : open_.back().tag;
        const auto push = [&](const char* tag) {
            out_ += QLatin1Char('<') % QLatin1String(tag) % QLatin1Char('>');
            ++elements_;
            open_.push_back({QString::fromLatin1(tag), true, QString()});
        };
        // The row or item made counts like the page's own.
        if (inner == QLatin1String("table")) {
            countInContainer(QStringLiteral("tr"));
            push("tr");
            push("td");
        } else if (inner == QLatin1String("tr")) {
            push("td");
        } else if (inner.isEmpty()) {
            push("div");
        } else {
            countInContainer(QStringLiteral("li"));
            push("li");
        }
    }

    void closeSyntheticAboveReal()
    {
        int i = int(open_.size());
        while (i > 0 && open_[size_t(i - 1)].synthetic)
            --i;
        closeSynthetic(i);
    }

    void closeSynthetic(int downTo)
    {
        while (int(open_.size()) > downTo && open_.back().synthetic) {
            out_ += QStringLiteral("</") + open_.back().tag + QLatin1Char('>');
            open_.pop_back();
        }
    }

    void writeRaw(const QString& t)
    {
        if (!innermostRealAcceptsText())
            openSynthetic();
        out_ += t;
    }

    void writeText(const QString& t)
    {
        if (t.isEmpty())
            return;
        if (t == QString(QChar::LineSeparator)) {
            if (atLineStart_)
                return;  // one line break is enough, and none where a block begins or ends
            atLineStart_ = true;
            // Every line costs the layout more than its text: past a few thousand lines
            // of what was flattened, the text flows on.
            if (++flatLines_ > b_.flatLines) {
                writeText(QStringLiteral(" "));
                return;
            }
        } else if (!isBlank(t)) {
            atLineStart_ = false;
        }
        if (isBlank(t) && t != QString(QChar::LineSeparator)) {
            // Blank text between rows, cells or items is no text of the page.
            if (innermostRealAcceptsText())
                out_ += preDepth_ ? escaped(t, false) : QStringLiteral(" ");
            run_ = 0;
            return;
        }
        if (!innermostRealAcceptsText())
            openSynthetic();
        for (QChar c : t) {
            const char16_t u = c.unicode();
            // Letters carry a few combining marks; a pile of them is no text (the layout
            // of one letter under a million would take minutes).
            if (c.isMark()) {
                if (++marks_ > b_.marks)
                    continue;
            } else if (!c.isSpace() && u != breakOpportunity) {
                marks_ = 0;  // (blanks between marks hold no letter for them)
            }
            // A place where a line may break: a blank, a dash, or a wide character.
            bool broke = false;
            if (c.isSpace() || u == '-' || u == '/' || u == breakOpportunity || u >= 0x2E80)
                run_ = 0;
            else if (++run_ >= b_.textRun) {
                out_ += QChar(breakOpportunity);
                run_ = 1;
                broke = true;
            }
            switch (u) {
            case '&':
                out_ += QLatin1String("&amp;");
                break;
            case '<':
                out_ += QLatin1String("&lt;");
                break;
            case '>':
                out_ += QLatin1String("&gt;");
                break;
            default:
                out_ += c;
            }
            // (A word of megabytes is split where a break was made for it: one block of
            // it would take the view seconds to paint.)
            if (++blockChars_ >= b_.blockChars && (broke || (preDepth_ ? u == '\n' : c.isSpace())))
                splitBlock();
        }
    }

    // The view lays a paragraph out in one go, a page of many paragraphs a screenful at a
    // time: a paragraph grown past a few thousand characters (a flattened list, a page
    // of links) goes on as another one of its kind, its inline elements open again.
    void splitBlock()
    {
        static const QSet<QString> splittable = {"p",  "div", "pre", "blockquote", "center", "address", "h1",
                                                 "h2", "h3",  "h4",  "h5",         "h6",     "dd",      "dt"};
        int block = int(open_.size()) - 1;
        const auto splits = [&](const Open& o) {
            return o.synthetic ? o.tag == QLatin1String("div") || o.tag == QLatin1String("li")
                               : splittable.contains(o.tag);
        };
        while (block >= 0 && !splits(open_[size_t(block)]))
            --block;
        if (block < 0)
            return;
        for (int i = int(open_.size()) - 1; i >= block; --i)
            out_ += QStringLiteral("</") + open_[size_t(i)].tag + QLatin1Char('>');
        if (open_[size_t(block)].tag == QLatin1String("li"))
            countInContainer(QStringLiteral("li"));  // a new item counts like the others
        for (size_t i = size_t(block); i < open_.size(); ++i) {
            out_ += QLatin1Char('<') % open_[i].tag % open_[i].attributes % QLatin1Char('>');
            ++elements_;
        }
        blockChars_ = 0;
    }

    const Bounds& b_;
    QString out_;
    int elements_ = 0;
    int tableDepth_ = 0;
    int preDepth_ = 0;
    int blockChars_ = 0;
    int run_ = 0;
    int flatLines_ = 0;
    int marks_ = 0;
    bool atLineStart_ = true;
    Kinds& kinds_;
    std::vector<Frame> frames_;
    std::vector<Open> open_;
};

}  // namespace

Prepared prepare(const QString& page, const Bounds& bounds)
{
    html::Document doc = html::parse(page);
    std::vector<Node*> trash;
    Kinds kinds;
    repair(doc, kinds, trash);
    Writer w(bounds, kinds);
    w.head(doc);
    w.body(doc);
    for (Node* n : trash)
        xmlFreeNode(n);
    Prepared prepared = w.result();
    prepared.cheap = isCheap(prepared.html);
    return prepared;
}

bool isCheap(const QString& html)
{
    // What the layout's cost grows with beyond the text: cells (and cells spanning
    // others above all), pictures, style sheets and many styled elements. (Text holds
    // none of these: its "<" is written escaped.)
    if (html.size() > 128 * 1024)
        return false;
    static const QLatin1String never[] = {QLatin1String("<img"), QLatin1String("<style"), QLatin1String("<link"),
                                          QLatin1String("colspan="), QLatin1String("rowspan=")};
    if (std::any_of(std::begin(never), std::end(never), [&](QLatin1String s) { return html.contains(s); }))
        return false;
    return html.count(QLatin1String("<td")) + html.count(QLatin1String("<th")) <= 2000
        && html.count(QLatin1String(" style=")) <= 200;
}

}  // namespace pageprep
