#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// How a center's records show their document.
enum class DocumentKind { Page, Picture, Program };

// One center of the library: a table of the main content database whose record
// codes begin with its prefix.
struct Center {
    QString label;      // "技术中心"
    QString prefix;     // "101210"
    QString table;      // "jszx"
    int group;          // tab group that shows it (0, 1 or 2)
    int tab;            // tab index within the group
    QString tableExpr;  // the table expression of its view (`currentTable`)
    DocumentKind kind;
    QString searchFile;  // file name of its search database, or empty
    QString titleKey;    // report group keys, or empty
    QString contentKey;
    int scopeBox;          // index of its scope box `ctl::scopeChecks`(i), or -1
    QString scopeCaption;  // caption of that box
    QString welcome = {};  // picture the document view shows as its tab opens, below the data root, or empty
};

// A listing table shown by a tab but not reachable by code.
struct ListingTable {
    QString label;
    QString table;
    int group;
    int tab;
    QString tableExpr;
};

namespace catalogue {

const std::vector<Center>& centers();
const std::vector<ListingTable>& listings();

// The center whose prefix is the code's first six characters.
const Center* centerOf(const QString& code);
// The center's table name for a code, or empty when the code belongs to no center.
QString tableOf(const QString& code);
// The center whose label equals the caption.
const Center* centerOfLabel(const QString& label);
const Center* centerOfTable(const QString& table);
// The center or listing a tab of a group shows; none for the other tabs.
const Center* centerOfTab(int group, int tab);
const ListingTable* listingOfTab(int group, int tab);
// The table expression of a center's or listing's view (`Center::tableExpr`); the
// name itself for other tables.
QString tableExprOf(const QString& table);
// The centers with a scope box, in the order of their boxes: the order the query
// center, the batch and the report search them in.
const std::vector<const Center*>& scopeCenters();
// The tables the notes list reads, in the order it lists them.
const QStringList& noteListTables();
// The six centers searched by title (the type-ahead and the whole title list), in
// the order their statements name them.
const QStringList& titleSearchTables();

// The longest record code: the library's own nest four levels deep, an imported
// documentation set as deep as its contents (up to twelve levels).
constexpr int longestCode = 52;

// Level of a code by its trimmed length: 8 -> 1, 12 -> 2, ... 32 -> 7; none for
// other lengths.
std::optional<int> levelOf(const QString& code);
// The code without its last four characters; empty for a code of four or fewer.
QString parentOf(const QString& code);

// Document path of a record below the content folder: "/<link>/<code>.<ext>", the
// extension by the center's document kind.
QString documentExtension(DocumentKind kind);

}  // namespace catalogue
