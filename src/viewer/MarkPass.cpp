#include "viewer/MarkPass.h"

#include "state/WindowState.h"
#include "viewer/MarkWord.h"

MarkPass::MarkPass(WindowState& state, std::function<void(bool)> setViewVisible)
    : state_(state), setViewVisible_(std::move(setViewVisible))
{
}

bool MarkPass::tick()
{
    if (state_.markallowed != QLatin1String("yes") || mode == MarkMode::None)
        return false;
    if (!current_)
        return false;  // no page has finished loading yet: wait for one
    if (mode == MarkMode::Quick)
        setViewVisible_(false);  // one repaint instead of one per mark
    if (!state_.lastkeyword.isEmpty())
        viewer::markword(current_, state_.lastkeyword, QStringLiteral("<span style='background:RED'>"));
    setViewVisible_(true);
    return true;
}
