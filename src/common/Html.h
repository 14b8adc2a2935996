#pragma once

#include <QString>
#include <memory>

struct _xmlDoc;
struct _xmlNode;

// HTML read as browsers read it: libxml2's HTML parser, which never refuses a page and
// repairs broken markup into a tree. The page preparation of the document view and the
// documentation importer both read pages through it, so that what one keeps the other
// sees the same way.
namespace html {

using Node = _xmlNode;

struct DocumentDeleter {
    void operator()(_xmlDoc* doc) const;
};
using Document = std::unique_ptr<_xmlDoc, DocumentDeleter>;

// Parses an HTML text (already decoded): no network, no messages, no size limits
// that would cut a long page short. Never null.
Document parse(const QString& text);

Node* root(const Document& doc);  // the <html> element (or whatever the parser made first)
Node* body(const Document& doc);  // the <body> element, or null
Node* head(const Document& doc);  // the <head> element, or null

bool isElement(const Node* n);
bool isText(const Node* n);  // text and CDATA nodes
// The lower-case name of an element; empty for other nodes.
QString name(const Node* n);
bool is(const Node* n, const char* lowerName);
// An attribute's value (names as the parser gives them: lower case); null when absent.
QString attribute(const Node* n, const char* lowerName);
// A text node's text.
QString text(const Node* n);
// All the text below a node, in document order (scripts and styles included).
QString textContent(const Node* n);

// Document order: the next node after `n` (its first child when `descend`), without
// leaving `top`; null at the end.
Node* next(Node* n, const Node* top, bool descend = true);

}  // namespace html
