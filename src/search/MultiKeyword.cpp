#include "search/MultiKeyword.h"

#include "common/ErrorLog.h"
#include "common/SearchText.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "data/SharedConnection.h"
#include "data/Statement.h"
#include "search/AdvancedMenu.h"
#include "search/ResultList.h"
#include "search/SearchContext.h"
#include "state/ControlBoard.h"
#include "state/WindowState.h"
#include "tree/TreeBuilders.h"

namespace multikeyword {

namespace {

// The scope boxes of the centers and their tables.
const struct {
    const char* box;
    const char* table;
} scopes[] = {{"Check4(0)", "jszx"}, {"Check4(1)", "slzx"}, {"Check4(2)", "xmzx"},
              {"Check4(3)", "fazx"}, {"Check4(4)", "jmzx"}, {"Check4(5)", "spzx"}};

// The members of a union over the checked centers, the condition's values for each.
Statement overCenters(const ControlBoard& b, const QString& head, const QString& tail, const Condition& cond,
                      const QString& order)
{
    QStringList members;
    QVariantList params;
    for (const auto& s : scopes) {
        if (!b.isChecked(QString::fromLatin1(s.box)))
            continue;
        members << head + QString::fromLatin1(s.table) + tail;
        params += cond.params;
    }
    if (members.isEmpty())
        return {};
    return Statement(members.join(QStringLiteral(" union all ")) + order, params);
}

}  // namespace

Condition combine(const QStringList& keywords, const std::vector<bool>& andBefore, bool allFields)
{
    Condition c;
    for (int i = 0; i < keywords.size(); ++i) {
        const QString k = searchtext::clean(keywords.at(i));
        if (searchtext::trimBlanks(k).isEmpty())
            continue;
        const sqldialect::LikePattern like = sqldialect::contains(k);
        const QString one = allFields ? QStringLiteral("(fname like ?") + like.escape() + QStringLiteral(" or mark like ?") +
                                            like.escape() + QLatin1Char(')')
                                      : QStringLiteral("fname like ?") + like.escape();
        if (c.sql.isEmpty()) {
            c.sql = one;
        } else {
            const bool both = i - 1 < int(andBefore.size()) && andBefore[size_t(i - 1)];
            c.sql = QLatin1Char('(') + c.sql + (both ? QStringLiteral(" and ") : QStringLiteral(" or ")) + one + QLatin1Char(')');
        }
        c.params << like.pattern;
        if (allFields)
            c.params << like.pattern;
    }
    return c;
}

void query(SearchContext& c)
{
    WindowState& s = c.state;
    ControlBoard& b = c.board;
    const QStringList keywords = {b.caption(QStringLiteral("Text1")), b.caption(QStringLiteral("Text3")),
                                  b.caption(QStringLiteral("Text4"))};
    const Condition cond = combine(keywords, {b.isChecked(QStringLiteral("Option3(0)")), b.isChecked(QStringLiteral("Option3(2)"))},
                                   !b.isChecked(QStringLiteral("Option4(0)")));
    const QString count = QStringLiteral("multicount");
    if (cond.sql.isEmpty()) {
        b.setCaption(count, advancedmenu::countMessage(0));
        return;
    }
    for (const QString& k : keywords)
        if (!searchtext::trimBlanks(k).isEmpty()) {
            s.lastkeyword = searchtext::clean(k);
            break;
        }
    const Statement centers = overCenters(b, QStringLiteral("select * from "), QString(), Condition{}, QString());
    if (!centers.sql.isEmpty())
        s.innersql = advancedmenu::matchesWithAncestors(centers, cond.sql, cond.params);
    else
        s.innersql = {};
    s.innerlistsql = overCenters(b, QStringLiteral("select name,link,bz,xxbh,eee,jbnr,jbmc from "),
                                 QStringLiteral(" where eee is not null and ") + cond.sql, cond, QStringLiteral(" order by xxbh"));
    s.cursql = s.innersql;
    s.listsql = s.innerlistsql;
    s.listsqlsorted = s.innerlistsql;
    if (s.innersql.sql.isEmpty()) {
        b.setCaption(count, advancedmenu::countMessage(0));  // no center chosen
        return;
    }
    Recordset& rs = s.mainrs;
    int found = 0;
    try {
        if (advancedmenu::selectedPanelCommand(b) == QLatin1String("Command4") && c.tree && c.searchRows) {
            rs.close();
            rs.open(c.mainconn, s.innersql);
            treebuilders::tree_change(*c.tree, rs, s.bargroup, *c.searchRows);
            c.tree->expandEverything();
        } else {
            rs.close();
            rs.open(c.mainconn, s.innerlistsql);
            resultlist::fillresultlist(s, rs, c.results);
        }
        rs.close();
        found = int(c.mainconn.query(Statement(QStringLiteral("select count(*) from (") + s.innerlistsql.sql + QLatin1Char(')'),
                                               s.innerlistsql.params))
                        .rows.at(0)
                        .at(0)
                        .toInt());
    } catch (const DatabaseError& e) {
        rs.close();
        errorlog::report(QStringLiteral("多关键字查询"), e.message());
    } catch (const TreeError& e) {
        errorlog::report(QStringLiteral("多关键字查询"), QString::fromStdString(e.what()));
    }
    b.setCaption(count, advancedmenu::countMessage(found));
}

void showResults(SearchContext& c)
{
    ControlBoard& b = c.board;
    b.setEnabled({"Command4", "Command8", "Command9"}, true);
    const QString tree = QStringLiteral("TreeView1");
    if (advancedmenu::selectedPanelCommand(b) == QLatin1String("Command4")) {
        b.setTop(tree, b.top(QStringLiteral("Command8")) + b.height(QStringLiteral("Command8")) + 40);
        b.show(tree);
    } else {
        b.show(QStringLiteral("datalist2"));
        b.show(QStringLiteral("Command25"));
    }
    b.setHeight(tree, b.height(QStringLiteral("Picture2")) - 550);
    b.hide(QStringLiteral("Frame15"));
    b.show(QStringLiteral("Command25"));
    const int checks = b.top(tree) + b.height(tree) + 30;
    b.setTop({"Check2(0)", "Check3(0)", "Check2(1)", "Check3(1)"}, checks);
}

void backToForm(SearchContext& c)
{
    ControlBoard& b = c.board;
    b.setEnabled({"Command4", "Command8", "Command9"}, false);
    b.setVisible({"Command27", "Command14", "Command15"}, true);
    b.setVisible({"TreeView1", "datalist2", "Command25"}, false);
    b.setVisible({"Frame15", "Frame9"}, true);
    b.setVisible({"Frame19", "HScroll1"}, false);
}

}  // namespace multikeyword
