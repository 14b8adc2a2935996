#pragma once

#include "data/Catalogue.h"
#include "data/Statement.h"

#include <QString>
#include <optional>

// The statements behind the views of the window, built from the catalogue's centers:
// what a view's directory (or result rows), its list and its sorted list read, and
// all columns of the rows shown in the tree and in the list (what a narrowing of the
// view narrows). A view that leaves one as the view before had it gives none. The
// texts are the library's own dialect, spacing included; the shell and the search
// ask here instead of writing them.
struct ViewStatements {
    std::optional<Statement> directory;
    std::optional<Statement> list;
    std::optional<Statement> sortedList;
    std::optional<Statement> shownTree;
    std::optional<Statement> shownList;
};

namespace viewstatements {

// A center or listing tab (by its table, "jszx"): the table as a directory in code
// order.
ViewStatements ofTable(const QString& table);
// A study track of the second group: its first heading as the directory, its branch
// as what a narrowing narrows.
ViewStatements ofTrack(const Center& track);
// The third group's directory of four centers and its list of six, by title.
ViewStatements allDirectories();
ViewStatements allTitles();

// "搜索" over the view's table: the titles holding the pattern, in code order.
ViewStatements titleSearch(const QString& tableExpr, const sqldialect::LikePattern& like);
// The type-ahead over the six centers searched by title: the titles beginning with
// the pattern.
ViewStatements typeAhead(const sqldialect::LikePattern& like);
// A click on the view's title label: the technology center's headings and records
// whose title or page text holds the pattern.
ViewStatements labelSearch(const QString& table, const sqldialect::LikePattern& like);
// Every row of a table as list rows, and the same with all columns.
ViewStatements wholeTable(const QString& tableExpr);

// The records of a table whose code begins with the prefix, in code order.
Statement branch(const QString& tableExpr, const QString& codePrefix);
// A record by its code, all columns.
Statement record(const Center& center, const QString& code);

}  // namespace viewstatements
