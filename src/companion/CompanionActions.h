#pragma once

#include <QString>

class ControlBoard;
struct WindowState;

// What the companion bar's first two buttons do.
namespace companionbar {

// `Command6`(0): the page again (`WebBrowser1` shown, the source text `Text15` hidden).
void showDocument(ControlBoard& board);

// `Command6`(1): when the page has source paragraphs, their plain text in `Text15`,
// which takes the document view's place.
void showSource(const WindowState& state, ControlBoard& board, const QString& sourceText);

}  // namespace companionbar
