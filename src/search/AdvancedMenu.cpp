/*
 * Positions and runs the search panel's advanced menu: `open` moves the menu under the tree
 * command and the result list under the menu, and `close` and `placeListUnderBox` put the list,
 * history list and checks back under the search box. `narrow` builds a tree statement, a list
 * statement and a link-sorted list statement over the statements now shown. It stores them in the
 * window state, then rebuilds the tree or the list for the selected panel command. A successful
 * rebuild makes the new statement the shown one, so a second narrowing works on the first one's
 * rows.
 */
#include "search/AdvancedMenu.h"

#include "common/Dialogs.h"
#include "common/ErrorLog.h"
#include "common/SearchText.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "data/SharedConnection.h"
#include "search/RelevanceOrder.h"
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
    constexpr ctl::Control menu = ctl::advancedMenuFrames[0];
    b.setTop(menu, b.top(ctl::treeCommand) + b.height(ctl::treeCommand) - 50);
    b.setTop(ctl::tree, b.top(ctl::listCommand) + b.height(ctl::listCommand) + 40);
    b.setTop(ctl::resultList, b.top(menu) + b.height(menu) + 30);
    // The list fills what is left of the pane below the menu, less 770; with a pane 9000 high and
    // a menu whose top is 1200 and height 1000, that is 9000 - 2200 - 770 = 6030.
    b.setHeight(ctl::resultList, b.height(ctl::leftPane) - b.top(menu) - b.height(menu) - 420 - 350);
    b.setVisible({ctl::searchWithinCommand, ctl::allDataCommand, ctl::advancedMenuClose}, true);
    b.setVisible({ctl::advancedCommand, ctl::searchCommand, ctl::searchBox}, false);
    b.show(menu);
    b.hide(ctl::suggestionList);
    c.state.advancedMenuOpen = true;
    // A search within the results needs results: the tree's or the list's now shown.
    const WindowState& s = c.state;
    // With no panel command marked, this is false and only the list's results are tested.
    const bool inTree = selectedPanelCommand(b) == ctl::treeCommand.name();
    const bool treeResults = inTree && c.tree && c.tree->count() > 0 && !s.shownTreeStatement.sql.isEmpty();
    const bool listResults = !inTree && c.results.count() > 0 && !s.shownListStatement.sql.isEmpty();
    b.setEnabled(ctl::searchWithinCommand, treeResults || listResults);
    // The count stays blank until a narrowing writes it.
    b.setCaption(ctl::advancedMenuCount, QString());
}

void close(SearchContext& c)
{
    ControlBoard& b = c.board;
    b.setVisible({ctl::advancedMenuFrames[0], ctl::searchWithinCommand, ctl::allDataCommand, ctl::advancedMenuClose,
                  ctl::keywordPanel},
                 false);
    b.setVisible({ctl::advancedCommand, ctl::searchCommand, ctl::searchBox}, true);
    placeListUnderBox(b);
    c.state.advancedMenuOpen = false;
}

void placeListUnderBox(ControlBoard& b)
{
    constexpr ctl::Control list = ctl::resultList, tree = ctl::tree;
    b.setTop(list, b.top(ctl::searchBox) + b.height(ctl::searchBox) + 20);
    b.setHeight(list, b.height(ctl::leftPane) - 1270);
    b.setTop(ctl::historyList, b.top(list));
    b.setHeight(ctl::historyList, b.height(tree) - 300);
    const int checks = b.top(tree) + b.height(tree) + 30;
    b.setTop({ctl::leftSearchChecks[0], ctl::rightSearchChecks[0], ctl::leftSearchChecks[1], ctl::rightSearchChecks[1],
              ctl::autoRunCommand},
             checks);
    // The scroller overlaps the list's bottom edge by 10.
    b.setTop(ctl::resultScroller, b.top(list) + b.height(list) - 10);
}

void allData(SearchContext& c)
{
    // The menu closes only after the title search's list is shown.
    titlesearch::listCommand(c);
    close(c);
}

QString selectedPanelCommand(const ControlBoard& board)
{
    // Commands are tried in the order tree, list, history, and the first with the selected colour
    // wins.
    for (const ctl::Control command : {ctl::treeCommand, ctl::listCommand, ctl::historyCommand})
        if (board.backColor(command) == SearchPanel::selectedColour())
            return command.name();
    return {};
}

QString countMessage(int rows)
{
    // Zero or a negative count gives the apology.
    return rows > 0 ? QStringLiteral("共找到  %1 条记录").arg(rows) : QStringLiteral(" 很抱歉,没有找到记录 !!!");
}

Statement matchesWithAncestors(const Statement& source, const QString& match, const QVariantList& matchParams)
{
    // Ancestors are the code's prefixes of 8, 12, ... characters (levels 1 to 6 of a
    // search tree). Codes may carry blanks; the tree trims them, so does the match.
    QStringList prefixes;
    // Six prefix lengths (8, 12, 16, 20, 24, 28), joined by `union` into one subquery.
    for (int length = 8; length <= 28; length += 4)
        prefixes << QStringLiteral("select substr(trim(xxbh), 1, %1) from orlune_hits").arg(length);
    // The source's parameters come first because its SQL comes first in the text; the match's
    // placeholders follow in the `orlune_hits` clause.
    return Statement(QStringLiteral("with orlune_rows as (") + source.sql
                         + QStringLiteral("), orlune_hits as (select xxbh from orlune_rows where ") + match
                         + QStringLiteral(") select * from orlune_rows where eee is null or xxbh in (select xxbh from "
                                          "orlune_hits) or trim(xxbh) in (")
                         + prefixes.join(QStringLiteral(" union ")) + QStringLiteral(") order by xxbh"),
                     source.params + matchParams);
}

void searchWithin(SearchContext& c)
{
    const auto answer = c.dialogs.inputText(QStringLiteral("请输入要查询的内容"), QStringLiteral("OrluneKodrith"),
                                            QStringLiteral("having"));
    // A cancelled dialog or an empty answer changes nothing.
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
    const bool titles = b.isChecked(ctl::searchFieldOptions[0]);
    // The title-only match has one placeholder and the all-fields match has two, and `matchParams`
    // gets one pattern per placeholder.
    const QString match = titles ? QStringLiteral("fname like ?") + like.escape()
                                 : QStringLiteral("(fname like ?") + like.escape() + QStringLiteral(" or mark like ?")
            + like.escape() + QLatin1Char(')');
    QVariantList matchParams{like.pattern};
    if (!titles)
        matchParams << like.pattern;
    auto params = [&](const Statement& inner) { return inner.params + matchParams; };

    const Statement tree = matchesWithAncestors(s.shownTreeStatement, match, matchParams);
    // Unlike the tree, the list keeps only rows whose `eee` tests true, so heading rows are left
    // out.
    const QString listHead = QStringLiteral("select name,link,BZ,xxbh,eee,jbnr,jbmc from (") + s.shownListStatement.sql
        + QStringLiteral(") where  eee  and ") + match;
    const Statement list(listHead, params(s.shownListStatement));
    const Statement sorted(listHead + QStringLiteral(" order by link"), params(s.shownListStatement));
    // The three statements replace the state's before any query runs, so they hold the narrowing
    // even when a step below fails.
    s.viewStatement = tree;
    s.listStatement = list;
    s.sortedListStatement = sorted;

    const QString mode = selectedPanelCommand(b);
    Recordset& rs = s.sharedRows;
    // Each step reports its own database or tree error and returns, so later steps such as the
    // count still run.
    auto step = [](const auto& f) {
        try {
            f();
        } catch (const DatabaseError& e) {
            errorlog::report(QStringLiteral("在结果中查询"), e.message());
        } catch (const TreeError& e) {
            errorlog::report(QStringLiteral("在结果中查询"), QString::fromStdString(e.what()));
        }
    };
    // In tree mode, a missing tree or missing search rows means nothing is rebuilt, though the
    // count and caption below are still updated.
    if (mode == ctl::treeCommand.name() && c.tree && c.searchRows) {
        step([&] {
            rs.close();
            rs.open(c.mainConnection, s.viewStatement);
            // An early return skips updating `shownTreeStatement`, so a later narrowing starts
            // from the old tree.
            if (rs.recordCount() < 1)
                return;  // nothing found: the tree stays as it was
            b.hide(ctl::tree);
            treebuilders::buildSearchTree(*c.tree, rs, s.tabGroup, *c.searchRows);
            c.tree->expandEverything();
            b.setTag(ctl::searchBox, x);
            // Row 1 is the second row, picked only when at least two rows exist.
            if (c.tree->count() >= 2)
                c.tree->select(1);
            s.shownTreeStatement = s.viewStatement;  // a further narrowing narrows these
        });
        // Whatever a step left undone, the left area shows the tree.
        b.show(ctl::tree);
    } else if (mode == ctl::listCommand.name() || mode == ctl::historyCommand.name()) {
        step([&] {
            b.hide(ctl::tree);
            b.show(ctl::resultList);
            rs.close();
            const bool inList = mode == ctl::listCommand.name();
            // The history command reads the variant ordered by `link`.
            ResultRecords rows = resultlist::read(c.mainConnection, inList ? s.listStatement : s.sortedListStatement);
            // Relevance ordering applies in list mode only.
            if (inList && s.relevanceOrder)
                rows = relevancerank::order(c.mainConnection, {x}, std::move(rows));
            resultlist::fill(s, std::move(rows), c.results);
            // The unsorted list statement becomes the shown one in both modes.
            s.shownListStatement = s.listStatement;
        });
    }
    s.lastKeyword = x;
    int found = 0;
    // The count always comes from the list statement, whatever the mode; if it fails, `found`
    // stays 0 and the caption shows the apology.
    step([&] {
        found =
            int(c.mainConnection
                    .query(Statement(QStringLiteral("select count(*) from (") + s.listStatement.sql + QLatin1Char(')'),
                                     s.listStatement.params))
                    .rows.at(0)
                    .at(0)
                    .toInt());
    });
    c.loadDocument(c.dataRoot + QStringLiteral("/orlune/1999282828/001.jpg"));
    b.setCaption(ctl::advancedMenuCount, countMessage(found));
}

}  // namespace advancedmenu
