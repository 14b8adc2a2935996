/*
 * Runs a statement once and keeps all of its rows in memory, walked by a position. Edits go
 * straight to the statement's edit table, through the handle captured at open, and are mirrored in
 * the kept rows. A hidden column ties each kept row to its table row. Deleted rows stay in rows_,
 * flagged in deleted_, so positions never shift. addNew and setField stage values in pending_ and
 * pendingSet_; update writes them, and deleteCurrent and close drop them.
 */
#include "data/Recordset.h"

#include "data/SharedConnection.h"

namespace {
const QString rowidName = QStringLiteral("orlune_rowid");
}

// Closing first leaves no earlier state behind. The query runs before any member is set, so if it
// throws, the recordset stays closed.
void Recordset::open(SharedConnection& conn, const Statement& st)
{
    close();
    QueryResult result = conn.query(st);
    conn_ = &conn;
    // After query, the current handle is the one for the statement's file, so later edits go
    // there.
    db_ = conn.database();
    editTable_ = st.editTable;
    columns_ = std::move(result.columns);
    rows_ = std::move(result.rows);
    deleted_.assign(rows_.size(), false);
    deletedCount_ = 0;
    // Inserting from the last column back lets earlier columns overwrite later ones: "Name" and
    // "NAME" map to column 0.
    for (int i = columns_.size() - 1; i >= 0; --i)
        index_.insert(columns_.at(i).toLower(), i);  // the first of equal names wins
    // Editing needs both an edit table and a returned orlune_rowid column; otherwise -1 makes
    // requireEditable throw.
    rowidColumn_ = editTable_.isEmpty() ? -1 : index_.value(rowidName, -1);
    pos_ = 0;
    open_ = true;
}

void Recordset::close()
{
    open_ = false;
    conn_ = nullptr;
    db_.reset();
    editTable_.clear();
    columns_.clear();
    index_.clear();
    rows_.clear();
    deleted_.clear();
    deletedCount_ = 0;
    rowidColumn_ = -1;
    pos_ = 0;
    adding_ = false;
    pending_.clear();
    pendingSet_.clear();
}

void Recordset::moveFirst()
{
    pos_ = 0;
    while (pos_ < int(rows_.size()) && deleted_[size_t(pos_)])
        ++pos_;
}

void Recordset::moveNext()
{
    // The guard keeps pos_ from passing rows_.size(), the end-of-file position.
    if (pos_ < int(rows_.size()))
        ++pos_;
    while (pos_ < int(rows_.size()) && deleted_[size_t(pos_)])
        ++pos_;
}

QStringList Recordset::columns() const
{
    QStringList out = columns_;
    if (rowidColumn_ >= 0)
        out.removeAt(rowidColumn_);
    return out;
}

bool Recordset::hasField(const QString& name) const
{
    return index_.contains(name.toLower());
}

int Recordset::column(const QString& name) const
{
    auto it = index_.find(name.toLower());
    if (it == index_.end())
        throw DatabaseError(DatabaseError::Kind::Statement, db_ ? db_->path() : QString(),
                            QStringLiteral("记录集中没有字段 %1").arg(name));
    return *it;
}

const QVariantList& Recordset::currentRow() const
{
    // A deleted row stays current, but reading it throws here.
    if (eof() || deleted_[size_t(pos_)])
        throw DatabaseError(DatabaseError::Kind::Statement, db_ ? db_->path() : QString(),
                            QStringLiteral("记录集没有当前记录"));
    return rows_[size_t(pos_)];
}

QVariant Recordset::field(const QString& name) const
{
    return value(column(name));
}

QVariant Recordset::value(int c) const
{
    // Staged values are read first, so a set field reads back before update. While adding, unset
    // fields read as null instead of falling through to the current row.
    if (!pending_.isEmpty() && pendingSet_.at(c))
        return pending_.at(c);
    if (adding_)
        return QVariant();
    return currentRow().at(c);
}

QString Recordset::text(const QString& name) const
{
    const QVariant v = field(name);
    return v.isNull() ? QString() : v.toString();
}

void Recordset::requireEditable() const
{
    if (!open_ || rowidColumn_ < 0)
        throw DatabaseError(DatabaseError::Kind::Statement, db_ ? db_->path() : QString(),
                            QStringLiteral("记录集不能修改"));
}

void Recordset::addNew()
{
    requireEditable();
    adding_ = true;
    // Replaces any staged change to the current row without writing it.
    pending_ = QVariantList(columns_.size());
    pendingSet_ = QList<bool>(columns_.size(), false);
}

void Recordset::setField(const QString& name, const QVariant& value)
{
    requireEditable();
    const int c = column(name);
    if (c == rowidColumn_)
        return;
    if (pending_.isEmpty()) {
        // Throws when there is no row to change; while adding, pending_ is already filled, so this
        // is skipped.
        currentRow();  // there must be a row to change
        pending_ = QVariantList(columns_.size());
        pendingSet_ = QList<bool>(columns_.size(), false);
    }
    pending_[c] = value;
    pendingSet_[c] = true;
}

void Recordset::update()
{
    requireEditable();
    if (pending_.isEmpty())
        return;
    QStringList names;
    QVariantList values;
    for (int c = 0; c < columns_.size(); ++c) {
        if (pendingSet_.at(c)) {
            names << columns_.at(c);
            values << pending_.at(c);
        }
    }
    // Resolves any file references in the edit table to schema names on the handle used at open.
    const QString table = conn_->prepare(*db_, editTable_);
    if (adding_) {
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        const QString sql = names.isEmpty()
            ? QStringLiteral("insert into %1 default values").arg(table)
            : QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        db_->execute(sql, values);
        // The kept row holds only the set values and the new rowid; columns filled by the table's
        // defaults read as null here. The new row becomes current.
        QVariantList row(columns_.size());
        for (int c = 0; c < columns_.size(); ++c)
            if (pendingSet_.at(c))
                row[c] = pending_.at(c);
        row[rowidColumn_] = db_->lastInsertRowId();
        rows_.push_back(row);
        deleted_.push_back(false);
        pos_ = int(rows_.size()) - 1;
    } else if (!names.isEmpty()) {
        QStringList sets;
        for (const QString& n : names)
            sets << n + QStringLiteral("=?");
        // The row is matched by its rowid; only the set columns change.
        values << currentRow().at(rowidColumn_);
        db_->execute(QStringLiteral("update %1 set %2 where rowid=?").arg(table, sets.join(QLatin1Char(','))), values);
        QVariantList& row = rows_[size_t(pos_)];
        for (int c = 0; c < columns_.size(); ++c)
            if (pendingSet_.at(c))
                row[c] = pending_.at(c);
    }
    // Reached only after a successful write, so a failed execute leaves the staged values in
    // place.
    adding_ = false;
    pending_.clear();
    pendingSet_.clear();
}

void Recordset::deleteCurrent()
{
    requireEditable();
    // On a row that was already deleted, currentRow throws, so deletedCount_ is never counted
    // twice.
    const QVariant rowid = currentRow().at(rowidColumn_);
    const QString table = conn_->prepare(*db_, editTable_);
    db_->execute(QStringLiteral("delete from %1 where rowid=?").arg(table), {rowid});
    deleted_[size_t(pos_)] = true;
    ++deletedCount_;
    adding_ = false;
    pending_.clear();
    pendingSet_.clear();
}
