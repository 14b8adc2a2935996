#include "viewer/MarkWord.h"

#include "common/FoldText.h"
#include "viewer/TextRange.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

namespace viewer {

QString backgroundOf(const QString& openingTag)
{
    static const QRegularExpression background(QStringLiteral("background\\s*:\\s*([^;'\"]*)"),
                                               QRegularExpression::CaseInsensitiveOption);
    const auto m = background.match(openingTag);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

int markOccurrences(QTextDocument* page, const QString& word, const QString& openingTag)
{
    if (!page || word.isEmpty())
        return 0;
    // The word is found as the searches find it: in any width and case.
    const QString folded = foldtext::fold(word);
    const foldtext::FoldedText text(page->toPlainText());  // its places are the document's
    const QString colour = backgroundOf(openingTag);
    int marks = 0;
    // One edit block: the page is laid out once, not after every mark.
    QTextCursor block(page);
    block.beginEditBlock();
    for (auto m = text.find(folded); m.found() && marks < maxMarks; m = text.find(folded, m.end)) {
        TextRange::between(page, int(m.start), int(m.end)).setBackground(colour);
        ++marks;
    }
    block.endEditBlock();
    return marks;
}

}  // namespace viewer
