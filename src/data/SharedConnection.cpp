#include "data/SharedConnection.h"

#include "common/ErrorLog.h"
#include "data/FoldedColumns.h"
#include "data/ImportLock.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {
// Room for the code and title indexes of two centers of 100 000 records.
constexpr int contentCacheKiB = 32 * 1024;
}  // namespace

SharedConnection::SharedConnection(QString dataRoot, Keys keys) : dataRoot_(std::move(dataRoot)), keys_(std::move(keys))
{
}

void SharedConnection::setCacheSize(int kibibytes)
{
    cacheKiB_ = kibibytes;
    for (const std::shared_ptr<Database>& db : std::as_const(handles_))
        db->setCacheSize(kibibytes);
}

void SharedConnection::releaseCaches()
{
    for (const std::shared_ptr<Database>& db : std::as_const(handles_))
        db->releaseCache();
}

void SharedConnection::stopWhen(const std::atomic<bool>* flag)
{
    stop_ = flag;
    for (const std::shared_ptr<Database>& db : std::as_const(handles_))
        db->stopWhen(flag);
}

std::shared_ptr<Database> SharedConnection::handleFor(const DataFile& file)
{
    const QString path = pathOf(file);
    auto it = handles_.find(file.id);
    if (it != handles_.end()) {
        // A kept handle would still read a file that has been removed since.
        if (QFileInfo::exists(path))
            return *it;
        handles_.erase(it);
    }
    try {
        auto db = Database::open(path, keys_.get(file.key));
        db->setImportUnderWay([root = dataRoot_] { return importlock::held(root); });
        // The directories and title searches read the content file's indexes again and
        // again; a cache smaller than one of them decrypts every page on each read.
        // Pages come into the cache only as they are read.
        // A search database's title index is read whole by the batch search in the same way.
        if (cacheKiB_ > 0)
            db->setCacheSize(cacheKiB_);
        else if (file.id == datafiles::content().id || file.id.startsWith(QLatin1String("search-")))
            db->setCacheSize(contentCacheKiB);
        foldOnce(*db, QStringLiteral("main"), file);
        if (stop_)
            db->stopWhen(stop_);
        handles_.insert(file.id, db);
        return db;
    } catch (const DatabaseError& e) {
        if (onOpenFailure_)
            onOpenFailure_(file, e);
        throw;
    }
}

void SharedConnection::foldOnce(Database& db, const QString& schema, const DataFile& file)
{
    if (folded_.contains(file.id))
        return;
    try {
        foldedcolumns::ensure(db, schema, file);
    } catch (const DatabaseError& e) {
        // A library that cannot be written is read as it is; searches of this file
        // then fail and say so.
        errorlog::report(QStringLiteral("检索文字未能转换：") + pathOf(file), e.message());
    }
    folded_.insert(file.id);
}

void SharedConnection::reopen(const DataFile& file)
{
    close();
    current_ = handleFor(file);
    currentId_ = file.id;
}

void SharedConnection::close()
{
    current_.reset();
    currentId_.clear();
}

std::shared_ptr<Database> SharedConnection::database() const
{
    if (!current_)
        throw DatabaseError(DatabaseError::Kind::Closed, QString(), QStringLiteral("数据库连接未打开"));
    return current_;
}

std::shared_ptr<Database> SharedConnection::databaseFor(const Statement& st)
{
    if (!current_ || currentId_ != st.fileId) {
        const auto file = datafiles::byId(st.fileId);
        if (!file)
            throw DatabaseError(DatabaseError::Kind::Statement, QString(),
                                QStringLiteral("语句引用了未知的数据文件：%1").arg(st.fileId));
        reopen(*file);
    }
    return current_;
}

QString SharedConnection::schemaOf(Database& db, const DataFile& file)
{
    const QString path = pathOf(file);
    if (path == db.path())
        return QStringLiteral("main");
    const QString schema = QStringLiteral("x_") + QString(file.id).replace(QLatin1Char('-'), QLatin1Char('_'));
    try {
        db.attach(schema, path, keys_.get(file.key));
        foldOnce(db, schema, file);
    } catch (const DatabaseError& e) {
        if (onOpenFailure_)
            onOpenFailure_(file, e);
        throw;
    }
    return schema;
}

QString SharedConnection::prepare(Database& db, const QString& sql)
{
    static const QRegularExpression ref(QStringLiteral("\\[@([A-Za-z0-9-]+)\\]\\."));
    QString out;
    qsizetype last = 0;
    auto it = ref.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString id = m.captured(1).toLower();
        const auto file = datafiles::byId(id);
        if (!file)
            throw DatabaseError(DatabaseError::Kind::Statement, QString(),
                                QStringLiteral("语句引用了未知的数据文件：%1").arg(id));
        out += sql.mid(last, m.capturedStart() - last);
        out += schemaOf(db, *file) + QLatin1Char('.');
        last = m.capturedEnd();
    }
    out += sql.mid(last);
    return sqldialect::translate(out);
}

template <typename Run> auto SharedConnection::reporting(Database& db, const Statement& st, Run&& run)
{
    try {
        return run();
    } catch (const DatabaseError& e) {
        // The first page of a file is read when it opens; damage further in shows only
        // when a statement reaches it, and the engine names no file: the one found
        // damaged among those the statement reads is told, and named by the error.
        if (e.kind() != DatabaseError::Kind::Damaged)
            throw;
        const std::optional<DataFile> file = damagedFileOf(db, st);
        if (!file)
            throw;
        const DatabaseError named = DatabaseError::damaged(pathOf(*file), e.code());
        if (onOpenFailure_)
            onOpenFailure_(*file, named);
        throw named;
    }
}

std::optional<DataFile> SharedConnection::damagedFileOf(Database& db, const Statement& st)
{
    std::vector<DataFile> reads;
    if (const auto own = datafiles::byId(st.fileId))
        reads.push_back(*own);
    static const QRegularExpression ref(QStringLiteral("\\[@([A-Za-z0-9-]+)\\]\\."));
    for (auto it = ref.globalMatch(st.sql); it.hasNext();) {
        const auto file = datafiles::byId(it.next().captured(1).toLower());
        if (file && std::none_of(reads.begin(), reads.end(), [&](const DataFile& f) { return f.id == file->id; }))
            reads.push_back(*file);
    }
    if (reads.size() <= 1)
        return reads.empty() ? std::nullopt : std::optional<DataFile>(reads.front());
    for (const DataFile& f : reads)
        if (damaged_.contains(f.id))
            return f;
    // Each file is checked once, on the handle the statement ran on.
    for (const DataFile& f : reads) {
        bool sound = false;
        try {
            const QueryResult check =
                db.query(QStringLiteral("pragma ") + schemaOf(db, f) + QStringLiteral(".quick_check(1)"));
            sound = !check.rows.empty() && check.rows.front().value(0).toString() == QLatin1String("ok");
        } catch (const DatabaseError&) {
            sound = false;
        }
        if (!sound) {
            damaged_.insert(f.id);
            return f;
        }
    }
    return reads.front();
}

QueryResult SharedConnection::query(const Statement& st)
{
    auto db = databaseFor(st);
    const QString sql = prepare(*db, st.sql);
    return reporting(*db, st, [&] { return db->query(sql, st.params); });
}

int SharedConnection::forEachRow(const Statement& st, const std::function<void(const RowView&)>& each)
{
    auto db = databaseFor(st);
    const QString sql = prepare(*db, st.sql);
    return reporting(*db, st, [&] { return db->forEachRow(sql, st.params, each); });
}

int SharedConnection::execute(const Statement& st)
{
    auto db = databaseFor(st);
    const QString sql = prepare(*db, st.sql);
    return reporting(*db, st, [&] { return db->execute(sql, st.params); });
}

void SharedConnection::transaction(const DataFile& file, const std::vector<const DataFile*>& reaching,
                                   const std::function<void()>& work)
{
    auto db = databaseFor(Statement().on(file));
    for (const DataFile* other : reaching)
        schemaOf(*db, *other);  // a file cannot be attached inside a transaction
    db->execute(QStringLiteral("begin"));
    try {
        work();
        db->execute(QStringLiteral("commit"));
    } catch (...) {
        try {
            db->execute(QStringLiteral("rollback"));
        } catch (const DatabaseError&) {
            // the failure that ended the work is the one to tell
        }
        throw;
    }
}
