#include "search/AdvancedMenu.h"

#include "common/Dialogs.h"
#include "common/ErrorLog.h"
#include "common/SearchText.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "data/SharedConnection.h"
#include "search/ResultList.h"
#include "search/SearchContext.h"
#include "search/SearchPanel.h"
#include "search/TitleSearch.h"
#include "state/ControlBoard.h"
#include "state/WindowState.h"
#include "tree/TreeBuilders.h"

namespace advancedmenu {

void open(SearchContext& c)
{
    ControlBoard& b = c.board;
    const QString menu = QStringLiteral("Frame8(0)");
    b.setTop(menu, b.top(QStringLiteral("Command4")) + b.height(QStringLiteral("Command4")) - 50);
    b.setTop(QStringLiteral("TreeView1"), b.top(QStringLiteral("Command8")) + b.height(QStringLiteral("Command8")) + 40);
    b.setTop(QStringLiteral("datalist2"), b.top(menu) + b.height(menu) + 30);
    b.setHeight(QStringLiteral("datalist2"), b.height(QStringLiteral("Picture2")) - b.top(menu) - b.height(menu) - 420 - 350);
    b.setVisible({"Command13", "Command18", "Command19"}, true);
    b.setVisible({"Command11", "Command3", "Combo2"}, false);
    b.show(menu);
    b.hide(QStringLiteral("List5"));
    c.state.advmenuopen = QStringLiteral("111");
    // A search within the results needs results: the tree's or the list's now shown.
    const WindowState& s = c.state;
    const bool inTree = selectedPanelCommand(b) == QLatin1String("Command4");
    const bool treeResults = inTree && c.tree && c.tree->count() > 0 && !s.innersql.sql.isEmpty();
    const bool listResults = !inTree && c.results.count() > 0 && !s.innerlistsql.sql.isEmpty();
    b.setEnabled(QStringLiteral("Command13"), treeResults || listResults);
    b.setCaption(QStringLiteral("menucount"), QString());
}

void close(SearchContext& c)
{
    ControlBoard& b = c.board;
    b.setVisible({"Frame8(0)", "Command13", "Command18", "Command19", "Frame11"}, false);
    b.setVisible({"Command11", "Command3", "Combo2"}, true);
    const QString list = QStringLiteral("datalist2"), tree = QStringLiteral("TreeView1");
    b.setTop(list, b.top(QStringLiteral("Combo2")) + b.height(QStringLiteral("Combo2")) + 20);
    b.setHeight(list, b.height(QStringLiteral("Picture2")) - 1270);
    b.setTop(QStringLiteral("dataList6"), b.top(list));
    b.setHeight(QStringLiteral("dataList6"), b.height(tree) - 300);
    const int checks = b.top(tree) + b.height(tree) + 30;
    b.setTop({"Check2(0)", "Check3(0)", "Check2(1)", "Check3(1)", "Command91"}, checks);
    b.setTop(QStringLiteral("HScroll1"), b.top(list) + b.height(list) - 10);
    c.state.advmenuopen = QStringLiteral("000");
}

void allData(SearchContext& c)
{
    titlesearch::listCommand(c);
    close(c);
}

QString selectedPanelCommand(const ControlBoard& board)
{
    for (const char* name : {"Command4", "Command8", "Command9"})
        if (board.backColor(QString::fromLatin1(name)) == SearchPanel::selectedColour())
            return QString::fromLatin1(name);
    return {};
}

QString countMessage(int rows)
{
    return rows > 0 ? QStringLiteral("共找到  %1 条记录").arg(rows) : QStringLiteral(" 很抱歉,没有找到记录 !!!");
}

Statement matchesWithAncestors(const Statement& source, const QString& match, const QVariantList& matchParams)
{
    // Ancestors are the code's prefixes of 8, 12, ... characters (levels 1 to 6 of a
    // search tree). Codes may carry blanks; the tree trims them, so does the match.
    QStringList prefixes;
    for (int length = 8; length <= 28; length += 4)
        prefixes << QStringLiteral("select substr(trim(xxbh), 1, %1) from orlune_hits").arg(length);
    return Statement(QStringLiteral("with orlune_rows as (") + source.sql +
                         QStringLiteral("), orlune_hits as (select xxbh from orlune_rows where ") + match +
                         QStringLiteral(") select * from orlune_rows where eee is null or xxbh in (select xxbh from "
                                        "orlune_hits) or trim(xxbh) in (") +
                         prefixes.join(QStringLiteral(" union ")) + QStringLiteral(") order by xxbh"),
                     source.params + matchParams);
}

void searchWithin(SearchContext& c)
{
    const auto answer = c.dialogs.inputText(QStringLiteral("请输入要查询的内容"), QStringLiteral("OrluneKodrith"),
                                            QStringLiteral("having"));
    if (!answer || answer->isEmpty())
        return;
    narrow(c, *answer);
}

void narrow(SearchContext& c, const QString& typed)
{
    WindowState& s = c.state;
    ControlBoard& b = c.board;
    const QString x = searchtext::clean(typed);
    const sqldialect::LikePattern like = sqldialect::contains(x);
    // The title field is the title (the list's conditions name it too); all fields are
    // the title and the content.
    const bool titles = b.isChecked(QStringLiteral("Option4(0)"));
    const QString match = titles ? QStringLiteral("fname like ?") + like.escape()
                                 : QStringLiteral("(fname like ?") + like.escape() + QStringLiteral(" or mark like ?") +
                                       like.escape() + QLatin1Char(')');
    QVariantList matchParams{like.pattern};
    if (!titles)
        matchParams << like.pattern;
    auto params = [&](const Statement& inner) { return inner.params + matchParams; };

    const Statement tree = matchesWithAncestors(s.innersql, match, matchParams);
    const QString listHead = QStringLiteral("select name,link,BZ,xxbh,eee,jbnr,jbmc from (") + s.innerlistsql.sql +
                             QStringLiteral(") where  eee  and ") + match;
    const Statement list(listHead, params(s.innerlistsql));
    const Statement sorted(listHead + QStringLiteral(" order by link"), params(s.innerlistsql));
    s.cursql = tree;
    s.listsql = list;
    s.listsqlsorted = sorted;

    const QString mode = selectedPanelCommand(b);
    Recordset& rs = s.mainrs;
    auto step = [](const auto& f) {
        try {
            f();
        } catch (const DatabaseError& e) {
            errorlog::report(QStringLiteral("在结果中查询"), e.message());
        } catch (const TreeError& e) {
            errorlog::report(QStringLiteral("在结果中查询"), QString::fromStdString(e.what()));
        }
    };
    if (mode == QLatin1String("Command4") && c.tree && c.searchRows) {
        step([&] {
            rs.close();
            rs.open(c.mainconn, s.cursql);
            if (rs.recordCount() < 1)
                return;  // nothing found: the tree stays as it was
            b.hide(QStringLiteral("TreeView1"));
            treebuilders::tree_change(*c.tree, rs, s.bargroup, *c.searchRows);
            c.tree->expandEverything();
            b.setTag(QStringLiteral("Combo2"), x);
            if (c.tree->count() >= 2)
                c.tree->select(1);
            s.innersql = s.cursql;  // a further narrowing narrows these
        });
        // Whatever a step left undone, the left area shows the tree.
        b.show(QStringLiteral("TreeView1"));
    } else if (mode == QLatin1String("Command8") || mode == QLatin1String("Command9")) {
        step([&] {
            b.hide(QStringLiteral("TreeView1"));
            b.show(QStringLiteral("datalist2"));
            rs.close();
            rs.open(c.mainconn, mode == QLatin1String("Command8") ? s.listsql : s.listsqlsorted);
            resultlist::fillresultlist(s, rs, c.results);
            rs.close();
            s.innerlistsql = s.listsql;
        });
    }
    s.lastkeyword = x;
    int found = 0;
    step([&] {
        found = int(c.mainconn.query(Statement(QStringLiteral("select count(*) from (") + s.listsql.sql + QLatin1Char(')'),
                                               s.listsql.params))
                        .rows.at(0)
                        .at(0)
                        .toInt());
    });
    c.loadDocument(c.dataRoot + QStringLiteral("/orlune/1999282828/001.jpg"));
    b.setCaption(QStringLiteral("menucount"), countMessage(found));
}

}  // namespace advancedmenu
