/*
 * Lays out the main window's panes through a ControlBoard, in twips. layOutAtStart gives the first
 * arrangement and relayout follows each resize. The scroller helpers scroll the result list
 * sideways, and the splitter handlers drag the border between the left and document panes; the
 * handlers share `lastPointerX` and `splitterDragging` in WindowState. Everything goes through
 * board getters and setters, so the order of steps matters: later steps read the sizes that
 * earlier ones wrote.
 */
#include "shell/WindowLayout.h"

#include <algorithm>

#include "state/ControlBoard.h"
#include "state/WindowState.h"

#include <QStringList>

namespace windowlayout {

namespace {
}  // namespace

void layOutPanes(ControlBoard& b, const WindowState& state)
{
    // 850 twips below the work area stay free; windowResized puts the ticker 800 twips above the
    // window's bottom.
    b.setHeight(ctl::workArea, b.height(ctl::mainWindow) - b.top(ctl::workArea) - 850);
    b.setLeft(ctl::workArea, state.auxiliaryBarWidth + 10);
    b.setHeight(ctl::documentPane, b.height(ctl::workArea));
    b.setHeight(ctl::leftPane, b.height(ctl::workArea));
}

void placeDocumentPane(ControlBoard& b, const WindowState& state)
{
    b.setLeft(ctl::documentPane, b.left(ctl::splitter) + b.width(ctl::splitter) + 30);
    // The pane runs to the work area's right end. The work area is window width − 175 − auxiliary
    // bar wide, as layOutAtStart sets it; subtract the pane's own left and a 30-twip margin.
    b.setWidth(ctl::documentPane,
               b.width(ctl::mainWindow) - 175 - state.auxiliaryBarWidth - b.left(ctl::documentPane) - 30);
}

void layOutAtStart(ControlBoard& b, const WindowState& state)
{
    // The work area width is set before layOutPanes, and the left pane is sized from the
    // splitter's current left before placeDocumentPane reads the splitter.
    b.show(ctl::splitter);
    b.setWidth(ctl::workArea, b.width(ctl::mainWindow) - 175 - state.auxiliaryBarWidth);
    layOutPanes(b, state);
    b.setWidth(ctl::leftPane, b.left(ctl::splitter) - 50);
    b.setLeft(ctl::leftPane, 10);
    // Puts the splitter back where it was: a left of 4000 gives a left pane 3950 wide and the
    // splitter again at 4000.
    b.setLeft(ctl::splitter, b.width(ctl::leftPane) + 50);
    b.setHeight(ctl::leftPane, b.height(ctl::workArea));
    placeDocumentPane(b, state);
}

void windowResized(ControlBoard& b, int leftBar)
{
    int w = b.width(ctl::mainWindow);
    int h = b.height(ctl::mainWindow);
    if (w > b.width(ctl::banner)) {
        // Only a window wider than the banner needs the filler, stretched from the banner's right
        // end to the window's.
        b.setWidth(ctl::bannerFiller, w - b.width(ctl::banner));
        b.setLeft(ctl::bannerFiller, b.left(ctl::banner) + b.width(ctl::banner));
    }
    // A window 3000 twips high or less is raised to 3200 before anything is measured from its
    // height; the width gets the same treatment at 5000 and 5200 below.
    if (h <= 3000) {
        h = 3200;
        b.setHeight(ctl::mainWindow, h);
    }
    b.setHeight(ctl::workArea, h - b.top(ctl::workArea) - 850);
    // The auxiliary bar, while shown, keeps its room at the left edge.
    b.setLeft(ctl::workArea, leftBar + 10);
    b.setTop(ctl::auxiliaryBar, b.top(ctl::workArea));
    b.setHeight(ctl::auxiliaryBar, b.height(ctl::workArea));
    // The splitter height set here is overridden by documentPaneResized, which relayout runs next.
    for (const ctl::Control pane : {ctl::documentPane, ctl::leftPane, ctl::splitter})
        b.setHeight(pane, b.height(ctl::workArea));
    if (w <= 5000) {
        w = 5200;
        b.setWidth(ctl::mainWindow, w);
    }
    // For example, with w = 4000 and leftBar = 0, the window is raised to 5200 and the work area
    // becomes 5060 wide.
    b.setWidth(ctl::workArea, w - 140 - leftBar);
    // However narrow the window, the page keeps a width to read in.
    b.setWidth(ctl::documentPane, std::max(b.width(ctl::workArea) - b.left(ctl::documentPane) - 30, 3000));
    b.setTop(ctl::ticker, h - 800);
    b.setWidth(ctl::ticker, w + 50);
    // Starting at −20 and w + 50 wide, the ticker overhangs the client area by 20 twips on the
    // left and 30 on the right.
    b.setLeft(ctl::ticker, -20);
}

void documentPaneResized(ControlBoard& b)
{
    const int pw = b.width(ctl::documentPane);
    const int ph = b.height(ctl::documentPane);
    constexpr ctl::Control view = ctl::pageView;
    b.setWidth(ctl::readingToolbar, pw);
    b.setTop(view, 590);
    b.setLeft(view, 0);
    b.setWidth(view, pw - 20);
    // The page view starts 590 twips down and leaves 950 twips of the pane's height for what lies
    // above and below it.
    b.setHeight(view, ph - 950);
    b.setHeight(ctl::splitter, ph + 1000);
    constexpr ctl::Control previous = ctl::thumbnailsPrevious, next = ctl::thumbnailsNext,
                           restore = ctl::thumbnailsRestore;
    // The thumbnail buttons start at the view's middle, bottom-aligned with it, and follow each
    // other 30 twips apart; they are placed even though they are hidden right after.
    b.setLeft(previous, b.width(view) / 2);
    b.setTop(previous, b.top(view) + b.height(view) - b.height(previous));
    b.setLeft(next, b.left(previous) + b.width(previous) + 30);
    b.setTop(next, b.top(previous));
    b.setLeft(restore, b.left(next) + b.width(next) + 30);
    b.setTop(restore, b.top(previous));  // beside them, over the page, not over the companion bar
    for (const ctl::Control c : {previous, next, restore})
        b.hide(c);
    // The examples panel ends 300 twips short of the view's right edge.
    b.setLeft(ctl::examplesPanel, b.width(view) - b.width(ctl::examplesPanel) - 300);
    b.setTop(ctl::examplesPanel, 500);
    b.setLeft(ctl::autoScrollCheck, b.left(ctl::markOptionAreas[1]) + b.width(ctl::markOptionAreas[1]));
    b.setTop(ctl::autoScrollCheck, b.top(ctl::markOptions[0]));
    b.setTop(ctl::autoScrollCaption, b.top(ctl::autoScrollCheck));
    b.setLeft(ctl::autoScrollCaption, b.left(ctl::autoScrollCheck) + 300);
    // The companion bar starts right at the view's bottom edge.
    b.setTop(ctl::companionBar, b.top(view) + b.height(view));
    b.setWidth(ctl::companionBar, pw + 40);
    b.setWidth(ctl::referenceStrip, b.width(ctl::companionBar) - b.left(ctl::referenceStrip) - 300);
}

void leftPaneResized(ControlBoard& b)
{
    const int lw = b.width(ctl::leftPane);
    const int lh = b.height(ctl::leftPane);
    // A pane 1600 twips wide or less keeps the widths of its inner controls; only the steps after
    // this block follow it.
    if (lw > 1600) {
        b.setWidth(ctl::searchPanel, lw);
        b.setLeft(ctl::searchPanel, 0);
        b.setLeft(ctl::batchBack, lw - b.width(ctl::batchBack) - 50);
        b.setWidth(ctl::tree, lw - 5);
        b.setWidth(ctl::resultScroller, lw);
        b.setWidth(ctl::resultList, b.width(ctl::tree));
        constexpr ctl::Control combo = ctl::searchBox, search = ctl::searchCommand, advanced = ctl::advancedCommand;
        // The search box takes what the two buttons and 100 twips leave. The advanced button sits
        // flush right, with the search button directly left of it.
        b.setWidth(combo, lw - b.width(search) - b.width(advanced) - 100);
        b.setWidth(ctl::suggestionList, b.width(combo));
        b.setLeft(advanced, lw - b.width(advanced));
        b.setLeft(search, b.left(advanced) - b.width(search));
        // (`ctl::keywordFolderOpen` lies on the window's top edge, not in the pane.)
        for (const ctl::Control c : ctl::queryCenterCommands)
            b.setWidth(c, lw - 70);
        const int searchWidth = b.width(ctl::multiKeywordSearch);
        // Starting at lw − width + 70, the button reaches 70 twips past the pane's right edge.
        b.setLeft(ctl::multiKeywordSearch, lw - searchWidth + 70);
        b.setLeft(ctl::multiKeywordResults, lw - searchWidth + 70);
        for (const ctl::Control t : {ctl::multiKeyword1, ctl::multiKeyword2, ctl::multiKeyword3})
            b.setWidth(t, lw - searchWidth - 260);
        b.setHeight(ctl::searchPanel, lh + 300);
        b.setLeft(ctl::thumbnailsCommand,
                  b.left(ctl::tree) + b.width(ctl::tree) - b.width(ctl::thumbnailsCommand) - 170);
        constexpr ctl::Control bar = ctl::historyFilterBar;
        b.setWidth(bar, lw - 20);
        // The history orders and filter box are rearranged only when the bar is wider than 3000.
        if (b.width(bar) > 3000) {
            b.setLeft(ctl::historyOrders[1], lw - 120 - b.width(ctl::historyOrders[0]));
            b.setLeft(ctl::historyOrders[0], b.left(ctl::historyOrders[1]) - 100 - b.width(ctl::historyOrders[1]));
            b.setWidth(ctl::historyFilterBox, b.left(ctl::historyOrders[0]) - 100);
        }
    }
    b.setWidth(ctl::historyList, b.width(ctl::tree));
    b.setWidth(ctl::advancedMenuFrames[0], lw);
    for (const ctl::Control f : {ctl::advancedMenuFrames[1], ctl::advancedMenuFrames[2], ctl::advancedMenuFrames[3]})
        b.setWidth(f, b.width(ctl::advancedMenuFrames[0]) - 30);
    b.setHeight(ctl::tree, lh - 950);
    b.setHeight(ctl::resultList, lh - 1270);
    b.setHeight(ctl::historyList, b.height(ctl::tree) - 300);
    b.setTop(ctl::historyList, b.top(ctl::resultList));
    b.setLeft(ctl::thumbnailsCommand, b.left(ctl::tree) + b.width(ctl::tree) - b.width(ctl::thumbnailsCommand) - 170);
    for (const ctl::Control f : {ctl::reportPanel, ctl::keywordReportPanel, ctl::batchPanel})
        b.setWidth(f, lw);
    for (const ctl::Control f : {ctl::scopeFrame, ctl::queryCenterRule, ctl::multiKeywordPanel})
        b.setWidth(f, lw + 200);
    if (lw > 1600)
        b.setLeft(ctl::autoRunCommand, lw - b.width(ctl::autoRunCommand) - 30);
    // Read after the tree's height is set, so the row of checks sits 30 twips below the tree's new
    // bottom.
    const int checks = b.top(ctl::tree) + b.height(ctl::tree) + 30;
    for (const ctl::Control c : {ctl::leftSearchChecks[0], ctl::rightSearchChecks[0], ctl::leftSearchChecks[1],
                                 ctl::rightSearchChecks[1], ctl::autoRunCommand})
        b.setTop(c, checks);
    // The scroller overlaps the list's bottom by 10 twips and is shown exactly when the list is.
    b.setTop(ctl::resultScroller, b.top(ctl::resultList) + b.height(ctl::resultList) - 10);
    b.setVisible(ctl::resultScroller, b.isVisible(ctl::resultList));
}

void relayout(ControlBoard& b, int leftBar)
{
    // windowResized sets the panes' heights and the document pane's width, which the two pane
    // steps then read.
    windowResized(b, leftBar);
    documentPaneResized(b);
    leftPaneResized(b);
}

void prepareScroller(ControlBoard& b)
{
    const int w = b.width(ctl::resultList);
    b.setValue(ctl::resultScroller, 0);
    // The value goes to 0 before the range is set. With w = 3000, the range is 0 to 1000 and the
    // steps are 150 and 300.
    b.setRange(ctl::resultScroller, w / 3, w / 20, w / 10);
}

void scrollerMoved(ControlBoard& b, int value)
{
    // The width grows as the left shifts, so the list's right edge stays at scroller width + 30:
    // value 200 gives left −200 and width scroller + 230.
    b.setWidth(ctl::resultList, b.width(ctl::resultScroller) + value + 30);
    b.setLeft(ctl::resultList, -value);
}

void splitterPressed(WindowState& state, int cursorX)
{
    state.lastPointerX = cursorX;
    state.splitterDragging = true;
}

void splitterReleased(WindowState& state)
{
    state.splitterDragging = false;
}

void splitterStep(WindowState& state, ControlBoard& b, int cursorX)
{
    if (!state.splitterDragging)
        return;
    const int prev = state.lastPointerX;
    const int cur = cursorX;
    // Updated before the checks, so an ignored event still becomes the base of the next step.
    state.lastPointerX = cur;
    // The cursor must lie inside the work area, 2000 twips short of its right edge.
    if (!(prev < b.width(ctl::workArea) - 2000 && cur > 120))
        return;
    // A move toward an edge is taken only while the splitter still has room on that side.
    const bool right = cur > prev && b.left(ctl::splitter) < b.width(ctl::workArea) - 2000;
    const bool left = prev > cur && b.left(ctl::splitter) > 2000;
    if (!right && !left)
        return;
    // One step may be long (a fast drag): the splitter stops at 2000 twips from either
    // edge of the work area instead of jumping past it.
    const int to = std::clamp(b.left(ctl::splitter) + cur - prev, 2000, std::max(2000, b.width(ctl::workArea) - 2000));
    const int d = to - b.left(ctl::splitter);
    if (d == 0)
        return;
    b.setLeft(ctl::splitter, to);
    // The left pane ends 50 twips short of the splitter; the document pane is narrowed by d and
    // starts 30 twips right of the splitter's right edge.
    b.setWidth(ctl::leftPane, b.left(ctl::splitter) - 50);
    b.setWidth(ctl::documentPane, b.width(ctl::documentPane) - d);
    b.setLeft(ctl::documentPane, b.left(ctl::splitter) + b.width(ctl::splitter) + 30);
}

}  // namespace windowlayout
