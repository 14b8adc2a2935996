#include "tree/TitleLabelSearch.h"

#include "common/ErrorLog.h"
#include "common/SearchText.h"
#include "data/Database.h"
#include "data/SharedConnection.h"
#include "state/WindowState.h"

namespace treebuilders {

void searchPanelTitleClick(WindowState& state, SharedConnection& conn, TreeNodes& tree, SearchRows& rows,
                           const QString& text, const QString& dataRoot, const TitleLabelSearchEffects& effects)
{
    // Every step goes on when one fails.
    auto step = [](auto&& f) {
        try {
            f();
        } catch (const DatabaseError& e) {
            errorlog::report(QStringLiteral("标题搜索"), e.message());
        } catch (const TreeError& e) {
            errorlog::report(QStringLiteral("标题搜索"), QString::fromStdString(e.what()));
        }
    };
    const sqldialect::LikePattern like = sqldialect::contains(searchtext::clean(text));
    const QString pattern = like.pattern;
    step([&] {
        state.currentTable = QStringLiteral("jszx");
        effects.setCaption(QStringLiteral("实例中心"));
    });
    step([&] {
        state.sharedRows.close();
        state.sharedRows.open(conn,
                              {QStringLiteral("select distinct * from ") + state.currentTable
                                   + QStringLiteral("  where eee is null or  fname like ?") + like.escape()
                                   + QStringLiteral(" or mark like ?") + like.escape()
                                   + QStringLiteral(" order by xxbh"),
                               {pattern, pattern}});
    });
    step([&] {
        state.listStatement = {QStringLiteral("select name,xxbh,link   from ") + state.currentTable
                                   + QStringLiteral(" where eee is not null and fname like ?") + like.escape()
                                   + QStringLiteral(" or mark like ?") + like.escape(),
                               {pattern, pattern}};
    });
    step([&] { buildSearchTree(tree, state.sharedRows, state.tabGroup, rows); });
    step([&] {
        state.shownTreeStatement = {QStringLiteral("select * from ") + state.currentTable
                                        + QStringLiteral(" where eee is null or fname like ?") + like.escape()
                                        + QStringLiteral(" or mark like ?") + like.escape(),
                                    {pattern, pattern}};
        state.shownListStatement = {QStringLiteral("select * from ") + state.currentTable
                                        + QStringLiteral(" where eee is not null and (fname like ?") + like.escape()
                                        + QStringLiteral(" or mark like ?") + like.escape() + QLatin1Char(')'),
                                    {pattern, pattern}};
    });
    step([&] { effects.loadDocument(dataRoot + QStringLiteral("/orlune/1999282828/0000001.jpg")); });
    step([&] { effects.layOutPanes(); });
}

}  // namespace treebuilders
