#pragma once

#include "state/Controls.h"

#include <QString>
#include <functional>

class ControlBoard;
class Dialogs;
class QTextDocument;
struct WindowState;

// The reading toolbar's commands and its hover display. The strip `ctl::readingToolbar`
// carries the click areas `ctl::toolbarButtons`(0..8), their captions
// `ctl::toolbarCaptions`(i), hover icons `ctl::toolbarHoverIcons`(i) and the hover box
// `ctl::toolbarHoverBox`; the commands, by area: back, forward, copy, favorites, find,
// notes, page top, switch, bookmark.
class ReadingTools {
public:
    struct Hooks {
        std::function<void()> back;  // the navigation history
        std::function<void()> forward;
        std::function<QString()> sourceSelection;              // selected text of `ctl::sourceText`
        std::function<void(const QString&)> setClipboardText;  // clears it and puts the text
        std::function<QTextDocument*()> currentDocument;       // the page shown last
        std::function<void(int, int)> scrollDocument;          // `ctl::pageView`, by pixels
        std::function<void()> fillNotesIfEmpty;                // the notes list
        std::function<void()> bookmark;                        // the bookmark command
        std::function<void()> fillFavorites;                   // the favorites list
    };

    ReadingTools(WindowState& state, ControlBoard& board, Dialogs& dialogs, Hooks hooks);

    // A click on area i: the common prelude, then the command.
    void click(int index);

    // The find's span opening for a colour step (1 green ... 10 Gray, 11 to 15 lime).
    static QString findColour(int step);
    static const QString& copyMessage();

    // The pointer over area i, a button pressed and released on it, the pointer over a
    // caption or the strip's background.
    void hoverArea(int index);
    void pressArea();
    void releaseArea();
    void leaveAreas();

    // A panel placed under toolbar area i, as the notes panel `ctl::notesPanel` under "心得".
    void placeUnder(ctl::Control panel, int index);

private:
    void prelude();
    void copy();
    void find();
    void switchPanes();

    WindowState& state_;
    ControlBoard& board_;
    Dialogs& dialogs_;
    Hooks hooks_;
};
