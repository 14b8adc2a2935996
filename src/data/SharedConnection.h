#pragma once

#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/Keys.h"
#include "data/Statement.h"

#include <QHash>
#include <QSet>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// The program's one connection, `mainConnection`. It is open on one data file at a time:
// running a statement moves it to the file the statement names and leaves it
// there. Bare table names read that file; "[@<id>].<table>" reads a table of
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
    // Moves the connection to the file the statement reads (when it is elsewhere) and
    // gives that file's handle. Throws as `reopen` does.
    std::shared_ptr<Database> databaseFor(const Statement& st);

    // Told of every file that cannot be opened, or that a statement finds damaged
    // further in, before the error goes on to the operation (the window shows it to
    // the reader).
    using OpenFailureHandler = std::function<void(const DataFile&, const DatabaseError&)>;
    void setOpenFailureHandler(OpenFailureHandler handler) { onOpenFailure_ = std::move(handler); }

    // Resolves external references against `db` and translates the dialect.
    QString prepare(Database& db, const QString& sql);

    QueryResult query(const Statement& st);
    // The page cache of every file's handle, in place of the sizes the program's own
    // connection keeps (a reader that reads each page once needs little).
    void setCacheSize(int kibibytes);
    // Lets go of the pages every handle's cache holds; they are read again when needed.
    void releaseCaches();
    // Statements on every file stop once `flag` is set (see Database::stopWhen).
    void stopWhen(const std::atomic<bool>* flag);
    // The statement's rows handed out one by one (see Database::forEachRow).
    int forEachRow(const Statement& st, const std::function<void(const RowView&)>& each);
    int execute(const Statement& st);
    // Runs `work` as one transaction on the handle of `file`: the statements it runs
    // on that file, and on the files in `reaching` by reference, change all or nothing.
    void transaction(const DataFile& file, const std::vector<const DataFile*>& reaching,
                     const std::function<void()>& work);

    const QString& dataRoot() const { return dataRoot_; }
    QString pathOf(const DataFile& file) const { return dataRoot_ + file.path; }

private:
    std::shared_ptr<Database> handleFor(const DataFile& file);
    // Runs a prepared statement on `db`; a damaged page it meets is told, naming the
    // damaged file.
    template <typename Run> auto reporting(Database& db, const Statement& st, Run&& run);
    // Of the files a statement that met a damaged page reads, the damaged one (the
    // statement's own when none is found).
    std::optional<DataFile> damagedFileOf(Database& db, const Statement& st);
    // The schema name of `file` on `db` ("main" for its own file), attached on first use.
    QString schemaOf(Database& db, const DataFile& file);
    // A file written before searches folded their texts is folded when first met.
    void foldOnce(Database& db, const QString& schema, const DataFile& file);

    QString dataRoot_;
    Keys keys_;
    QHash<QString, std::shared_ptr<Database>> handles_;  // by file id
    std::shared_ptr<Database> current_;
    QString currentId_;
    OpenFailureHandler onOpenFailure_;
    QSet<QString> folded_;   // file ids looked at
    QSet<QString> damaged_;  // file ids found damaged further in
    const std::atomic<bool>* stop_ = nullptr;
    int cacheKiB_ = 0;  // 0: the program's sizes
};
