/*
 * Runs the multi-keyword search over the checked centers. `combine` turns up to three keywords and
 * their and/or joins into one LIKE condition with its parameters. `query` wraps that condition in
 * unions over the checked centers, fills either the search tree or the result list, and then sets
 * the count caption. `showResults` and `backToForm` switch between the results and the keyword
 * form.
 */
#include "search/MultiKeyword.h"

#include "common/ErrorLog.h"
#include "common/SearchText.h"
#include "data/Catalogue.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "data/SharedConnection.h"
#include "data/Statement.h"
#include "search/AdvancedMenu.h"
#include "search/RelevanceOrder.h"
#include "search/ResultList.h"
#include "search/SearchContext.h"
#include "state/ControlBoard.h"
#include "state/WindowState.h"
#include "tree/TreeBuilders.h"

namespace multikeyword {

namespace {

// The members of a union over the checked centers, the condition's values for each.
Statement overCenters(const ControlBoard& b, const QString& head, const QString& tail, const Condition& cond,
                      const QString& order)
{
    // Each checked center adds one union member with its own copy of the parameters, because each
    // member has its own placeholders. With no center checked, the Statement is empty.
    QStringList members;
    QVariantList params;
    for (const Center* center : catalogue::scopeCenters()) {
        if (!b.isChecked(ctl::scopeChecks[center->scopeBox]))
            continue;
        members << head + center->table + tail;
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
    // Blank keywords are skipped. The condition nests to the left, as ((k1 op k2) op k3).
    for (int i = 0; i < keywords.size(); ++i) {
        const QString k = searchtext::clean(keywords.at(i));
        if (searchtext::trimBlanks(k).isEmpty())
            continue;
        const sqldialect::LikePattern like = sqldialect::contains(k);
        const QString one = allFields ? QStringLiteral("(fname like ?") + like.escape()
                + QStringLiteral(" or mark like ?") + like.escape() + QLatin1Char(')')
                                      : QStringLiteral("fname like ?") + like.escape();
        if (c.sql.isEmpty()) {
            c.sql = one;
        } else {
            // The join is read from andBefore[i - 1], the flag before this keyword's position, not
            // the flag of the last kept keyword. A missing flag gives "or". For example, keywords
            // "a", "" and "c" with flags {true, false} join c by "or".
            const bool both = i - 1 < int(andBefore.size()) && andBefore[size_t(i - 1)];
            c.sql = QLatin1Char('(') + c.sql + (both ? QStringLiteral(" and ") : QStringLiteral(" or ")) + one
                + QLatin1Char(')');
        }
        c.params << like.pattern;
        // With all fields, the pattern is bound twice, once for fname and once for mark.
        if (allFields)
            c.params << like.pattern;
    }
    return c;
}

void query(SearchContext& c)
{
    WindowState& s = c.state;
    ControlBoard& b = c.board;
    const QStringList keywords = {b.caption(ctl::multiKeyword1), b.caption(ctl::multiKeyword2),
                                  b.caption(ctl::multiKeyword3)};
    // The joins are taken from checkboxes 0 and 2. Checking the first field option limits the
    // search to titles.
    const Condition cond =
        combine(keywords, {b.isChecked(ctl::multiKeywordJoins[0]), b.isChecked(ctl::multiKeywordJoins[2])},
                !b.isChecked(ctl::searchFieldOptions[0]));
    constexpr ctl::Control count = ctl::multiKeywordCount;
    if (cond.sql.isEmpty()) {
        b.setCaption(count, advancedmenu::countMessage(0));
        return;
    }
    for (const QString& k : keywords)
        if (!searchtext::trimBlanks(k).isEmpty()) {
            s.lastKeyword = searchtext::clean(k);
            break;
        }
    // The plain unions carry no placeholders, so an empty Condition is passed;
    // matchesWithAncestors adds the condition and its parameters.
    const Statement centers = overCenters(b, QStringLiteral("select * from "), QString(), Condition{}, QString());
    if (!centers.sql.isEmpty())
        s.shownTreeStatement = advancedmenu::matchesWithAncestors(centers, cond.sql, cond.params);
    else
        s.shownTreeStatement = {};
    s.shownListStatement =
        overCenters(b, QStringLiteral("select name,link,bz,xxbh,eee,jbnr,jbmc from "),
                    QStringLiteral(" where eee is not null and ") + cond.sql, cond, QStringLiteral(" order by xxbh"));
    s.viewStatement = s.shownTreeStatement;
    s.listStatement = s.shownListStatement;
    s.sortedListStatement = s.shownListStatement;
    // An empty tree statement means no center was checked.
    if (s.shownTreeStatement.sql.isEmpty()) {
        b.setCaption(count, advancedmenu::countMessage(0));  // no center chosen
        return;
    }
    Recordset& rs = s.sharedRows;
    int found = 0;
    try {
        // The tree is built only when the tree command is selected and both the tree and its row
        // store exist. Otherwise the list is read, and reordered by relevance when that is on.
        if (advancedmenu::selectedPanelCommand(b) == ctl::treeCommand.name() && c.tree && c.searchRows) {
            rs.close();
            rs.open(c.mainConnection, s.shownTreeStatement);
            treebuilders::buildSearchTree(*c.tree, rs, s.tabGroup, *c.searchRows);
            c.tree->expandEverything();
        } else {
            rs.close();
            ResultRecords rows = resultlist::read(c.mainConnection, s.shownListStatement);
            if (s.relevanceOrder)
                rows = relevancerank::order(c.mainConnection, keywords, std::move(rows));
            resultlist::fill(s, std::move(rows), c.results);
        }
        rs.close();
        // The count always comes from the list statement, even when the tree is shown. After a
        // database or tree error it stays 0, and the caption is still set.
        found = int(
            c.mainConnection
                .query(Statement(QStringLiteral("select count(*) from (") + s.shownListStatement.sql + QLatin1Char(')'),
                                 s.shownListStatement.params))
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
    b.setEnabled({ctl::treeCommand, ctl::listCommand, ctl::historyCommand}, true);
    constexpr ctl::Control tree = ctl::tree;
    if (advancedmenu::selectedPanelCommand(b) == ctl::treeCommand.name()) {
        // The tree goes 40 below the list command. Its height, the left pane less 550, is set
        // either way, and the four search checks are placed 30 below its bottom.
        b.setTop(tree, b.top(ctl::listCommand) + b.height(ctl::listCommand) + 40);
        b.show(tree);
    } else {
        b.show(ctl::resultList);
        b.show(ctl::backToSearchCommand);
    }
    b.setHeight(tree, b.height(ctl::leftPane) - 550);
    b.hide(ctl::multiKeywordPanel);
    b.show(ctl::backToSearchCommand);
    const int checks = b.top(tree) + b.height(tree) + 30;
    b.setTop({ctl::leftSearchChecks[0], ctl::rightSearchChecks[0], ctl::leftSearchChecks[1], ctl::rightSearchChecks[1]},
             checks);
}

// Disables the result commands and brings back the keyword form, scope frame and query-center
// commands, hiding every result view.
void backToForm(SearchContext& c)
{
    ControlBoard& b = c.board;
    b.setEnabled({ctl::treeCommand, ctl::listCommand, ctl::historyCommand}, false);
    b.setVisible(ctl::queryCenterCommands, true);
    b.setVisible({ctl::tree, ctl::resultList, ctl::backToSearchCommand}, false);
    b.setVisible({ctl::multiKeywordPanel, ctl::scopeFrame}, true);
    b.setVisible({ctl::keywordReportPanel, ctl::resultScroller}, false);
}

}  // namespace multikeyword
