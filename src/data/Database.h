#pragma once

#include "common/WriteProblem.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A failure of the data layer. The text names the file, never its key.
class DatabaseError : public std::runtime_error {
public:
    enum class Kind {
        Missing,       // the file does not exist
        Unreadable,    // it exists but cannot be opened or read
        NotADatabase,  // wrong key, or not a data file at all (corrupt)
        Damaged,       // opened, but a page further in is damaged
        Closed,        // the connection is not open
        Statement,     // the statement failed (bad SQL, missing table, a full disk, ...)
    };

    // `code` is the engine's (extended) result code, `systemError` the error number of
    // the file operation behind it; both 0 when there is none.
    DatabaseError(Kind kind, const QString& file, const QString& message, int code = 0, int systemError = 0);
    // A page of the file further in is damaged.
    static DatabaseError damaged(const QString& file, int code = 0);

    Kind kind() const { return kind_; }
    QString file() const { return file_; }
    // The statement met the lock of an import under way (see Database::setImportUnderWay).
    void setMetImport() { metImport_ = true; }
    QString message() const { return message_; }
    int code() const { return code_; }
    // The statement was stopped on purpose (see Database::stopWhen).
    bool stopped() const;

    // Why a write that ended with this error did not happen, in the reader's words.
    WriteProblem writeProblem() const;

private:
    Kind kind_;
    QString file_;
    QString message_;
    int code_;
    int systemError_;
    bool metImport_ = false;
};

// Rows of one statement, read whole.
struct QueryResult {
    QStringList columns;
    std::vector<QVariantList> rows;
};

// The row a statement stands on while it is stepped, read in place: nothing of it
// is kept unless asked for.
class RowView {
public:
    explicit RowView(sqlite3_stmt* stmt) : stmt_(stmt) { }
    // The first column of that name (in any case); -1 when there is none.
    int column(const QString& name) const;
    bool isNull(int column) const;
    QString text(int column) const;  // NULL gives a null text
    // The text's length in UTF-16 units, without making the text; -1 for NULL.
    qsizetype textLength(int column) const;

private:
    sqlite3_stmt* stmt_;
};

// One open, password-protected data file (SQLCipher). Registers the functions the
// program's SQL relies on: len(x) and orlune_right(x, n) (the statement text's
// right(x, n), see sqldialect::translate).
class Database {
public:
    // Opens an existing file with its key; throws DatabaseError when the file is
    // missing, unreadable, corrupt or keyed differently. Never creates a file.
    static std::shared_ptr<Database> open(const QString& path, const QString& key);
    // Creates a new, empty file with the key (for the library builder).
    static std::shared_ptr<Database> create(const QString& path, const QString& key);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }

    QueryResult query(const QString& sql, const QVariantList& params = {});
    // Runs a query and hands its rows to `each` one by one as they are stepped; for
    // long reads that would otherwise hold every row. Gives the number of rows.
    int forEachRow(const QString& sql, const QVariantList& params, const std::function<void(const RowView&)>& each);
    // Runs a statement that returns no rows; gives the number of rows changed.
    int execute(const QString& sql, const QVariantList& params = {});
    // Runs one statement once per row of values, prepared once (bulk inserts).
    void executeMany(const QString& sql, const std::vector<QVariantList>& rows);

    // A statement prepared once and run row after row, for writers that make their
    // rows one at a time and should not hold them all.
    class Repeated {
    public:
        Repeated(Database& db, const QString& sql);
        ~Repeated();
        Repeated(const Repeated&) = delete;
        Repeated& operator=(const Repeated&) = delete;
        void run(const QVariantList& values);
        QueryResult query(const QVariantList& values);

    private:
        Database& db_;
        sqlite3_stmt* stmt_;
    };

    qint64 lastInsertRowId() const;

    // Throws DatabaseError(Damaged) naming `path` when the file attached as `schema`
    // holds a view or a trigger that reads: no file of the program's does.
    void refuseForeignSchema(const QString& schema, const QString& path);
    // How much of the file's decrypted pages stay in memory between statements.
    void setCacheSize(int kibibytes);
    // Gives the decrypted pages kept in memory back; they are read again as needed.
    void releaseCache();

    // While `underWay()` says an import is writing to the library (for minutes, holding
    // its files), a statement that meets a lock gives up at once instead of waiting up
    // to 3 s for it (the window would freeze), and its error says so.
    void setImportUnderWay(std::function<bool()> underWay);
    // A statement under way stops (DatabaseError) once `flag` is set, from any thread:
    // a read another thread no longer needs ends at once.
    void stopWhen(const std::atomic<bool>* flag);

    // Makes another file reachable under `alias`; attaching the same alias again is
    // free. Throws DatabaseError naming that file when it cannot be attached.
    void attach(const QString& alias, const QString& path, const QString& key);
    bool isAttached(const QString& alias) const { return attached_.contains(alias); }
    // "main" and the aliases of the files attached.
    QStringList schemas() const { return QStringList{QStringLiteral("main")} + attached_.keys(); }

private:
    Database(sqlite3* db, QString path);
    [[noreturn]] void fail(const QString& what, int rc) const;
    sqlite3_stmt* prepare(const QString& sql) const;

    static int busy(void* self, int count);

    sqlite3* db_;
    QString path_;
    QHash<QString, QString> attached_;  // alias -> path
    std::function<bool()> importUnderWay_;
    mutable bool metImport_ = false;  // the last wait for a lock gave up for an import
};
