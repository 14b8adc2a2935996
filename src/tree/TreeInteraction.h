#pragma once

#include "state/TreeNodes.h"

#include <functional>

class ControlBoard;
class RecordOpener;
struct WindowState;

// What a click in the directory tree does: mouse-down, node-click (open the node's
// record when single-click opening is on), click.
class TreeInteraction {
public:
    struct Effects {
        std::function<void()> stopStepTimer;
        std::function<void()> startStepTimer;
        std::function<bool()> quickMarking;        // the quick marking style is chosen
        std::function<void()> removeRelatedLinks;  // the related-link labels `ctl::referenceLinks`
        std::function<void()> resetHover;          // the tab highlight put back
    };

    TreeInteraction(WindowState& state, TreeNodes& tree, RecordOpener& opener, ControlBoard& board, Effects effects);

    void mouseDown();
    // Throws what opening the record throws (the caller's handling applies).
    void nodeClick(TreeNodes::Node node);
    void click();

private:
    static void run(const std::function<void()>& f)
    {
        if (f)
            f();
    }

    WindowState& state_;
    TreeNodes& tree_;
    RecordOpener& opener_;
    ControlBoard& board_;
    Effects effects_;
};
