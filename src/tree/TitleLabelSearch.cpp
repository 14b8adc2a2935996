/*
 * Runs the title-label search as a chain of guarded steps, each reporting a database or tree error
 * to the error log. It switches to the jszx table, opens the search's directory rows and builds
 * the search tree from them. It then keeps the list and shown statements, loads a document and
 * lays out the panes.
 */
#include "tree/TitleLabelSearch.h"

#include "common/ErrorLog.h"
#include "common/SearchText.h"
#include "data/Database.h"
#include "data/SharedConnection.h"
#include "data/ViewStatements.h"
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
    step([&] {
        state.currentTable = QStringLiteral("jszx");
        effects.setCaption(QStringLiteral("实例中心"));
    });
    // This reads the table chosen in the step above, so it has to come after that step.
    const ViewStatements view = viewstatements::labelSearch(state.currentTable, like);
    step([&] {
        state.sharedRows.close();
        state.sharedRows.open(conn, *view.directory);
    });
    step([&] { state.listStatement = *view.list; });
    // This builds from the rows opened two steps above, so it has to follow that open.
    step([&] { buildSearchTree(tree, state.sharedRows, state.tabGroup, rows); });
    step([&] {
        state.shownTreeStatement = *view.shownTree;
        state.shownListStatement = *view.shownList;
    });
    step([&] { effects.loadDocument(dataRoot + QStringLiteral("/orlune/1999282828/0000001.jpg")); });
    step([&] { effects.layOutPanes(); });
}

}  // namespace treebuilders
