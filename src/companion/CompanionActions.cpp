/*
 * Switches the document area between the page view and the source text. Before they trade
 * visibility, the source text takes over the view's geometry.
 */
#include "companion/CompanionActions.h"

#include "state/ControlBoard.h"
#include "state/WindowState.h"

namespace companionbar {

namespace {
constexpr ctl::Control view = ctl::pageView;
constexpr ctl::Control text = ctl::sourceText;
}  // namespace

void showDocument(ControlBoard& b)
{
    b.show(view);
    b.hide(text);
}

void showSource(const WindowState& state, ControlBoard& b, const QString& sourceText)
{
    if (!state.pageHasSource)
        return;
    b.setCaption(text, sourceText);
    // The source text copies all four of the view's bounds, so it fills the same place whatever
    // size the view has at that moment.
    b.setLeft(text, b.left(view));
    b.setTop(text, b.top(view));
    b.setWidth(text, b.width(view));
    b.setHeight(text, b.height(view));
    b.show(text);
    b.hide(view);
}

}  // namespace companionbar
