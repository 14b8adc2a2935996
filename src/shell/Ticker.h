#pragma once

#include <QString>

// The ticker line `ctl::ticker` at the bottom of the window: a fixed sentence that moves
// left one character per 300 ms tick and starts again when four characters are left.
class Ticker {
public:
    static QString sentence();   // our promotional sentence, 170 characters
    static QString text();       // 118 blanks + the sentence
    static QString firstText();  // the start-up fill: 121 blanks + the sentence

    // One tick: the next text of the line.
    static QString tick(const QString& current);
};
