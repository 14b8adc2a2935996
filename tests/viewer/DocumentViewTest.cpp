#include "common/TextCodec.h"
#include "viewer/DocumentView.h"
#include "viewer/PageLoader.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(PageLoader, DecodesByTheDeclaredCharset)
{
    const QString text = QString::fromUtf8("指针与引用");
    const QByteArray gbkPage = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"></head><body>"
                               + textcodec::toGbk(text) + "</body></html>";
    EXPECT_TRUE(pageloader::decode(gbkPage).contains(text));
    EXPECT_TRUE(pageloader::decode("<meta charset=\"utf-8\">" + text.toUtf8()).contains(text));
    // Without a declaration: UTF-8 when valid, else GBK.
    EXPECT_TRUE(pageloader::decode(text.toUtf8()).contains(text));
    EXPECT_TRUE(pageloader::decode("\r\n<p class=a2>" + textcodec::toGbk(text)).contains(text));
    EXPECT_EQ(pageloader::countElements("<html><body><p>a<br>b</p><!-- c --></body></html>"), 4);
}

TEST(DocumentView, LoadsPagesAndPicturesAndReportsCompletionAfterwards)
{
    QTemporaryDir dir;
    write(dir.path() + "/a/page.htm",
          "<html><head><meta charset=\"gbk\"></head><body><h2>" + textcodec::toGbk(QString::fromUtf8("标题"))
              + "</h2><p>line one</p><p>line two <img src=\"../pic/p.png\"> <a href=\"../b/other.htm\">next</a></p>"
                "</body></html>");
    write(dir.path() + "/b/other.htm", "<html><body><p>other page</p></body></html>");
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    QDir().mkpath(dir.path() + "/pic");
    ASSERT_TRUE(img.save(dir.path() + "/pic/p.png"));

    DocumentView view("WebBrowser1");
    view.resize(400, 300);
    QSignalSpy complete(&view, &DocumentView::documentComplete);
    view.navigate(dir.path() + "/a/page.htm");
    EXPECT_EQ(complete.count(), 0);  // after the request has returned
    ASSERT_TRUE(complete.wait(1000));
    EXPECT_TRUE(view.loaded());
    EXPECT_EQ(view.objectName(), "WebBrowser1");
    EXPECT_EQ(view.contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(view.bodyText(), QString::fromUtf8("标题\r\nline one\r\nline two \xEF\xBF\xBC next"));
    EXPECT_EQ(view.elementCount(), 9);
    // The relative picture resolved against the page's folder.
    EXPECT_FALSE(view.loadResource(QTextDocument::ImageResource, QUrl("../pic/p.png")).isNull());

    // A link to another page opens inside the view.
    emit view.anchorClicked(QUrl("../b/other.htm"));
    ASSERT_TRUE(complete.wait(1000));
    EXPECT_EQ(QDir::cleanPath(view.location()), dir.path() + "/b/other.htm");
    EXPECT_EQ(view.bodyText(), "other page");

    view.navigate(dir.path() + "/pic/p.png");
    ASSERT_TRUE(complete.wait(1000));
    EXPECT_EQ(view.elementCount(), 3);

    view.navigate(dir.path() + "/missing.htm");
    ASSERT_TRUE(complete.wait(1000));
    EXPECT_TRUE(view.bodyText().contains("missing.htm"));
}

TEST(DocumentView, OnlyTheLastOfQuickLoadsCompletes)
{
    QTemporaryDir dir;
    write(dir.path() + "/1.htm", "<p>one</p>");
    write(dir.path() + "/2.htm", "<p>two</p>");
    DocumentView view("WebBrowser1");
    QSignalSpy complete(&view, &DocumentView::documentComplete);
    view.navigate(dir.path() + "/1.htm");
    view.navigate(dir.path() + "/2.htm");
    ASSERT_TRUE(complete.wait(1000));
    QCoreApplication::processEvents();
    ASSERT_EQ(complete.count(), 1);
    EXPECT_EQ(complete.at(0).at(0).toString(), dir.path() + "/2.htm");
}

}  // namespace

namespace {

TEST(DocumentView, AHiddenSourceViewReadsItsPageWhenAskedFor)
{
    QTemporaryDir dir;
    write(dir.path() + "/s.htm", "<p class=a2>int x;</p>");
    DocumentView view("WebBrowser3");
    view.setLoadWhenShown(true);
    view.navigate(dir.path() + "/s.htm");
    EXPECT_EQ(view.location(), dir.path() + "/s.htm");
    EXPECT_TRUE(view.document()->isEmpty());  // not read yet
    write(dir.path() + "/s.htm", "<p class=a2>int y;</p>");
    EXPECT_EQ(view.bodyText(), "int y;");  // read now, as the file is now
}

}  // namespace
