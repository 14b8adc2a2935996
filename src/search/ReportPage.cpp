/*
 * Formats the report's lines, cuts passages around each keyword occurrence out of a page's text,
 * and writes a report into a template page. Passage search runs on folded text but slices the
 * original text by the match positions that find returns.
 */
#include "search/ReportPage.h"

#include "common/FoldText.h"
#include "search/ReportStore.h"
#include "viewer/MarkWord.h"
#include "viewer/TextRange.h"

#include <QTextDocument>

namespace reportpage {

QString groupLine(const QString& nodeText)
{
    return QStringLiteral("应用类别:") + nodeText;
}

QString recordLine(const QString& nodeText)
{
    return QStringLiteral("---------") + nodeText + QStringLiteral("------------");
}

QString passageLine(const QString& passage)
{
    return QStringLiteral("######     ") + passage + QStringLiteral("     ########");
}

QStringList passages(const QString& pageText, const QString& keyword)
{
    QStringList out;
    if (keyword.isEmpty())
        return out;
    // The keyword is found as the searches found the page: in any width and case.
    const QString folded = foldtext::fold(keyword);
    const foldtext::FoldedText text(pageText);
    const qsizetype end = pageText.size();
    qsizetype from = 0;
    // Each search restarts at the end of the previous passage. For example, a keyword ending at
    // 150 gives the passage 50 to 250, and the next search starts at 250.
    for (auto m = text.find(folded); m.found(); m = text.find(folded, from)) {
        const qsizetype at = m.start;
        const qsizetype behind = m.end;
        const qsizetype start = std::max<qsizetype>(0, behind - 100);
        const qsizetype stop = std::min(end, behind + 100);
        QString passage = pageText.mid(start, stop - start);
        if (at >= start)  // (a keyword of over 100 characters begins before the passage)
            passage.replace(at - start, behind - at, keyword);
        passage.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        out << passage;
        from = stop;
    }
    return out;
}

QString heading(const ReportData& report)
{
    QString text = QStringLiteral("关于") + report.keyword + QStringLiteral(",共找到 ") + QString::number(report.hits)
        + QStringLiteral("处解释和应用");
    if (report.cut)
        text += QStringLiteral("（结果太多，只列出前 %1 行）").arg(ReportData::maxLines);
    return text;
}

void build(QTextDocument* page, const ReportData& report)
{
    if (!page)
        return;
    TextRange range = TextRange::body(page);
    if (range.findText(QStringLiteral("Orlune科技"))) {
        QString html = QStringLiteral("<span style='background:red'>") + heading(report).toHtmlEscaped()
            + QStringLiteral("</span>");
        // Lines start at slot 1 because slot 0 is unused. The loop stops at the first empty line,
        // at maxLines, or at the end of the vector.
        for (int i = 1; i <= ReportData::maxLines && i < int(report.lines.size()); ++i) {
            const QString& line = report.lines[size_t(i)];
            if (line.isEmpty())
                break;
            html += QStringLiteral("<p>") + line.toHtmlEscaped() + QStringLiteral("</p>");
        }
        range.pasteHtml(html);
    }
    // The keyword is marked whether or not the marker was found.
    viewer::markOccurrences(page, report.keyword, QStringLiteral("<span style='background:RED'>"));
}

}  // namespace reportpage
