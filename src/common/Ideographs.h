#pragma once

#include <QChar>

// Chinese, Japanese and Korean letters: a page mostly of them is set in the Chinese font,
// a word of two of them is a word (the trigram index cannot look it up), and one of
// them takes the room of two Latin letters.
inline bool isIdeographic(QChar c)
{
    const QChar::Script s = c.script();
    return s == QChar::Script_Han || s == QChar::Script_Hiragana || s == QChar::Script_Katakana
        || s == QChar::Script_Hangul;
}
