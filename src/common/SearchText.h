#pragma once

#include <QString>

// Texts as the program's design reads them: blanks are the space character alone (a
// title indented with ideographic spaces keeps them), and a search text holds only
// what can occur in a title.
namespace searchtext {

// Removes leading and trailing blanks (U+0020), nothing else.
QString trimBlanks(const QString& text);

// The longest search text, in characters; longer texts are cut (the engine refuses
// like patterns of 50 000 bytes and more).
constexpr int maxLength = 1000;

// Drops control characters (a NUL would end the engine's pattern and match every
// title) and unpaired surrogate halves, and cuts the text at `maxLength`.
QString clean(const QString& text);

// Whether cleaning cuts the text.
bool tooLong(const QString& text);

// The message shown when a search text was cut.
QString tooLongMessage();

}  // namespace searchtext
