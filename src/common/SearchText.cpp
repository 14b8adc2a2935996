/*
 * Prepares query text: trims spaces, drops control characters and unpaired surrogates, and caps
 * the length at maxLength UTF-16 units without splitting a pair. clean and tooLong run the same
 * pass, so the limit tooLongMessage states matches where clean cuts.
 */
#include "common/SearchText.h"

namespace searchtext {

// Only ASCII spaces are trimmed, not tabs or other blanks; when nothing is trimmed the text is
// returned as it is.
QString trimBlanks(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return begin == 0 && end == text.size() ? text : text.mid(begin, end - begin);
}

namespace {

// The characters kept, at most `limit`; `cut` tells whether the limit cut the text.
QString kept(const QString& text, qsizetype limit, bool* cut)
{
    QString out;
    out.reserve(std::min(text.size(), limit));
    *cut = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is kept whole or not at all: with a limit of 5 and 4 units kept, a pair
        // needs 2 and sets cut.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            if (out.size() + 2 > limit) {
                *cut = true;
                break;
            }
            out.append(c);
            out.append(text.at(++i));
            continue;
        }
        // Lone surrogates and control characters are dropped and do not count against the limit.
        if (c.isSurrogate() || c.category() == QChar::Other_Control)
            continue;
        if (out.size() >= limit) {
            *cut = true;
            break;
        }
        out.append(c);
    }
    return out;
}

}  // namespace

QString clean(const QString& text)
{
    bool cut = false;
    return kept(text, maxLength, &cut);
}

bool tooLong(const QString& text)
{
    bool cut = false;
    kept(text, maxLength, &cut);
    return cut;
}

QString tooLongMessage()
{
    // The number in the message is maxLength itself, so it cannot differ from the limit clean
    // applies.
    return QStringLiteral("查询内容太长，只按前 %1 个字查询。").arg(maxLength);
}

}  // namespace searchtext
