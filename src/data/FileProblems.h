#pragma once

#include "data/DataFiles.h"

#include <QSet>
#include <QString>

class DatabaseError;
class Dialogs;

// Tells the reader, once per run, about each data file that a feature could not open
// (missing, damaged, or under another key), naming the file. A title-index file that
// is missing is no problem: its letter simply has no entries.
class FileProblems {
public:
    explicit FileProblems(Dialogs& dialogs) : dialogs_(dialogs) {}

    void report(const DataFile& file, const DatabaseError& error);

    static QString message(const DataFile& file, const DatabaseError& error);  // names the file

private:
    Dialogs& dialogs_;
    QSet<QString> told_;  // file ids
};
