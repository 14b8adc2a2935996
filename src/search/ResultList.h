#pragma once

#include <QString>
#include <QStringList>

class Recordset;
struct WindowState;

// The rows of the result list `datalist2`, as the list shows them.
class ResultRows {
public:
    virtual ~ResultRows() = default;
    virtual void clear() = 0;
    virtual void addRow(const QString& text) = 0;
    virtual int count() const = 0;
};

namespace resultlist {

// `fillresultlist`: the rows of `rs` (name, xxbh) into the list, their codes into
// `resultcodes` (resized to one slot more than rows, keeping the old entries).
void fillresultlist(WindowState& state, Recordset& rs, ResultRows& list);

}  // namespace resultlist

class QListWidget;

// The result list `datalist2` as rows.
class ListRows : public ResultRows {
public:
    explicit ListRows(QListWidget* list) : list_(list) {}
    void clear() override;
    void addRow(const QString& text) override;
    int count() const override;

private:
    QListWidget* list_;
};
