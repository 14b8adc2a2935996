#pragma once

#include "viewer/PagePreparation.h"

#include <QString>

// Checks of a prepared page against the page it came from: the bounds hold in the
// tree the prepared page makes, and the view shows every character of the page's
// text, in order. Shared by the tests and the fuzz target.
namespace pagechecks {

struct Shape {
    int depth = 0;  // elements inside elements, below the body
    int tableDepth = 0;
    int listItems = 0;  // most items of one list
    int tableRows = 0;  // most rows of one table
    int elements = 0;
    int textRun = 0;      // longest run of text without a place to break
    QString deepestPath;  // the elements down to the deepest one, for messages
};
Shape shapeOf(const QString& html);

// The page's text as a reader of it sees it (what the parser reads outside scripts,
// styles and the head), without blanks and inserted break opportunities.
QString visibleText(const QString& page);
// The text the document view shows for a prepared page, the same way.
QString shownText(const QString& preparedHtml);

// Empty when the prepared page keeps the bounds and shows the page's text; else what
// is wrong.
QString check(const QString& page, const pageprep::Prepared& prepared, const pageprep::Bounds& bounds = {});

}  // namespace pagechecks
