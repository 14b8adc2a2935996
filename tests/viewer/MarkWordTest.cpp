#include "viewer/MarkWord.h"
#include "viewer/TextRange.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Background colours of the runs of text, with their text, in page order.
QList<QPair<QString, QString>> marks(QTextDocument& doc)
{
    QList<QPair<QString, QString>> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().hasProperty(QTextFormat::BackgroundBrush))
                out << qMakePair(f.text(), f.charFormat().background().color().name());
        }
    return out;
}

TEST(MarkWord, MarksEveryMatchIgnoringCaseAndInsideWords)
{
    QTextDocument doc;
    doc.setHtml("<p>SELECT name FROM t;</p><p>rows are selected</p>");
    const QString before = doc.toPlainText();
    EXPECT_EQ(viewer::markOccurrences(&doc, "select", "<span style='background:RED'>"), 2);
    EXPECT_EQ(doc.toPlainText(), before);  // the page's own text and letter case
    EXPECT_EQ(marks(doc), (QList<QPair<QString, QString>>{{"SELECT", "#ff0000"}, {"select", "#ff0000"}}));
}

TEST(MarkWord, PhrasesFontsAndMarkupInTheWord)
{
    QTextDocument doc;
    doc.setHtml("<h2 style='font-size:20pt'>SQL Group by</h2><p>sql group and a&lt;b&gt;c</p>");
    EXPECT_EQ(viewer::markOccurrences(&doc, "sql group", "<span style='background:green'>"), 2);
    QTextCursor c(&doc);
    c.setPosition(1);
    EXPECT_EQ(c.charFormat().fontPointSize(), 20);  // the heading keeps its size around the mark
    EXPECT_EQ(marks(doc).first().first, "SQL Group");

    EXPECT_EQ(viewer::markOccurrences(&doc, "a<b>c", "<span style='background:Yellow'>"), 1);
    EXPECT_TRUE(doc.toPlainText().contains("a<b>c"));  // markup in the word stays text
    EXPECT_EQ(marks(doc).last(), qMakePair(QString("a<b>c"), QString("#ffff00")));

    EXPECT_EQ(viewer::markOccurrences(&doc, "absent", "<span style='background:RED'>"), 0);
    EXPECT_EQ(viewer::markOccurrences(&doc, "", "<span style='background:RED'>"), 0);
}

TEST(MarkWord, ASecondPassMarksAgainInTheSameColour)
{
    QTextDocument doc;
    doc.setHtml("<p>vector and vector</p>");
    viewer::markOccurrences(&doc, "vector", "<span style='background:RED'>");
    EXPECT_EQ(viewer::markOccurrences(&doc, "vector", "<span style='background:RED'>"), 2);
    EXPECT_EQ(marks(doc).size(), 2);
    EXPECT_EQ(viewer::backgroundOf("<span style='background:lightskyblue'>"), "lightskyblue");
    EXPECT_EQ(viewer::backgroundOf("<span style='background:'>"), "");
}

// Every colour of the find cycle and the keyword mark leaves the word readable, also
// where the page wrote it in red (inline code).
TEST(MarkWord, EveryMarkColourKeepsTheWordReadable)
{
    for (const char* colour : {"RED", "green", "blue", "Yellow", "Magenta", "Cyan", "lightskyblue", "coral", "plum",
                               "peru", "Gray", "lime"}) {
        QTextDocument doc;
        doc.setHtml("<p>use <code style='color:red'>vector</code> here</p>");
        ASSERT_EQ(viewer::markOccurrences(&doc, "vector", QString("<span style='background:%1'>").arg(colour)), 1);
        QTextCursor c(&doc);
        c.setPosition(6);  // inside the mark
        const QTextCharFormat f = c.charFormat();
        EXPECT_GE(TextRange::contrast(f.foreground().color(), f.background().color()), 4.5) << colour;
    }
}

TEST(TextRange, FindMoveCollapseAndPaste)
{
    QTextDocument doc;
    doc.setPlainText("alpha beta gamma beta");
    TextRange r = TextRange::body(&doc);
    ASSERT_TRUE(r.findText("BETA"));
    EXPECT_EQ(r.text(), "beta");
    EXPECT_EQ(r.start(), 6);
    r.moveStart(-100);  // clamped to the body
    r.moveEnd(6);
    EXPECT_EQ(r.text(), "alpha beta gamma");
    r.collapse(false);
    ASSERT_TRUE(r.findText("beta"));  // a collapsed range searches on to the end
    EXPECT_EQ(r.start(), 17);
    EXPECT_FALSE(r.findText("alpha"));  // within the range only

    r = TextRange::body(&doc);
    ASSERT_TRUE(r.findText("gamma"));
    r.pasteHtml("<b>G</b>");
    EXPECT_EQ(doc.toPlainText(), "alpha beta G beta");
    EXPECT_EQ(r.start(), r.end());

    TextRange limited = TextRange::body(&doc);
    EXPECT_FALSE(limited.findText("beta", 5));  // over at most 5 characters
    EXPECT_TRUE(limited.findText("beta", 10));
}

// A word the page holds many thousand times: only the first marks are made, each
// costs the layout.
TEST(MarkWord, AWordOfCountlessHitsGetsItsFirstMarks)
{
    QTextDocument doc;
    doc.setPlainText(QString("ab ").repeated(viewer::maxMarks + 5000));
    EXPECT_EQ(viewer::markOccurrences(&doc, "ab", "<span style='background:RED'>"), viewer::maxMarks);
}

}  // namespace
