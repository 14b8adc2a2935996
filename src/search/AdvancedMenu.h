#pragma once

#include "data/Statement.h"

#include <QString>

class ControlBoard;
struct SearchContext;

// The advanced menu `ctl::advancedMenuFrames`(0) of the search panel: "高级" opens it under the panel
// commands, "关闭" closes it, "全部数据" lists the view and closes it, and "在结果中查询"
// narrows the tree or the list now shown by a further keyword.
namespace advancedmenu {

void open(SearchContext& c);
void close(SearchContext& c);
// The result list, the history list and the checks back under the search box, where
// they are while the menu is closed.
void placeListUnderBox(ControlBoard& board);
void allData(SearchContext& c);

// "在结果中查询": asks for the keyword, then narrows.
void searchWithin(SearchContext& c);
// The narrowing by keyword X, as the selected panel command and the field option say.
void narrow(SearchContext& c, const QString& x);

// The tree of a narrowing: the rows of `source` that `match` selects (its values
// `matchParams`), every heading row (`eee` null), and every ancestor of a match, so
// that a match below a record keeps the way down to it. In code order.
Statement matchesWithAncestors(const Statement& source, const QString& match, const QVariantList& matchParams);

// The object name of the panel command marked as selected: ctl::treeCommand (目录),
// ctl::listCommand (查询), ctl::historyCommand (历史), or empty.
QString selectedPanelCommand(const ControlBoard& board);

// The count message: "共找到  N 条记录", or " 很抱歉,没有找到记录 !!!" for none.
QString countMessage(int rows);

}  // namespace advancedmenu
