#include "search/TitleSearch.h"

#include "common/Controls.h"
#include "common/Dialogs.h"
#include "common/ErrorLog.h"
#include "common/SearchText.h"
#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/SharedConnection.h"
#include "search/ResultList.h"
#include "search/SearchContext.h"
#include "search/SearchHistory.h"
#include "search/SearchPanel.h"
#include "state/ControlBoard.h"
#include "state/WindowState.h"

#include <algorithm>
#include <vector>

namespace titlesearch {

namespace {
const QString searchView = QStringLiteral(" 检索 ");

}  // namespace

void markPanelCommand(SearchContext& c, const QString& selected)
{
    for (const char* name : {"Command4", "Command8", "Command9", "Command10", "Command91"}) {
        const QString n = QString::fromLatin1(name);
        c.board.setBackColor(n, n == selected ? SearchPanel::selectedColour() : controls::buttonFace());
    }
}

void search(SearchContext& c)
{
    WindowState& s = c.state;
    const QString typed = c.searchText();
    if (searchtext::tooLong(typed))
        c.dialogs.inform(searchtext::tooLongMessage());
    const QString text = searchtext::clean(typed);
    const sqldialect::LikePattern like = sqldialect::contains(text);
    s.lastkeyword = text;
    s.cursql = {QStringLiteral("select  name  ,xxbh,link  from ") + s.curtable + QStringLiteral(" where  name like ?") +
                    like.escape() + QStringLiteral(" order by xxbh "),
                {like.pattern}};
    s.listsql = {QStringLiteral("select name,xxbh,link  from ") + s.curtable};
    s.listsqlsorted = {s.listsql.sql + QStringLiteral(" order by name")};
    s.innerlistsql = {QStringLiteral("select * from ") + s.curtable + QStringLiteral(" where name like ?") + like.escape(),
                      {like.pattern}};
    s.mainrs.close();
    c.loadDocument(c.dataRoot + QStringLiteral("/orlune/1999282828/001.jpg"));
    searchhistory::record(c.mainconn, text);
    try {
        s.mainrs.open(c.mainconn, s.cursql);
    } catch (const DatabaseError& e) {
        errorlog::report(QStringLiteral("搜索"), e.message());
        s.mainrs.close();
    }
    if (s.mainrs.recordCount() < 1) {
        c.results.clear();
        c.dialogs.inform(QStringLiteral("标题中没有检索到您需要的数据!!"));
    } else {
        resultlist::fillresultlist(s, s.mainrs, c.results);
    }
    s.mainrs.close();
}

void typeAhead(SearchContext& c, const QString& text)
{
    WindowState& s = c.state;
    const sqldialect::LikePattern like = sqldialect::startsWith(text);
    static const char* heads[6] = {
        "select name,xxbh from jszx  where name like ?",  "select name,xxbh from  slzx   where name like ?",
        "select name,xxbh from  xmzx  where name like ?", "select name,xxbh from  fazx   where name like ?",
        "select name,xxbh from  spzx  where name like ?", "select name,xxbh from  jmzx  where name like ?",
    };
    QStringList members, all;
    QVariantList params;
    for (const char* head : heads) {
        members << QString::fromLatin1(head) + like.escape() + QStringLiteral(" order by name");
        all << QString::fromLatin1(head) + like.escape();
        params << like.pattern;
    }
    s.cursql = {members.join(QStringLiteral(" union ")), params};
    s.mainrs.close();
    // The union's rows, read as one "union all" and then put in title order without
    // repeats here: the same rows, without the engine's sort of every keystroke.
    QueryResult rows;
    try {
        rows = c.mainconn.query({all.join(QStringLiteral(" union all ")), params});
    } catch (const DatabaseError& e) {
        errorlog::report(QStringLiteral("检索"), e.message());
        return;
    }
    if (rows.rows.empty())
        return;  // nothing found: the list keeps its rows
    std::vector<std::pair<QString, QString>> found;
    found.reserve(rows.rows.size());
    for (const QVariantList& r : rows.rows)
        found.emplace_back(r.at(0).toString(), r.at(1).toString());
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    QStringList titles, codes;
    titles.reserve(qsizetype(found.size()));
    codes.reserve(qsizetype(found.size()));
    for (const auto& [title, code] : found) {
        titles << title;
        codes << code;
    }
    resultlist::fill(s, titles, codes, c.results);
    QStringList inner;
    for (const char* table : {"jszx", "slzx", "xmzx", "fazx", "spzx", "jmzx"})
        inner << QStringLiteral("select * from ") + QString::fromLatin1(table) + QStringLiteral(" where name like ?") + like.escape();
    s.innerlistsql = {inner.join(QStringLiteral(" union all ")), params};
    s.startpage = c.dataRoot + QStringLiteral("/9098787891/main.htm");
    c.board.show(QStringLiteral("datalist2"));
}

QString suggestionKey(const QString& text)
{
    QString key = text;
    const qsizetype quote = key.indexOf(QLatin1Char('\''));
    if (quote >= 0)
        key = key.left(quote + 1) + QLatin1Char('\'');
    return searchtext::trimBlanks(key);
}

void suggestions(SearchContext& c, const QString& text)
{
    WindowState& s = c.state;
    if (s.suggestmode != QLatin1String("3") || s.panelmode != 2)
        return;
    const QString list = QStringLiteral("List5");
    const QString key = suggestionKey(searchtext::clean(text));
    if (key.isEmpty()) {
        c.board.hide(list);
        return;
    }
    // Only the Latin letters a to z have files of their own ("ı" and "ſ" upper-case to
    // I and S, but are other texts).
    const QChar first = key.at(0);
    const bool latin = first.unicode() < 0x80 && first.isLetter();
    const DataFile file = latin ? datafiles::titleIndex(first) : datafiles::indexOther();
    const sqldialect::LikePattern like = sqldialect::startsWith(key);
    try {
        s.mainrs.close();
        // The connection stays on the index file afterwards.
        s.mainrs.open(c.mainconn, Statement(QStringLiteral("select top 500 * from suoyin where sy like ?") + like.escape(),
                                            {like.pattern})
                                      .on(file));
        if (s.mainrs.recordCount() >= 1) {
            c.suggestions.clear();
            const int sy = s.mainrs.column(QStringLiteral("sy"));
            for (s.mainrs.moveFirst(); !s.mainrs.eof(); s.mainrs.moveNext())
                c.suggestions.addRow(s.mainrs.value(sy).toString());
        }
    } catch (const DatabaseError& e) {
        // No index file for this letter: no suggestions.
        if (e.kind() != DatabaseError::Kind::Missing)
            errorlog::report(QStringLiteral("联想提示"), e.message());
    }
    s.mainrs.close();
    // A search that found nothing keeps the earlier rows; the list shows while it has any.
    c.board.setVisible(list, c.suggestions.count() > 0);
}

void textChanged(SearchContext& c)
{
    const QString text = c.searchText();
    if (c.board.caption(QStringLiteral("Label5")) == searchView)
        typeAhead(c, text);
    else
        suggestions(c, text);
}

void directoryCommand(SearchContext& c)
{
    ControlBoard& b = c.board;
    b.hide(QStringLiteral("Combo2"));
    c.stopStepTimer();
    b.setVisible({"Check2(0)", "Check3(0)"}, true);
    b.setVisible({"Check2(1)", "Check3(1)"}, false);
    markPanelCommand(c, QStringLiteral("Command4"));
    b.show(QStringLiteral("TreeView1"));
    b.setVisible({"datalist2", "HScroll1"}, false);
    // The history and the suggestions give way to the tree as well.
    b.setVisible({"dataList6", "Frame99", "List5"}, false);
    b.show(QStringLiteral("Command91"));
    c.state.panelmode = 1;
}

void listCommand(SearchContext& c)
{
    ControlBoard& b = c.board;
    WindowState& s = c.state;
    b.setVisible({"dataList6", "Frame99"}, false);
    b.setVisible({"Combo2", "Command3", "Command11"}, true);
    b.enable(QStringLiteral("Command9"));
    b.setVisible({"Check2(0)", "Check2(1)", "Check3(0)", "Check3(1)", "Command91"}, false);
    c.stopStepTimer();
    if (s.panelmode != 2) {
        s.mainrs.close();
        try {
            s.mainrs.open(c.mainconn, {QStringLiteral(" select name,xxbh,link  from ") + s.thumbtable});
            if (s.mainrs.recordCount() >= 1)
                resultlist::fillresultlist(s, s.mainrs, c.results);
            s.innerlistsql = {QStringLiteral("select * from ") + s.thumbtable};
        } catch (const DatabaseError& e) {
            errorlog::report(QStringLiteral("查询"), e.message());  // the list keeps its rows
        }
        s.mainrs.close();
        b.show(QStringLiteral("datalist2"));
        b.hide(QStringLiteral("TreeView1"));
        markPanelCommand(c, QStringLiteral("Command8"));
    }
    b.hide(QStringLiteral("TreeView1"));
    b.setVisible({"datalist2", "HScroll1"}, true);
    s.panelmode = 2;
}

}  // namespace titlesearch
