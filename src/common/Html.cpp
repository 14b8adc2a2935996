/*
 * Wraps libxml2's HTML parser: parse always returns a document with a root element, owned by
 * Document and freed through DocumentDeleter. root, body and head look the document up, the other
 * functions look at single nodes, and next walks the tree in document order, which textContent
 * uses to gather text.
 */
#include "common/Html.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/tree.h>

namespace html {

void DocumentDeleter::operator()(_xmlDoc* doc) const
{
    xmlFreeDoc(doc);
}

Document parse(const QString& text)
{
    // The parser's tables are set up once, before any thread parses (pages are also
    // read aside, on other threads).
    static const bool initialised = (xmlInitParser(), true);
    Q_UNUSED(initialised);
    const QByteArray utf8 = text.toUtf8();
    // The text is already decoded: a charset the page declares must not decode it again.
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET
        | HTML_PARSE_IGNORE_ENC | HTML_PARSE_NODEFDTD | XML_PARSE_HUGE;
    htmlDocPtr doc = htmlReadMemory(utf8.constData(), int(utf8.size()), nullptr, "UTF-8", options);
    // A null result still becomes a document, so parse never returns null.
    if (!doc)
        doc = htmlNewDocNoDtD(nullptr, nullptr);
    if (!xmlDocGetRootElement(doc)) {
        // Nothing the parser could use (an empty text, a lone "<"): an empty page.
        xmlNodePtr html = xmlNewDocNode(doc, nullptr, BAD_CAST "html", nullptr);
        xmlDocSetRootElement(doc, html);
        xmlNewChild(html, nullptr, BAD_CAST "body", nullptr);
    }
    return Document(doc);
}

Node* root(const Document& doc)
{
    return doc ? xmlDocGetRootElement(doc.get()) : nullptr;
}

namespace {
Node* childNamed(Node* parent, const char* lowerName)
{
    // Only direct children are looked at; the first match wins, and a null parent gives null.
    for (Node* c = parent ? parent->children : nullptr; c; c = c->next)
        if (is(c, lowerName))
            return c;
    return nullptr;
}
}  // namespace

Node* body(const Document& doc)
{
    return childNamed(root(doc), "body");
}

Node* head(const Document& doc)
{
    return childNamed(root(doc), "head");
}

bool isElement(const Node* n)
{
    return n && n->type == XML_ELEMENT_NODE;
}

bool isText(const Node* n)
{
    return n && (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE);
}

QString name(const Node* n)
{
    return isElement(n) ? QString::fromUtf8(reinterpret_cast<const char*>(n->name)).toLower() : QString();
}

// The comparison ignores case, so a name given in any case still matches.
bool is(const Node* n, const char* lowerName)
{
    // The HTML parser gives element names in lower case.
    return isElement(n) && xmlStrcasecmp(n->name, BAD_CAST lowerName) == 0;
}

QString attribute(const Node* n, const char* lowerName)
{
    if (!isElement(n))
        return {};
    for (xmlAttrPtr a = n->properties; a; a = a->next) {
        if (xmlStrcasecmp(a->name, BAD_CAST lowerName) != 0)
            continue;
        xmlChar* value = xmlNodeListGetString(n->doc, a->children, 1);
        // A present attribute with no value gives an empty string, not the null QString that marks
        // an absent one.
        QString out = value ? QString::fromUtf8(reinterpret_cast<const char*>(value)) : QStringLiteral("");
        xmlFree(value);
        return out;
    }
    return {};
}

QString text(const Node* n)
{
    return isText(n) && n->content ? QString::fromUtf8(reinterpret_cast<const char*>(n->content)) : QString();
}

QString textContent(const Node* n)
{
    QString out;
    Node* top = const_cast<Node*>(n);
    // Only nodes below n are visited: starting from next(top, top) skips n itself, and the walk
    // ends when it would leave n.
    for (Node* c = next(top, top); c; c = next(c, top))
        if (isText(c))
            out += text(c);
    return out;
}

Node* next(Node* n, const Node* top, bool descend)
{
    if (!n)
        return nullptr;
    // Entity references are not descended into.
    if (descend && n->children && n->type != XML_ENTITY_REF_NODE)
        return n->children;
    // With no sibling, the walk climbs to the parent and tries the parent's sibling; reaching top
    // ends it, so the last child of top's last child gives null.
    while (n && n != top) {
        if (n->next)
            return n->next;
        n = n->parent;
    }
    return nullptr;
}

}  // namespace html
