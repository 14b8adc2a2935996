/*
 * Switches the window into a tab's view. `clickTab` runs the stages in a fixed order:
 * `commonStage`, then `groupStage`, then `tabAction`, then `closingStage`, then
 * `showKeywordEntries`. Each stage reads and writes the shared `WindowState` and positions
 * controls through `ControlBoard`. `groupStage` disables the main window for groups 0 and 1, and
 * each branch of `closingStage` enables it again; a database or tree error stops the sequence and
 * re-enables the window in the handler. The fill helpers run the current `viewStatement` into the
 * tree and then show it in place of the result list.
 */
#include "shell/TabActions.h"

#include "search/AdvancedMenu.h"

#include "common/Controls.h"
#include "common/ErrorLog.h"
#include "common/ResourcePictures.h"
#include "data/Catalogue.h"
#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/SharedConnection.h"
#include "data/ViewStatements.h"
#include "search/ResultList.h"
#include "search/SearchPanel.h"
#include "state/ControlBoard.h"
#include "shell/TabGroups.h"
#include "shell/WindowLayout.h"
#include "state/WindowState.h"
#include "tree/TreeBuilders.h"

namespace {

// Both paths are relative; `picture()` puts them below the data root.
const QString welcome = QStringLiteral("/orlune/1999282828/001.jpg");
const QString startPage = QStringLiteral("/9098787891/main.htm");

}  // namespace

// Plain concatenation, so `name` must begin with a slash: a data root of "C:/d" and "/a/b.htm"
// give "C:/d/a/b.htm".
QString TabActions::picture(const QString& name) const
{
    return c_.dataRoot + name;
}

void TabActions::layOutPanes()
{
    windowlayout::layOutPanes(c_.board, c_.state);
}

// `highlightedTab` is reset here, but `clickTab` overwrites it straight away with the tab it
// opens: 1 in group 0 and 0 in the others.
void TabActions::selectGroup(int group)
{
    ControlBoard& b = c_.board;
    b.setPicture(ctl::banner, tabgroups::bannerOf(group));
    b.setTop(ctl::tabHighlight, ResourcePictures::tabTop(group));
    b.hide(ctl::tabHighlight);
    c_.state.tabGroup = group;
    c_.state.highlightedTab = 0;
    clickTab(group == 0 ? 1 : 0);
}

// The tab's group is read from `state.tabGroup` before any stage runs. The stages must run in this
// order: the window is locked in `groupStage` before `tabAction` runs the statements, and it is
// unlocked in `closingStage`.
void TabActions::clickTab(int index)
{
    const int group = c_.state.tabGroup;
    // The highlight comes back to the tab shown, not to the group's first tab.
    c_.state.highlightedTab = index;
    // An exception skips the remaining stages, including the unlock, which is why both handlers
    // enable the window. Exceptions of other types are not caught here, and `tabShown` then does
    // not run.
    try {
        commonStage(index);
        groupStage(group);
        tabAction(group, index);
        closingStage(group, index);
        showKeywordEntries();
    } catch (const DatabaseError& e) {
        errorlog::report(QStringLiteral("标签 %1").arg(index), e.message());
        c_.board.enable(ctl::mainWindow);  // a failed statement must not leave the window locked
    } catch (const TreeError& e) {
        errorlog::report(QStringLiteral("标签 %1").arg(index), QString::fromStdString(e.what()));
        c_.board.enable(ctl::mainWindow);
    }
    if (c_.tabShown)
        c_.tabShown();
}

void TabActions::showKeywordEntries()
{
    // The keyword panel edits records of the center the view shows: its entries are
    // offered in the center views, where it finds them.
    ControlBoard& b = c_.board;
    // Entries show only in group 0, and only when the panel's title names a center in the
    // catalogue.
    const bool centerView =
        c_.state.tabGroup == 0 && catalogue::centerOfLabel(b.caption(ctl::searchPanelTitle)) != nullptr;
    b.setVisible({ctl::keywordFolderOpen, ctl::technologyKeywordsOpen, ctl::exampleKeywordsOpen}, centerView);
}

// `commonStage` runs for every tab. It allows marking again, records `currentTab` and stops the
// step timer. With the auto-scroll box checked, the timer goes back to scrolling instead of
// walking the tree.
void TabActions::commonStage(int index)
{
    ControlBoard& b = c_.board;
    c_.state.markingAllowed = true;
    b.setEnabled({ctl::searchCommand, ctl::advancedCommand}, true);
    c_.state.currentTab = index;
    b.setVisible({ctl::treeCommand, ctl::listCommand, ctl::historyCommand, ctl::autoRunCommand}, true);
    windowlayout::placeDocumentPane(b, c_.state);
    b.setVisible({ctl::splitter, ctl::leftPane}, true);
    c_.stopStepTimer();
    if (b.isChecked(ctl::autoScrollCheck))
        c_.state.stepWalksTree = false;
    b.setCaption(ctl::autoRunCommand, QStringLiteral("自动执行"));
}

void TabActions::groupStage(int group)
{
    ControlBoard& b = c_.board;
    const bool g0 = group == 0;
    const bool g1 = group == 1;
    // Group 2 is taken to be any group other than 0 or 1.
    const bool g2 = !g0 && !g1;

    b.setVisible({ctl::leftSearchChecks[0], ctl::rightSearchChecks[0]}, true);
    b.setVisible({ctl::leftSearchChecks[1], ctl::rightSearchChecks[1]}, false);
    // A center's commands as its view has them, whatever view came before (the search
    // view of the tools disables the automatic run).
    if (g0)
        b.setEnabled({ctl::searchCommand, ctl::advancedCommand, ctl::autoRunCommand}, true);
    if (g1)
        b.setEnabled({ctl::autoRunCommand, ctl::settingsCommand}, true);
    b.setVisible({ctl::advancedMenuFrames[0], ctl::suggestionList}, false);
    c_.state.fieldSetting.clear();
    c_.state.leftPane = LeftPane::Tree;
    // The history bar goes, and with it the history list that lies over the next view.
    b.setVisible({ctl::thumbnailsCommand, ctl::thumbnailsPrevious, ctl::thumbnailsNext, ctl::thumbnailsRestore,
                  ctl::historyFilterBar, ctl::historyList},
                 false);
    if (c_.leavePage)
        c_.leavePage();
    // The window stays disabled across the yield and the tab's statements. Group 2 is never
    // disabled here.
    if (!g2)
        b.disable(ctl::mainWindow);
    c_.yield();
    b.setVisible({ctl::ticker}, true);
    b.setVisible({ctl::searchRowCover}, false);
    b.setValue(ctl::resultScroller, 0);  // the next view's list starts at its left edge
    b.setVisible({ctl::splitter}, true);
    if (!g2)
        b.setTop({ctl::treeCommand, ctl::listCommand, ctl::historyCommand, ctl::settingsCommand}, 200);
    b.hide(ctl::reportPanel);
    // The tree sits 40 units below the list command. Its height is the left pane's minus 950, so a
    // 5000-high pane gives 4050.
    b.setTop(ctl::tree, b.top(ctl::listCommand) + b.height(ctl::listCommand) + 40);
    b.setHeight(ctl::tree, b.height(ctl::leftPane) - 950);
    if (!g2) {
        b.setTop(ctl::resultList, b.top(ctl::searchBox) + b.height(ctl::searchBox) + 20);
        b.setTop(ctl::historyList, b.top(ctl::resultList));
        // The history list starts at the result list's top and is 300 shorter than the tree, which
        // was sized just above.
        b.setHeight(ctl::historyList, b.height(ctl::tree) - 300);
        // The first check pair and the auto-run command go 30 below the tree's new bottom, so the
        // tree must already be placed.
        b.setTop({ctl::leftSearchChecks[0], ctl::rightSearchChecks[0], ctl::autoRunCommand},
                 b.top(ctl::tree) + b.height(ctl::tree) + 30);
    }
    // The second check pair copies the first pair's tops. In group 2, where the first pair is not
    // moved, the second pair takes the first pair's earlier position.
    b.setTop(ctl::leftSearchChecks[1], b.top(ctl::leftSearchChecks[0]));
    b.setTop(ctl::rightSearchChecks[1], b.top(ctl::rightSearchChecks[0]));
    b.enable(ctl::toolbarButtons[7]);
    b.hide(ctl::keywordReportPanel);
    // The query center's panels go whatever group comes next: left over, they lie across
    // the next view's list.
    b.setVisible({ctl::batchPanel, ctl::scopeFrame, ctl::queryCenterRule, ctl::multiKeywordPanel}, false);
    if (!g2)
        b.setEnabled({ctl::treeCommand, ctl::listCommand}, true);
    if (g0)
        b.enable(ctl::historyCommand);
    if (g1)
        b.disable(ctl::historyCommand);
    b.setVisible(ctl::queryCenterCommands, false);
    b.setVisible({ctl::spareCommand28, ctl::searchWithinCommand, ctl::allDataCommand, ctl::advancedMenuClose}, false);
    b.disable(ctl::searchWithinCommand);
    b.show(ctl::documentPane);
    if (g2)
        b.setVisible({ctl::spareCommand2, ctl::advancedCommand, ctl::searchBox}, false);
    b.show(ctl::searchPanel);
    // The menu goes with the view, and the lists it pushed down come back up.
    if (std::exchange(c_.state.advancedMenuOpen, false))
        advancedmenu::placeListUnderBox(b);
    b.hide(ctl::backToSearchCommand);
    c_.state.lastKeyword.clear();
}

// The shared recordset is closed before it is reopened on `viewStatement`. With no rows the tree
// is cleared and the recordset closed; otherwise the tree stays hidden while `build` fills it.
void TabActions::fillTree(const std::function<void(Recordset&)>& build, bool layOutBeforeTree)
{
    ControlBoard& b = c_.board;
    Recordset& rs = c_.state.sharedRows;
    rs.close();
    rs.open(c_.mainConnection, c_.state.viewStatement);
    if (rs.recordCount() < 1) {
        c_.tree.clear();
        rs.close();
        return;
    }
    b.hide(ctl::tree);
    build(rs);
    showFilledTree(layOutBeforeTree);
}

// The start-page picture is set only when the directory has at least one row.
void TabActions::directoryFill(bool layOutBeforeTree)
{
    // The rows go from the statement straight into the tree: a directory of 100 000
    // records is not held in `sharedRows` as well.
    c_.state.sharedRows.close();
    if (treebuilders::buildDirectory(c_.tree, c_.mainConnection, c_.state.viewStatement) < 1)
        return;  // the tree is left empty
    c_.board.hide(ctl::tree);
    c_.state.startPagePicture = picture(startPage);
    showFilledTree(layOutBeforeTree);
}

// With `layOutBeforeTree` true, the panes are laid out before the tree appears; otherwise the
// caller lays them out.
void TabActions::showFilledTree(bool layOutBeforeTree)
{
    if (layOutBeforeTree)
        layOutPanes();
    c_.board.show(ctl::tree);
    c_.board.setVisible({ctl::resultList, ctl::resultScroller}, false);
}

// The picture loads before the tree is filled. The lambda copies `prefix`, and the tree is built
// from the already open recordset.
void TabActions::prefixFill(const QString& prefix, const QString& pictureFile)
{
    c_.loadDocument(picture(pictureFile));
    fillTree([this, prefix](Recordset& rs) {
        treebuilders::buildPrefixTree(c_.tree, c_.mainConnection, rs, c_.state.currentTable, prefix);
    });
}

// `currentTable` and `thumbnailTable` both get the table's expression. With `layOutBeforeTree`
// true, the panes are laid out only when the directory has rows; with false, they are laid out
// after the fill in every case.
void TabActions::tableTab(const QString& caption, const QString& table, const QString& welcome, bool layOutBeforeTree)
{
    WindowState& s = c_.state;
    c_.board.setCaption(ctl::searchPanelTitle, caption);
    s.currentTable = catalogue::tableExprOf(table);
    s.thumbnailTable = s.currentTable;
    s.showView(viewstatements::ofTable(table));
    if (!welcome.isEmpty())
        c_.loadDocument(picture(welcome));
    directoryFill(layOutBeforeTree);
    if (!layOutBeforeTree)
        layOutPanes();
}

// Group 0, tab 0 only sets a caption. The other tabs of group 0 come from the catalogue, and a tab
// with no center does nothing more.
void TabActions::tabAction(int group, int index)
{
    ControlBoard& b = c_.board;
    WindowState& s = c_.state;

    if (group == 0) {
        if (index == 0) {
            b.setCaption(ctl::searchPanelTitle, QStringLiteral("个人资源管理"));
        } else if (const Center* center = catalogue::centerOfTab(0, index)) {
            if (center->kind == DocumentKind::Picture) {
                // The thumbnail button takes the place of "设置".
                b.setTop(ctl::thumbnailsCommand, b.top(ctl::settingsCommand));
                b.setLeft(ctl::thumbnailsCommand, b.left(ctl::settingsCommand));
                b.show(ctl::thumbnailsCommand);
            }
            tableTab(center->label, center->table, center->welcome);
        }
        return;
    }

    if (group == 1) {
        static const char* captions[8] = {"编程课堂", "实践训练", "编程驿站", "过关斩将",
                                          "项目实战", "英才计划", "编程规划", "面试指南"};
        // The caption index is clamped, but the catalogue lookup uses the raw index. Tab 9 would
        // get the caption at index 7 and then return if no track matches 9.
        b.setCaption(ctl::searchPanelTitle, QString::fromUtf8(captions[std::clamp(index, 0, 7)]));
        const Center* track = catalogue::centerOfTab(1, index);
        if (!track)
            return;
        s.currentTable = track->tableExpr;
        s.thumbnailTable = track->tableExpr;
        s.showView(viewstatements::ofTrack(*track));
        prefixFill(track->prefix, track->welcome);
        return;
    }

    // Group 2
    if (const ListingTable* listing = catalogue::listingOfTab(2, index)) {
        tableTab(listing->label, listing->table, QString(), true);
        return;
    }
    switch (index) {
    // All directories go into the tree. The commands are set only when rows exist, but the tree is
    // repositioned and shown even when it is empty.
    case 0: {
        b.setCaption(ctl::searchPanelTitle, QStringLiteral(" 目录 "));
        s.showView(viewstatements::allDirectories());
        b.hide(ctl::resultList);
        s.sharedRows.close();
        b.hide(ctl::tree);
        if (treebuilders::buildDirectory(c_.tree, c_.mainConnection, s.viewStatement) >= 1) {
            s.startPagePicture = picture(startPage);
            c_.loadDocument(picture(welcome));
            layOutPanes();
            b.setEnabled({ctl::treeCommand, ctl::listCommand, ctl::historyCommand}, false);
            b.setEnabled({ctl::settingsCommand, ctl::autoRunCommand}, true);
            b.setVisible({ctl::searchCommand, ctl::advancedCommand, ctl::resultScroller}, false);
        }
        b.setTop(ctl::tree, b.top(ctl::listCommand) + b.height(ctl::listCommand) + 40);
        b.show(ctl::tree);
        break;
    }
    // The multi-keyword panel is placed at top 200 and left -80, and the scope frame sits directly
    // under it at left -30.
    case 1:
        b.setCaption(ctl::searchPanelTitle, QStringLiteral("查询中心"));
        b.disable(ctl::toolbarButtons[7]);
        b.setTop(ctl::multiKeywordPanel, 200);
        b.setLeft(ctl::multiKeywordPanel, -80);
        b.show(ctl::multiKeywordPanel);
        b.setTop(ctl::scopeFrame, b.top(ctl::multiKeywordPanel) + b.height(ctl::multiKeywordPanel));
        b.setLeft(ctl::scopeFrame, -30);
        b.show(ctl::scopeFrame);
        b.setVisible(ctl::queryCenterCommands, true);
        b.setVisible({ctl::resultList, ctl::tree, ctl::resultScroller, ctl::treeCommand, ctl::listCommand,
                      ctl::historyCommand, ctl::settingsCommand, ctl::autoRunCommand},
                     false);
        b.disable(ctl::historyCommand);
        b.show(ctl::queryCenterRule);
        layOutPanes();
        s.startPagePicture = picture(startPage);
        b.show(ctl::pageView);
        c_.loadDocument(picture(welcome));
        break;
    // The titles go into the result list. With no rows the tab returns early: the tree stays
    // hidden and no welcome picture loads.
    case 2: {
        b.setCaption(ctl::searchPanelTitle, QStringLiteral(" 检索 "));
        s.showView(viewstatements::allTitles());
        b.hide(ctl::tree);
        Recordset& rs = s.sharedRows;
        rs.close();
        rs.open(c_.mainConnection, s.viewStatement);
        if (rs.recordCount() < 1) {
            rs.close();
            return;
        }
        // The rows are handed to the result list, and then the recordset is closed.
        resultlist::showResultRows(s, rs, c_.list);
        rs.close();
        s.startPagePicture = picture(startPage);
        c_.loadDocument(picture(welcome));
        layOutPanes();
        b.setVisible({ctl::resultList, ctl::searchBox, ctl::searchCommand, ctl::advancedCommand, ctl::resultScroller},
                     true);
        b.setEnabled({ctl::treeCommand, ctl::listCommand, ctl::historyCommand, ctl::settingsCommand,
                      ctl::autoRunCommand, ctl::searchCommand, ctl::advancedCommand},
                     false);
        break;
    }
    // Tab 7 only lays out the panes; the other fixed tabs of group 2 rely on the stages alone.
    case 7:
        layOutPanes();
        break;
    default:
        break;
    }
}

// In group 0, the scope option takes the panel's title unless that title is the one group 2's tab
// 1 sets. The tree command is then marked selected.
void TabActions::closingStage(int group, int index)
{
    ControlBoard& b = c_.board;
    static const QStringList documents = {"显示文档", "显现文档中的源程序", "打开源代码文件夹", "观看学习视频",
                                          "学习论坛"};
    if (group == 0) {
        if (b.caption(ctl::searchPanelTitle) != QStringLiteral("查询中心"))
            b.setCaption(ctl::scopeTechnologyOption, b.caption(ctl::searchPanelTitle));
        b.setTag(ctl::treeCommand, QStringLiteral("1"));
        b.setCaption(ctl::treeCommand, QStringLiteral("目录"));
        b.setBackColor(ctl::treeCommand, SearchPanel::selectedColour());
        for (const ctl::Control c : {ctl::listCommand, ctl::historyCommand, ctl::settingsCommand})
            b.setBackColor(c, controls::buttonFace());
        b.enable(ctl::mainWindow);
        QStringList captions;
        int mode = 0;
        // Tabs 1, 3, 4 and 5 share one set of companion captions (mode 1), tab 2 gets mode 2 and
        // tab 6 gets mode 3. Any other tab gets no captions: the loop runs zero times and
        // `companionCaptions` keeps its old mode.
        if (index == 1 || index == 3 || index == 4 || index == 5) {
            captions = documents;
            mode = 1;
        } else if (index == 2) {
            captions = {"视频简介", "观看视频对应文档", "打开源代码文件夹", "最新升级视频", "视频论坛"};
            mode = 2;
        } else if (index == 6) {
            captions = {"下载界面", "查看对应PSD文件", "界面设计视频学习", "在线学习设计", "界面论坛"};
            mode = 3;
        }
        for (int i = 0; i < captions.size(); ++i)
            b.setCaption(ctl::companionButtons[i], captions.at(i));
        if (mode)
            c_.state.companionCaptions = mode;
        b.setCaption(ctl::historyCommand, QStringLiteral("历史"));
        return;
    }
    // Group 1 always uses the document captions and disables the list and history commands.
    if (group == 1) {
        for (int i = 0; i < documents.size(); ++i)
            b.setCaption(ctl::companionButtons[i], documents.at(i));
        b.setEnabled({ctl::listCommand, ctl::historyCommand}, false);
        b.enable(ctl::mainWindow);
        return;
    }
    // In group 2 the second check pair is shown only when the tree is visible. Otherwise all four
    // checks are hidden.
    if (b.isVisible(ctl::tree)) {
        b.setVisible({ctl::leftSearchChecks[1], ctl::rightSearchChecks[1]}, true);
    } else {
        b.setVisible(
            {ctl::leftSearchChecks[0], ctl::leftSearchChecks[1], ctl::rightSearchChecks[0], ctl::rightSearchChecks[1]},
            false);
    }
    b.enable(ctl::mainWindow);
}
