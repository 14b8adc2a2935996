#pragma once

#include <functional>

struct WindowState;

// Auto-scroll reading: while `Check6` is set the step timer `Timer2` (walkmode 0)
// scrolls the page down by a step that grows by 30 pixels a tick, until the step
// passes twice the page's element count.
class AutoScroll {
public:
    struct Timer {
        std::function<void()> start;
        std::function<void()> stop;
    };

    AutoScroll(WindowState& state, Timer timer) : state_(state), timer_(std::move(timer)) { }

    // `Check6` set or cleared.
    void switched(bool on);

    // One tick of `Timer2` in walkmode 0: `elements` is the page's element count.
    void step(int elements, const std::function<void(int dx, int dy)>& scrollBy);

private:
    WindowState& state_;
    Timer timer_;
};
