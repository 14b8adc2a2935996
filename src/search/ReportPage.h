#pragma once

#include <QString>
#include <QStringList>

class QTextDocument;
struct ReportData;

// The report's lines and its page.
namespace reportpage {

QString groupLine(const QString& nodeText);
QString recordLine(const QString& nodeText);
QString passageLine(const QString& passage);

// The passages of a page's plain text around each occurrence of the keyword (any
// case, also inside words): 100 characters on each side of the keyword's end, the
// keyword as typed in the match's place; the next search starts behind the passage,
// so occurrences closer than that share one passage.
QStringList passages(const QString& pageText, const QString& keyword);

// The heading: "关于" + keyword + ",共找到 " + hits + "处解释和应用" (and a word when the
// lines were cut).
QString heading(const ReportData& report);

// Writes the report into the template page in place of its marker "Orlune科技" (the
// heading in red, one paragraph a line, lines up to the first empty one) and marks
// the keyword in red everywhere. Without the marker only the marks are made. The
// lines are text: what they hold of HTML is shown, not read.
void build(QTextDocument* page, const ReportData& report);

}  // namespace reportpage
