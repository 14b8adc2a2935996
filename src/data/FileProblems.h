#pragma once

#include "data/DataFiles.h"

#include <QObject>
#include <QSet>
#include <QString>

class DatabaseError;
class Dialogs;

// Tells the reader, once per run, about each data file that a feature could not open
// (missing, damaged, or under another key) or that a statement found damaged further
// in, naming the file. A title-index file that is missing is no problem: its letter
// simply has no entries.
//
// The message box comes once the event at hand is over: it must not run its own event
// loop in the middle of a statement.
class FileProblems : public QObject {
    Q_OBJECT
public:
    explicit FileProblems(Dialogs& dialogs) : dialogs_(dialogs) { }

    void report(const DataFile& file, const DatabaseError& error);

    static QString message(const DataFile& file, const DatabaseError& error);  // names the file

private:
    Dialogs& dialogs_;
    QSet<QString> told_;  // file ids
};
