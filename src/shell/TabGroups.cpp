/*
 * Maps pointer positions over the logo's slanted group areas to groups and picture numbers, and
 * drives the hover pictures of the logo, the tab highlight and the search panel buttons through a
 * ControlBoard. WindowState ties the calls together. tabHover sets `tabHoverToPutBack`, and
 * resetHover restores the logo and highlight only while that flag is set; groupHover also reaches
 * resetHover for a point right of area 3. `hoveredButton` remembers which hover button shows
 * picture 101, so the next buttonHover can put 102 back on it.
 */
#include "shell/TabGroups.h"

#include "common/ResourcePictures.h"
#include "state/ControlBoard.h"
#include "state/WindowState.h"

#include <cmath>

namespace tabgroups {

int areaAt(int x, int y, int h)
{
    const double t = std::tan(60 * 3.14 / 180);
    auto b = [&](double c) { return (h - y) / t + c; };
    // The boundaries lie further right toward the top, where y is smaller. With h = 975, at y = 0
    // they sit about 563 twips right of where they meet the bottom, near 763, 1563 and 2463. A
    // point exactly on a boundary passes none of the strict tests and gives 0.
    if (x < b(200))
        return 1;
    if (x > b(200) && x < b(1000))
        return 2;
    if (x > b(1000) && x < b(1900))
        return 3;
    return 0;
}

int groupOfArea(int area)
{
    switch (area) {
    case 1:
        return 1;
    case 2:
        return 0;
    case 3:
        return 2;
    default:
        return -1;
    }
}

int bannerOf(int group)
{
    // Group 1 and any other value, such as the -1 of an unknown area, get banner 802.
    return group == 0 ? 801 : group == 2 ? 803 : 802;
}

int logoOfGroup(int group)
{
    return group == 0 ? 812 : group == 2 ? 813 : 811;
}

int highlightOf(int group, int tab)
{
    // Group 1 and any other value get "82". The tab number is appended as decimal digits, so group
    // 0, tab 3 gives 923.
    const QString prefix = group == 0 ? QStringLiteral("92") : group == 2 ? QStringLiteral("95") : QStringLiteral("82");
    return (prefix + QString::number(tab)).toInt();
}

void groupHover(WindowState& state, ControlBoard& board, int area)
{
    if (area >= 1 && area <= 3) {
        // 810 + area is the logo of the group the area switches to: area 2 gives 812, the same as
        // logoOfGroup(groupOfArea(2)).
        board.setPicture(ctl::logo, 810 + area);
        return;
    }
    resetHover(state, board);
}

void tabHover(WindowState& state, ControlBoard& board, int tab)
{
    // Set before the repeat check, so a later resetHover restores even when only the same tab was
    // hovered again.
    state.tabHoverToPutBack = true;
    if (tab == state.lastHoveredTab) {
        state.hoverRedraw = false;
        return;
    }
    state.hoverRedraw = true;
    state.lastHoveredTab = tab;
    constexpr ctl::Control highlight = ctl::tabHighlight;
    int left = ResourcePictures::tabLeft(tab);
    if (state.tabGroup != 0)
        left -= 10;
    board.setLeft(highlight, left);
    board.setPicture(highlight, highlightOf(state.tabGroup, tab));
    board.show(highlight);
}

void restoreTabButtons(ControlBoard& board, const WindowState& state)
{
    board.setPicture(ctl::logo, logoOfGroup(state.tabGroup));
    const int hot = state.highlightedTab;
    board.setLeft(ctl::tabHighlight, ResourcePictures::tabLeft(hot));
    board.setPicture(ctl::tabHighlight, highlightOf(state.tabGroup, hot));
}

void resetHover(WindowState& state, ControlBoard& board)
{
    if (!state.tabHoverToPutBack)
        return;
    restoreTabButtons(board, state);
    // Cleared after the restore, so further resets do nothing until the next tabHover.
    state.tabHoverToPutBack = false;
}

namespace {

// "27" for `ctl::intelligentReportCommand`: the number `hoveredButton` keeps.
QString numberOf(ctl::Control button)
{
    return QString::fromLatin1(button.designName()).mid(int(sizeof "Command") - 1);
}

}  // namespace

void resetHoverWhenChanged(WindowState& state, ControlBoard& board)
{
    for (const ctl::Control button : hoverButtons)
        if (numberOf(button) == state.hoveredButton) {
            board.setPicture(button, 102);
            // The first seven characters of the design name are dropped to get the number compared
            // here.
            state.hoveredButton.clear();
        }
}

void buttonHover(WindowState& state, ControlBoard& board, ctl::Control button)
{
    // The previous button gets 102 first; hovering the same button again resets it and then sets
    // 101 anew.
    resetHoverWhenChanged(state, board);
    board.setPicture(button, 101);
    state.hoveredButton = numberOf(button);
}

}  // namespace tabgroups
