#pragma once

#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/Keys.h"
#include "data/Statement.h"

#include <QHash>
#include <memory>
#include <optional>

// The program's one connection, `mainconn`. It is open on one data file at a time:
// an operation that needs a file moves the connection there (`reopen`) and leaves it
// there. Bare table names read the file it is on; "[@<id>].<table>" reads a table of
// another file whatever file the connection is on.
//
// Opening a keyed file costs a key derivation, so handles are kept once opened and a
// move only switches to the file's handle; each handle attaches another file once.
class SharedConnection {
public:
    SharedConnection(QString dataRoot, Keys keys);

    // Moves the connection to the file. On failure it is left closed and the error
    // (naming the file) is thrown.
    void reopen(const DataFile& file);
    void close();
    bool isOpen() const { return current_ != nullptr; }
    // The file the connection is on; empty when closed.
    QString currentFileId() const { return isOpen() ? currentId_ : QString(); }

    // The handle the connection is on; throws DatabaseError(Closed) when closed.
    std::shared_ptr<Database> database() const;

    // Resolves external references against `db` and translates the dialect.
    QString prepare(Database& db, const QString& sql);

    QueryResult query(const Statement& st);
    int execute(const Statement& st);

    const QString& dataRoot() const { return dataRoot_; }
    QString pathOf(const DataFile& file) const { return dataRoot_ + file.path; }

private:
    std::shared_ptr<Database> handleFor(const DataFile& file);

    QString dataRoot_;
    Keys keys_;
    QHash<QString, std::shared_ptr<Database>> handles_;  // by file id
    std::shared_ptr<Database> current_;
    QString currentId_;
};
