#pragma once

#include <QString>
#include <QStringList>

// The documentation sets a Debian machine has installed: Devhelp books and HTML manuals.
namespace installedsets {

// Where documentation packages put them, as Devhelp finds them: devhelp/books,
// gtk-doc/html and doc below the reader's data folder and the system's.
QStringList defaultRoots();

// The sets below `roots`, each once (by its real path), in name order: every folder
// directly below a root that holds a Devhelp book (in any of its forms); below a root
// named "doc" (a package's documentation), its "html" or "doc/html" folder, or the
// package's folder itself when it holds an index.html and at least 20 pages; elsewhere,
// a folder that holds an index.html.
QStringList find(const QStringList& roots);

// What a set's files are now (their paths, sizes and times) below `folders`: equal
// prints mean nothing changed since.
QString fingerprint(const QStringList& folders);

}  // namespace installedsets
