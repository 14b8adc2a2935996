/*
 * Runs the favorites panel: a RowList of names plus codes_, the record codes at the same indexes,
 * both loaded by fill from the cellection table of the favorites file over the main connection.
 * The constructor wires the add, delete and close buttons and row clicks. add appends a name and
 * its code together, remove drops the same index from both, and openEntry opens the code at the
 * clicked index. Read errors go to the error log, write errors to writeFailures.
 */
#include "collections/Favorites.h"

#include "common/Dialogs.h"
#include "common/ErrorLog.h"
#include "common/RowList.h"
#include "common/WriteProblem.h"
#include "data/CenterRecords.h"
#include "data/Catalogue.h"
#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/SharedConnection.h"
#include "data/Statement.h"
#include "state/ControlBoard.h"
#include "state/WindowState.h"

#include <QAbstractButton>

namespace {

constexpr ctl::Control deleteButton = ctl::favoritesDelete;

// Every statement in this file goes through here, so each one runs on the favorites file.
Statement onFavorites(const QString& sql, const QVariantList& params = {})
{
    return Statement(sql, params).on(datafiles::favorites());
}

}  // namespace

Favorites::Favorites(Controls c)
    : c_(std::move(c)), favoritesList_(c_.panel->findChild<RowList*>(ctl::favoritesList.name()))
{
    const auto button = [this](ctl::Control c) { return c_.panel->findChild<QAbstractButton*>(c.name()); };
    connect(button(ctl::favoritesAdd), &QAbstractButton::clicked, this, &Favorites::add);
    connect(button(ctl::favoritesDelete), &QAbstractButton::clicked, this, &Favorites::remove);
    connect(button(ctl::favoritesClose), &QAbstractButton::clicked, this, &Favorites::close);
    connect(favoritesList_, &RowList::rowClicked, this, &Favorites::openEntry);
}

void Favorites::fill()
{
    // Names and codes_ are rebuilt in the same row order; if the query throws, nothing is added,
    // so the list is emptied and stays aligned with the empty codes_.
    QStringList names;
    codes_.clear();
    try {
        const QueryResult r =
            c_.mainConnection.query(onFavorites(QStringLiteral("select cellname, xxbh from cellection")));
        for (const QVariantList& row : r.rows) {
            names << row.value(0).toString();
            codes_ << row.value(1).toString();
        }
    } catch (const DatabaseError& e) {
        errorlog::report(QStringLiteral("收藏"), e.message());  // the file is told once by the connection
    }
    favoritesList_->setRows(names);
}

void Favorites::add()
{
    // The checks run in this order: a page text with a line break, a record code that a center
    // owns, a title row for it, then the name against the listed names, the code against codes_,
    // and last an empty name. Cancelling the dialog gives an empty name, so for a code already
    // kept the user is told the file exists rather than that the data is empty.
    const QString page = c_.pageText();
    if (!page.contains(QLatin1Char('\n'))) {
        c_.dialogs.inform(QStringLiteral("请选择要收藏的文件!!"));
        return;
    }
    const QString code = c_.state.shownRecordCode;
    const Center* center = catalogue::centerOf(code);
    if (code.isEmpty() || !center)
        return;  // no record to keep
    try {
        const QueryResult record = c_.mainConnection.query(centerrecords::titleAndCode(center->table, code));
        if (record.rows.empty())
            return;
        const QString title = record.rows.front().value(0).toString();
        const auto answer =
            c_.dialogs.inputText(QStringLiteral("请输入要收藏的内容名称"), QStringLiteral("OrluneKodrith"), title);
        const QString name = answer.value_or(QString());
        if (!name.isEmpty() && favoritesList_->texts().contains(name)) {
            c_.dialogs.inform(QStringLiteral("收藏名称已存在,请重新输入要收藏内容的名称!!"));
            return;
        }
        if (codes_.contains(code)) {
            c_.dialogs.inform(QStringLiteral("收藏文件已存在,请重新选择要收藏的文件!!"));
            return;
        }
        if (name.isEmpty()) {
            c_.dialogs.inform(QStringLiteral("数据不能为空!!"));
            return;
        }
        // An empty title is stored as NULL.
        c_.mainConnection.execute(
            onFavorites(QStringLiteral("insert into cellection (cellname, name, xxbh) values (?, ?, ?)"),
                        {name, title.isEmpty() ? QVariant() : QVariant(title), code}));
        favoritesList_->addRow(name);
        codes_ << code;
    } catch (const DatabaseError& e) {
        c_.writeFailures.tell(QStringLiteral("收藏未能保存"), e.writeProblem());
    }
}

void Favorites::remove()
{
    const int row = favoritesList_->currentRow();
    if (favoritesList_->count() == 0 || row < 0)
        return;
    try {
        // The rowid subquery deletes at most one row even when several share the name; when none
        // matched, the list and codes_ are left as they were.
        const int removed = c_.mainConnection.execute(
            onFavorites(QStringLiteral("delete from cellection where rowid = "
                                       "(select rowid from cellection where cellname = ? limit 1)"),
                        {favoritesList_->text(row)}));
        if (removed == 0)
            return;
    } catch (const DatabaseError& e) {
        c_.writeFailures.tell(QStringLiteral("收藏未能删除"), e.writeProblem());
        return;
    }
    QStringList names = favoritesList_->texts();
    names.removeAt(row);
    codes_.removeAt(row);  // the later codes move up with their rows
    favoritesList_->setRows(names);
}

void Favorites::openEntry(int row)
{
    // The delete button is enabled on any click, before the row is range-checked.
    c_.board.enable(deleteButton);
    if (row < 0 || row >= codes_.size())
        return;
    const QString code = codes_.at(row);
    try {
        // The code is looked up again, so an entry no longer in the file is not opened.
        const QueryResult r =
            c_.mainConnection.query(onFavorites(QStringLiteral("select xxbh from cellection where xxbh = ?"), {code}));
        if (!r.rows.empty())
            c_.open(code);
    } catch (const DatabaseError& e) {
        errorlog::report(QStringLiteral("打开收藏"), e.message());
    }
}

void Favorites::close()
{
    // The view's commands stay as the view has them (the search command was disabled
    // here once, in every view, until the next tab switch).
    c_.board.hide(ctl::favoritesPanel);
}
