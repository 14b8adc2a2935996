// The search inside pages: every page holding what was typed, ranked, on a set imported
// as a reader imports one.

#include "data/Keys.h"
#include "data/SharedConnection.h"
#include "import/Importer.h"
#include "search/PageSearch.h"
#include "support/TestLibraries.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PageSearch : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        root = dir->path() + "/lib";
        testlib::copySampleLibrary(root);
        const QString set = dir->path() + "/frob";
        const auto page = [&](const QString& file, const QString& title, const QString& body) {
            testlib::writeFile(set + "/" + file,
                               ("<html><head><title>" + title + "</title></head><body><h1>" + title + "</h1>" + body
                                + "</body></html>")
                                   .toUtf8());
        };
        const QString filler = QString("<p>%1</p>").arg(QString("Unrelated prose about other things. ").repeated(20));
        page("index.html", "Frob Manual",
             "<ul><li><a href=\"far.html\">Far</a></li><li><a href=\"close.html\">Close</a></li>"
             "<li><a href=\"titled.html\">Titled</a></li><li><a href=\"alone.html\">Alone</a></li></ul>");
        page("far.html", "Far apart", "<p>Frobnicate is old.</p>" + filler + "<p>Widgets are new.</p>");
        page("close.html", "Close together", filler + "<p>To frobnicate the widgets, call it twice.</p>" + filler);
        page("titled.html", "Frobnicate Widgets", "<p>The reference.</p>");
        page("alone.html", "Alone", "<p>Frobnicate alone, and 中文字符 too.</p>");
        ImportOptions o;
        o.source = set;
        o.dataRoot = root;
        importer::run(o);
    }
    static void TearDownTestSuite() { delete dir; }

    QStringList titles(const QString& typed)
    {
        SharedConnection conn(root, keys::load(root));
        QStringList out;
        for (const pagesearch::PageRow& row : pagesearch::find(conn, typed, 20))
            out << row.record.title;
        return out;
    }

    static inline QTemporaryDir* dir = nullptr;
    static inline QString root;
};

// Every word in any order; the page titled by them first, then the page where they stand
// together, then the one where they stand apart; a page holding one word is not listed.
TEST_F(PageSearch, PagesHoldingEveryWordTitleThenTogetherThenApart)
{
    // (Records are titled as the set's contents name them.)
    EXPECT_EQ(titles("widgets frobnicate"), (QStringList{"Titled", "Close", "Far"}));
    EXPECT_EQ(titles("\"frobnicate the widgets\""), QStringList{"Close"});
    EXPECT_EQ(titles("FROBNIC").size(), 4);                                       // a word's beginning, any case
    EXPECT_EQ(titles("ＦＲＯＢＮＩＣＡＴＥ　ｗｉｄｇｅｔｓ").first(), "Titled");  // any width
    EXPECT_TRUE(titles("中文字").contains("Alone"));
}

// The row says why: its set and a line around the words, the words' places marked.
TEST_F(PageSearch, ARowSaysItsSetAndThePassage)
{
    SharedConnection conn(root, keys::load(root));
    const std::vector<pagesearch::PageRow> rows = pagesearch::find(conn, "twice frobnicate", 5);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].record.set, "Frob Manual");
    const QString passage = rows[0].passage;
    EXPECT_TRUE(passage.contains("to frobnicate the widgets, call it twice")) << passage.toStdString();
    ASSERT_EQ(rows[0].marks.size(), 2u);
    EXPECT_EQ(passage.mid(rows[0].marks[0].first, rows[0].marks[0].second), "frobnicate");
    EXPECT_EQ(passage.mid(rows[0].marks[1].first, rows[0].marks[1].second), "twice");
    // orlune-lib find prints them under the name rows, as the list shows them.
    QProcess find;
    find.start(testlib::programPath("orlune-lib"), {"find", root, "twice frobnicate"});
    ASSERT_TRUE(find.waitForFinished(60000));
    const QString said = QString::fromUtf8(find.readAllStandardOutput());
    EXPECT_TRUE(said.contains("页面中出现“twice frobnicate”\n" + rows[0].record.code + "\t\tClose — Frob Manual\t"))
        << said.toStdString();
}

// What is typed is text, never the index's query language: no error, no freeze, and
// words of one or two letters alone search names only.
TEST_F(PageSearch, AnyTextIsSearchedAsPlainWords)
{
    const QStringList hostile = {"\"",
                                 "AND",
                                 "-",
                                 "*",
                                 "\"frobnicate",
                                 "NEAR(frob",
                                 "frob*nicate",
                                 "fr\x01obnicate",
                                 "a",
                                 "ab",
                                 "'; drop table jszx; --",
                                 QString(10000, 'x'),
                                 "OR widgets",
                                 "^frob",
                                 "col:frob"};
    for (const QString& typed : hostile)
        EXPECT_NO_THROW(titles(typed)) << typed.left(40).toStdString();
    EXPECT_TRUE(titles("ab").isEmpty());
    EXPECT_EQ(titles("\"frobnicate").size(), 4);  // a quote left open: the rest is the phrase
    EXPECT_TRUE(titles("-").isEmpty());
}

}  // namespace
