#pragma once

#include "state/TreeNodes.h"

#include <functional>

class ControlBoard;
class RecordOpener;
struct WindowState;

// The automatic run: "自动执行" makes the step timer `ctl::stepTimer` walk the directory tree
// node after node, opening each record; "停止运行" stops it.
class AutoRun {
public:
    struct Timer {
        std::function<void()> start;
        std::function<void()> stop;
        std::function<bool()> isActive;
    };

    AutoRun(WindowState& state, TreeNodes& tree, RecordOpener& opener, ControlBoard& board, Timer timer);

    // The run button `ctl::autoRunCommand`.
    void autoRunCommandClick();
    // One step of the walk (a tick of `ctl::stepTimer` while `stepWalksTree` is set).
    void step();

private:
    void climb(TreeNodes::Node from);

    WindowState& state_;
    TreeNodes& tree_;
    RecordOpener& opener_;
    ControlBoard& board_;
    Timer timer_;
};
