#pragma once

#include <QString>

// A page in its simpler form, for pages whose layout would take the view longer than
// it may wait: its headings, its paragraphs (list items, table cells and rows become
// paragraphs of text), its code as code, its links and its places (ids and names, so
// that a link to a place in it still leads there), under a note that says so. Nothing
// else reaches the view: no tables, pictures or style sheets, and no more text than it
// lays out at once in a fraction of a second.
namespace simplepage {

struct Bounds {
    int characters = 200000;  // of text in all; then a note says the rest is left out
    int blocks = 4000;        // headings, paragraphs and listings
    int codeLines = 10000;    // lines of all listings together
    int textRun = 256;        // characters without a place to break a line
    int marks = 8;            // combining marks on one letter
    int elements = 500000;    // read; a page of more is read no further
    int paragraph = 1000;     // characters of a paragraph, past which it goes on in another
                              // (the view lays a page out a few blocks at a time)
    int anchors = 20000;      // places of the page kept (its ids and names)
};

// `note` opens the page (plain text). Never fails; the page is read by the view's
// parser as a stream, without building its tree, whatever its size and depth.
QString of(const QString& page, const QString& note, const Bounds& bounds = {});

// The note of a page shown so.
QString simplifiedNote();

}  // namespace simplepage
