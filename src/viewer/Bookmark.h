#pragma once

#include "state/TreeNodes.h"

#include <QString>
#include <functional>

class Dialogs;
class WriteFailures;
struct WindowState;

// The reader's one bookmark, "890187871251.ini" below "orlune/5617890123": the tab
// group, the main tab and the selected tree node (its parent's code followed by its
// own), three lines in the program's code page. A first line of three characters or
// more (as installed) means there is no bookmark yet.
class Bookmark {
public:
    struct Hooks {
        std::function<void(int group, int tab)> showTab;  // the logo's group switch, then the tab
        std::function<void(const QString& code)> openRecord;
    };

    Bookmark(QString file, WindowState& state, TreeNodes& tree, Dialogs& dialogs, WriteFailures& writeFailures,
             Hooks hooks);

    static QString path() { return QStringLiteral("/orlune/5617890123/890187871251.ini"); }

    // The toolbar's "书签": creates the bookmark, or reads it (asking which first once
    // there is one).
    void command();

    // Line 3 split into the parent code (its first p characters) and the record code
    // (its last p + 4), where the line has 2p + 4 characters.
    static std::pair<QString, QString> split(const QString& line);

private:
    // Whether the selected node can be bookmarked; tells the reader why not.
    bool bookmarkable();
    // Tells the reader when the file cannot be written.
    bool write();
    void read();

    QString file_;
    WindowState& state_;
    TreeNodes& tree_;
    Dialogs& dialogs_;
    WriteFailures& writeFailures_;
    Hooks hooks_;
};
