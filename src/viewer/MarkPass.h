#pragma once

#include <functional>

class ControlBoard;
class QTextDocument;
struct WindowState;

enum class MarkMode { Quick, Gradual, None };

// The marking style `markstyle`, shown by the option buttons `ctl::markOptions`(0) "快速描红"
// (quick) and `ctl::markOptions`(1) "逐渐描红" (gradual); neither selected is none.
namespace markstyle {

MarkMode current(const ControlBoard& board);
// A click on option button i selects that style and clears the other.
void optionClicked(ControlBoard& board, int index);
// A click on the caption area `ctl::markOptionAreas`(i) clears style i when it is selected, and
// selects it (clearing the other) when it is not.
void captionClicked(ControlBoard& board, int index);

}  // namespace markstyle

// The pass that marks the last search keyword in red in a newly opened page. It is
// armed after every open and runs on the ticks of `ctl::markTimer` until it could mark.
class MarkPass {
public:
    MarkPass(WindowState& state, std::function<MarkMode()> mode, std::function<void(bool)> setViewVisible);

    // Page loaded: this page's document becomes the current document.
    void setCurrentDocument(QTextDocument* doc) { current_ = doc; }
    QTextDocument* currentDocument() const { return current_; }

    // One tick; returns true when the pass has run and disarms.
    bool tick();

private:
    WindowState& state_;
    std::function<MarkMode()> mode_;
    std::function<void(bool)> setViewVisible_;
    QTextDocument* current_ = nullptr;
};
