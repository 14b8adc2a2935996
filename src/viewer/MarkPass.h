#pragma once

#include <functional>

class QTextDocument;
struct WindowState;

enum class MarkMode { Quick, Gradual, None };

// The pass that marks the last search keyword in red in a newly opened page. It is
// armed after every open and runs on the ticks of `Timer3` until it could mark.
class MarkPass {
public:
    MarkPass(WindowState& state, std::function<void(bool)> setViewVisible);

    // Page loaded: this page's document becomes the current document.
    void setCurrentDocument(QTextDocument* doc) { current_ = doc; }
    QTextDocument* currentDocument() const { return current_; }

    MarkMode mode = MarkMode::Quick;

    // One tick; returns true when the pass has run and disarms.
    bool tick();

private:
    WindowState& state_;
    std::function<void(bool)> setViewVisible_;
    QTextDocument* current_ = nullptr;
};
