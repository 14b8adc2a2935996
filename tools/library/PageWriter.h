#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Record pages as the library stores them: a whole HTML page in GBK with a charset
// declaration, lines ended by CR LF, the title as the first line of the body.
namespace pagewriter {

// The script a page is written in: its text's font comes first, the other's after it
// (Chinese punctuation is full width, an English apostrophe is not).
enum class Script { Chinese, Latin };
// Chinese when a tenth of the letters of `text` (its first 20 000 characters) are Chinese,
// Japanese or Korean.
Script scriptOf(const QString& text);

// `charset` is declared in the page; `styleSheets` (relative addresses) come before the
// page's own style, which therefore wins.
QString wholePage(const QString& title, const QString& fragment, const QString& charset = QStringLiteral("gbk"),
                  const QStringList& styleSheets = {}, Script script = Script::Chinese);
QByteArray encode(const QString& page);  // GBK, CR LF, numeric references outside GBK

// The plain text of a page, for the content column `mark`.
QString plainText(const QString& html);

}  // namespace pagewriter
