#pragma once

#include <QString>

// What of a page reaches the layout. The view lays nested tables out in time that
// doubles with every level, reads nesting and long lists in time that grows with
// their square, so a hostile page could freeze the reader: deeper nesting is
// flattened here, and long lists are cut into lists of their own.
namespace pagebounds {

constexpr int maxTableDepth = 4;  // tables inside tables
constexpr int maxDepth = 64;      // elements inside elements
constexpr int maxListItems = 200; // items of one list

// The page with tables nested deeper than `maxTableDepth` turned into lines (rows
// become line breaks, cells blanks), and elements nested deeper than `maxDepth` left
// out with their end tags, and lists of more items split into lists of
// `maxListItems` (numbered lists go on counting). Their text stays. A page within the
// bounds comes back as it was.
QString bound(const QString& html);

}  // namespace pagebounds
