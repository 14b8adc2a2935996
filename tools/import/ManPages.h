#pragma once

#include "import/DocumentationSet.h"

#include <QString>
#include <QStringList>
#include <vector>

// Manual pages: the most installed documentation there is. A programmer's are sections
// 2 (system calls) and 3 (library functions, with its kinds: 3cxx, 3perl, 3type ...).
// Each page is rendered to HTML by mandoc (Debian's package mandoc), its NAME line
// gives its names ("printf, fprintf, sprintf - formatted output conversion"), and a
// page that is only a link or a ".so" line to another is that page's name too.
namespace manpages {

// Whether a folder holds manual pages: a man2 or man3 folder.
bool isRoot(const QString& folder);

// The folders below a root whose pages make the set (man2, man3): what changes it.
QStringList sectionFolders(const QString& root);

// The program that renders pages; empty when it is not installed.
QString renderer();

struct Rendered {
    QString title;
    std::vector<SetKeyword> names;
    std::vector<SetProblem> problems;
};

// Renders the pages of the sections below `root` as a folder of HTML pages in `into`:
// "man3/printf.3.html" for each page, "packages/PACKAGE.html" listing the pages of each
// package that installed them (as `dpkgInfo`'s file lists say; "other" for the rest)
// and "index.html" listing the packages. Throws LibraryError when mandoc is missing.
Rendered render(const QString& root, const QString& into,
                const QString& dpkgInfo = QStringLiteral("/var/lib/dpkg/info"));

}  // namespace manpages
