/*
 * Turns the two marking-option buttons into a marking mode and runs the marking pass. Each tick
 * reads the mode anew, waits until a page document has been set, then marks the last keyword in
 * it, hiding the view during quick marking.
 */
#include "viewer/MarkPass.h"

#include "state/ControlBoard.h"
#include "state/WindowState.h"
#include "viewer/MarkWord.h"

namespace markstyle {

namespace {

// 快速 (0) and 渐进 (1).
constexpr ctl::ControlArray options = ctl::markOptions;

}  // namespace

MarkMode current(const ControlBoard& board)
{
    // Quick is tested first, so when both buttons are checked the mode is Quick.
    if (board.isChecked(options[0]))
        return MarkMode::Quick;
    return board.isChecked(options[1]) ? MarkMode::Gradual : MarkMode::None;
}

void optionClicked(ControlBoard& board, int index)
{
    board.setChecked(options[index], true);
    // index must be 0 or 1, since 1 - index names the other button.
    board.setChecked(options[1 - index], false);
}

void captionClicked(ControlBoard& board, int index)
{
    if (board.isChecked(options[index]))
        board.setChecked(options[index], false);
    else
        optionClicked(board, index);
}

}  // namespace markstyle

MarkPass::MarkPass(WindowState& state, std::function<MarkMode()> mode, std::function<void(bool)> setViewVisible)
    : state_(state), mode_(std::move(mode)), setViewVisible_(std::move(setViewVisible))
{
}

bool MarkPass::tick()
{
    const MarkMode mode = mode_();
    if (!state_.markingAllowed || mode == MarkMode::None)
        return false;
    if (!current_)
        return false;  // no page has finished loading yet: wait for one
    if (mode == MarkMode::Quick)
        setViewVisible_(false);  // one repaint instead of one per mark
    if (!state_.lastKeyword.isEmpty())
        viewer::markOccurrences(current_, state_.lastKeyword, QStringLiteral("<span style='background:RED'>"));
    // The view is shown again in either mode, even when no keyword was set; returning true still
    // disarms the pass.
    setViewVisible_(true);
    return true;
}
