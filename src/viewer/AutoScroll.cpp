#include "viewer/AutoScroll.h"

#include "state/WindowState.h"

void AutoScroll::switched(bool on)
{
    state_.stepWalksTree = !on;
    if (on)
        timer_.start();
    else
        timer_.stop();
}

void AutoScroll::step(int elements, const std::function<void(int, int)>& scrollBy)
{
    if (elements <= 100) {
        timer_.stop();
        return;
    }
    // The step only grows while it can move the page: past twice the element count
    // the timer stops, so it never runs beyond what an int holds.
    state_.autoScrollStep += 30;
    scrollBy(0, state_.autoScrollStep);
    if (state_.autoScrollStep > 2 * elements)
        timer_.stop();
}
