#pragma once

#include "state/ResultRecord.h"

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
class PageSearchReader;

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
    std::function<void(const QStringList&, int)> showWords;  // `ctl::pageView`: words marked in the page opened
    PageSearchReader* pageSearchReader = nullptr;            // reads the pages holding what was typed aside
    struct PendingPages {
        int request = 0;  // 0: none
        QString text;
    } pendingPages = {};
    // The type-ahead list's two parts: the name and title rows, and below them the pages
    // whose text holds what was typed, for `listText`.
    QString listText = {};
    std::vector<ResultRecord> nameRows = {}, pageRows = {};
    bool pagesAreSets = false;  // the page rows are the sets a scope names
    int listChanges = -1;       // the result list's changes when the two parts were shown
};
