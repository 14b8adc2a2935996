#include "import/SetPage.h"

#include "import/IndexTerms.h"

#include "common/Html.h"
#include "common/TextCodec.h"

#include <libxml/tree.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>

#include <vector>

namespace setpage {

using html::Node;

std::optional<QString> decode(const QByteArray& bytes)
{
    const bool marked =
        bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (!marked && bytes.left(4096).contains('\0'))
        return std::nullopt;  // a picture or archive named like a page
    if (auto text = textcodec::decodeDeclared(bytes))
        return text;
    // An XML declaration names the encoding of an XHTML page.
    static const QRegularExpression xmlEncoding(QStringLiteral("^<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9_.:-]+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    const auto m = xmlEncoding.match(QString::fromLatin1(bytes.left(256)));
    if (m.hasMatch()) {
        QStringDecoder dec(m.captured(1).toLatin1().constData());
        if (dec.isValid())
            return dec.decode(bytes);
    }
    // Undeclared: documentation sets are UTF-8 or, older ones, Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QStringDecoder("windows-1252").decode(bytes);
}

std::optional<QString> tooManyTags(const QByteArray& bytes)
{
    constexpr qsizetype most = 500000;
    const qsizetype tags = bytes.count('<');
    if (tags <= most)
        return std::nullopt;
    return QStringLiteral("more than %L1 tags (%L2); too many to show").arg(most).arg(tags);
}

bool isPagePath(const QString& path)
{
    const QString s = QFileInfo(path).suffix().toLower();
    return s == QLatin1String("html") || s == QLatin1String("htm") || s == QLatin1String("xhtml");
}

Target resolve(const QString& pagePath, const QString& href, int climb)
{
    Target t;
    const QString h = href.trimmed();
    if (h.isEmpty())
        return t;
    const QUrl url(h);
    if (!url.isValid() || !url.scheme().isEmpty() || h.startsWith(QLatin1String("//")))
        return t;  // http:, mailto:, javascript:, file:, a device ...
    t.fragment = url.fragment(QUrl::FullyDecoded);
    const QString path = url.path(QUrl::FullyDecoded);
    if (path.isEmpty()) {
        t.kind = Target::Kind::Fragment;
        return t;
    }
    if (path.startsWith(QLatin1Char('/')) || path.contains(QChar(0)))
        return t;
    const QString dir = QFileInfo(pagePath).path();
    const QString joined = QDir::cleanPath(dir == QLatin1String(".") ? path : dir + QLatin1Char('/') + path);
    if (joined.startsWith(QLatin1Char('/')))
        return t;
    if (joined == QLatin1String("..") || joined.startsWith(QLatin1String("../"))) {
        int up = 0;
        while (QStringView(joined).mid(3 * up).startsWith(QLatin1String("../")))
            ++up;
        if (up > climb || isPagePath(joined) || joined.endsWith(QLatin1String("..")))
            return t;
        t.path = joined;
        t.kind = Target::Kind::File;
        return t;
    }
    t.path = joined;
    t.kind = isPagePath(joined) ? Target::Kind::Page : Target::Kind::File;
    return t;
}

QString assetName(const QString& path)
{
    QString name = path;
    for (qsizetype at = 0; QStringView(name).mid(at).startsWith(QLatin1String("../")); at += 9)
        name.replace(at, 2, QStringLiteral("_parent_"));
    return name;
}

namespace {

QString folded(const QString& s)
{
    return s.simplified();
}

bool hasToken(const QString& value, const QSet<QString>& tokens)
{
    if (value.isEmpty())
        return false;
    for (const QString& t : value.toLower().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (tokens.contains(t))
            return true;
    return false;
}

// A class or id that names a site's bar in its own words ("docs-sidebar", "global-nav").
bool namesABar(const QString& value)
{
    for (const QString& t : value.toLower().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (t.endsWith(QLatin1String("sidebar")) || t.endsWith(QLatin1String("navbar"))
            || t.endsWith(QLatin1String("-nav")) || t.startsWith(QLatin1String("nav-")))
            return true;
    return false;
}

}  // namespace

// A bar of a generated site's navigation ("Home Libraries People FAQ More"): nothing
// but the words of such bars.
bool onlyNavigation(const Node* n)
{
    static const QSet<QString> words = {"home", "libraries", "people", "faq",      "more", "prev",  "previous",
                                        "up",   "next",      "index",  "contents", "top",  "search"};
    // Word by word, each text apart: cells need no blank between them.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    int said = 0;
    Node* top = const_cast<Node*>(n);
    for (Node* c = html::next(top, top); c; c = html::next(c, top)) {
        if (!html::isText(c))
            continue;
        for (const QString& w : html::text(c).toLower().split(blanks, Qt::SkipEmptyParts)) {
            if (!words.contains(w) || ++said > 12)
                return false;
        }
    }
    return said >= 3;
}

bool isChrome(const Node* n)
{
    static const QSet<QString> names = {
        "script",   "style",    "noscript", "iframe", "object", "embed",    "form",   "button", "input", "select",
        "textarea", "template", "canvas",   "svg",    "nav",    "header",   "footer", "aside",  "link",  "meta",
        "title",    "head",     "applet",   "audio",  "video",  "frameset", "frame",  "map",    "area",  "math"};
    static const QSet<QString> tokens = {"navigation",     "navbar",         "nav",           "navheader",
                                         "navfooter",      "sidebar",        "sphinxsidebar", "sphinxsidebarwrapper",
                                         "related",        "footer",         "header",        "breadcrumb",
                                         "breadcrumbs",    "headerlink",     "editlink",      "edit-link",
                                         "edit-this-page", "skip",           "skiplink",      "menu",
                                         "mainmenu",       "submenu",        "topbar",        "searchbox",
                                         "searchmenu",     "nosearch",       "listing_lines", "linenos",
                                         "line-numbers",   "lineno",         "copyright",     "top-nav",
                                         "toc-nav",        "spirit-nav",     "printfooter",   "catlinks",
                                         "editsection",    "mw-editsection", "permalink",     "sitesub",
                                         "contentsub",     "mw-jump"};
    static const QSet<QString> roles = {"navigation", "banner", "contentinfo", "search"};
    if (names.contains(html::name(n)))
        return true;
    if (html::is(n, "table") && onlyNavigation(n))
        return true;
    // A heading's link to itself is a mark ("¶") to drop, unless it is the heading's
    // text (mandoc links every section's name so).
    static const QSet<QString> selfLinks = {"permalink", "headerlink"};
    if (html::is(n, "a") && hasToken(html::attribute(n, "class"), selfLinks)) {
        const QString text = html::textContent(n);
        return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
    }
    const QString classes = html::attribute(n, "class"), id = html::attribute(n, "id");
    return hasToken(classes, tokens) || hasToken(id, tokens) || namesABar(classes) || namesABar(id)
        || roles.contains(html::attribute(n, "role").toLower());
}

// Whether `fewest` links or more make most of a block's text (seven tenths): a bar of
// links, a list of contents.
static bool mostlyLinks(Node* block, int fewest)
{
    qsizetype all = 0, linked = 0;
    int links = 0;
    for (Node* d = html::next(block, block); d; d = html::next(d, block)) {
        if (html::is(d, "a") && !html::attribute(d, "href").isEmpty()) {
            ++links;
            linked += html::textContent(d).simplified().size();
        } else if (html::isText(d)) {
            all += html::text(d).simplified().size();
        }
    }
    return links >= fewest && linked * 10 >= all * 7;
}

QSet<const Node*> navigationBlocks(Node* top)
{
    // The page's heading: its first h1 that is more than a link (a site's name atop
    // every page, linking its start, is no page's heading).
    Node* heading = nullptr;
    Node* banner = nullptr;
    for (Node* n = html::next(top, top); n && !heading; n = html::next(n, top)) {
        if (!html::is(n, "h1"))
            continue;
        Node* link = nullptr;
        for (Node* c = html::next(n, n); c && !link; c = html::next(c, n))
            if (html::is(c, "a") && !html::attribute(c, "href").isEmpty())
                link = c;
        if (!banner && link && html::textContent(link).simplified() == html::textContent(n).simplified())
            banner = n;
        else
            heading = n;
    }
    if (!heading)
        heading = banner;
    if (!heading)
        return {};
    QSet<const Node*> holders;
    for (Node* p = heading->parent; p && p != top; p = p->parent)
        holders.insert(p);
    // A block before the heading most of whose text is the text of its links, three or more.
    QSet<const Node*> out;
    for (Node* n = html::next(top, top); n && n != heading;) {
        if (html::isElement(n) && !holders.contains(n)
            && (html::is(n, "div") || html::is(n, "ul") || html::is(n, "ol") || html::is(n, "table")
                || html::is(n, "section"))
            && mostlyLinks(n, 3)) {
            out.insert(n);
            n = html::next(n, top, false);
            continue;
        }
        n = html::next(n, top);
    }
    return out;
}

namespace {

QString escape(const QString& s)
{
    QString out;
    out.reserve(s.size() + 16);
    for (QChar c : s) {
        if (c == QLatin1Char('&'))
            out += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            out += QStringLiteral("&gt;");
        else if (c == QLatin1Char('"'))
            out += QStringLiteral("&quot;");
        else if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            out += QLatin1Char(' ');
        else if (c.unicode() < 0x20 || c == QChar(0xfeff))
            continue;
        else
            out += c;
    }
    return out;
}

QString firstHeading(Node* top)
{
    for (Node* n = html::next(top, top); n; n = html::next(n, top))
        if (html::is(n, "h1") || html::is(n, "h2"))
            return folded(html::textContent(n));
    return {};
}

QString pageTitle(const html::Document& doc)
{
    if (Node* head = html::head(doc))
        for (Node* n = html::next(head, head); n; n = html::next(n, head))
            if (html::is(n, "title")) {
                const QString t = folded(html::textContent(n));
                if (!t.isEmpty())
                    return t;
            }
    Node* top = html::body(doc) ? html::body(doc) : html::root(doc);
    // Without one: the page's title block (Doxygen's "headertitle"), else its first heading.
    for (Node* n = html::next(top, top); n; n = html::next(n, top))
        if (html::is(n, "div") && html::attribute(n, "class").split(QLatin1Char(' ')).contains(QLatin1String("title")))
            if (const QString t = folded(html::textContent(n)); !t.isEmpty())
                return t;
    return firstHeading(top);
}

QString percentEncoded(const QString& path)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
}

// An inline SVG drawing as a file of its own. The HTML parser gives every name in lower
// case; SVG's are case-sensitive, so those that are not are written as SVG spells them.
void svgMarkup(const Node* n, QString& out, int depth)
{
    static const QHash<QString, QString> names = {{"lineargradient", "linearGradient"},
                                                  {"radialgradient", "radialGradient"},
                                                  {"clippath", "clipPath"},
                                                  {"foreignobject", "foreignObject"},
                                                  {"textpath", "textPath"},
                                                  {"fegaussianblur", "feGaussianBlur"},
                                                  {"feoffset", "feOffset"},
                                                  {"femerge", "feMerge"},
                                                  {"femergenode", "feMergeNode"},
                                                  {"feblend", "feBlend"},
                                                  {"fecolormatrix", "feColorMatrix"},
                                                  {"viewbox", "viewBox"},
                                                  {"preserveaspectratio", "preserveAspectRatio"},
                                                  {"gradientunits", "gradientUnits"},
                                                  {"gradienttransform", "gradientTransform"},
                                                  {"patternunits", "patternUnits"},
                                                  {"patterncontentunits", "patternContentUnits"},
                                                  {"patterntransform", "patternTransform"},
                                                  {"clippathunits", "clipPathUnits"},
                                                  {"markerwidth", "markerWidth"},
                                                  {"markerheight", "markerHeight"},
                                                  {"markerunits", "markerUnits"},
                                                  {"refx", "refX"},
                                                  {"refy", "refY"},
                                                  {"textlength", "textLength"},
                                                  {"lengthadjust", "lengthAdjust"},
                                                  {"startoffset", "startOffset"},
                                                  {"stddeviation", "stdDeviation"},
                                                  {"spreadmethod", "spreadMethod"}};
    if (html::isText(n)) {
        out += escape(html::text(n));
        return;
    }
    if (!html::isElement(n) || depth > 64 || html::is(n, "script") || html::is(n, "foreignobject"))
        return;
    const QString name = names.value(html::name(n), html::name(n));
    out += QLatin1Char('<') + name;
    bool namespaced = false;
    for (const xmlAttr* a = n->properties; a; a = a->next) {
        const QString attribute = QString::fromUtf8(reinterpret_cast<const char*>(a->name));
        if (attribute.startsWith(QLatin1String("on")))
            continue;  // no script
        namespaced = namespaced || attribute == QLatin1String("xmlns");
        out += QLatin1Char(' ') + names.value(attribute, attribute) + QStringLiteral("=\"")
            + escape(html::attribute(n, reinterpret_cast<const char*>(a->name))) + QLatin1Char('"');
    }
    if (depth == 0 && !namespaced)
        out += QStringLiteral(" xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"");
    out += QLatin1Char('>');
    for (const Node* c = n->children; c; c = c->next)
        svgMarkup(c, out, depth + 1);
    out += QStringLiteral("</") + name + QLatin1Char('>');
}

// Writes the reduced page while walking the parsed tree.
class Reducer {
public:
    Reducer(QString pagePath, QString title, const std::function<QString(const QString&)>& codeOf, QString assetFolder,
            int climb)
        : pagePath_(std::move(pagePath)), title_(std::move(title)), codeOf_(codeOf),
          assetFolder_(std::move(assetFolder)), climb_(climb)
    {
    }

    Converted out;

    void run(const html::Document& doc)
    {
        // Only the sheets a browser applies: not one linked disabled, nor an alternate
        // one (a theme the reader did not choose: rustdoc's dark theme).
        if (Node* head = html::head(doc))
            for (Node* n = html::next(head, head); n; n = html::next(n, head)) {
                const QStringList rel = html::attribute(n, "rel").toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (html::is(n, "link") && rel.contains(QLatin1String("stylesheet"))
                    && !rel.contains(QLatin1String("alternate")) && html::attribute(n, "disabled").isNull())
                    style(html::attribute(n, "href"));
            }
        Node* top = html::body(doc) ? html::body(doc) : html::root(doc);
        pageText_ = visibleTextLength(top);
        navigation_ = navigationBlocks(top);
        walk(top);
        out.text = out.text.trimmed();
    }

private:
    // The page's own content is no chrome, whatever its container is called: one that
    // holds the page's main heading or nearly all its text (Qt's header division is
    // never closed, and the whole page lies inside it) is kept.
    bool holdsThePage(Node* n) const
    {
        static const QSet<QString> neverContent = {"script", "style", "noscript", "template", "head",
                                                   "meta",   "link",  "title",    "iframe",   "object",
                                                   "embed",  "svg",   "canvas",   "audio",    "video"};
        if (neverContent.contains(html::name(n)))
            return false;
        // Its heading ("git-rebase(1) Manual Page" of the page "git-rebase(1)", which
        // Asciidoc puts in its header with the NAME section).
        for (Node* d = html::next(n, n); d; d = html::next(d, n))
            if (html::is(d, "h1")
                && (isTitle(html::textContent(d))
                    || (!title_.isEmpty() && folded(html::textContent(d)).startsWith(title_, Qt::CaseInsensitive))))
                return true;
        return pageText_ > 0 && visibleTextLength(n) * 10 > pageText_ * 9;
    }

    // Whether a heading's text is the page's title (Sphinx ends it in a pilcrow).
    bool isTitle(const QString& headingText) const
    {
        QString heading = folded(headingText);
        while (heading.endsWith(QChar(0xb6)) || heading.endsWith(QLatin1Char(' ')))
            heading.chop(1);
        return heading.compare(title_, Qt::CaseInsensitive) == 0;
    }

    // The length of the text below a node that a reader sees (not scripts' or styles').
    static qsizetype visibleTextLength(Node* top)
    {
        qsizetype length = 0;
        for (Node* n = html::next(top, top); n;) {
            if (html::is(n, "script") || html::is(n, "style")) {
                n = html::next(n, top, false);
                continue;
            }
            if (html::isText(n))
                length += html::text(n).simplified().size();
            n = html::next(n, top);
        }
        return length;
    }
    void style(const QString& href)
    {
        const Target t = resolve(pagePath_, href, climb_);
        if (t.kind == Target::Kind::File && QFileInfo(t.path).suffix().toLower() == QLatin1String("css")
            && !out.styles.contains(t.path)) {
            out.styles << t.path;
            out.assets << t.path;
        }
    }

    // What follows an element's children: its closing tag, the end of its block, the
    // blank after a cell.
    struct Leave {
        QString close;
        bool isBlock = false;
        bool cell = false;
        bool formulaPart = false;  // closes a part of a formula (see `formula`)
        bool link = false;         // closes a link
    };

    void leave(const Leave& l)
    {
        if (l.formulaPart) {
            out.body += formulaParts_.back() == FormulaPart::Lower ? QStringLiteral("</sub>")
                : formulaParts_.back() == FormulaPart::Upper       ? QStringLiteral("</sup>")
                                                                   : QString();
            formulaParts_.pop_back();
        }
        out.body += l.close;
        if (l.link && !linksOpen_.empty())
            linksOpen_.pop_back();
        if (l.isBlock)
            block();
        if (l.cell)
            out.text += QLatin1Char(' ');
    }

    // The nodes below `top` in document order, without recursion: sets nest elements
    // tens of thousands deep.
    void walk(Node* top)
    {
        std::vector<Leave> open;  // of the elements whose children are being walked
        Node* n = top ? top->children : nullptr;
        while (n) {
            Leave l;
            if (enter(n, l) && n->children) {
                open.push_back(std::move(l));
                n = n->children;
                continue;
            }
            leave(l);
            while (!n->next && n->parent != top) {
                n = n->parent;
                leave(open.back());
                open.pop_back();
            }
            n = n->next;
        }
    }

    void text(const QString& s)
    {
        out.body += escape(s);
        for (QChar c : s)
            out.text +=
                (c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QLatin1Char('\r')) ? QLatin1Char(' ') : c;
    }

    void block() { out.text += QLatin1Char('\n'); }

    void anchor(Node* n) { place(html::attribute(n, "id")); }

    // A place of the page: an anchor, before the link it lies in when it lies in one
    // (an anchor inside a link would end the link there).
    void place(const QString& name)
    {
        if (name.isEmpty())
            return;
        const QString a = QStringLiteral("<a name=\"") + escape(name) + QStringLiteral("\"></a>");
        if (linksOpen_.empty()) {
            out.body += a;
            return;
        }
        out.body.insert(linksOpen_.back(), a);
        linksOpen_.back() += a.size();
    }

    // Opens the element as `tag`; `l` closes it.
    void wrap(Node* n, Leave& l, const QString& tag, const QString& attributes = {}, bool isBlock = false)
    {
        if (isBlock) {
            out.body += QLatin1Char('\n');
            block();
        }
        out.body += QLatin1Char('<') + tag + attributes + QLatin1Char('>');
        anchor(n);
        l.close = QStringLiteral("</") + tag + QLatin1Char('>');
        l.isBlock = isBlock;
    }

    QString keep(Node* n, std::initializer_list<const char*> names)
    {
        QString a;
        for (const char* name : names) {
            const QString v = html::attribute(n, name);
            if (!v.isNull())
                a += QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + escape(v) + QLatin1Char('"');
        }
        return a;
    }

    // Where a link of the page leads in the reader: a place of the page, or a record of
    // the set (at a place); empty for a link out of the set.
    QString linkTarget(Node* a)
    {
        const Target t = resolve(pagePath_, html::attribute(a, "href"));
        if (t.kind == Target::Kind::Fragment)
            return QLatin1Char('#') + t.fragment;
        if (t.kind != Target::Kind::Page)
            return {};
        const QString code = codeOf_(t.path);
        if (code.isEmpty())
            return {};
        if (!out.pages.contains(t.path))
            out.pages << t.path;
        return QStringLiteral("orlune:") + code + (t.fragment.isEmpty() ? QString() : QLatin1Char('#') + t.fragment);
    }

    void link(Node* n, Leave& l)
    {
        place(html::attribute(n, "name"));
        const QString to = linkTarget(n);
        if (to.isEmpty()) {
            anchor(n);  // a link out of the set reads as its text
            return;
        }
        anchor(n);
        linksOpen_.push_back(out.body.size());
        out.body += QStringLiteral("<a href=\"") + escape(to) + QStringLiteral("\">");
        l.close = QStringLiteral("</a>");
        l.link = true;
    }

    // An inline SVG drawing (a manual's syntax diagram): a file of its own beside the
    // page's pictures, shown as a picture at the size it asks for.
    void drawing(Node* n)
    {
        QString markup = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
        svgMarkup(n, markup, 0);
        const QString name = QStringLiteral("inline/") + QString(pagePath_).replace(QLatin1Char('/'), QLatin1Char('_'))
            + QStringLiteral("-%1.svg").arg(out.drawings.size() + 1);
        out.drawings.push_back({name, markup.toUtf8()});
        static const QRegularExpression length(QStringLiteral("^\\d+(\\.\\d+)?(px)?$"));
        QString size;
        for (const char* side : {"width", "height"}) {
            const QString v = html::attribute(n, side).trimmed();
            if (length.match(v).hasMatch())
                size +=
                    QStringLiteral(" %1=\"%2\"")
                        .arg(QLatin1String(side),
                             QString::number(qRound(v.chopped(v.endsWith(QLatin1String("px")) ? 2 : 0).toDouble())));
        }
        out.body += QStringLiteral("<img src=\"") + escape(assetFolder_ + QLatin1Char('/') + percentEncoded(name))
            + QLatin1Char('"') + size + QLatin1Char('>');
    }

    // A picture: an <img>, or an <object>/<embed> figure (a diagram in SVG, as manuals
    // embed them), whose file is named by `source`.
    void picture(Node* n, const char* source = "src")
    {
        const Target t = resolve(pagePath_, html::attribute(n, source), climb_);
        const QString alt = folded(html::attribute(n, "alt"));
        if (t.kind != Target::Kind::File) {
            if (!alt.isEmpty())
                text(QStringLiteral("[") + alt + QStringLiteral("]"));
            return;
        }
        if (!out.assets.contains(t.path))
            out.assets << t.path;
        out.body += QStringLiteral("<img src=\"")
            + escape(assetFolder_ + QLatin1Char('/') + percentEncoded(assetName(t.path))) + QLatin1Char('"')
            + keep(n, {"alt", "width", "height"}) + QLatin1Char('>');
    }

    void listing(Node* n)
    {
        QString code;
        std::vector<CodeLink> links;
        // Line breaks written as <br> inside a listing are lines too; its links (a
        // module's index of functions) stay links.
        for (Node* c = html::next(n, n); c;) {
            if (html::is(c, "a")) {
                const QString to = linkTarget(c);
                const qsizetype start = code.size();
                code += html::textContent(c);
                if (!to.isEmpty())
                    links.push_back({start, code.size(), to});
                c = html::next(c, n, false);  // past the link's own text
                continue;
            }
            if (html::is(c, "br"))
                code += QLatin1Char('\n');
            else if (html::isText(c))
                code += html::text(c);
            c = html::next(c, n);
        }
        const QString paragraph = codeParagraph(code, links);
        if (paragraph.isEmpty())
            return;
        out.body += QLatin1Char('\n') + paragraph + QLatin1Char('\n');
        block();
        out.text += code;
        block();
    }

    // Formulas a wiki writes as stacks its style sheet sets inline (cppreference):
    // "x<br>y" scripts, fractions as two-row tables, stretched brackets drawn as
    // three pieces, radicals. Without that sheet the stacks fall apart into lines and
    // tables as tall as a screen; they are written as a line of text with raised and
    // lowered parts instead.
    enum class FormulaPart { Upper, Lower, Line };
    enum class Formula { None, Opened, Written };  // Opened: its children are to be walked
    Formula formula(Node* n, Leave& l)
    {
        auto hasClass = [](Node* e, const char* name) {
            return e
                && html::attribute(e, "class")
                       .split(QLatin1Char(' '), Qt::SkipEmptyParts)
                       .contains(QLatin1String(name));
        };
        Node* parent = n->parent;
        auto elementSiblings = [&](bool first) {
            Node* m = first ? parent->children : parent->last;
            while (m && !html::isElement(m))
                m = first ? m->next : m->prev;
            return m;
        };
        if (html::is(n, "br") && !formulaParts_.empty() && formulaParts_.back() != FormulaPart::Lower) {
            // The break between a stack's lines: from the raised part to the lowered.
            if (formulaParts_.back() == FormulaPart::Upper) {
                out.body += QStringLiteral("</sup><sub>");
                formulaParts_.back() = FormulaPart::Lower;
            } else {
                text(QStringLiteral(" "));
            }
            return Formula::Written;
        }
        if (!html::isElement(n))
            return Formula::None;
        if (hasClass(n, "t-su")) {
            out.body += QStringLiteral("<sup>");
            formulaParts_.push_back(FormulaPart::Upper);
            l.formulaPart = true;
            return Formula::Opened;
        }
        if (hasClass(n, "t-mfrac")) {
            std::vector<Node*> cells;
            for (Node* c = html::next(n, n); c; c = html::next(c, n, !html::is(c, "td")))
                if (html::is(c, "td"))
                    cells.push_back(c);
            if (cells.size() == 2) {
                out.body += QStringLiteral("<sup>");
                walk(cells[0]);
                out.body += QStringLiteral("</sup>\u2044<sub>");
                out.text += QLatin1Char('/');
                walk(cells[1]);
                out.body += QStringLiteral("</sub>");
                return Formula::Written;
            }
            return Formula::None;
        }
        if (hasClass(parent, "t-mparen")) {
            // The bracket pieces ("⎛<br>⎜<br>⎝") are one bracket; what they hold (a
            // binomial's two lines) is one line.
            if (n == elementSiblings(true) || n == elementSiblings(false)) {
                const QString piece = html::textContent(n);
                text(piece.contains(QChar(0x239b))       ? QStringLiteral("(")
                         : piece.contains(QChar(0x239e)) ? QStringLiteral(")")
                         : piece.contains(QChar(0x23a1)) ? QStringLiteral("[")
                         : piece.contains(QChar(0x23a4)) ? QStringLiteral("]")
                         : piece.contains(QChar(0x23a7)) ? QStringLiteral("{")
                         : piece.contains(QChar(0x23ab)) ? QStringLiteral("}")
                                                         : piece.left(1));
                return Formula::Written;
            }
            formulaParts_.push_back(FormulaPart::Line);
            l.formulaPart = true;
            return Formula::Opened;
        }
        if (hasClass(parent, "t-mrad") && n == elementSiblings(false) && n != elementSiblings(true)) {
            out.body += QStringLiteral("<span style=\"text-decoration: overline\">");
            l.close = QStringLiteral("</span>");
            return Formula::Opened;
        }
        return Formula::None;
    }

    // Writes what comes before the node's children; false when they are not to be walked.
    bool enter(Node* n, Leave& l)
    {
        if (html::isText(n)) {
            // A template's placeholder the generator left unexpanded ("__JS_FLAVORED_
            // DYNAMIC_CSS__" in the head of Node's pages) is no text of the page.
            static const QRegularExpression placeholder(QStringLiteral("^\\s*__[A-Z][A-Z0-9_]*__\\s*$"));
            const QString t = html::text(n);
            if (!placeholder.match(t).hasMatch())
                text(t);
            return false;
        }
        switch (formula(n, l)) {
        case Formula::Written:
            return false;
        case Formula::Opened:
            return true;
        case Formula::None:
            break;
        }
        if (html::is(n, "svg")) {
            drawing(n);
            return false;
        }
        if (html::is(n, "object") || html::is(n, "embed")) {
            // A figure embedded as a picture file shows as that picture; anything else
            // (a plug-in, a page) is left out, an object's fallback content read instead.
            const char* source = html::is(n, "object") ? "data" : "src";
            static const QRegularExpression pictureFile(QStringLiteral("\\.(svg|png|gif|jpe?g|webp)$"),
                                                        QRegularExpression::CaseInsensitiveOption);
            const bool embed = html::is(n, "embed");
            if (pictureFile.match(QUrl(html::attribute(n, source)).path()).hasMatch()) {
                picture(n, source);
                // The parser does not know <embed> as empty: what follows it lands inside.
                return embed;
            }
            return true;
        }
        if (!html::isElement(n) || (isChrome(n) && !holdsThePage(n)) || navigation_.contains(n))
            return false;
        const QString name = html::name(n);
        if (name == QLatin1String("pre") || name == QLatin1String("xmp") || name == QLatin1String("listing")) {
            anchor(n);
            listing(n);
            return false;
        } else if (name == QLatin1String("a")) {
            link(n, l);
        } else if (name == QLatin1String("img")) {
            picture(n);
            return false;
        } else if (name == QLatin1String("br")) {
            out.body += QStringLiteral("<br>");
            block();
            return false;
        } else if (name == QLatin1String("hr")) {
            out.body += QStringLiteral("\n<hr>");
            return false;
        } else if (name == QLatin1String("h1") || name == QLatin1String("h2")) {
            // The page's own title heading repeats the title the page begins with.
            if (!droppedTitle_ && isTitle(html::textContent(n))) {
                droppedTitle_ = true;
                anchor(n);
                return false;
            }
            wrap(n, l, QStringLiteral("h3"), {}, true);
        } else if (name == QLatin1String("h3")) {
            wrap(n, l, QStringLiteral("h4"), {}, true);
        } else if (name == QLatin1String("h4") || name == QLatin1String("h5") || name == QLatin1String("h6")) {
            wrap(n, l, QStringLiteral("h5"), {}, true);
        } else if (name == QLatin1String("p") || name == QLatin1String("li") || name == QLatin1String("dt")
                   || name == QLatin1String("dd") || name == QLatin1String("blockquote")
                   || name == QLatin1String("caption") || name == QLatin1String("tr") || name == QLatin1String("thead")
                   || name == QLatin1String("tbody") || name == QLatin1String("tfoot") || name == QLatin1String("dl")) {
            wrap(n, l, name, {}, true);
        } else if (name == QLatin1String("ul")) {
            wrap(n, l, name, {}, true);
        } else if (name == QLatin1String("ol")) {
            wrap(n, l, name, keep(n, {"start", "type"}), true);
        } else if (name == QLatin1String("table")) {
            wrap(n, l, name, QStringLiteral(" border=\"1\" cellspacing=\"0\" cellpadding=\"3\""), true);
        } else if (name == QLatin1String("td") || name == QLatin1String("th")) {
            wrap(n, l, name, keep(n, {"colspan", "rowspan", "align", "valign"}));
            l.cell = true;
        } else if (name == QLatin1String("b") || name == QLatin1String("strong")) {
            wrap(n, l, QStringLiteral("b"));
        } else if (name == QLatin1String("i") || name == QLatin1String("em") || name == QLatin1String("cite")
                   || name == QLatin1String("dfn")) {
            wrap(n, l, QStringLiteral("i"));
        } else if (name == QLatin1String("code") || name == QLatin1String("tt") || name == QLatin1String("kbd")
                   || name == QLatin1String("samp") || name == QLatin1String("var")) {
            wrap(n, l, QStringLiteral("code"));
        } else if (name == QLatin1String("sub") || name == QLatin1String("sup") || name == QLatin1String("u")
                   || name == QLatin1String("s") || name == QLatin1String("small") || name == QLatin1String("big")) {
            wrap(n, l, name);
        } else if (name == QLatin1String("div") || name == QLatin1String("section") || name == QLatin1String("article")
                   || name == QLatin1String("main") || name == QLatin1String("figure")
                   || name == QLatin1String("figcaption") || name == QLatin1String("details")
                   || name == QLatin1String("summary") || name == QLatin1String("center")
                   || name == QLatin1String("address") || name == QLatin1String("body")
                   || name == QLatin1String("html")) {
            wrap(n, l, QStringLiteral("div"), {}, true);
        } else {
            anchor(n);  // span, font, abbr and the like: their text
        }
        // Declarations the sets mark by class (a Sphinx signature, a DocBook synopsis, a
        // wiki's declaration table) read as code, as their own style sheets show them.
        static const QSet<QString> declarations = {"sig",
                                                   "sig-object",
                                                   "sig-name",
                                                   "sig-prename",
                                                   "descname",
                                                   "descclassname",
                                                   "t-dcl",
                                                   "t-dcl-begin",
                                                   "funcsynopsis",
                                                   "funcprototype",
                                                   "funcdef",
                                                   "paramdef",
                                                   "synopsis",
                                                   "classsynopsis",
                                                   "fieldsynopsis",
                                                   "methodsynopsis",
                                                   "constructorsynopsis",
                                                   "destructorsynopsis",
                                                   "declaration"};
        if (name != QLatin1String("code") && hasToken(html::attribute(n, "class"), declarations)) {
            out.body += QStringLiteral("<code>");
            l.close = QStringLiteral("</code>") + l.close;
        }
        return true;
    }

    QString pagePath_;
    QString title_;
    const std::function<QString(const QString&)>& codeOf_;
    QString assetFolder_;
    int climb_;
    bool droppedTitle_ = false;
    std::vector<qsizetype> linksOpen_;       // where each link open in the output begins
    qsizetype pageText_ = 0;                 // the length of the text a reader sees of the page
    QSet<const Node*> navigation_;           // the site's navigation ahead of the page
    std::vector<FormulaPart> formulaParts_;  // of the formula parts open, innermost last
};

}  // namespace

namespace {

bool isList(const Node* n)
{
    return html::is(n, "ul") || html::is(n, "ol") || html::is(n, "dl");
}

// The page the item of a contents list leads to: its first link to a page of the
// set, outside the lists it holds.
QString itemPage(Node* item, const QString& pagePath)
{
    for (Node* n = html::next(item, item); n; n = html::next(n, item, !isList(n)))
        if (html::is(n, "a")) {
            const Target t = resolve(pagePath, html::attribute(n, "href"));
            if (t.kind == Target::Kind::Page)
                return t.path;
        }
    return {};
}

// The page of the list item the list holding `a` hangs under: "ABORT" listed inside
// the item of "SQL Commands" hangs under that page.
QString listParentOf(Node* a, const QString& pagePath)
{
    Node* list = a->parent;
    while (list && !isList(list))
        list = list->parent;
    Node* item = list ? list->parent : nullptr;
    while (item && !html::is(item, "li") && !html::is(item, "dd") && !isList(item))
        item = item->parent;
    if (!item || isList(item))
        return {};
    if (html::is(item, "dd")) {
        Node* term = item->prev;
        while (term && !html::is(term, "dt"))
            term = html::isElement(term) ? nullptr : term->prev;
        if (!term)
            return {};
        item = term;
    }
    return itemPage(item, pagePath);
}

// Whether a link stands in a list of links (a page's contents: Sphinx's toctree), not in
// a list of prose that mentions pages.
// `judged` keeps each list's verdict: a list of thousands of links is read once.
bool inContentsList(Node* a, const Node* top, QHash<const Node*, bool>& judged)
{
    Node* list = a->parent;
    while (list && list != top && !html::is(list, "ul") && !html::is(list, "ol") && !html::is(list, "dl"))
        list = list->parent;
    if (!list || list == top)
        return false;
    if (const auto known = judged.constFind(list); known != judged.cend())
        return *known;
    return judged[list] = mostlyLinks(list, 2);
}

// The link of a site's bar to the page above ("Up"), as DocBook and Sphinx mark it.
bool isUpLink(const Node* n)
{
    return html::attribute(n, "accesskey").compare(QLatin1String("u"), Qt::CaseInsensitive) == 0
        || html::attribute(n, "rel").split(QLatin1Char(' ')).contains(QLatin1String("up"), Qt::CaseInsensitive);
}

// A heading's anchor: its id, an anchor inside it, or the id of the section it opens.
QString headingAnchor(Node* h)
{
    if (QString id = html::attribute(h, "id"); !id.isEmpty())
        return id;
    for (Node* n = html::next(h, h); n; n = html::next(n, h))
        if (html::isElement(n)) {
            QString id = html::attribute(n, "id");
            if (id.isEmpty() && html::is(n, "a"))
                id = html::attribute(n, "name");
            if (!id.isEmpty())
                return id;
        }
    Node* first = h->parent ? h->parent->children : nullptr;
    while (first && !html::isElement(first))
        first = first->next;
    return first == h ? html::attribute(h->parent, "id") : QString();
}

}  // namespace

QString apiNameOf(const QString& heading)
{
    // An optional kind ("Class: ", "Static method: "), then a name of identifiers joined
    // by ".", "::", "#" or "->", then a call's brackets or nothing.
    static const QRegularExpression api(QStringLiteral(
        "^(?:([A-Z][a-z]+(?: "
        "[a-z]+)?):\\s*)?(?:new\\s+)?([A-Za-z_$][\\w$]*(?:(?:\\.|::|#|->)[A-Za-z_$][\\w$]*)*)\\s*(\\(|\\[|$)"));
    const auto m = api.match(heading.trimmed());
    if (!m.hasMatch())
        return {};
    const QString name = m.captured(2);
    const bool kind = !m.captured(1).isEmpty(), call = !m.captured(3).isEmpty();
    const bool qualified = name.contains(QLatin1Char('.')) || name.contains(QLatin1String("::"))
        || name.contains(QLatin1Char('#')) || name.contains(QLatin1String("->"));
    static const QRegularExpression identifierLike(QStringLiteral("_|[a-z][A-Z]"));
    return kind || call || qualified || identifierLike.match(name).hasMatch() ? name : QString();
}

Outline outline(const QString& text, const QString& pagePath, int climb)
{
    Outline o;
    const html::Document doc = html::parse(text);
    o.title = pageTitle(doc);
    while (o.title.endsWith(QChar(0xb6)) || o.title.endsWith(QLatin1Char(' ')))
        o.title.chop(1);  // a heading's anchor mark
    // A manual page's title names its command or function: "git-rebase(1)" is git-rebase,
    // and git rebase as it is typed.
    static const QRegularExpression manTitle(QStringLiteral("^([A-Za-z_][\\w.+-]*)\\((\\d[a-z]*)\\)$"));
    if (const auto m = manTitle.match(o.title); m.hasMatch()) {
        o.names.emplace_back(m.captured(1), QString());
        if (m.captured(1).contains(QLatin1Char('-')))
            o.names.emplace_back(
                QString(m.captured(1)).replace(m.captured(1).indexOf(QLatin1Char('-')), 1, QLatin1Char(' ')),
                QString());
    }
    QSet<QString> seen;
    Node* top = html::body(doc) ? html::body(doc) : html::root(doc);
    QString section, sectionTitle;
    bool titleSeen = false;
    bool descend = true;
    const QSet<const Node*> navigation = navigationBlocks(top);
    QHash<const Node*, bool> contentsLists;
    for (Node* n = html::next(top, top); n; n = html::next(n, top, descend)) {
        descend = true;
        if (html::isElement(n) && (isChrome(n) || navigation.contains(n))) {
            // A site's bars link the next page and the top: the pages they reach, kept
            // apart, are placed only where no page's text links them.
            for (Node* a = html::next(n, n); a; a = html::next(a, n))
                if (html::is(a, "a")) {
                    const Target t = resolve(pagePath, html::attribute(a, "href"));
                    if (t.kind == Target::Kind::Page && !seen.contains(t.path) && !o.navigation.contains(t.path))
                        o.navigation << t.path;
                    if (t.kind == Target::Kind::Page && o.up.path.isEmpty() && isUpLink(a))
                        o.up = t;
                }
            descend = false;
            continue;
        }
        if (html::is(n, "h1") || html::is(n, "h2") || html::is(n, "h3") || html::is(n, "h4")) {
            // The page's own title heads no section of it.
            if (titleSeen) {
                section = headingAnchor(n);
                sectionTitle = folded(html::textContent(n));
                while (sectionTitle.endsWith(QChar(0xb6)) || sectionTitle.endsWith(QLatin1Char(' ')))
                    sectionTitle.chop(1);
                if (sectionTitle.isEmpty())
                    section.clear();
                if (const QString name = apiNameOf(sectionTitle); !name.isEmpty() && !section.isEmpty())
                    o.names.emplace_back(name, section);
            }
            titleSeen = true;
            continue;
        }
        // A term that defines a name or a command's option ("--leak-check=<no|yes>"), with
        // its place (its id, or an anchor inside it as DocBook writes).
        if (html::is(n, "dt"))
            if (const QString anchor = headingAnchor(n); !anchor.isEmpty()) {
                static const QRegularExpression option(QStringLiteral("^(--?[A-Za-z][\\w-]*)"));
                const QString term = folded(html::textContent(n));
                QString name = apiNameOf(term);
                if (const auto m = option.match(term); name.isEmpty() && m.hasMatch())
                    name = m.captured(1);
                if (!name.isEmpty())
                    o.names.emplace_back(name, anchor);
            }
        const QString href = html::is(n, "a") ? html::attribute(n, "href")
            : html::is(n, "img")              ? html::attribute(n, "src")
                                              : QString();
        if (href.isEmpty())
            continue;
        const Target t = resolve(pagePath, href, climb);
        if (t.kind == Target::Kind::Page && html::is(n, "a") && !seen.contains(t.path)) {
            seen.insert(t.path);
            o.pages << t.path;
            o.places.insert(t.path,
                            {listParentOf(n, pagePath), section, sectionTitle, inContentsList(n, top, contentsLists)});
        } else if (t.kind == Target::Kind::Outside) {
            const QUrl url(href.trimmed());
            // Paths that leave the set, not web addresses.
            if (url.scheme().isEmpty() && !href.trimmed().startsWith(QLatin1String("//")) && !o.outside.contains(href))
                o.outside << href;
        }
    }
    o.navigation.removeIf([&](const QString& page) { return seen.contains(page); });
    // A refresh to another page of the set, on a page of a line or two of its own.
    if (Node* head = html::head(doc))
        for (Node* n = html::next(head, head); n; n = html::next(n, head))
            if (html::is(n, "meta")
                && html::attribute(n, "http-equiv").compare(QLatin1String("refresh"), Qt::CaseInsensitive) == 0) {
                static const QRegularExpression url(QStringLiteral("^\\s*\\d*\\s*;?\\s*url\\s*=\\s*['\"]?([^'\"]+)"),
                                                    QRegularExpression::CaseInsensitiveOption);
                const auto m = url.match(html::attribute(n, "content"));
                const Target t = m.hasMatch() ? resolve(pagePath, m.captured(1).trimmed()) : Target();
                if (t.kind == Target::Kind::Page && t.path != pagePath
                    && html::textContent(top).simplified().size() < 400)
                    o.redirect = t;
                break;
            }
    if (Node* head = html::head(doc); head && o.up.path.isEmpty())
        for (Node* n = html::next(head, head); n; n = html::next(n, head))
            if (html::is(n, "link") && isUpLink(n)) {
                if (const Target t = resolve(pagePath, html::attribute(n, "href")); t.kind == Target::Kind::Page)
                    o.up = t;
                break;
            }
    return o;
}

Converted convert(const QString& text, const QString& pagePath, const QString& title,
                  const std::function<QString(const QString&)>& codeOf, const QString& assetFolder, int climb)
{
    const html::Document doc = html::parse(text);
    // An element of icons only ("&#xf17c;/&#xf179;" titled "Linux/macOS") says its title.
    const auto privateUse = [](QChar c) { return c.category() == QChar::Other_PrivateUse; };
    if (Node* top = html::root(doc))
        for (Node* n = html::next(top, top); n; n = html::next(n, top)) {
            if (!html::isElement(n) || html::attribute(n, "title").isEmpty())
                continue;
            const QString said = html::textContent(n);
            if (std::any_of(said.begin(), said.end(), privateUse)
                && std::none_of(said.begin(), said.end(),
                                [&](QChar c) { return c.isLetterOrNumber() && !privateUse(c); }))
                xmlNodeSetContent(
                    n,
                    reinterpret_cast<const xmlChar*>(html::attribute(n, "title").toHtmlEscaped().toUtf8().constData()));
        }
    Reducer r(pagePath, folded(title), codeOf, assetFolder, climb);
    r.run(doc);
    // Characters of the private use area are an icon font's pictures (a site's web font,
    // not shipped with the page): without it they are boxes.
    for (QString* s : {&r.out.body, &r.out.text})
        if (std::any_of(s->begin(), s->end(), privateUse))
            s->removeIf(privateUse);
    return std::move(r.out);
}

QString codeParagraph(const QString& code, const std::vector<CodeLink>& links)
{
    // The listing's lines, without blank lines at its ends, as ranges of its characters,
    // where the links' places are (a CR before a line's end is no character shown).
    const QString& source = code;
    std::vector<std::pair<qsizetype, qsizetype>> lines;
    for (qsizetype at = 0; at <= source.size();) {
        qsizetype end = source.indexOf(QLatin1Char('\n'), at);
        if (end < 0)
            end = source.size();
        lines.emplace_back(at, end);
        at = end + 1;
    }
    const auto blank = [&](const std::pair<qsizetype, qsizetype>& l) {
        return source.mid(l.first, l.second - l.first).trimmed().isEmpty();
    };
    while (!lines.empty() && blank(lines.back()))
        lines.pop_back();
    size_t first = 0;
    while (first < lines.size() && blank(lines[first]))
        ++first;
    if (first >= lines.size())
        return {};
    // The link a character lies in (links come in the order of their places).
    size_t nextLink = 0;
    const auto linkAt = [&](qsizetype i) -> const CodeLink* {
        while (nextLink < links.size() && links[nextLink].end <= i)
            ++nextLink;
        return nextLink < links.size() && links[nextLink].start <= i ? &links[nextLink] : nullptr;
    };
    QStringList out;
    for (size_t n = first; n < lines.size(); ++n) {
        // The line's characters, tabs to the next of every eighth column.
        QString line;
        std::vector<const CodeLink*> linkOf;
        int column = 0;
        for (qsizetype i = lines[n].first; i < lines[n].second; ++i) {
            const QChar c = source.at(i);
            const CodeLink* l = links.empty() ? nullptr : linkAt(i);
            if (c == QLatin1Char('\t')) {
                const int spaces = 8 - column % 8;
                line += QString(spaces, QLatin1Char(' '));
                linkOf.insert(linkOf.end(), size_t(spaces), l);
                column += spaces;
            } else if (c.unicode() >= 0x20 || c == QLatin1Char(' ')) {
                line += c;
                linkOf.push_back(l);
                ++column;
            }
        }
        // Blanks at the start and blanks in a row keep their width.
        QString written;
        const CodeLink* open = nullptr;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (linkOf[size_t(i)] != open) {
                if (open)
                    written += QStringLiteral("</a>");
                open = linkOf[size_t(i)];
                if (open)
                    written += QStringLiteral("<a href=\"") + escape(open->href) + QStringLiteral("\">");
            }
            const QChar c = line.at(i);
            const bool keptBlank = c == QLatin1Char(' ')
                && (i == 0 || line.at(i - 1) == QLatin1Char(' ')
                    || (i + 1 < line.size() && line.at(i + 1) == QLatin1Char(' ')));
            if (keptBlank)
                written += QChar(0x00A0);  // the character, not its entity: a third of the bytes
            else
                written += escape(QString(c));
        }
        if (open)
            written += QStringLiteral("</a>");
        out << written;
    }
    // A line of the paragraph may end in "/p>" only where the paragraph ends.
    return QStringLiteral("<p class=a2>") + out.join(QStringLiteral("<br>\n")) + QStringLiteral("</p>");
}

bool isIndexPage(const QString& pagePath)
{
    static const QRegularExpression names(
        QStringLiteral("^(genindex(-all)?|bookindex|keyword_?index|index-all|ix\\d+|api-index-full|idx)\\.x?html?$"),
        QRegularExpression::CaseInsensitiveOption);
    // Texinfo's: "Index.html", "Concept-Index.html", "Index-of-Functions-and-Macros.html"
    // (the start page is "index.html").
    static const QRegularExpression texinfo(QStringLiteral("^(?:[A-Z][\\w-]*-)?Index(?:-of-[\\w-]+)?\\.html?$"));
    const QString name = QFileInfo(pagePath).fileName();
    return names.match(name).hasMatch() || texinfo.match(name).hasMatch();
}

namespace {

bool isItem(const Node* n)
{
    return html::is(n, "li") || html::is(n, "dt") || html::is(n, "dd");
}

// An entry's own text: what it says before the list of its sub-entries.
QString ownText(Node* item)
{
    QString text;
    for (Node* c = item->children; c; c = c->next) {
        if (isList(c))
            break;
        text += html::isText(c) ? html::text(c) : html::textContent(c);
    }
    return text.simplified();
}

// The text of the entry an index entry is listed under ("gather()" above "(in module
// asyncio)"), in lists of items or of definitions; empty at the top.
QString parentEntry(Node* a)
{
    Node* item = a->parent;
    while (item && !isItem(item))
        item = item->parent;
    Node* list = item ? item->parent : nullptr;
    Node* outer = list ? list->parent : nullptr;
    if (!outer)
        return {};
    if (html::is(outer, "li") || html::is(outer, "dt"))
        return ownText(outer);
    if (html::is(outer, "dd"))
        for (Node* p = outer->prev; p; p = p->prev)
            if (html::is(p, "dt"))
                return ownText(p);
    return {};
}

// The text an index entry gives before its first link: in DocBook's index
// ("jsonb_set, <a>Processing and Creating JSON Data</a>") the entry's own name, whose
// links are only its places. Empty where the link itself is the entry.
QString leadingText(Node* a)
{
    Node* item = a->parent;
    while (item && !isItem(item))
        item = item->parent;
    if (!item)
        return {};
    const auto holdsLink = [](Node* element) {
        for (Node* d = html::next(element, element); d; d = html::next(d, element))
            if (html::is(d, "a"))
                return true;
        return false;
    };
    QString text;
    for (Node* c = item->children; c; c = c->next) {
        if (isList(c) || html::is(c, "a") || (!html::isText(c) && holdsLink(c)))
            break;
        text += html::isText(c) ? html::text(c) : html::textContent(c);
    }
    text = text.simplified();
    while (!text.isEmpty() && (text.endsWith(QLatin1Char(',')) || text.endsWith(QLatin1Char(':'))))
        text = text.chopped(1).trimmed();
    return text;
}

}  // namespace

std::vector<IndexTerm> indexTerms(const QString& text, const QString& pagePath)
{
    std::vector<IndexTerm> out;
    const html::Document doc = html::parse(text);
    Node* top = html::body(doc) ? html::body(doc) : html::root(doc);
    static const QRegularExpression kindWords(QStringLiteral("^[a-z][a-z -]*$"));
    for (Node* n = html::next(top, top); n; n = html::next(n, top, !isChrome(n))) {
        if (!html::is(n, "a"))
            continue;
        const Target t = resolve(pagePath, html::attribute(n, "href"));
        if (t.kind != Target::Kind::Page)
            continue;
        const QString leading = leadingText(n);
        const QString entry = leading.isEmpty() ? folded(html::textContent(n)) : folded(leading);
        // Only an entry that qualifies another needs the one above it.
        const bool qualifies = entry.startsWith(QLatin1Char('(')) || kindWords.match(entry).hasMatch();
        const QString term = indexterms::clean(entry, qualifies ? parentEntry(n) : QString());
        if (!term.isEmpty())
            out.push_back({term, t});
    }
    return out;
}

}  // namespace setpage
