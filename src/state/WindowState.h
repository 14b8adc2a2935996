#pragma once

#include "data/Recordset.h"
#include "data/Statement.h"

#include <QString>
#include <QStringList>
#include <optional>

// The main window's variables, by the names the program's design gives them.
// Subsystems read and write them through a reference handed to them at creation.
struct WindowState {
    // View of the main tabs
    QString bargroup = QStringLiteral("1");  // tab group shown in the bar: "0", "1" or "2"
    QString hottab = QStringLiteral("0");
    int curtab = 1;
    QString curtable;  // table expression of the current view
    QString thumbtable;
    // Thumbnail pages: the page shown, the last page, the picture path found last.
    int thumbpage = 0;
    int thumblast = 0;
    QString thumbpath;
    Statement cursql;  // statement of the current view's tree or list
    Statement listsql;
    Statement listsqlsorted;
    Statement innersql;      // the results now shown, for a narrowing: the tree's rows (all columns)
    Statement innerlistsql;  // and the list's
    QString startpage;
    int companionmode = 0;  // caption set of the companion bar: 0 none, 1 documents, 2 video, 3 interface

    // Reading
    QString contentdir;  // data root + "/orlune"
    QString docpath;     // document shown last
    int hassource = 0;   // the page read last has source-code paragraphs
    QString lastkeyword;
    bool markingAllowed = false;  // lets the mark pass run (set by a click in the tree)
    int docopen = 0;
    int walkmode = 1;  // the step timer walks the tree (1) or scrolls the page (0)
    int scrollstep = 0;
    int findcolorstep = 0;  // colour of the toolbar's last find (1..15)
    QString copiedsource;   // what "复制" put on the clipboard from the source view last

    // Selection
    QString currentcode;
    QString selectedtitle;
    // Keywords the related-reference panels were last built for.
    QString navkeyword;
    // The keyword maintenance panel: 1 technology, 2 example keywords, 3 title rename;
    // the keyword its remove-link command works on.
    int linkmode = 0;
    QString curkeyword;
    QString examplekeyword;
    QString treerecord;
    QString shownrecord;
    // Companion programs: the sub-folder of "orlune" they lie in, and the file name of
    // the study video started last.
    QString companionfolder;
    QString studyprogram;  // the record opened last for the reader (its page is the one shown)
    // Whether one click on a node or a row opens its record; unset until the tree is
    // first clicked, which makes it so.
    std::optional<bool> singleClickOpens;

    // Left pane
    int panelmode = 0;  // 1 tree shown, 2 result list shown
    bool advancedMenuOpen = false;
    QString scopechoice;  // result-list settings
    QString locationchoice;
    QString fieldchoice;
    QString suggestmode = QStringLiteral("1");  // "3" while title-index suggestions are on
    bool relevanceorder = false;                // content searches list by relevance, not by code
    int settingsready = 0;
    QStringList resultcodes;    // codes beside the rows of the result list
    QStringList resultanchors;  // places in their pages of the rows that name one (or empty)
    QStringList historynames;   // the whole search texts beside the history rows (row k: k - 1)
    int resultcount = 0;

    // Hover feedback of the tabs and buttons
    QString hoverstate;
    int lasthovertab = -1;
    QString hoverchanged;
    QString hotbutton;

    // Layout
    int splitdrag = 0;
    int lastcursorx = 0;
    int leftbarwidth = 0;  // room kept for the auxiliary bar (always 0)

    // The shared recordsets of the window
    Recordset mainrs;
    Recordset auxrs;
};
