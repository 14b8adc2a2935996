#pragma once

#include <functional>

struct WindowState;

// Auto-scroll reading: while `ctl::autoScrollCheck` is set the step timer `ctl::stepTimer` (`stepWalksTree` cleared)
// scrolls the page down by a step that grows by 30 pixels a tick, until the step
// passes twice the page's element count.
class AutoScroll {
public:
    struct Timer {
        std::function<void()> start;
        std::function<void()> stop;
    };

    AutoScroll(WindowState& state, Timer timer) : state_(state), timer_(std::move(timer)) { }

    // `ctl::autoScrollCheck` set or cleared.
    void switched(bool on);

    // One tick of `ctl::stepTimer` while `stepWalksTree` is cleared: `elements` is the page's element count.
    void step(int elements, const std::function<void(int dx, int dy)>& scrollBy);

private:
    WindowState& state_;
    Timer timer_;
};
