#pragma once

#include "state/TreeNodes.h"

#include <functional>

class ControlBoard;
class RecordOpener;
struct WindowState;

// The automatic run: "自动执行" makes the step timer `Timer2` walk the directory tree
// node after node, opening each record; "停止运行" stops it.
class AutoRun {
public:
    struct Timer {
        std::function<void()> start;
        std::function<void()> stop;
        std::function<bool()> isActive;
    };

    AutoRun(WindowState& state, TreeNodes& tree, RecordOpener& opener, ControlBoard& board, Timer timer);

    // The run button `Command91`.
    void autoRunCommandClick();
    // One step of the walk (a tick of `Timer2` while `walkmode` is 1).
    void step();

private:
    void climb(TreeNodes::Node from);

    WindowState& state_;
    TreeNodes& tree_;
    RecordOpener& opener_;
    ControlBoard& board_;
    Timer timer_;
};
