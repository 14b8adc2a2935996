#pragma once

#include "import/DocumentationSet.h"

#include <QString>
#include <QStringList>
#include <vector>

// Doxygen: its pages name no contents (the menu and the tree beside each page are
// written by scripts), and its files lie in folders named by hashes ("d0", "d2b"). Its
// own lists are the structure: the related pages, the modules, the namespaces, the data
// structures and the files, each a table of the pages it lists; its member indexes
// ("globals_func.html", "functions_vars.html") name every function, variable and
// member, "name() : file" an entry.
namespace doxygenset {

// Whether the folder holds a Doxygen reference (its style sheet, or a start page that
// says it was generated so).
bool recognises(const QString& folder);

// The set's lists, in the order its menu shows them: file names relative to the folder.
const QStringList& lists();

// The pages a list page lists, in order, as paths relative to the set's folder (from
// its table of entries; nothing for a page that is no list).
QStringList listed(const QString& text, const QString& pagePath);

// Whether a page is one of the member indexes.
bool isMemberIndex(const QString& pagePath);

// The name a page's title gives: "SDL: SDL_Rect Struct Reference" is SDL_Rect, "foo.h
// File Reference" foo.h; empty for other titles.
QString nameOfTitle(const QString& title);

// The names a member index gives: "asString() : Json::Value" is Json::Value::asString
// at its place in the class's page (an index of classes' or namespaces' members names
// each by its owner; one of globals names the file it lies in, which is no part of it).
std::vector<SetKeyword> members(const QString& text, const QString& pagePath);

}  // namespace doxygenset
