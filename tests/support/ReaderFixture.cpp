/*
 * Builds a small library under a temporary root for reader tests. It creates the content data
 * file, fills its center tables and writes GBK-encoded page files and JPEG pictures into the
 * content folders. Only after all of that does it build the Program on the root and its keys. The
 * builder's database handle is released first, so every file is complete before the program opens
 * it.
 */
#include "support/ReaderFixture.h"

#include "common/TextCodec.h"
#include "data/DataFiles.h"
#include "data/Program.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

// Converts a UTF-8 literal to GBK bytes, so each page file holds the encoding its meta tag
// declares.
QByteArray gbk(const char* utf8)
{
    return textcodec::toGbk(QString::fromUtf8(utf8));
}

}  // namespace

QByteArray ReaderFixture::pageWithSource()
{
    return gbk("<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">\r\n"
               "<title>指针与引用</title>\r\n</head>\r\n<body>\r\n<h2>指针与引用</h2>\r\n"
               "<p>指针保存地址，引用是别名。</p>\r\n"
               "<p class=a2>int x = 1;</p>\r\n"
               "<p class=a2>int* p = &amp;x;<br>\r\n"
               "*p = 2; // 修改 x<br>\r\n"
               "<p class=a3>x = 2</p>\r\n"
               "<P class=a2>not a paragraph</p>\r\n"
               "<p>SELECT 与 selected 都含有 select。</p>\r\n"
               "<p class=a3>end<br>\r\n"
               "still output\r\n"
               "</body>\r\n</html>\r\n");
}

// Compared with the source page, the uppercase <P class=a2> line and the plain <p> lines are
// absent here. Each lowercase <p class=a2> or <p class=a3> line is kept, and so are the lines that
// follow an unclosed one.
QByteArray ReaderFixture::expectedSourcePage()
{
    // A leading empty line, every line after CR LF, the line that closes one paragraph
    // and opens the next twice, a rule where the page's text stood between two
    // paragraphs, the unclosed paragraph to the end of the file.
    return gbk("\r\n<p class=a2>int x = 1;</p>"
               "\r\n<p class=a2>int* p = &amp;x;<br>"
               "\r\n*p = 2; // 修改 x<br>"
               "\r\n<p class=a3>x = 2</p>"
               "\r\n<p class=a3>x = 2</p>"
               "\r\n<hr>"
               "\r\n<p class=a3>end<br>"
               "\r\nstill output"
               "\r\n</body>"
               "\r\n</html>"
               "\r\n");
}

ReaderFixture::ReaderFixture()
{
    auto content = lib.create(datafiles::content());
    // Each of these centers gets an empty table with the full column set, so every center table
    // exists even where a test needs no rows.
    for (const char* t : {"slzx", "xmzx", "fazx", "works", "ymzx", "gjzx"})
        lib.addCenter(*content, t, {});
    // Rows are (xxbh, name, link, eee). Most page rows name, in link, the folder their file is
    // written under, with eee 1. 101210100003 has an empty link, and 101210100004 gets no file
    // below.
    lib.addCenter(*content, "jszx",
                  {{"10121010", " 指针专题 ", QVariant(), QVariant()},
                   {"101210100001", "指针与引用", "1012100001", 1},
                   {"101210100002", "没有代码的页", "1012100001", 1},
                   {"101210100003", "没有文档", "", 1},
                   {"101210100004", "文件丢失", "1012100001", 1},
                   {"1012101011", "十位编号", QVariant(), QVariant()},
                   {"10121015", "进阶", "0", QVariant()},
                   {"101210150001", "短目录名", "cpp101", 1}});
    // This update touches mark, so the fold trigger that addCenter made rewrites fname and mark
    // for the row afterwards.
    content->execute(
        "update jszx set bb = 'lesson-hello', nycd = 'cpp-basics', cc = '1', jbnr = 'pointer', "
        "bz = '引用必须初始化，指针可以为空。10121010000112', mark = '指针 select' where xxbh = '101210100001'");
    lib.addCenter(*content, "jmzx",
                  {{"22012111", "界面方案", QVariant(), QVariant()}, {"220121110001", "登录窗口", "2201210001", 1}});
    lib.addCenter(*content, "spzx",
                  {{"10121615", "安装录像", QVariant(), QVariant()}, {"101216150001", "安装 g++", "1012160001", 1}});
    lib.addCenter(*content, "study",
                  {{"20510111", "C++ 入门课堂", "2051010001", QVariant()},
                   {"205101110001", "第1课", QVariant(), QVariant()},
                   {"2051011100010001", "Hello World", "2051010001", 1}});
    // Releases the builder's handle on the content file before the Program opens the same file.
    content.reset();

    testlib::writeFile(contentPath("1012100001/101210100001.htm"), pageWithSource());
    testlib::writeFile(
        contentPath("1012100001/101210100002.htm"),
        gbk("<html><head><meta charset=\"gbk\"></head><body><h2>没有代码的页</h2><p>只有文字。</p></body></html>\r\n"));
    testlib::writeFile(contentPath("cpp101/101210150001.htm"),
                       gbk("<html><head><meta charset=\"gbk\"></head><body><h2>短目录名</h2>\r\n<p class=a2>int "
                           "y;</p>\r\n</body></html>\r\n"));
    testlib::writeFile(contentPath("2051010001/2051011100010001.htm"),
                       gbk("<html><head><meta charset=\"gbk\"></head><body><h2>Hello World</h2></body></html>\r\n"));
    // One 40 by 30 blue image is saved under three names; the last folder made is left empty.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QDir().mkpath(contentPath("2201210001"));
    picture.save(contentPath("2201210001/220121110001.jpg"));
    QDir().mkpath(contentPath("1999282828"));
    picture.save(contentPath("1999282828/001.jpg"));
    picture.save(contentPath("1999282828/0000001.jpg"));
    QDir().mkpath(contentPath("5617890123"));

    // The Program comes last, after every data file and page file exists.
    program = std::make_unique<Program>(lib.root(), lib.keys());
    program->mainConnection().reopen(datafiles::content());
}

ReaderFixture::~ReaderFixture() = default;
