// The search inside pages: every page holding what was typed, ranked, on a set imported
// as a reader imports one.

#include "data/Catalogue.h"
#include "data/DataFiles.h"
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
        const QString set = dir->path() + "/frob", gizmo = dir->path() + "/gizmo";
        const auto pageIn = [&](const QString& folder, const QString& file, const QString& title, const QString& body) {
            testlib::writeFile(folder + "/" + file,
                               ("<html><head><title>" + title + "</title></head><body><h1>" + title + "</h1>" + body
                                + "</body></html>")
                                   .toUtf8());
        };
        const auto page = [&](const QString& file, const QString& title, const QString& body) {
            pageIn(set, file, title, body);
        };
        const auto gizmoPage = [&](const QString& file, const QString& title, const QString& body) {
            pageIn(gizmo, file, title, body);
        };
        const QString filler = QString("<p>%1</p>").arg(QString("Unrelated prose about other things. ").repeated(20));
        page("index.html", "Frob Manual",
             "<ul><li><a href=\"far.html\">Far</a></li><li><a href=\"close.html\">Close</a></li>"
             "<li><a href=\"titled.html\">Titled</a></li><li><a href=\"alone.html\">Alone</a></li></ul>");
        page("far.html", "Far apart", "<p>Frobnicate is old.</p>" + filler + "<p>Widgets are new.</p>");
        page("close.html", "Close together", filler + "<p>To frobnicate the widgets, call it twice.</p>" + filler);
        page("titled.html", "Frobnicate Widgets", "<p>The reference.</p>");
        page("alone.html", "Alone", "<p>Frobnicate alone, in 琥珀色 too.</p>");
        ImportOptions o;
        o.source = set;
        o.dataRoot = root;
        importer::run(o);
        // A second set: a name in a page's title, in a heading, in its text, in a change
        // log that says it more often than any.
        gizmoPage("index.html", "Gizmo Kit",
                  "<ul><li><a href=\"log.html\">Changelog</a></li><li><a href=\"mentions.html\">Mentions</a></li>"
                  "<li><a href=\"parts.html\">Parts</a></li><li><a href=\"ref.html\">Quuxgadget Reference</a></li>"
                  "<li><a href=\"again.html\">Again</a></li></ul>");
        gizmoPage("log.html", "Changelog",
                  "<p>Quuxgadget fixed. Quuxgadget faster. Quuxgadget smaller. Quuxgadget again.</p>");
        gizmoPage("mentions.html", "Mentions", filler + "<p>One may use a quuxgadget here.</p>" + filler);
        gizmoPage("parts.html", "Parts",  // longer: only its heading puts it first
                  filler + filler + "<h2 id=\"make\">make_quuxgadget()</h2><p>Builds one.</p>" + filler + filler);
        gizmoPage("ref.html", "Quuxgadget Reference", "<p>All about it.</p>");
        gizmoPage("again.html", "Again", "<p>Sprocket one.</p>" + filler + "<p>Sprocket gears turn.</p>");
        o.source = gizmo;
        importer::run(o);
    }
    static void TearDownTestSuite() { delete dir; }

    QStringList titles(const QString& typed, const pagesearch::Options& options = {})
    {
        SharedConnection conn(root, keys::load(root));
        QStringList out;
        for (const pagesearch::PageRow& row : pagesearch::find(conn, typed, 20, options))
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
    EXPECT_EQ(titles("琥珀色"), QStringList{"Alone"});
    EXPECT_EQ(titles("琥珀"), QStringList{"Alone"});  // two characters: the texts are read
}

// A page whose title holds the name, then one whose heading names it, then those that
// only mention it; the change log last, however often it says the name.
TEST_F(PageSearch, TitleThenHeadingThenMentionsTheChangeLogLast)
{
    EXPECT_EQ(titles("quuxgadget"),
              (QStringList{"Quuxgadget Reference", "Parts", "Gizmo Kit", "Mentions", "Changelog"}));
}

// "word:" before the words searches the sets with a word of their title beginning so;
// alone it lists them; where no set is so named the text is searched as it stands.
TEST_F(PageSearch, AScopeNamesTheSetsSearched)
{
    EXPECT_EQ(titles("frobnicate").size(), 4);  // one set has it
    EXPECT_EQ(titles("sprocket").size(), 1);
    EXPECT_TRUE(titles("frob: sprocket").isEmpty());
    EXPECT_EQ(titles("gizmo: sprocket"), QStringList{"Again"});
    EXPECT_EQ(titles("gizmo:"), QStringList{"Gizmo Kit"});
    EXPECT_TRUE(titles("nosuchset: sprocket").isEmpty());  // "nosuchset:" is a word no page holds
    // The centers searched: the sets are in the technology center.
    EXPECT_TRUE(titles("sprocket", {{"slzx"}}).isEmpty());
    EXPECT_EQ(titles("sprocket", {{"jszx"}}).size(), 1);
}

// The row opens where the words stand together: the second place of the first word.
TEST_F(PageSearch, ARowOpensAtItsPassage)
{
    SharedConnection conn(root, keys::load(root));
    const std::vector<pagesearch::PageRow> rows = pagesearch::find(conn, "sprocket gears", 5);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].occurrence, 1);
    EXPECT_TRUE(rows[0].passage.contains("sprocket gears turn")) << rows[0].passage.toStdString();
}

// With no time for reading, the first answer is the first page read (the one titled by
// the name), and the whole answer keeps it first.
TEST_F(PageSearch, AFirstAnswerThenTheWholeOne)
{
    SharedConnection conn(root, keys::load(root));
    QStringList first;
    const std::vector<pagesearch::PageRow> whole =
        pagesearch::find(conn, "quuxgadget", 20, {{}, -1}, [&](const std::vector<pagesearch::PageRow>& rows) {
            for (const auto& r : rows)
                first << r.record.title;
        });
    EXPECT_EQ(first, QStringList{"Quuxgadget Reference"});
    ASSERT_EQ(whole.size(), 5u);
    EXPECT_EQ(whole[0].record.title, "Quuxgadget Reference");
}

// The index finds what a plain reading of every page text finds: the same pages, for
// words, phrases, beginnings, Chinese of two and more characters.
TEST_F(PageSearch, TheIndexFindsWhatAReadingOfEveryPageFinds)
{
    SharedConnection conn(root, keys::load(root));
    for (const QString typed : {"frobnicate", "widgets frob", "\"the widgets\"", "琥珀", "中文", "数据库",
                                "quux gadget", "unrelated prose", "sprock", "make_quuxgadget()"}) {
        QStringList found;
        for (const pagesearch::PageRow& row : pagesearch::find(conn, typed, 500))
            found << row.record.code;
        // Every page of the library whose folded text holds every term.
        QStringList read;
        for (const Center& center : catalogue::centers()) {
            if (center.searchFile.isEmpty())
                continue;
            QString sql = "select xxbh from " + center.table + " where 1";
            QVariantList params;
            for (const QString& term : pagesearch::parse(typed).terms) {
                sql += " and instr(mark, ?) > 0";
                params << term;
            }
            conn.forEachRow(Statement(sql, params).on(datafiles::searchOf(center.table)),
                            [&](const RowView& row) { read << row.text(0).trimmed(); });
        }
        found.sort();
        read.sort();
        EXPECT_EQ(found, read) << typed.toStdString();
    }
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

namespace {

// An index that is missing or damaged narrows nothing: the texts are read, and the same
// pages are found.
TEST(PageSearchIndex, AMissingOrDamagedIndexFallsBackToReadingTheTexts)
{
    const auto codes = [](SharedConnection& conn, const QString& typed) {
        QStringList out;
        for (const pagesearch::PageRow& row : pagesearch::find(conn, typed, 500))
            out << row.record.code;
        out.sort();
        return out;
    };
    for (const QString damage : {"drop table jszx_text", "delete from jszx_text_data"}) {
        QTemporaryDir dir;
        const QString root = dir.path() + "/lib";
        testlib::copySampleLibrary(root);
        SharedConnection conn(root, keys::load(root));
        const QStringList before = codes(conn, "数据库 select");
        ASSERT_FALSE(before.isEmpty());
        conn.databaseFor(Statement().on(datafiles::searchOf("jszx")))->execute(damage);
        SharedConnection again(root, keys::load(root));
        EXPECT_EQ(codes(again, "数据库 select"), before) << damage.toStdString();
    }
}

}  // namespace
