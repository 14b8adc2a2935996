#pragma once

#include "tree/TreeNodes.h"

#include <functional>

class RecordOpener;
struct WindowState;

// What a click in the directory tree does: mouse-down, node-click (open the node's
// record when single-click opening is on), click.
class TreeInteraction {
public:
    // Effects on parts of the window owned elsewhere; unset ones do nothing.
    struct Effects {
        std::function<void()> stopStepTimer;        // Timer2
        std::function<void()> hideFrame13;
        std::function<void()> hideRestoreThumbnails; // Command51
        std::function<bool()> quickMarking;          // check1(0)
        std::function<void()> showDocumentView;      // WebBrowser1
        std::function<void()> removeRelatedLinks;    // Label32
    };

    TreeInteraction(WindowState& state, TreeNodes& tree, RecordOpener& opener, Effects effects);

    void mouseDown();
    void nodeClick(TreeNodes::Node node);
    void click();

private:
    void run(const std::function<void()>& f) const { if (f) f(); }

    WindowState& state_;
    TreeNodes& tree_;
    RecordOpener& opener_;
    Effects effects_;
};
