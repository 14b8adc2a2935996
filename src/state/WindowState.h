#pragma once

#include "data/Recordset.h"
#include "data/Statement.h"
#include "data/ViewStatements.h"
#include "state/ResultRecord.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the keyword maintenance panel was opened for.
enum class KeywordPanelMode { Closed, TechnologyKeywords, ExampleKeywords, TitleRename };
// What the left pane shows under the search box.
enum class LeftPane { Unset, Tree, List };

// The main window's variables. Subsystems read and write them through a reference
// handed to them at creation.
struct WindowState {
    // View of the main tabs
    int tabGroup = 1;  // tab group shown in the bar: 0, 1 or 2
    int highlightedTab = 0;
    int currentTab = 1;
    QString currentTable;  // table expression of the current view
    QString thumbnailTable;
    // Thumbnail pages: the page shown, the last page, the picture path found last.
    int thumbnailPage = 0;
    int lastThumbnailPage = 0;
    QString lastThumbnailPath;
    Statement viewStatement;  // statement of the current view's tree or list
    Statement listStatement;
    Statement sortedListStatement;
    Statement shownTreeStatement;  // the results now shown, for a narrowing: the tree's rows (all columns)
    Statement shownListStatement;  // and the list's
    QString startPagePicture;
    int companionCaptions = 0;  // caption set of the companion bar: 0 none, 1 documents, 2 video, 3 interface

    // Reading
    QString contentFolder;       // data root + "/orlune"
    QString shownDocumentPath;   // document shown last
    bool pageHasSource = false;  // the page read last has source-code paragraphs
    QString lastKeyword;
    bool markingAllowed = false;  // lets the mark pass run (set by a click in the tree)
    bool documentOpen = false;    // a record was opened since the last click in the tree
    bool stepWalksTree = true;    // the step timer walks the tree, or else scrolls the page
    int autoScrollStep = 0;
    int findColourIndex = 0;  // colour of the toolbar's last find (1..15)
    QString copiedSource;     // what "复制" put on the clipboard from the source view last

    // Selection
    QString selectedRecordCode;
    QString selectedRecordTitle;
    // Keywords the related-reference panels were last built for.
    QString referencesKeyword;
    QString referencesExampleKeyword;
    // What the keyword maintenance panel was opened for, and the keyword its
    // remove-link command works on.
    KeywordPanelMode keywordPanelMode = KeywordPanelMode::Closed;
    QString keywordToUnlink;
    QString treeRecordCode;   // the record of the node clicked last
    QString shownRecordCode;  // the record opened last for the reader (its page is the one shown)
    // Companion programs: the sub-folder of "orlune" they lie in, and the file name of
    // the study video started last.
    QString companionSubfolder;
    QString lastStudyVideo;
    // Whether one click on a node or a row opens its record; unset until the tree is
    // first clicked, which makes it so.
    std::optional<bool> singleClickOpens;

    // Left pane
    LeftPane leftPane = LeftPane::Unset;  // what the left pane shows
    bool advancedMenuOpen = false;
    QString scopeSetting;  // result-list settings
    QString locationSetting;
    QString fieldSetting;
    bool titleIndexSuggestions = false;
    bool relevanceOrder = false;  // content searches list by relevance, not by code
    bool listSettingsLoaded = false;
    ResultRecords results;           // the rows of the result list, as shown
    QStringList historySearchTexts;  // the whole search texts beside the history rows (row k: k - 1)

    // Hover feedback of the tabs and buttons
    bool tabHoverToPutBack = false;  // a tab's hover changed the logo or highlight
    int lastHoveredTab = -1;
    bool hoverRedraw = false;  // the pointer moved to another tab or toolbar area
    QString hoveredButton;

    // Layout
    bool splitterDragging = false;
    int lastPointerX = 0;
    int auxiliaryBarWidth = 0;  // room kept for the auxiliary bar (always 0)

    // The view's statements become those given; the others stay.
    void showView(const ViewStatements& v)
    {
        if (v.directory)
            viewStatement = *v.directory;
        if (v.list)
            listStatement = *v.list;
        if (v.sortedList)
            sortedListStatement = *v.sortedList;
        if (v.shownTree)
            shownTreeStatement = *v.shownTree;
        if (v.shownList)
            shownListStatement = *v.shownList;
    }

    // The shared recordsets of the window
    Recordset sharedRows;
    Recordset auxiliaryRows;
};
