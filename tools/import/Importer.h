#pragma once

#include "import/DocumentationSet.h"

#include <QString>
#include <functional>

// Adds one documentation set to a library as one top-level branch of a center.
struct ImportOptions {
    QString source;  // a Devhelp book, its folder, or a folder of HTML pages
    QString dataRoot;
    QString table = QStringLiteral("jszx");
    QString title;  // the branch's title; else the set's own
    // Called with a progress line now and then (pages done, total, rate).
    std::function<void(const QString&)> progress;
    // For tests: stop with an error once this many pages are written, as an interrupted
    // import would.
    int failAfterPages = -1;
    // For tests: stop with an error right after the commit, as an import killed there would.
    bool failAfterCommit = false;
    // For tests: called once the set has been read and before its pages are converted,
    // where another program may change the set.
    std::function<void()> setRead;
};

struct ImportReport {
    QString branch;  // the branch's code
    QString title;
    bool replaced = false;  // the set was there before and its branch was replaced
    int pages = 0;          // pages written
    int records = 0;
    int keywords = 0;  // keyword link rows
    int names = 0;     // terms of the set's index, found by name
    int files = 0;     // pictures and style sheets copied
    int notesKept = 0;
    int notesLost = 0;  // notes on records the set no longer has
    std::vector<SetProblem> skipped;
};

// What removing an imported set took away, and what the reader had on its pages.
struct RemoveReport {
    QString branch;
    QString title;
    int records = 0;
    std::vector<std::pair<QString, QString>> notes;      // the record's title, the note: gone with the record
    std::vector<std::pair<QString, QString>> favorites;  // the favorite's name, its code: kept, leading nowhere now
};

// What an imported set looks like to a reader, for checking sets nobody tuned
// (bench/real-sets).
struct SetShape {
    QString branch;
    QString title;
    QString source;
    int records = 0;
    int pages = 0;              // records with a page
    int names = 0;              // terms of its indexes
    int widestNode = 0;         // children of the node that has the most
    QString widestTitle;        // its title
    int emptyHeadings = 0;      // nodes without a page that hold no page below them
    int repeatedTitles = 0;     // siblings whose title another sibling has too
    int pagesWithoutText = 0;   // pages that show nothing but their title
    int redirects = 0;          // records of pages that only send on ("Redirection")
    bool genericTitle = false;  // the set is called "Index", "doc", ...
};

namespace importer {

// The shape of every set imported into the library in `dataRoot`, in branch order.
std::vector<SetShape> shapes(const QString& dataRoot);

// Throws LibraryError when the import cannot be done; the library is then as it was.
ImportReport run(const ImportOptions& options);

// Whether `source` was imported into the library in `dataRoot` and none of its files has
// changed since (their paths, sizes and times).
bool unchanged(const QString& dataRoot, const QString& source);

// Removes the imported set whose branch code or title is `which` from the library in
// `dataRoot`, in one transaction, its pages after it. Throws LibraryError when there is
// no such set, more than one has that title, or the library cannot be written.
RemoveReport remove(const QString& dataRoot, const QString& which);

}  // namespace importer
