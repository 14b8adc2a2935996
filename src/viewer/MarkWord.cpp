#include "viewer/MarkWord.h"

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

int markword(QTextDocument* page, const QString& word, const QString& openingTag)
{
    if (!page || word.isEmpty())
        return 0;
    const QString colour = backgroundOf(openingTag);
    int marks = 0;
    // One edit block: the page is laid out once, not after every mark.
    QTextCursor block(page);
    block.beginEditBlock();
    TextRange range = TextRange::body(page);
    while (range.findText(word)) {
        range.setBackground(colour);
        range.collapse(false);
        ++marks;
    }
    range.collapse(true);
    block.endEditBlock();
    return marks;
}

}  // namespace viewer
