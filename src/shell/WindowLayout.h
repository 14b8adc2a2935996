#pragma once

class ControlBoard;
struct WindowState;

// Where the panes of the main window go, by the design's formulas in twips: the
// start-up arrangement, the rules that follow the window's and the panes' sizes,
// the splitter drag and the result list's sideways scroller.
namespace windowlayout {

// The work area's height and left, the panes' heights.
void layOutPanes(ControlBoard& board, const WindowState& state);
// The full arrangement of the panes around the splitter.
void layOutAtStart(ControlBoard& board, const WindowState& state);

void windowResized(ControlBoard& board, int leftBar = 0);
void documentPaneResized(ControlBoard& board);
void leftPaneResized(ControlBoard& board);
// All three, in the order a size change runs them.
void relayout(ControlBoard& board, int leftBar = 0);

// Initial steps of the result list's scroller, from the list's width.
void prepareScroller(ControlBoard& board);
// The scroller moved to `value`: the list slides left under its frame.
void scrollerMoved(ControlBoard& board, int value);

// Splitter drag: button down and up on `ctl::splitter`, and one step of `ctl::selectionTimer` with the
// cursor's x in twips within the work area.
void splitterPressed(WindowState& state, int cursorX);
void splitterReleased(WindowState& state);
void splitterStep(WindowState& state, ControlBoard& board, int cursorX);

// The document pane right of the splitter (the tab handler and the toolbar's
// switch place it so).
void placeDocumentPane(ControlBoard& board, const WindowState& state);

}  // namespace windowlayout
