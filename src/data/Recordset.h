#pragma once

#include "data/Database.h"
#include "data/Statement.h"

#include <QHash>
#include <QVariant>
#include <memory>

class SharedConnection;

// The rows of one statement, walked with a cursor: row count right after opening,
// move first / next, end of file, fields by name (any case). A field that is NULL
// gives a null QVariant, distinct from an empty text.
//
// A recordset opened on an editable statement (Statement::forEdit) also changes its
// table: add a new row, set fields, update, delete the current row. Changes go to
// the file the recordset was opened on, wherever the connection has moved since.
class Recordset {
public:
    // Closes the recordset if open, then runs the statement on the connection.
    void open(SharedConnection& conn, const Statement& st);
    void close();
    bool isOpen() const { return open_; }

    int recordCount() const { return open_ ? int(rows_.size()) - deletedCount_ : 0; }
    bool eof() const { return !open_ || pos_ >= int(rows_.size()); }
    // Deleted rows are passed over; a row just deleted stays current until a move.
    void moveFirst();
    void moveNext();
    int position() const { return pos_; }

    QStringList columns() const;
    bool hasField(const QString& name) const;
    // Throws DatabaseError when the field does not exist or there is no current row.
    QVariant field(const QString& name) const;
    // The field as text; NULL gives the empty text.
    QString text(const QString& name) const;
    // For loops over many rows: a column looked up once, its values read by index.
    int column(const QString& name) const;
    QVariant value(int column) const;
    bool isNull(const QString& name) const { return field(name).isNull(); }

    void addNew();
    void setField(const QString& name, const QVariant& value);
    void update();
    void deleteCurrent();

private:
    const QVariantList& currentRow() const;
    void requireEditable() const;

    bool open_ = false;
    SharedConnection* conn_ = nullptr;
    std::shared_ptr<Database> db_;
    QString editTable_;
    QStringList columns_;
    QHash<QString, int> index_;  // lower-case name -> column
    int rowidColumn_ = -1;
    std::vector<QVariantList> rows_;
    std::vector<bool> deleted_;
    int deletedCount_ = 0;
    int pos_ = 0;

    bool adding_ = false;
    QVariantList pending_;  // values of the row being added or changed
    QList<bool> pendingSet_;
};
