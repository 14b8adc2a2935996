#pragma once

#include <QString>

// What of a page reaches the document view's layout. The page is parsed with a real
// HTML parser (common/Html), its tree repaired into the shapes the view builds as
// written (tables of rows of cells, lists of items), bounded, and written out again as
// well-formed HTML: what is counted here is what the view builds. The view lays nested
// tables out in time that doubles with every level and long lists, long tables, many
// elements and long unbroken words in time that grows with their square, so a hostile
// or broken page could otherwise freeze the reader.
namespace pageprep {

struct Bounds {
    int tableDepth = 4;       // tables inside tables; deeper ones become lines of text
    int depth = 64;           // elements inside elements; deeper ones are left out, their text stays
    int listItems = 200;      // items of one list; longer lists go on as lists of their own
    int tableRows = 500;      // rows of one table; longer tables go on as tables of their own
    int elements = 10000;     // elements of a page; the text after them goes on without elements
    int textRun = 256;        // characters without a place to break a line; then one is made
    int styleLength = 65536;  // characters of style sheets
    int blockChars = 4096;    // characters of a paragraph; longer ones go on as another of their kind
    int flatLines = 2000;     // line breaks left where elements were left out; then the text flows
    int marks = 8;            // combining marks on one letter; further ones are left out
};

struct Prepared {
    QString html;
    int elements = 0;    // elements of the page as the view builds them
    bool cheap = false;  // isCheap
};

// Never fails: text is kept in reading order whatever is left out around it. Scripts
// and their kind (frames, objects, templates) are left out with their content; style
// sheets stay style sheets; links, pictures, anchors and the classes that mark source
// paragraphs stay.
Prepared prepare(const QString& page, const Bounds& bounds = {});

// A prepared page whose layout costs little in any view: small, with few cells, none
// spanning others, no pictures, no style sheets and few styled elements.
bool isCheap(const QString& preparedHtml);

// A style sheet (or a style attribute) with every length held to what a page shows:
// no margin, padding or size beyond about a screen's width.
QString boundedLengths(const QString& css);

// Elements left out with their content (scripts, embedded documents, the head).
bool isLeftOut(const QString& elementName);

// The characters the preparation inserts where a line may break.
constexpr char16_t breakOpportunity = 0x200B;

}  // namespace pageprep
