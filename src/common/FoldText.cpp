#include "common/FoldText.h"

#include <algorithm>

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

FoldedText::FoldedText(const QString& text) : folded_(fold(text)), size_(text.size())
{
    if (folded_.size() == size_)
        return;
    // Some letter folded into more than one: fold again letter by letter, keeping places.
    folded_.clear();
    origin_.reserve(size_t(size_) + 16);
    for (qsizetype i = 0; i < size_;) {
        const qsizetype width =
            text.at(i).isHighSurrogate() && i + 1 < size_ && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString part = fold(text.mid(i, width));
        folded_ += part;
        origin_.insert(origin_.end(), size_t(part.size()), i);
        i += width;
    }
}

qsizetype FoldedText::foldedPlace(qsizetype original) const
{
    if (origin_.empty())
        return original;
    return qsizetype(std::lower_bound(origin_.begin(), origin_.end(), original) - origin_.begin());
}

qsizetype FoldedText::originalEnd(qsizetype foldedEnd) const
{
    if (origin_.empty())
        return foldedEnd;
    // A match ending inside a letter's fold ("s" of ß) takes the whole letter.
    const qsizetype last = origin_[size_t(foldedEnd - 1)];
    const auto next = std::upper_bound(origin_.begin() + foldedEnd - 1, origin_.end(), last);
    return next == origin_.end() ? size_ : *next;
}

FoldedText::Stretch FoldedText::find(const QString& foldedWord, qsizetype from) const
{
    if (foldedWord.isEmpty() || from < 0 || from >= size_)
        return {};
    const qsizetype at = folded_.indexOf(foldedWord, foldedPlace(from));
    if (at < 0)
        return {};
    const qsizetype start = origin_.empty() ? at : origin_[size_t(at)];
    return {start, originalEnd(at + foldedWord.size())};
}

}  // namespace foldtext
