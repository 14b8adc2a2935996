#pragma once

#include "state/TreeNodes.h"

#include <QString>
#include <vector>

class Recordset;
class SharedConnection;
struct Statement;

namespace treebuilders {

// Directory builder: the rows of the directory statement (name, xxbh, link, in code
// order) as a tree, read as they come rather than from a recordset that would hold
// them all (directories run to 100 000 rows). A code of 8 characters makes level 1,
// each 4 more a level deeper (the library's own go to level 4, imported sets deeper);
// other rows are skipped. Selects the first node and gives the
// number of rows read; with none the tree is only cleared. Throws TreeError when a
// row's parent level has not appeared, a code repeats, or rows came but none could
// be placed.
int buildDirectory(TreeNodes& tree, SharedConnection& conn, const Statement& directory);

// Prefix builder: every record of `currentTable` whose code begins with `codePrefix`,
// fully expanded, the first node selected.
void buildPrefixTree(TreeNodes& tree, SharedConnection& conn, Recordset& rs, const QString& currentTable,
                     const QString& codePrefix);

// The search-tree row table: entries 0 to 20000, each a node key and text. It keeps
// its contents between builds; it grows as far as a build fills it (an entry never
// filled is empty).
struct SearchRows {
    static constexpr int size = 20001;
    std::vector<QString> keys;
    std::vector<QString> texts;
};

// Search-tree builder: the rows of `rs` as "a"-keyed nodes, as deep as their codes, pictures
// by level from a base that follows the rows' documents (10 in tab group "2",
// else 1). Builds at most 20000 rows; nothing is selected or expanded. A row whose
// parent is not among the rows hangs under its nearest ancestor that is, else at
// the top.
void buildSearchTree(TreeNodes& tree, Recordset& rs, int tabGroup, SearchRows& rows);

}  // namespace treebuilders
