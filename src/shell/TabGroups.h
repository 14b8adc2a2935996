#pragma once

#include "state/Controls.h"

#include <QString>

class ControlBoard;
struct WindowState;

// The logo's three group areas, the tab highlight that follows the pointer, and
// `restoreTabButtons`, which puts logo and highlight back. Pictures go to `ctl::logo`
// (logo), `ctl::banner` (banner) and `ctl::tabHighlight` (highlight) through the control board.
namespace tabgroups {

// Which group area of `ctl::groupAreas` (height h twips) the point (x, y) lies in: 1, 2, 3,
// or 0 right of the third. The areas are slanted bands b(c) = (h - y) / tan(60°) + c
// with c = 200, 1000, 1900.
int areaAt(int x, int y, int h);

// The group an area switches to ("1", "0", "2" for areas 1, 2, 3), its banner (802,
// 801, 803) and logo (811, 812, 813).
int groupOfArea(int area);
int bannerOf(int group);
int logoOfGroup(int group);
// The highlight picture of tab i in a group: "92", "82" or "95" followed by i.
int highlightOf(int group, int tab);

// Pointer over the group areas: the hovered area's logo; right of area 3 the
// highlight is put back.
void groupHover(WindowState& state, ControlBoard& board, int area);
// Pointer over main tab i.
void tabHover(WindowState& state, ControlBoard& board, int tab);
// Puts the logo and the highlight back to the current group and `highlightedTab`.
void restoreTabButtons(ControlBoard& board, const WindowState& state);
// Pointer-driven reset: runs `restoreTabButtons` when a hover has to be put back.
void resetHover(WindowState& state, ControlBoard& board);
// The search panel's buttons that show picture 101 under the pointer and 102
// otherwise: the query center's commands; `hoveredButton` holds the number of the one
// under it ("27"). `ctl::keywordFolderOpen` and `ctl::keywordSave` are the keyword panel's buttons in this
// window and take no hover picture.
inline constexpr auto& hoverButtons = ctl::queryCenterCommands;
void buttonHover(WindowState& state, ControlBoard& board, ctl::Control button);
// Puts the normal picture back on the hover button named by `hoveredButton`.
void resetHoverWhenChanged(WindowState& state, ControlBoard& board);

}  // namespace tabgroups
