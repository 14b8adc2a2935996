/*
 * Checks that sourceview::collect returns the exact expected bytes and the hasSource flag for a
 * table of small pages, and that it keeps a 4 MiB paragraph that never closes.
 */
#include "viewer/SourcePage.h"

#include <gtest/gtest.h>

namespace {

// A literal with the NUL bytes it holds.
template <size_t N> QByteArray bytes(const char (&s)[N])
{
    // N counts the literal's closing NUL, so N - 1 keeps any NUL bytes inside it, which a plain
    // const char* would cut at the first one. For example, a three-byte literal with a NUL in the
    // middle gives N = 4 and a length of 3.
    return QByteArray(s, qsizetype(N - 1));
}

TEST(SourcePage, CollectsParagraphsByteForByte)
{
    // The collected field holds the exact bytes expected back, so QByteArray equality checks line
    // ends and invalid bytes as well.
    struct Case {
        const char* name;
        QByteArray page;
        QByteArray collected;
        bool hasSource;
    } cases[] = {
        {"no paragraph", "<p>text</p>\r\n<p class=a1>x</p>\r\n", "", false},
        {"one line", "<p>a</p>\r\n<p class=a2>int x;</p>\r\n<p>b</p>\r\n", "\r\n<p class=a2>int x;</p>", true},
        {"several lines", "<p class=a3>1<br>\r\n2<br>\r\n3</p>\r\nafter\r\n", "\r\n<p class=a3>1<br>\r\n2<br>\r\n3</p>",
         true},
        {"closing line opens the next", "<p class=a2>a<br>\r\n<p class=a3>b</p>\r\n",
         "\r\n<p class=a2>a<br>\r\n<p class=a3>b</p>\r\n<p class=a3>b</p>", true},
        {"never closed", "<p class=a2>a<br>\r\nb\r\nc", "\r\n<p class=a2>a<br>\r\nb\r\nc", true},
        {"upper-case P", "<P class=a2>a</p>\r\n< p class=a2>b</p>\r\n", "", false},
        {"line ends of every kind", "<p class=a2>a<br>\nb<br>\rc</p>\n", "\r\n<p class=a2>a<br>\r\nb<br>\r\nc</p>",
         true},
        {"listings apart in the page are apart here",
         "<p class=a2>a</p>\r\n<p class=a2>b</p>\r\n<p>prose</p>\r\n\r\n<p class=a3>c<br>\r\nd</p>\r\n",
         "\r\n<p class=a2>a</p>\r\n<p class=a2>b</p>\r\n<hr>\r\n<p class=a3>c<br>\r\nd</p>", true},
        {"invalid GBK and NUL bytes", bytes("<p class=a2>\x81\x00\xff</p>\r\n"),
         bytes("\r\n<p class=a2>\x81\x00\xff</p>"), true},
    };
    // Each case runs on its own, and the case's name labels any failure.
    for (const Case& c : cases) {
        const sourceview::Collected got = sourceview::collect(c.page);
        EXPECT_EQ(got.text, c.collected) << c.name;
        EXPECT_EQ(got.hasSource, c.hasSource) << c.name;
    }
}

TEST(SourcePage, HugePageWithAnEndlessParagraph)
{
    // There is no </p> anywhere, so collect has to keep every later line.
    QByteArray page = "<p class=a2>start<br>\r\n";
    const QByteArray line = QByteArray(200, 'x') + "\r\n";
    // Adds 202-byte lines until the page is at least 4 MiB long.
    while (page.size() < 4 * 1024 * 1024)
        page += line;
    const sourceview::Collected got = sourceview::collect(page);
    EXPECT_TRUE(got.hasSource);
    EXPECT_EQ(got.text.size(), page.size());  // every line, each behind its CR LF
    EXPECT_TRUE(got.text.startsWith("\r\n<p class=a2>start<br>\r\nxxx"));
}

}  // namespace
