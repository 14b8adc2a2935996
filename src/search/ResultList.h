#pragma once

#include "state/ResultRecord.h"

#include <QFont>
#include <QString>
#include <QStringList>

class Recordset;
class SharedConnection;
struct Statement;
struct WindowState;

// The rows of the result list `ctl::resultList`, as the list shows them.
class ResultRows {
public:
    virtual ~ResultRows() = default;
    virtual void clear() = 0;
    virtual void addRow(const QString& text) = 0;
    // All rows at once (one update of the list).
    virtual void setRows(const QStringList& rows) = 0;
    virtual int count() const = 0;
    // Rows laid out in columns by blanks (a title padded to a width, then its place)
    // line up only in a font whose Chinese characters are two Latin ones wide. Rows set
    // anew flow in the list's own font again.
    virtual void setColumns(bool) { }
    // Words shown bold in the passages of rows of two lines (pages found by their text).
    virtual void setEmphasis(const QStringList&) { }
    // No rows, and a short line saying why.
    virtual void showNothing(const QString& line)
    {
        clear();
        (void)line;
    }

    // How often the rows have changed: an answer read for rows since replaced is
    // not shown.
    int changes() const { return changes_; }

protected:
    void changed() { ++changes_; }

private:
    int changes_ = 0;
};

namespace resultlist {

// The "name" and "xxbh" of the statement's rows, taken as it steps: no recordset holds
// them on the way. Throws DatabaseError as the statement fails.
ResultRecords read(SharedConnection& conn, const Statement& st);

// The rows of `rs` (name, xxbh) into the list and the window's result records.
void showResultRows(WindowState& state, Recordset& rs, ResultRows& list);
// The same from rows already read. (Given by value: rows moved in are taken over,
// not copied.)
void fill(WindowState& state, ResultRecords rows, ResultRows& list);

}  // namespace resultlist

class RowList;

// The result list `ctl::resultList` as rows.
class ListRows : public ResultRows {
public:
    explicit ListRows(RowList* list);
    void clear() override;
    void addRow(const QString& text) override;
    void setRows(const QStringList& rows) override;
    int count() const override;
    void setColumns(bool columns) override;
    void setEmphasis(const QStringList& words) override;
    void showNothing(const QString& line) override;

private:
    RowList* list_;
    QFont flowing_;  // the list's own font
};
