#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "data/KeyDerivation.h"
#include "data/LibraryFormat.h"

#include "data/Database.h"

#include <QRegularExpression>

#include "common/FoldText.h"

#include "common/VectorState.h"

#include <QDir>
#include <QFileInfo>

DatabaseError::DatabaseError(Kind kind, const QString& file, const QString& message, int code, int systemError)
    : std::runtime_error(message.toStdString()), kind_(kind), file_(file), message_(message), code_(code),
      systemError_(systemError)
{
}

DatabaseError DatabaseError::damaged(const QString& file, int code)
{
    return DatabaseError(Kind::Damaged, file, QStringLiteral("数据文件已损坏：%1").arg(QDir::toNativeSeparators(file)),
                         code);
}

WriteProblem DatabaseError::writeProblem() const
{
    using W = WriteProblem::Kind;
    const auto told = [this](W kind, const QString& reason = {}) {
        WriteProblem p = WriteProblem::of(kind, message_);
        if (!reason.isEmpty())
            p.reason = reason;
        return p;
    };
    const auto unusable = [](WriteProblem p) {
        p.fileUnusable = true;
        return p;
    };
    switch (kind_) {
    case Kind::Missing:
        return unusable(told(W::Other, QStringLiteral("找不到数据文件")));
    case Kind::Unreadable:
        return unusable(told(W::Other, QStringLiteral("数据文件无法读取")));
    case Kind::NotADatabase:
    case Kind::Damaged:
        return unusable(told(W::Damaged));
    case Kind::Closed:
        return told(W::Other, QStringLiteral("数据库连接未打开"));
    case Kind::Statement:
        break;
    }
    switch (code_ & 0xff) {
    case SQLITE_FULL:
        return told(W::DiskFull);
    case SQLITE_READONLY:
        // A file the user may write in a folder he may not (no journal can be made there).
        return told(code_ == SQLITE_READONLY_DIRECTORY ? W::NoPermission : W::ReadOnly);
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return told(W::NoPermission);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return told(W::Damaged);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return told(W::Other,
                    metImport_ ? QStringLiteral("资料库正在导入文档，请导入完成后再试")
                               : QStringLiteral("数据文件正被另一个程序使用"));
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR: {
        // The engine keeps the error number of the file operation for these two.
        if (systemError_ != 0) {
            WriteProblem p = WriteProblem::fromErrno(systemError_);
            if (p.kind != W::Other || (code_ & 0xff) == SQLITE_IOERR) {
                p.detail = message_;
                return p;
            }
        }
        // A journal that cannot be made beside the file: mostly a folder the user may not write.
        return told((code_ & 0xff) == SQLITE_CANTOPEN ? W::NoPermission : W::Other);
    }
    default:
        return told(W::Other);
    }
}

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// len(x): number of characters of the text; NULL stays NULL.
void sqlLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char16_t*>(sqlite3_value_text16(argv[0]));
    const int bytes = sqlite3_value_bytes16(argv[0]);
    sqlite3_result_int(ctx, text ? bytes / 2 : 0);
}

// right(x, n): the last n characters of the text; NULL stays NULL.
void sqlRight(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const QChar*>(sqlite3_value_text16(argv[0]));
    const int len = sqlite3_value_bytes16(argv[0]) / 2;
    const QString s(text, len);
    const QByteArray out = s.right(qMax(0, sqlite3_value_int(argv[1]))).toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// orlune_fold(x): the text as searches compare it (a library written before texts
// were folded is folded once with it); NULL stays NULL.
void sqlFold(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const QChar*>(sqlite3_value_text16(argv[0]));
    const QByteArray out = foldtext::fold(QString(text, sqlite3_value_bytes16(argv[0]) / 2)).toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void bindAll(sqlite3_stmt* stmt, const QVariantList& params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        const int pos = i + 1;
        if (v.isNull()) {
            sqlite3_bind_null(stmt, pos);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::ULongLong:
            sqlite3_bind_int64(stmt, pos, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(stmt, pos, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(stmt, pos, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(stmt, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
}

QVariant columnValue(sqlite3_stmt* stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i)));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                          sqlite3_column_bytes(stmt, i)));
    }
}

// `key` is the engine's key text (libraryformat::keyFor); `oldFormat` reads a file as an
// earlier release wrote it, keyed with the passphrase itself.
sqlite3* openHandle(const QString& path, const QString& key, int flags, bool oldFormat = false)
{
    libraryformat::settle();
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    int rc = sqlite3_open_v2(file.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        throw DatabaseError(DatabaseError::Kind::Unreadable, path,
                            QStringLiteral("数据文件无法打开：%1").arg(native(path)));
    }
    const QByteArray k = key.toUtf8();
    sqlite3_key(db, k.constData(), int(k.size()));
    if (oldFormat)
        sqlite3_exec(db, "pragma cipher_compatibility = 3", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, 3000);
    // Decrypted pages stay in memory between statements: directories are read again
    // and again as the reader switches views.
    sqlite3_exec(db, "pragma cache_size = -8000", nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "len", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlLen, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "orlune_right", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlRight, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(db, "orlune_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlFold, nullptr,
                               nullptr, nullptr);
    return db;
}

}  // namespace

Database::Database(sqlite3* db, QString path) : db_(db), path_(std::move(path))
{
}

Database::~Database()
{
    sqlite3_close_v2(db_);
}

namespace {

// The key is only checked when the first page is read.
int firstRead(sqlite3* handle)
{
    sqlite3_stmt* probe = nullptr;
    int rc = sqlite3_prepare_v2(handle, "select count(*) from sqlite_master", -1, &probe, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(probe);
    sqlite3_finalize(probe);
    return rc;
}

}  // namespace

std::shared_ptr<Database> Database::open(const QString& path, const QString& key)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw DatabaseError(DatabaseError::Kind::Missing, path, QStringLiteral("数据文件不存在：%1").arg(native(path)));
    if (!info.isFile() || !info.isReadable())
        throw DatabaseError(DatabaseError::Kind::Unreadable, path,
                            QStringLiteral("数据文件无法读取：%1").arg(native(path)));

    // A file an earlier release wrote is upgraded once (or else read as it is). Such a
    // file does not begin with the library's salt: it is tried first in the old form,
    // which costs less than deriving a key for its own salt.
    libraryformat::Upgrade upgraded = libraryformat::Upgrade::NotNeeded;
    if (libraryformat::saltOf(path) != keyderivation::librarySalt(key))
        upgraded = libraryformat::upgrade(path, key);
    const bool old = upgraded == libraryformat::Upgrade::Failed;
    sqlite3* handle = openHandle(path, old ? key : libraryformat::keyFor(path, key), SQLITE_OPEN_READWRITE, old);
    const int rc = firstRead(handle);
    std::shared_ptr<Database> db(new Database(handle, path));
    if (rc != SQLITE_ROW) {
        if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT)
            throw DatabaseError(DatabaseError::Kind::NotADatabase, path,
                                QStringLiteral("数据文件无法读取（密钥不符或文件已损坏）：%1").arg(native(path)));
        throw DatabaseError(DatabaseError::Kind::Unreadable, path,
                            QStringLiteral("数据文件无法读取：%1").arg(native(path)));
    }
    db->refuseForeignSchema(QStringLiteral("main"), path);
    return db;
}

void Database::refuseForeignSchema(const QString& schema, const QString& path)
{
    // A data file from elsewhere may hold a view or a trigger that reads without end (a
    // recursive query): the program's own files hold no view, and their triggers read
    // nothing. Such a file is refused as a damaged one.
    static const QRegularExpression reads(QStringLiteral("\\b(select|with)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QueryResult found = query(QStringLiteral("select type, name, sql from ") + schema
                                    + QStringLiteral(".sqlite_master where type in ('view', 'trigger')"));
    for (const QVariantList& r : found.rows) {
        const bool view = r.value(0).toString() == QLatin1String("view");
        if (view || reads.match(r.value(2).toString()).hasMatch())
            throw DatabaseError(DatabaseError::Kind::Damaged, path,
                                QStringLiteral("数据文件含有程序不会建立的%1（%2），不予读取：%3")
                                    .arg(view ? QStringLiteral("视图") : QStringLiteral("触发器"),
                                         r.value(1).toString(), native(path)));
    }
}

std::shared_ptr<Database> Database::create(const QString& path, const QString& key)
{
    sqlite3* handle = openHandle(path, libraryformat::keyFor(path, key), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    return std::shared_ptr<Database>(new Database(handle, path));
}

void Database::fail(const QString& what, int rc) const
{
    const QString detail = QString::fromUtf8(sqlite3_errmsg(db_));
    int code = sqlite3_extended_errcode(db_);
    if ((code & 0xff) != (rc & 0xff))
        code = rc;
    const int primary = code & 0xff;
    // The engine's error number is only that of the failed operation for these codes.
    const int system = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR ? sqlite3_system_errno(db_) : 0;
    if (primary == SQLITE_NOTADB)
        throw DatabaseError(DatabaseError::Kind::NotADatabase, path_,
                            QStringLiteral("数据文件无法读取（密钥不符或文件已损坏）：%1").arg(native(path_)), code);
    if (primary == SQLITE_CORRUPT)
        throw DatabaseError::damaged(path_, code);
    DatabaseError error(DatabaseError::Kind::Statement, path_,
                        QStringLiteral("%1失败（%2）：%3").arg(what, native(path_), detail), code, system);
    if (primary == SQLITE_BUSY && metImport_)
        error.setMetImport();
    metImport_ = false;
    throw error;
}

bool DatabaseError::stopped() const
{
    return (code_ & 0xff) == SQLITE_INTERRUPT;
}

void Database::stopWhen(const std::atomic<bool>* flag)
{
    sqlite3_progress_handler(
        db_, flag ? 1000 : 0,
        [](void* f) { return static_cast<const std::atomic<bool>*>(f)->load(std::memory_order_relaxed) ? 1 : 0; },
        const_cast<std::atomic<bool>*>(flag));
}

void Database::setImportUnderWay(std::function<bool()> underWay)
{
    importUnderWay_ = std::move(underWay);
    sqlite3_busy_handler(db_, &Database::busy, this);
}

// The busy timeout's wait (3 s), cut short when the lock is an import's: an import
// holds it for minutes. A few tries still ride out the moment of an import's commit.
int Database::busy(void* self, int count)
{
    auto* db = static_cast<Database*>(self);
    constexpr int pause = 10;  // ms
    if (count == 0)
        db->metImport_ = false;
    if (count >= 3000 / pause)
        return 0;
    if (count >= 100 / pause && db->importUnderWay_()) {
        db->metImport_ = true;
        return 0;
    }
    sqlite3_sleep(pause);
    return 1;
}

sqlite3_stmt* Database::prepare(const QString& sql) const
{
    // The engine's scans are the heaviest SSE code the program runs.
    vectorstate::clearUpperHalves();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt, nullptr);
    if (rc == SQLITE_ERROR) {
        // The schema this handle knows may be older than the file (another handle
        // changed it): reading the schema table brings it up to date; try once more.
        sqlite3_finalize(stmt);
        stmt = nullptr;
        sqlite3_exec(db_, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
        rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt, nullptr);
    }
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail(QStringLiteral("语句"), rc);
    }
    return stmt;
}

namespace {
// The rows of a prepared and bound statement; the step's result code in `rc`.
QueryResult stepAll(sqlite3_stmt* stmt, int& rc)
{
    QueryResult result;
    const int n = sqlite3_column_count(stmt);
    result.columns.reserve(n);
    for (int i = 0; i < n; ++i)
        result.columns << QString::fromUtf8(sqlite3_column_name(stmt, i));
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.append(columnValue(stmt, i));
        result.rows.push_back(std::move(row));
    }
    return result;
}
}  // namespace

QueryResult Database::query(const QString& sql, const QVariantList& params)
{
    sqlite3_stmt* stmt = prepare(sql);
    int rc = SQLITE_OK;
    bindAll(stmt, params);
    QueryResult result = stepAll(stmt, rc);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("语句"), rc);
    return result;
}

int Database::forEachRow(const QString& sql, const QVariantList& params,
                         const std::function<void(const RowView&)>& each)
{
    sqlite3_stmt* stmt = prepare(sql);
    bindAll(stmt, params);
    const RowView row(stmt);
    int rows = 0;
    int rc = SQLITE_OK;
    try {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            each(row);
            ++rows;
        }
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("语句"), rc);
    return rows;
}

int RowView::column(const QString& name) const
{
    const int n = sqlite3_column_count(stmt_);
    for (int i = 0; i < n; ++i) {
        if (name.compare(QString::fromUtf8(sqlite3_column_name(stmt_, i)), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool RowView::isNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

QString RowView::text(int column) const
{
    // A NULL value has no text (the engine gives no pointer).
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(stmt_, column)) : QString();
}

qsizetype RowView::textLength(int column) const
{
    const auto* bytes = sqlite3_column_text(stmt_, column);
    if (!bytes)
        return -1;
    const int n = sqlite3_column_bytes(stmt_, column);
    qsizetype units = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char b = bytes[i];
        if ((b & 0xC0) != 0x80)
            units += b >= 0xF0 ? 2 : 1;  // four-byte sequences are surrogate pairs
    }
    return units;
}

int Database::execute(const QString& sql, const QVariantList& params)
{
    query(sql, params);
    return sqlite3_changes(db_);
}

void Database::executeMany(const QString& sql, const std::vector<QVariantList>& rows)
{
    Repeated statement(*this, sql);
    for (const QVariantList& row : rows)
        statement.run(row);
}

Database::Repeated::Repeated(Database& db, const QString& sql) : db_(db), stmt_(db.prepare(sql))
{
}

Database::Repeated::~Repeated()
{
    sqlite3_finalize(stmt_);
}

void Database::Repeated::run(const QVariantList& values)
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    bindAll(stmt_, values);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) { }
    if (rc != SQLITE_DONE)
        db_.fail(QStringLiteral("语句"), rc);
}

QueryResult Database::Repeated::query(const QVariantList& values)
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    bindAll(stmt_, values);
    int rc = SQLITE_OK;
    QueryResult result = stepAll(stmt_, rc);
    if (rc != SQLITE_DONE)
        db_.fail(QStringLiteral("语句"), rc);
    return result;
}

void Database::setCacheSize(int kibibytes)
{
    execute(QStringLiteral("pragma cache_size = %1").arg(-kibibytes));
}

void Database::releaseCache()
{
    sqlite3_db_release_memory(db_);
}

qint64 Database::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(db_);
}

void Database::attach(const QString& alias, const QString& path, const QString& key)
{
    if (attached_.value(alias) == path)
        return;
    const QFileInfo info(path);
    if (!info.exists())
        throw DatabaseError(DatabaseError::Kind::Missing, path, QStringLiteral("数据文件不存在：%1").arg(native(path)));
    if (!info.isFile() || !info.isReadable())
        throw DatabaseError(DatabaseError::Kind::Unreadable, path,
                            QStringLiteral("数据文件无法读取：%1").arg(native(path)));
    if (attached_.contains(alias)) {
        query(QStringLiteral("detach database ") + alias);
        attached_.remove(alias);
    }
    // `old`: the file as an earlier release wrote it, keyed with the passphrase itself.
    // Errors while attaching name the attached file, not this handle's own.
    const auto notReadable = [&] {
        return DatabaseError(DatabaseError::Kind::NotADatabase, path,
                             QStringLiteral("数据文件无法读取（密钥不符或文件已损坏）：%1").arg(native(path)));
    };
    const auto attachAs = [&](bool old) {
        try {
            query(QStringLiteral("attach database ? as ") + alias + QStringLiteral(" key ?"),
                  {path, old ? key : libraryformat::keyFor(path, key)});
        } catch (const DatabaseError& e) {
            if (e.kind() == DatabaseError::Kind::NotADatabase || e.kind() == DatabaseError::Kind::Damaged)
                throw notReadable();
            throw;
        }
        try {
            if (old)
                query(QStringLiteral("pragma ") + alias + QStringLiteral(".cipher_compatibility = 3"));
            query(QStringLiteral("select count(*) from ") + alias + QStringLiteral(".sqlite_master"));
            return true;
        } catch (const DatabaseError&) {
            try {
                query(QStringLiteral("detach database ") + alias);
            } catch (const DatabaseError&) {
            }
            return false;
        }
    };
    // A file an earlier release wrote is upgraded once (or else read as it is); see open.
    libraryformat::Upgrade upgraded = libraryformat::Upgrade::NotNeeded;
    if (libraryformat::saltOf(path) != keyderivation::librarySalt(key))
        upgraded = libraryformat::upgrade(path, key);
    const bool attached = attachAs(upgraded == libraryformat::Upgrade::Failed);
    if (!attached)
        throw notReadable();
    try {
        refuseForeignSchema(alias, path);
    } catch (const DatabaseError& e) {
        query(QStringLiteral("detach database ") + alias);
        if (e.kind() == DatabaseError::Kind::Damaged && e.file() != path)
            throw DatabaseError::damaged(path, e.code());
        throw;
    }
    attached_.insert(alias, path);
}
