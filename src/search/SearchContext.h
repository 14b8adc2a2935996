#pragma once

#include <QString>
#include <functional>

class ControlBoard;
class TreeNodes;
namespace treebuilders {
struct SearchRows;
}
class Dialogs;
class ResultRows;
class WriteFailures;
class SharedConnection;
struct WindowState;
class TypeAheadReader;

// What the search panel's handlers work with.
struct SearchContext {
    WindowState& state;
    ControlBoard& board;
    SharedConnection& mainConnection;
    Dialogs& dialogs;
    WriteFailures& writeFailures;
    ResultRows& results;
    ResultRows& suggestions;
    ResultRows& history;
    QString dataRoot;
    std::function<void(const QString&)> loadDocument;
    std::function<void(int, int)> scrollDocument;  // `ctl::pageView`, by pixels
    std::function<void()> stopStepTimer;
    std::function<void(const QString&)> openRecord;     // open a record
    std::function<QString()> searchText;                // `ctl::searchBox`'s text
    std::function<void(const QString&)> setSearchText;  // `ctl::searchBox`'s text, with its change handling
    TreeNodes* tree = nullptr;                          // the directory tree, for the narrowed trees
    treebuilders::SearchRows* searchRows = nullptr;     // the search tree's row table
    TypeAheadReader* typeAheadReader = nullptr;         // reads long type-ahead lists aside
    struct PendingTypeAhead {
        int request = 0;      // 0: none
        int listChanges = 0;  // the result list's changes when it was asked
        QString text;
    } pendingTypeAhead;
    std::function<void(const QString&)> showPlace;  // `ctl::pageView`: a place in the page opened (or being read)
};
