// Searches fold what is typed and what is stored the same way; a library written
// before is folded once when the program first opens its files.

#include "common/FoldText.h"
#include "data/Catalogue.h"
#include "data/DataFiles.h"
#include "data/SharedConnection.h"
#include "data/PageTextIndex.h"
#include "support/TestLibraries.h"

#include <gtest/gtest.h>

namespace {

TEST(FoldText, WidthAndCaseFoldToOneForm)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Vector_%", "vector_%"},             // ASCII only turns lower case
        {"ＳＱＬ，ＪＯＩＮ！", "sql,join!"},  // full-width, as a Chinese input method types it
        {"ｖｅｃｔｏｒ　２", "vector 2"},     // ideographic space
        {"Éclair ÉTÉ", "éclair été"},
        {"ΣΊΣΥΦΟΣ σίσυφος", "σίσυφοσ σίσυφοσ"},  // final sigma too
        {"Straße STRASSE ẞ", "strasse strasse ss"},
        {"指针与引用：概览（一）", "指针与引用:概览(一)"},
        {"", ""},
    };
    for (const auto& [typed, folded] : cases)
        EXPECT_EQ(foldtext::fold(QString::fromUtf8(typed)), QString::fromUtf8(folded)) << typed;
}

// What a reader typed is found in the text as it stands: the stretch of the original
// text, also where a letter folds into two.
TEST(FoldText, FindsTheTypedWordInTheTextAsItStands)
{
    const struct {
        const char* text;
        const char* word;
        qsizetype from, start, end;
    } cases[] = {
        {"SELECT * FROM t", "ｓｅｌｅｃｔ", 0, 0, 6},
        {"x HAVING count", "ＨＡＶＩＮＧ", 0, 2, 8},
        {"Die Straße ist", "strasse", 0, 4, 10},
        {"Die Straße ist", "STRASSE", 0, 4, 10},
        {"Die Straße ist", "stras", 0, 4, 9},   // ends inside ß: the whole letter
        {"Die Straße ist", "e ist", 0, 9, 14},  // after ß, places are the original's
        {"groß und GROSS", "gross", 1, 9, 14},  // from a place of the original text
        {"\xF0\x9D\x90\x80\xC3\x9F \xC3\x80"
         "B",
         "àb", 0, 4, 6},  // a letter of two code units before
        {"Die Straße ist", "strasse", 5, -1, -1},
        {"Die Straße ist", "absent", 0, -1, -1},
    };
    for (const auto& c : cases) {
        const foldtext::FoldedText text(QString::fromUtf8(c.text));
        const auto m = text.find(foldtext::fold(QString::fromUtf8(c.word)), c.from);
        EXPECT_EQ(m.start, c.start) << c.text << " / " << c.word;
        EXPECT_EQ(m.end, c.end) << c.text << " / " << c.word;
    }
}

TEST(FoldedColumns, ALibraryWrittenBeforeIsFoldedWhenFirstOpened)
{
    // The tables as libraries were written before: no folded title, page text as it was.
    testlib::MiniRoot lib;
    auto content = lib.create(datafiles::content());
    content->execute("create table jszx (xxbh text, name text, link text, eee integer, jbnr text, jbmc text, bz text, "
                     "bb text, nycd text, cc text, mark text)");
    content->executeMany(
        "insert into jszx (xxbh, name, mark) values (?, ?, ?)",
        {{"101210100001", "ＳＱＬ 入门", "ＳＥＬＥＣＴ 语句"}, {"101210100002", "Éclair", "plain text"}});
    auto search = lib.create(datafiles::searchOf("jszx"));
    search->execute("create table jszx (xxbh text, name text, link text, mark text)");
    search->executeMany(
        "insert into jszx (xxbh, name, mark) values (?, ?, ?)",
        {{"101210100001", "ＳＱＬ 入门", "ＳＥＬＥＣＴ 语句"}, {"101210100002", "Éclair", "plain text"}});
    // The piece index an earlier release kept (its rows do not matter: it goes).
    search->execute("create table jszx_grams (gram integer primary key, rowids blob)");
    auto index = lib.create(datafiles::indexOther());
    index->execute("create table suoyin (sy text)");
    index->executeMany("insert into suoyin values (?)", {{"ＳＱＬ 入门"}});
    content.reset();
    search.reset();
    index.reset();

    SharedConnection conn(lib.root(), lib.keys());
    const auto names = [&](const Statement& st) {
        QStringList out;
        for (const QVariantList& r : conn.query(st).rows)
            out << r.value(0).toString();
        return out;
    };
    const sqldialect::LikePattern sql = sqldialect::contains("sql");
    EXPECT_EQ(names({"select name from jszx where fname like ?", {sql.pattern}}),
              QStringList{QString::fromUtf8("ＳＱＬ 入门")});
    EXPECT_EQ(names({"select name from jszx where fname like ?",
                     {sqldialect::contains(QString::fromUtf8("ÉCLAIR")).pattern}}),
              QStringList{"Éclair"});

    // The page text of the search file, read through another file as the report reads
    // it: the page-text index took the piece index's place, over the folded text.
    const DataFile& file = datafiles::searchOf("jszx");
    const sqldialect::LikePattern select = sqldialect::contains("select");
    const auto rows = pagetextindex::candidates(conn, file, file, "jszx", select.literal);
    EXPECT_TRUE(conn.query(Statement("select count(*) from sqlite_master where name = 'jszx_grams'").on(file))
                    .rows[0][0]
                    .toInt()
                == 0);
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(*rows, std::vector<qint64>{1});
    EXPECT_EQ(names(Statement("select name from jszx where mark like ?", {select.pattern}).on(file)),
              QStringList{QString::fromUtf8("ＳＱＬ 入门")});
    EXPECT_EQ(names(Statement("select sy from suoyin where fsy like ?", {sqldialect::startsWith("sql").pattern})
                        .on(datafiles::indexOther())),
              QStringList{QString::fromUtf8("ＳＱＬ 入门")});

    // Once: a second connection finds the files folded and changes nothing.
    SharedConnection again(lib.root(), lib.keys());
    EXPECT_EQ(again.query({"select count(*) from jszx where fname is null"}).rows[0][0].toInt(), 0);
}

}  // namespace
