#pragma once

#include <QString>

class ControlBoard;
struct WindowState;

// What the companion bar's first two buttons do.
namespace companionbar {

// `ctl::companionButtons`(0): the page again (`ctl::pageView` shown, the source text `ctl::sourceText` hidden).
void showDocument(ControlBoard& board);

// `ctl::companionButtons`(1): when the page has source paragraphs, their plain text in `ctl::sourceText`,
// which takes the document view's place.
void showSource(const WindowState& state, ControlBoard& board, const QString& sourceText);

}  // namespace companionbar
