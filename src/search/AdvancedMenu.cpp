#include "search/AdvancedMenu.h"

#include "search/SearchContext.h"
#include "search/TitleSearch.h"
#include "state/ControlBoard.h"
#include "state/WindowState.h"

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

}  // namespace advancedmenu
