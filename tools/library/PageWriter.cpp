/*
 * Turns a record's body fragment into its stored page. scriptOf chooses the font order, wholePage
 * wraps the fragment with a head, style and title heading, and encode turns the result into CR LF
 * lines and GBK bytes. plainText separately reduces HTML to searchable text.
 */
#include "library/PageWriter.h"

#include "common/Ideographs.h"
#include "common/TextCodec.h"

#include <QRegularExpression>

namespace pagewriter {

Script scriptOf(const QString& text)
{
    qsizetype letters = 0, cjk = 0;
    // Only letters are counted, so digits, spaces and punctuation do not dilute the share; of 100
    // letters, 10 ideographs give Chinese and 9 give Latin, and text with no ideographs is always
    // Latin.
    for (const QChar c : QStringView(text).left(20000)) {
        if (!c.isLetter())
            continue;
        ++letters;
        cjk += isIdeographic(c);
    }
    return cjk * 10 >= letters && cjk > 0 ? Script::Chinese : Script::Latin;
}

QString wholePage(const QString& title, const QString& fragment, const QString& charset, const QStringList& styleSheets,
                  Script script)
{
    // Trimmed and escaped once, then used for both the title element and the h2 heading.
    const QString t = title.trimmed().toHtmlEscaped();
    QString page;
    page += QStringLiteral("<html>\n<head>\n");
    page += QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=") + charset
        + QStringLiteral("\">\n");
    page += QStringLiteral("<title>") + t + QStringLiteral("</title>\n");
    for (const QString& sheet : styleSheets)
        page += QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"") + sheet.toHtmlEscaped()
            + QStringLiteral("\">\n");
    // Latin pages list Latin fonts before the Chinese ones; Chinese pages list only the Chinese
    // fonts and the generic fallback.
    const QString families = script == Script::Latin
        ? QStringLiteral("\"DejaVu Sans\", \"Liberation Sans\", SimSun, \"WenQuanYi Micro Hei\", sans-serif")
        : QStringLiteral("SimSun, \"WenQuanYi Micro Hei\", sans-serif");
    page += QStringLiteral("<style type=\"text/css\">\nbody { font-family: ") + families
        + QStringLiteral("; font-size: 11pt; color: #1a1a1a; }\n");
    page += QStringLiteral(
        "h2 { color: #1f4e9a; }\n"
        "h3 { color: #24408e; }\n"
        "p.a2 { font-family: \"DejaVu Sans Mono\", \"Courier New\", monospace; background-color: #f1f4f9; color: "
        "#102a56; }\n"
        "p.a3 { font-family: \"DejaVu Sans Mono\", \"Courier New\", monospace; background-color: #fff7e3; color: "
        "#5a3c00; }\n"
        "code { font-family: \"DejaVu Sans Mono\", monospace; color: #8a1f11; }\n"
        // A name that links elsewhere reads as a link.
        "a code { color: #0000ff; }\n"
        "</style>\n");
    page += QStringLiteral("</head>\n<body>\n<h2>") + t + QStringLiteral("</h2>\n");
    // The fragment is inserted as given, without escaping.
    page += fragment;
    // Keeps the closing tags on a line of their own even when the fragment lacks a final newline.
    if (!page.endsWith(QLatin1Char('\n')))
        page += QLatin1Char('\n');
    page += QStringLiteral("</body>\n</html>\n");
    return page;
}

QByteArray encode(const QString& page)
{
    QString crlf = page;
    // Existing CR LF pairs are reduced to LF first, so they do not become CR CR LF in the next
    // step.
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return textcodec::toGbkHtml(crlf);
}

QString plainText(const QString& html)
{
    static const QRegularExpression head(QStringLiteral("<head>.*</head>"),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression block(QStringLiteral("<(br|/p|/h[1-6]|/li|/tr|/table)[^>]*>"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\r]+"));
    static const QRegularExpression emptyLines(QStringLiteral("\\n\\s*\\n+"));
    QString s = html;
    s.remove(head);
    // Source line breaks become spaces because HTML ignores them; only br and the block-ending
    // tags then produce line breaks.
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(block, QStringLiteral("\n"));
    s.remove(tag);
    s.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    // &amp; is decoded last, so "&amp;lt;" becomes "&lt;" and not "<".
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    s.replace(blanks, QStringLiteral(" "));
    // Runs of spaces collapse and blank lines merge, then the edges are trimmed.
    s.replace(emptyLines, QStringLiteral("\n"));
    return s.trimmed();
}

}  // namespace pagewriter
