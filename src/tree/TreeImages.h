#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures of the tree's image list, drawn by our code.
//  1-6   search-tree levels 1 to 6 (level 7 shares 6); report groups 1, records 2
//  6-9   documents of directory levels 1 to 4
//  9     search-tree level 1 after a row without document
//  10-15 search-tree levels in tab group "2"
//  11-14 headings (no document) of directory levels 1 to 4
namespace treeimages {

constexpr int count = 16;
QPixmap picture(int index);
QIcon icon(int index);  // shared by all nodes with that picture

}  // namespace treeimages
