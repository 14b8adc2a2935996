#include "common/FoldText.h"

namespace foldtext {

QString fold(const QString& text)
{
    QString out = text;
    bool plain = true;  // ASCII only: lower case is the whole fold
    for (QChar& c : out) {
        char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            u = char16_t(u - 0xFF01 + 0x21);  // full-width: its ASCII form, folded below
        else if (u == 0x3000)
            u = u' ';
        if (u >= 0x80)
            plain = false;
        else if (u >= 'A' && u <= 'Z')
            u = char16_t(u + 0x20);
        c = QChar(u);
    }
    if (plain)
        return out;
    out = out.toCaseFolded();
    // Simple case folding keeps ß; its full folding is "ss" (ẞ folds to ß first).
    if (out.contains(QChar(0x00DF)))
        out.replace(QChar(0x00DF), QLatin1String("ss"));
    return out;
}

}  // namespace foldtext
