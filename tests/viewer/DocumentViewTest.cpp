/*
 * Tests the page viewer in three layers: pageloader's decoding and file access checks, pageprep's
 * rewriting of markup before it reaches the document, and DocumentView. DocumentView navigates to
 * a file, reads it and emits documentComplete with the location once the page is in. Most view
 * tests write pages into a temporary folder, navigate, wait on a QSignalSpy for that signal, and
 * then read the body text, the document's blocks or loadResource. HostilePages builds a data root
 * holding a fifo, a symlink to /dev/zero and deeply nested markup, and checks that only regular
 * files below the served root are read.
 */
#include "common/TextCodec.h"
#include "state/Controls.h"
#include "viewer/DocumentView.h"
#include "viewer/PagePreparation.h"
#include "support/PageChecks.h"
#include "support/TestLibraries.h"
#include "viewer/PageLoader.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <QMap>
#include <QTextBlock>
#include <QScrollBar>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

TEST(PageLoader, DecodesByTheDeclaredCharset)
{
    const QString text = QString::fromUtf8("指针与引用");
    const QByteArray gbkPage =
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"></head><body>"
        + textcodec::toGbk(text) + "</body></html>";
    // The meta tag's gb2312 decides, and a bare charset attribute works the same way.
    EXPECT_TRUE(pageloader::decode(gbkPage).contains(text));
    EXPECT_TRUE(pageloader::decode("<meta charset=\"utf-8\">" + text.toUtf8()).contains(text));
    // Without a declaration: the program's code page, also where the GBK bytes happen
    // to be valid UTF-8 (as those of these common characters are).
    const QString common = QString::fromUtf8("// 实学时要说一为");
    // Checks a premise: these GBK bytes must also read as UTF-8, or the next check would not show
    // that the code page wins over UTF-8.
    ASSERT_TRUE(QString::fromUtf8(textcodec::toGbk(common)).toUtf8() == textcodec::toGbk(common));
    EXPECT_TRUE(pageloader::decode("\r\n<p class=a2>" + textcodec::toGbk(common) + "</p>").contains(common));
    // GBK bytes that are not valid UTF-8 decode by the code page too.
    EXPECT_TRUE(pageloader::decode("\r\n<p class=a2>" + textcodec::toGbk(text)).contains(text));
    // A byte-order mark decides before anything else.
    EXPECT_EQ(pageloader::decode("\xEF\xBB\xBF" + text.toUtf8()), text);
    QStringEncoder le(QStringEncoder::Utf16LE), be(QStringEncoder::Utf16BE);
    // UTF-16 in either byte order is recognized by its mark, and the mark is not left in the text.
    EXPECT_EQ(pageloader::decode("\xFF\xFE" + QByteArray(le.encode(text))), text);
    EXPECT_EQ(pageloader::decode("\xFE\xFF" + QByteArray(be.encode(text))), text);
}

TEST(DocumentView, LoadsPagesAndPicturesAndReportsCompletionAfterwards)
{
    QTemporaryDir dir;
    testlib::writeFile(
        dir.path() + "/a/page.htm",
        "<html><head><meta charset=\"gbk\"></head><body><h2>" + textcodec::toGbk(QString::fromUtf8("标题"))
            + "</h2><p>line one</p><p>line two <img src=\"../pic/p.png\"> <a href=\"../b/other.htm\">next</a></p>"
              "</body></html>");
    testlib::writeFile(dir.path() + "/b/other.htm", "<html><body><p>other page</p></body></html>");
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    QDir().mkpath(dir.path() + "/pic");
    ASSERT_TRUE(img.save(dir.path() + "/pic/p.png"));

    // Named after the page-view control; the name is checked below.
    DocumentView view(ctl::pageView.name());
    view.resize(400, 300);
    QSignalSpy complete(&view, &DocumentView::documentComplete);
    view.navigate(dir.path() + "/a/page.htm");
    // navigate returns before the page is in, so nothing has completed yet.
    EXPECT_EQ(complete.count(), 0);  // after the request has returned
    ASSERT_TRUE(complete.wait(1000));
    EXPECT_TRUE(view.loaded());
    EXPECT_EQ(view.objectName(), ctl::pageView.name());
    EXPECT_EQ(view.contextMenuPolicy(), Qt::NoContextMenu);
    // Blocks are joined with \r\n, and the picture stands as U+FFFC, the object replacement
    // character.
    EXPECT_EQ(view.bodyText(), QString::fromUtf8("标题\r\nline one\r\nline two \xEF\xBF\xBC next"));
    EXPECT_EQ(view.elementCount(), 8);  // html, head, body, h2, p, p, img, a: the meta went
    // The relative picture resolved against the page's folder.
    EXPECT_FALSE(view.loadResource(QTextDocument::ImageResource, QUrl("../pic/p.png")).isNull());

    // A link to another page opens inside the view.
    emit view.anchorClicked(QUrl("../b/other.htm"));
    ASSERT_TRUE(complete.wait(1000));
    // cleanPath folds any ../ that the location keeps from the relative link.
    EXPECT_EQ(QDir::cleanPath(view.location()), dir.path() + "/b/other.htm");
    EXPECT_EQ(view.bodyText(), "other page");

    // A picture opened directly makes a page of three elements.
    view.navigate(dir.path() + "/pic/p.png");
    ASSERT_TRUE(complete.wait(1000));
    EXPECT_EQ(view.elementCount(), 3);

    // A missing file still completes, with a page that names it.
    view.navigate(dir.path() + "/missing.htm");
    ASSERT_TRUE(complete.wait(1000));
    EXPECT_TRUE(view.bodyText().contains("missing.htm"));
}

TEST(DocumentView, HeadingsAreSizedFromTheTextAroundThem)
{
    QTemporaryDir dir;
    testlib::writeFile(
        dir.path() + "/page.htm",
        "<html><head><style>body { font-size: 11pt }</style></head><body><h2>Title</h2><p>text</p>"
        "<h4>Parameters</h4><h6>Returns</h6><h3 style=\"font-size: 20pt\">Its own size</h3></body></html>");
    DocumentView view(ctl::pageView.name());
    QSignalSpy complete(&view, &DocumentView::documentComplete);
    view.navigate(dir.path() + "/page.htm");
    ASSERT_TRUE(complete.wait(1000));
    QMap<QString, double> size;
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next())
        if (b.begin() != b.end())
            size[b.text()] = b.begin().fragment().charFormat().font().pointSizeF();
    EXPECT_DOUBLE_EQ(size["text"], 11);
    EXPECT_DOUBLE_EQ(size["Title"], 16.5);  // 1.5 times the text, as a browser's h2
    EXPECT_DOUBLE_EQ(size["Parameters"], 11);
    EXPECT_DOUBLE_EQ(size["Returns"], 11);  // never smaller than the text
    // A size given in the heading's own style wins over the derived one.
    EXPECT_DOUBLE_EQ(size["Its own size"], 20);
}

// A page whose markup takes long to read is read into its document on the pool, its
// pictures read through the view's checks, and shows as a short one does.
TEST(DocumentView, LongMarkupIsReadAsideAndShowsAsAShortPageDoes)
{
    QTemporaryDir dir;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(dir.path() + "/pic.png");
    // Enough copies of the filler paragraph are written to pass buildAsideFrom bytes by at least
    // one paragraph.
    const QByteArray filler = "<p>" + QByteArray("filler words ").repeated(50) + "</p>";
    testlib::writeFile(dir.path() + "/long.htm",
                       "<html><head><style>body { font-size: 11pt }</style></head>"
                       "<body><h2>Title</h2><p>text</p><p><img src=\"pic.png\"></p>"
                           + filler.repeated(int(DocumentView::buildAsideFrom / filler.size()) + 1)
                           + "<p>last words</p></body></html>");
    testlib::writeFile(dir.path() + "/short.htm", "<p>short</p>");
    DocumentView view(ctl::pageView.name());
    // Pictures are served only from below this root.
    view.setServedRoot(dir.path());
    view.resize(500, 400);
    view.show();
    QSignalSpy complete(&view, &DocumentView::documentComplete);
    view.navigate(dir.path() + "/long.htm");
    // The long page is already loading aside when navigate returns.
    EXPECT_TRUE(view.loadingAside());
    ASSERT_TRUE(complete.wait(10000));
    EXPECT_FALSE(view.loadingAside());
    QMap<QString, double> size;
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next())
        if (b.begin() != b.end())
            size[b.text()] = b.begin().fragment().charFormat().font().pointSizeF();
    EXPECT_DOUBLE_EQ(size["text"], 11);
    EXPECT_DOUBLE_EQ(size["Title"], 16.5);
    EXPECT_TRUE(view.document()->toPlainText().endsWith("last words"));
    // Painted once before the picture resource is read back.
    view.viewport()->repaint();
    EXPECT_EQ(view.document()->resource(QTextDocument::ImageResource, QUrl("pic.png")).value<QImage>().size(),
              QSize(8, 8));
    // The short page after it is read at once, as before.
    view.navigate(dir.path() + "/short.htm");
    // A page below buildAsideFrom is read at once, not aside.
    EXPECT_FALSE(view.loadingAside());
    ASSERT_TRUE(complete.wait(1000));
    EXPECT_EQ(view.document()->toPlainText(), "short");
}

TEST(DocumentView, AWideTableKeepsItsWordsWholeAndThePageScrollsSideways)
{
    QTemporaryDir dir;
    QByteArray row = "<tr>";
    // Sixteen cells of two words each, too wide for a view 400 pixels across.
    for (int c = 0; c < 16; ++c)
        row += "<td>Comparison " + QByteArray::number(c) + "</td>";
    testlib::writeFile(dir.path() + "/page.htm",
                       "<html><body><table border=1>" + row + "</tr>" + row + "</tr></table></body></html>");
    DocumentView view(ctl::pageView.name());
    view.resize(400, 300);
    view.show();
    QSignalSpy complete(&view, &DocumentView::documentComplete);
    view.navigate(dir.path() + "/page.htm");
    ASSERT_TRUE(complete.wait(1000));
    QCoreApplication::processEvents();
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        // Each line after the first must begin right after a space, so no word is split across
        // lines.
        for (int i = 1; i < layout->lineCount(); ++i) {
            const int start = layout->lineAt(i).textStart();
            EXPECT_TRUE(b.text().at(start - 1).isSpace()) << "a word broken: " << b.text().toStdString();
        }
    }
    // The width the table needs is reached by scrolling sideways.
    EXPECT_GT(view.horizontalScrollBar()->maximum(), 0);
}

TEST(DocumentView, OnlyTheLastOfQuickLoadsCompletes)
{
    QTemporaryDir dir;
    testlib::writeFile(dir.path() + "/1.htm", "<p>one</p>");
    testlib::writeFile(dir.path() + "/2.htm", "<p>two</p>");
    DocumentView view(ctl::pageView.name());
    QSignalSpy complete(&view, &DocumentView::documentComplete);
    view.navigate(dir.path() + "/1.htm");
    // The second navigate comes before the first page has completed.
    view.navigate(dir.path() + "/2.htm");
    ASSERT_TRUE(complete.wait(1000));
    // Events are drained so that a late signal from the first page would also be counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(complete.count(), 1);
    // The signal's first argument is the location of the page that completed.
    EXPECT_EQ(complete.at(0).at(0).toString(), dir.path() + "/2.htm");
}

}  // namespace

namespace {

TEST(DocumentView, AHiddenSourceViewReadsItsPageWhenAskedFor)
{
    QTemporaryDir dir;
    testlib::writeFile(dir.path() + "/s.htm", "<p class=a2>int x;</p>");
    DocumentView view(ctl::sourceView.name());
    // Reading is deferred until the view is shown or its text is asked for.
    view.setLoadWhenShown(true);
    view.navigate(dir.path() + "/s.htm");
    EXPECT_EQ(view.location(), dir.path() + "/s.htm");
    EXPECT_TRUE(view.document()->isEmpty());  // not read yet
    testlib::writeFile(dir.path() + "/s.htm", "<p class=a2>int y;</p>");
    // bodyText triggers the read, so it sees the file as it is at that moment.
    EXPECT_EQ(view.bodyText(), "int y;");  // read now, as the file is now
}

}  // namespace

namespace {

QString nested(const QString& open, const QString& close, int depth)
{
    // depth copies of open, the word deep, then depth copies of close, all inside html and body.
    return "<html><body>" + open.repeated(depth) + "deep" + close.repeated(depth) + "</body></html>";
}

// Pages found by probing the reader with hostile and broken markup: each keeps every
// bound in the tree the view builds, and the view shows all of its text.
TEST(PagePreparation, HostileAndBrokenPagesKeepTheBoundsAndTheirText)
{
    QString links, items, options;
    // 100000 links, 300000 unclosed items and 50000 unclosed options, which the cases below use.
    for (int i = 0; i < 100000; ++i)
        links += QString("<a href=\"p%1.htm\">l%1</a> ").arg(i);
    for (int i = 0; i < 300000; ++i)
        items += QString("<li>i%1").arg(i);
    for (int i = 0; i < 50000; ++i)
        options += QString("<option>o%1").arg(i);
    const struct {
        const char* what;
        QString page;
    } cases[] = {
        {"captions holding tables", QString("<table><caption><td>c").repeated(24) + "text"},
        {"one word of a million letters", "<p>" + QString(1000000, 'w') + "</p>"},
        {"unclosed options", "<select>" + options + "</select>"},
        {"tables inside a script", "<script>" + QString("<table><tr><td>").repeated(10000) + "</script><p>after</p>"},
        {"a long list", "<ul>" + items + "</ul>"},
        {"many links", "<p>" + links + "</p>"},
        {"a style sheet of a device", "<p>text</p><link rel=\"stylesheet\" href=\"/dev/zero\"><p>more</p>"},
        {"broken tables", "<table>2<r><table><<<TABLE>><TABLE>>2\xa2><TABLE><tbody>rue><<<T"},
        {"tables nested 3000 deep", nested("<table border=1><tr><td>", "</td></tr></table>", 3000)},
        {"lists nested 20000 deep", nested("<ul><li>", "</li></ul>", 20000)},
        {"divisions nested 20000 deep", nested("<div style='margin:1px'>", "</div>", 20000)},
        {"inline elements nested 20000 deep", nested("<span><b>", "</b></span>", 20000)},
        {"text loose in tables, rows and lists",
         "<table>a<tr>b<td>c</td>d</tr>e</table><ul>f<li>g</li>h</ul><ol><li>i"},
        {"a table of 2000 rows", "<table>" + QString("<tr><td>r</td></tr>").repeated(2000) + "</table>"},
        // Found by fuzzing the preparation:
        {"loose text between many rows", "<table>" + QString("<tr><td>r</td></tr>x").repeated(600) + "</table>"},
        {"loose text in lists nested to the depth", QString("<ul>t").repeated(70) + "deep"},
        {"a style sheet holding markup", "<style><tr><th>x</th><\\/td>&amp;</style><p>y</p>"},
        {"a caption after the rows", "<table><tr><td>a</td></tr><caption>c</caption></table>"},
        {"a lone angle bracket", "<\x0e"},
        {"text inside a line break", "<p>a<c:br>b<br>c<table><tbody>d"},
        {"text beside the body", "<p>a</p></body></html><html><td>b</td><p>c"},
        {"a paragraph of 100 000 words", "<p><b>" + QString("word ").repeated(100000) + "</b></p>"},
        // Shown with its first few marks: a million would take the layout minutes.
        {"a letter with a million combining marks", "<p>a" + QString(1000000, QChar(0x0301)) + "e\u0301</p>"},
        {"combining marks across elements and blanks",
         "<p>a\u0301\u0301 \u0301<b>\u0301\u0301\u0301\u0301\u0301\u0301\u0301</b>x</p>"},
    };
    for (const auto& c : cases) {
        const pageprep::Prepared p = pageprep::prepare(c.page);
        // check returns an empty string when the prepared page keeps the bounds and all of its
        // text.
        EXPECT_EQ(pagechecks::check(c.page, p), "") << c.what;
        // The device path may stay only where some <link element stays too.
        EXPECT_FALSE(p.html.contains("/dev/zero") && !p.html.contains("<link")) << c.what;
    }
}

TEST(PagePreparation, WhatThePartsNeedStays)
{
    const QString page = "<html><head><title>t</title><style>.a2 { color: blue }</style></head><body>"
                         "<h2>Title</h2><p class=a2>int x = 1;</p><p>see <a href=\"b.htm#k\">next</a>"
                         "<a name=\"k\"></a><img src=\"p.png\" width=99999></p><script>alert(1)</script></body></html>";
    const pageprep::Prepared p = pageprep::prepare(page);
    // Attribute values come out quoted.
    EXPECT_TRUE(p.html.contains("<p class=\"a2\">int x = 1;</p>"));  // source paragraphs keep their class
    EXPECT_TRUE(p.html.contains(".a2 { color: blue }"));
    EXPECT_TRUE(p.html.contains("<a href=\"b.htm#k\">next</a>"));
    EXPECT_TRUE(p.html.contains("<a name=\"k\">"));
    EXPECT_TRUE(p.html.contains("<img src=\"p.png\" width=\"4000\">"));  // no picture a layout cannot hold
    EXPECT_FALSE(p.html.contains("alert"));
    EXPECT_FALSE(p.html.contains("<title>"));
    // The element count is that of the page the view builds.
    EXPECT_EQ(p.elements, pagechecks::shapeOf(p.html).elements);
    // Headings of the lowest levels are as large as the text, not smaller.
    const QString low = pageprep::prepare("<h5>Parameters</h5><h6>Returns</h6><h4>Notes</h4>").html;
    // h5 and h6 come out as h4, so three h4 headings in all.
    EXPECT_EQ(low.count("<h4>"), 3) << low.toStdString();

    // Long lists and tables go on as lists and tables of their own; numbered lists go
    // on counting.
    const QString items = QString("<li>x</li>").repeated(401);
    // 401 items in each list, the numbered one starting at 3.
    const QString lists = pageprep::prepare("<ol class=c start=3>" + items + "</ol><ul>" + items + "</ul>").html;
    EXPECT_EQ(lists.count("<li>"), 802);
    // Cut every 200 items: 401 items make three lists.
    EXPECT_EQ(lists.count("<ol"), 3);
    // The second part starts at 3 + 200 = 203 and the third at 403, each keeping the class.
    EXPECT_TRUE(lists.contains("</ol><ol start=\"203\" class=\"c\">"));
    EXPECT_TRUE(lists.contains("</ol><ol start=\"403\" class=\"c\">"));
    // The bulleted list is cut the same way, into three.
    EXPECT_EQ(lists.count("<ul>"), 3);
}

// Lengths past a screen's width are held there, in style attributes, the page's style
// sheets and linked ones: a few thousand elements 999em apart run past the layout's
// fixed-point range, and the view then lays the page out without end.
TEST(PagePreparation, LengthsAreHeldToAScreen)
{
    // Lengths over a cap are cut down to it: 999em becomes 40em, 100000PX becomes 640PX and 25in
    // becomes 6.7in, while 12px, .5em and 50% stay as they are.
    EXPECT_EQ(pageprep::boundedLengths("p { margin-bottom: 999em; width: 12px; padding: .5em } x { top: 100000PX; "
                                       "left: 50% } y { height: 25in }"),
              "p { margin-bottom: 40em; width: 12px; padding: .5em } x { top: 640PX; left: 50% } y { height: 6.7in }");
    const pageprep::Prepared p =
        pageprep::prepare("<style>p { margin-bottom: 999em }</style><p style=\"margin-top: 500em\">a</p>");
    // The page's own style sheet is bounded.
    EXPECT_TRUE(p.html.contains("margin-bottom: 40em")) << p.html.toStdString();
    // So is a style attribute.
    EXPECT_TRUE(p.html.contains("margin-top: 40em")) << p.html.toStdString();

    QTemporaryDir dir;
    testlib::writeFile(dir.path() + "/far.css", "p{margin-bottom:999em}");
    DocumentView view(ctl::pageView.name());
    view.setServedRoot(dir.path());
    // The missing page only sets the folder that far.css is resolved against.
    view.navigate(dir.path() + "/missing.htm");  // (the view resolves against its page's folder)
    // A linked sheet comes back with its lengths bounded too.
    EXPECT_EQ(view.loadResource(QTextDocument::StyleSheetResource, QUrl("far.css")).toString(),
              "p{margin-bottom:40em}");
}

// A data root with a page that points at a device, a pipe, a file outside the root and
// nests deeply.
class HostilePages : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = dir.path() + "/root";
        QDir().mkpath(root + "/orlune/p");
        testlib::writeFile(outside.path() + "/secret.htm", "<p>outside the library</p>");
        // A named pipe: reading it would block until a writer opened it.
        ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/orlune/p/pipe.css").constData(), 0600), 0);
        // A symlink below the root that points at a device.
        QFile::link("/dev/zero", root + "/orlune/p/zero.png");
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::green);
        ASSERT_TRUE(img.save(root + "/orlune/p/ok.png"));
        // The page links sheets, pictures and pages to all of these, then nests tables 3000 deep
        // and lists 30000 deep.
        testlib::writeFile(
            root + "/orlune/p/page.htm",
            "<html><head><link rel=stylesheet href=\"/dev/zero\"><link rel=stylesheet href=\"pipe.css\"></head>"
            "<body><p>hostile</p><img src=\"/dev/zero\"><img src=\"zero.png\"><img src=\"ok.png\">"
            "<a href=\"/dev/zero\">zero</a> <a href=\""
                + QFile::encodeName(outside.path()) + "/secret.htm\">out</a>"
                + nested("<table><tr><td>", "</td></tr></table>", 3000).toUtf8()
                + nested("<ul><li>", "</li></ul>", 30000).toUtf8() + "</body></html>");
    }

    // outside is a second temporary folder, not below root.
    QTemporaryDir dir, outside;
    QString root;
};

TEST_F(HostilePages, OnlyRegularFilesBelowTheRootAreReadAndNoPageHangsTheView)
{
    using pageloader::Access;
    // The third argument is a size limit: 1000 bytes serves the 8 by 8 picture, and 10 is too
    // small for it.
    EXPECT_EQ(pageloader::access(root + "/orlune/p/ok.png", root, 1000), Access::Served);
    EXPECT_EQ(pageloader::access(root + "/orlune/p/ok.png", root, 10), Access::TooLarge);
    EXPECT_EQ(pageloader::access("/dev/zero", root, 1000), Access::NotServed);
    // A symlink below the root is refused because its target is a device.
    EXPECT_EQ(pageloader::access(root + "/orlune/p/zero.png", root, 1000), Access::NotServed);
    EXPECT_EQ(pageloader::access(root + "/orlune/p/pipe.css", root, 1000), Access::NotServed);
    EXPECT_EQ(pageloader::access(outside.path() + "/secret.htm", root, 1000), Access::NotServed);
    // The ../ parts leave the root and name a file that does not exist, so the answer is Missing.
    EXPECT_EQ(pageloader::access(root + "/orlune/p/../../../x", root, 1000), Access::Missing);

    DocumentView view(ctl::pageView.name());
    view.setServedRoot(root);
    view.resize(600, 400);
    view.show();
    QSignalSpy complete(&view, &DocumentView::documentComplete);
    view.navigate(root + "/orlune/p/page.htm");
    // The deep nesting is given up to 20 seconds to complete.
    ASSERT_TRUE(complete.wait(20000));
    EXPECT_TRUE(view.bodyText().startsWith("hostile"));
    EXPECT_TRUE(view.bodyText().contains("deep"));
    const QImage missing = view.loadResource(QTextDocument::ImageResource, QUrl("zero.png")).value<QImage>();
    EXPECT_EQ(missing.size(), QSize(24, 24));  // the missing picture
    EXPECT_EQ(view.loadResource(QTextDocument::ImageResource, QUrl("/dev/zero")).value<QImage>().size(), QSize(24, 24));
    EXPECT_EQ(view.loadResource(QTextDocument::ImageResource, QUrl("ok.png")).value<QImage>().size(), QSize(8, 8));
    // Refused, and not left for the document to read itself: an empty sheet.
    const QVariant sheet = view.loadResource(QTextDocument::StyleSheetResource, QUrl("pipe.css"));
    EXPECT_TRUE(sheet.isValid() && sheet.toByteArray().isEmpty());
    // The device sheet is also refused with an empty sheet.
    const QVariant zero = view.loadResource(QTextDocument::StyleSheetResource, QUrl("/dev/zero"));
    EXPECT_TRUE(zero.isValid() && zero.toByteArray().isEmpty());

    // Links to a device or out of the library show why the page cannot be shown.
    emit view.anchorClicked(QUrl("/dev/zero"));
    ASSERT_TRUE(complete.wait(1000));
    // The refusal text is shown in place of the page.
    EXPECT_TRUE(view.bodyText().contains(QString::fromUtf8("不是资料库中的文件")));
    emit view.anchorClicked(QUrl::fromLocalFile(outside.path() + "/secret.htm"));
    ASSERT_TRUE(complete.wait(1000));
    // The file outside the root is never read into the view.
    EXPECT_FALSE(view.bodyText().contains("outside the library"));
}

}  // namespace
