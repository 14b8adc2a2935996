/*
 * Turns an HTML page into a plain HTML document made only of headings, paragraphs, listings, links
 * and anchors. of feeds the page in 64 KiB pieces to libxml2's HTML push parser, whose SAX
 * callbacks drive a Writer. The Writer keeps a stack of the kinds of open elements, gathers the
 * current block's escaped text, and writes that block out whenever a block element starts or ends.
 * Every limit in Bounds is counted in the Writer; once full() holds, the parser is fed nothing
 * more, and result() closes the last block and adds a note that the rest is missing.
 */
#include "viewer/SimplePage.h"

#include "viewer/PagePreparation.h"

#include <QSet>

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace simplepage {

QString simplifiedNote()
{
    return QStringLiteral("此页的版面太复杂，无法及时排好，现以简化形式显示：只有标题、文字和代码。");
}

namespace {

enum class Block { None, Paragraph, Heading, Code };

struct Kind {
    Block block = Block::None;
    int level = 0;         // of a heading
    bool leftOut = false;  // with its content
};

// Left-out elements take precedence. After them, h1..h6 become headings (h3 gets level 3), while
// h7 or any name in none of the sets, such as span or td, stays inline as Block::None.
Kind kindOf(const QString& name)
{
    static const QSet<QString> paragraphs = {
        "p",       "div",        "li",      "dt",         "dd",      "tr",      "table",    "ul",     "ol",
        "dl",      "blockquote", "address", "center",     "caption", "section", "article",  "header", "footer",
        "nav",     "aside",      "figure",  "figcaption", "main",    "form",    "fieldset", "legend", "details",
        "summary", "menu",       "dir",     "option",     "body",    "html",    "br",       "hr"};
    static const QSet<QString> code = {"pre", "listing", "xmp", "plaintext", "textarea"};
    Kind k;
    if (pageprep::isLeftOut(name)) {
        k.leftOut = true;
    } else if (name.size() == 2 && name.at(0) == QLatin1Char('h') && name.at(1) >= QLatin1Char('1')
               && name.at(1) <= QLatin1Char('6')) {
        k.block = Block::Heading;
        k.level = name.at(1).digitValue();
    } else if (code.contains(name)) {
        k.block = Block::Code;
    } else if (paragraphs.contains(name)) {
        k.block = Block::Paragraph;
    }
    return k;
}

// Gathers the page's text block by block as the parser streams it: no tree is built,
// so a page of millions of elements costs no more memory than its depth.
class Writer {
public:
    explicit Writer(const Bounds& b) : b_(b) { }

    void note(const QString& text)
    {
        out_ += QStringLiteral("<p style=\"background:#fff4d6; color:#6b4a00\">") + text.toHtmlEscaped()
            + QStringLiteral("</p>");
    }

    bool full() const { return chars_ >= b_.characters || blocks_ >= b_.blocks || elements_ >= b_.elements; }

    void start(const char* rawName, const xmlChar** attributes)
    {
        // Every start is pushed onto open_, even inside a skipped element, so each end pops the
        // matching entry; skipping_ counts how deep the reader is inside the left-out element.
        ++elements_;
        const QString name = QString::fromUtf8(rawName).toLower();
        const Kind k = kindOf(name);
        open_.push_back(k);
        if (skipping_ > 0 || k.leftOut) {
            ++skipping_;
            return;
        }
        // The space keeps the text of neighbouring table cells apart.
        if (name == QLatin1String("td") || name == QLatin1String("th"))
            text(QStringLiteral(" "));
        place(attribute(attributes, "id"));
        if (name == QLatin1String("a"))
            place(attribute(attributes, "name"));
        // Any block element closes the block gathered so far. Only headings and listings set
        // want_; a paragraph keeps the default kind that endBlock left.
        if (k.block != Block::None)
            endBlock();
        if (k.block == Block::Heading || k.block == Block::Code)
            want_ = k;
        if (k.block == Block::Code)
            ++codeDepth_;
        if (name == QLatin1String("img")) {
            const QString alt = attribute(attributes, "alt");
            if (!alt.isNull())
                text(alt);
        } else if (name == QLatin1String("a") && !inLink_) {
            // Links stay links (an index page is its links); they cost the layout little.
            const QString href = attribute(attributes, "href");
            // Only the outermost link is kept. An href that is empty, longer than 2048 characters
            // or starting with javascript: is dropped, but its text is kept. linkDepth_ is the
            // stack size with the a element pushed; a value of 3 means the link closes when an end
            // leaves two elements open.
            if (!href.isEmpty() && href.size() <= 2048
                && !href.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive)) {
                current_ += QStringLiteral("<a href=\"") + href.toHtmlEscaped() + QStringLiteral("\">");
                inLink_ = true;
                linkDepth_ = int(open_.size());
            }
        }
    }

    // A place of the page, kept where the next block written begins (an anchor inside a
    // link would end the link; one in a block of no text would go with it).
    void place(const QString& name)
    {
        // Names that are empty or longer than 256 characters are ignored without being counted;
        // once b_.anchors names are kept, later ones are dropped.
        if (name.isEmpty() || name.size() > 256 || ++anchors_ > b_.anchors)
            return;
        places_ += QStringLiteral("<a name=\"") + name.toHtmlEscaped() + QStringLiteral("\"></a>");
    }

    static QString attribute(const xmlChar** attributes, const char* wanted)
    {
        // libxml2 passes attributes as a null-terminated list of name/value pairs, compared here
        // without regard to case. A present attribute without a value gives an empty string; an
        // absent one gives a null QString.
        for (const xmlChar** a = attributes; a && a[0]; a += 2)
            if (qstricmp(reinterpret_cast<const char*>(a[0]), wanted) == 0)
                return a[1] ? QString::fromUtf8(reinterpret_cast<const char*>(a[1])) : QString(QLatin1String(""));
        return {};
    }

    void end()
    {
        // End tags with no matching start are ignored.
        if (open_.empty())
            return;
        const Kind k = open_.back();
        open_.pop_back();
        if (skipping_ > 0) {
            --skipping_;
            return;
        }
        // An end that closes the link's element, or an element enclosing it, also ends the link.
        if (inLink_ && int(open_.size()) < linkDepth_)
            closeLink();
        if (k.block != Block::None)
            endBlock();
        if (k.block == Block::Code)
            --codeDepth_;
    }

    void characters(const char* bytes, int length)
    {
        if (skipping_ == 0)
            text(QString::fromUtf8(bytes, length));
    }

    QString result()
    {
        endBlock();
        // Anchors still pending when no block followed get a paragraph of their own, so links to
        // them still lead somewhere.
        if (!places_.isEmpty())
            out_ += QStringLiteral("<p>") + places_ + QStringLiteral("</p>");
        if (full())
            note(QStringLiteral("此页太长，后面的内容没有显示。"));
        return QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>") + out_
            + QStringLiteral("</body></html>");
    }

private:
    void text(const QString& t)
    {
        for (QChar c : t) {
            // The limits are checked for each character, so a page can stop in the middle of a
            // block.
            if (full())
                return;
            const char16_t u = c.unicode();
            if (codeDepth_ > 0 && (u == '\n' || u == '\r')) {
                if (u == '\r')
                    continue;
                // In listings, carriage returns are dropped and line feeds are kept. The line past
                // b_.codeLines sets chars_ to its bound, which makes full() true.
                if (++codeLines_ > b_.codeLines) {
                    chars_ = b_.characters;  // the listings are full: the page ends here
                    return;
                }
                current_ += QLatin1Char('\n');
                ++shown_;
                run_ = 0;
                continue;
            }
            // On one letter, only the first b_.marks combining marks are kept (8 by default); any
            // other character resets the count.
            if (c.isMark()) {
                if (++marks_ > b_.marks)
                    continue;
            } else {
                marks_ = 0;
            }
            if (c.isSpace()) {
                // Outside listings, leading and repeated blanks are dropped and the rest become
                // single spaces; listings keep blanks as they are.
                if (codeDepth_ == 0 && (shown_ == 0 || blank_))
                    continue;  // blanks run together, as the view would show them
                current_ += codeDepth_ > 0 ? c : QChar(u' ');
                blank_ = true;
                run_ = 0;
                // A long paragraph goes on in another: the view lays out a block at once.
                if (codeDepth_ == 0 && !inLink_ && want_.block != Block::Heading && shown_ >= b_.paragraph)
                    endBlock();
            } else {
                // A break opportunity is inserted before the 256th letter of an unbroken run and
                // then every 256 letters after it, so a 600-letter word is broken before letters
                // 256 and 512.
                if (++run_ >= b_.textRun) {
                    current_ += QChar(pageprep::breakOpportunity);
                    run_ = 0;
                }
                switch (u) {
                case '&':
                    current_ += QLatin1String("&amp;");
                    break;
                case '<':
                    current_ += QLatin1String("&lt;");
                    break;
                case '>':
                    current_ += QLatin1String("&gt;");
                    break;
                default:
                    current_ += c;
                }
                blank_ = false;
                ++shown_;
            }
            // chars_ counts only characters that were written, not dropped blanks, dropped marks
            // or listing line ends.
            ++chars_;
        }
    }

    void closeLink()
    {
        current_ += QStringLiteral("</a>");
        inLink_ = false;
    }

    // The block gathered so far becomes a heading, a listing or a paragraph (its text is
    // already escaped, its links written).
    void endBlock()
    {
        // The link is closed first so that its closing tag falls inside the block being written.
        if (inLink_)
            closeLink();
        const bool code = want_.block == Block::Code;
        // A block holding only blanks is not written, and its anchors stay in places_ for the next
        // block.
        if (shown_ > 0) {
            QString body = std::exchange(places_, QString()) + current_;
            if (!code) {
                while (body.endsWith(QLatin1Char(' ')))
                    body.chop(1);
            }
            if (want_.block == Block::Heading) {
                const QString tag = QStringLiteral("h%1").arg(want_.level);
                out_ +=
                    QLatin1Char('<') + tag + QLatin1Char('>') + body + QStringLiteral("</") + tag + QLatin1Char('>');
            } else if (code) {
                out_ += QStringLiteral("<pre>") + body + QStringLiteral("</pre>");
            } else {
                out_ += QStringLiteral("<p>") + body + QStringLiteral("</p>");
            }
            ++blocks_;
        }
        current_.clear();
        shown_ = 0;
        blank_ = false;
        run_ = 0;
        // Inside a listing the next block is still a listing, so text that follows a nested block
        // keeps its line breaks.
        want_ = codeDepth_ > 0 ? Kind{Block::Code} : Kind{};
    }

    const Bounds& b_;
    QString out_;
    QString current_;     // the block being gathered, as HTML
    QString places_;      // anchors for the next block written
    int shown_ = 0;       // its characters that show (not blanks)
    bool blank_ = false;  // it ends in a blank
    bool inLink_ = false;
    int linkDepth_ = 0;  // elements open where the link opened
    Kind want_;          // what it becomes
    std::vector<Kind> open_;
    int skipping_ = 0;  // inside an element left out with its content
    int chars_ = 0;
    int blocks_ = 0;
    int elements_ = 0;
    int codeLines_ = 0;
    int codeDepth_ = 0;
    int run_ = 0;
    int marks_ = 0;
    int anchors_ = 0;
};

Writer& writer(void* context)
{
    return *static_cast<Writer*>(context);
}

}  // namespace

QString of(const QString& page, const QString& note, const Bounds& bounds)
{
    Writer w(bounds);
    w.note(note);
    // The handler is zeroed so that every callback not set here is absent. cdataBlock reuses the
    // characters callback, so CDATA text is kept.
    htmlSAXHandler sax{};
    sax.startElement = [](void* c, const xmlChar* name, const xmlChar** attributes) {
        writer(c).start(reinterpret_cast<const char*>(name), attributes);
    };
    sax.endElement = [](void* c, const xmlChar*) { writer(c).end(); };
    sax.characters = [](void* c, const xmlChar* text, int length) {
        writer(c).characters(reinterpret_cast<const char*>(text), length);
    };
    sax.cdataBlock = sax.characters;
    const QByteArray utf8 = page.toUtf8();
    // The text is passed as UTF-8, and HTML_PARSE_IGNORE_ENC makes the parser ignore the page's
    // own charset declaration.
    htmlParserCtxtPtr parser = htmlCreatePushParserCtxt(&sax, &w, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8);
    if (parser) {
        htmlCtxtUseOptions(parser,
                           HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET
                               | HTML_PARSE_IGNORE_ENC | HTML_PARSE_NODEFDTD | XML_PARSE_HUGE);
        // In pieces, so that a full page stops the reading.
        constexpr qsizetype piece = 64 * 1024;
        // A 150 KiB page goes in as pieces of 64, 64 and 22 KiB, and feeding stops after any piece
        // that leaves the writer full.
        for (qsizetype at = 0; at < utf8.size() && !w.full(); at += piece)
            htmlParseChunk(parser, utf8.constData() + at, int(std::min(piece, utf8.size() - at)), 0);
        // The final call flushes the parser's buffered input. A full writer skips it, so no
        // further callbacks arrive.
        if (!w.full())
            htmlParseChunk(parser, nullptr, 0, 1);
        htmlFreeParserCtxt(parser);
    }
    // If the parser could not be created, the result holds only the note.
    return w.result();
}

}  // namespace simplepage
