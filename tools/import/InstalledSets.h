#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The documentation sets a Debian machine has installed: Devhelp books, HTML manuals and
// the manual pages of programming interfaces.
namespace installedsets {

// Where documentation packages put them, as Devhelp finds them: devhelp/books,
// gtk-doc/html, doc, qt5/doc and qt6/doc below the reader's data folder and the
// system's; and man, the manual pages, when mandoc is installed to render them.
QStringList defaultRoots();

// The sets below `roots`, each once (by its real path), in name order: every folder
// directly below a root that holds a Devhelp book (in any of its forms); below a root
// named "doc" (a package's documentation), its "html" or "doc/html" folder, or the
// package's folder itself when it holds an index.html and at least 20 pages; elsewhere,
// a folder that holds an index.html (or a Qt manual's start page); a root named "man"
// is one set.
QStringList find(const QStringList& roots);

// The titles Debian's registry of installed documents gives (doc-base: a file per
// document below each data folder's doc-base, with its title and its HTML start page),
// by the folder of the set that holds the start page. Where several documents start in
// one folder, the one whose start page is its index.html or is named after the package
// (git.html of git-doc) names it.
QHash<QString, QString> registeredTitles();

// What a set's files are now (their paths, sizes and times) below `folders`: equal
// prints mean nothing changed since.
QString fingerprint(const QStringList& folders);

}  // namespace installedsets
