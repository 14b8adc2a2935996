#pragma once

#include "state/TreeNodes.h"

#include <QString>
#include <functional>

class ControlBoard;
class Recordset;
class ResultRows;
class SharedConnection;
struct WindowState;

// The main tabs: a click on a tab switches the window into a tab's view (the current
// table and statements, directory or listing, panes and commands, companion
// captions), and the group selection puts a tab group into the bar.
class TabActions {
public:
    struct Context {
        WindowState& state;
        ControlBoard& board;
        SharedConnection& mainConnection;
        TreeNodes& tree;
        ResultRows& list;
        QString dataRoot;
        std::function<void(const QString&)> loadDocument;
        std::function<void()> stopStepTimer;
        std::function<void()> yield;      // let pending events run
        std::function<void()> leavePage;  // what belonged to the page shown goes: thumbnails, panels, companion buttons
        std::function<void()> tabShown = {};  // a tab's statements have run, whether or not they failed
    };

    explicit TabActions(Context context) : c_(std::move(context)) { }

    // Runs the tab of the current group (`tabGroup`). When a statement fails the
    // handler stops there, and the window is usable again.
    void clickTab(int index);
    // Shows group "0", "1" or "2" in the bar and clicks its first tab (tab 1 in
    // group "0", tab 0 in the others).
    void selectGroup(int group);

private:
    void showKeywordEntries();
    void commonStage(int index);
    void groupStage(int group);
    void tabAction(int group, int index);
    void closingStage(int group, int index);

    // Runs `viewStatement`; no row empties the tree, rows are built by `build`.
    void fillTree(const std::function<void(Recordset&)>& build, bool layOutBeforeTree = false);
    void directoryFill(bool layOutBeforeTree = false);
    // After a fill: the start form (when asked) and the tree in place of the list.
    void showFilledTree(bool layOutBeforeTree);
    void prefixFill(const QString& prefix, const QString& picture);
    // A tab that shows one table as a directory: its caption, the table, and the
    // picture the document view shows first (below the data root), if any.
    void tableTab(const QString& caption, const QString& table, const QString& welcome, bool layOutBeforeTree = false);
    void layOutPanes();
    QString picture(const QString& name) const;

    Context c_;
};
