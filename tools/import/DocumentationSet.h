#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A documentation set as found on disk: its contents as a tree of entries and its
// keyword index, every path relative to the set's folder. Reading it parses every page
// the contents or the pages reach, once, for its title and its links.
struct SetEntry {
    QString title;
    QString page;  // relative path of its page; empty for a heading
    QString fragment;
    int parent = -1;
    std::vector<int> children;
};

struct SetKeyword {
    QString name;
    QString page;
    QString fragment;
};

struct SetProblem {
    QString file;
    QString reason;
    bool leftOut = true;  // the file is not imported; else a note on a file that is
};

struct DocumentationSet {
    QString kind;       // "Devhelp book" or "HTML folder"
    QString generator;  // what made it, when known: "Sphinx"
    QString identity;   // what names the same set at its next import
    QString folder;     // absolute, canonical
    // How many folders above `folder` its pictures and style sheets may lie: up to a
    // documentation package's own folder (.../share/doc/PACKAGE), else none.
    int assetClimb = 0;
    std::vector<SetEntry> entries;  // entries[0]: the set itself
    std::vector<SetKeyword> keywords;
    std::vector<SetProblem> problems;
    // Pages that only send the reader on, and the page they send to: no records, and a
    // link or a name that leads to one leads to its target.
    QHash<QString, QString> redirects;
    QSet<QString> indexPages;  // pages read for the names they index
    qint64 pageBytes = 0;
    // The folders whose files say whether the set changed, when they are not the
    // source's and the pages' (manual pages: their sections, not the pages rendered).
    QStringList watched;
    // What must live as long as the set: the folder of pages rendered for it.
    std::shared_ptr<void> rendered;

    // Reads a Devhelp book (a .devhelp2 file or a folder holding one) or a folder of
    // HTML pages. Throws LibraryError for a source that is neither.
    static DocumentationSet read(const QString& source, int pageLimit = 50000);

    // A set read, made whole: names of pages that send on name their targets, and what
    // the folder holds but the set does not is told.
    static DocumentationSet finished(DocumentationSet set);

    // The file names of a Devhelp book, in the order Devhelp prefers its forms.
    static const QStringList& bookForms();

    // The pages of the entries, each once, in contents order.
    QStringList pages() const;
    // Keywords that name the same place by the same name again go (the first stays).
    void dropRepeatedKeywords();
    // Every page file of the folder that is no record, no index read for its names and
    // no page that sends on is told as left out.
    void listUnreachedPages();
};
