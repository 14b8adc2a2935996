// Searches fold what is typed and what is stored the same way; a library written
// before is folded once when the program first opens its files.

#include "common/FoldText.h"
#include "data/Catalogue.h"
#include "data/DataFiles.h"
#include "data/SharedConnection.h"
#include "data/SubstringIndex.h"
#include "support/TestLibraries.h"

#include <gtest/gtest.h>

namespace {

TEST(FoldText, WidthAndCaseFoldToOneForm)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Vector_%", "vector_%"},                   // ASCII only turns lower case
        {"ＳＱＬ，ＪＯＩＮ！", "sql,join!"},          // full-width, as a Chinese input method types it
        {"ｖｅｃｔｏｒ　２", "vector 2"},            // ideographic space
        {"Éclair ÉTÉ", "éclair été"},
        {"ΣΊΣΥΦΟΣ σίσυφος", "σίσυφοσ σίσυφοσ"},    // final sigma too
        {"Straße STRASSE ẞ", "strasse strasse ss"},
        {"指针与引用：概览（一）", "指针与引用:概览(一)"},
        {"", ""},
    };
    for (const auto& [typed, folded] : cases)
        EXPECT_EQ(foldtext::fold(QString::fromUtf8(typed)), QString::fromUtf8(folded)) << typed;
}

TEST(FoldedColumns, ALibraryWrittenBeforeIsFoldedWhenFirstOpened)
{
    // The tables as libraries were written before: no folded title, page text as it was.
    testlib::MiniRoot lib;
    auto content = lib.create(datafiles::content());
    content->execute("create table jszx (xxbh text, name text, link text, eee integer, jbnr text, jbmc text, bz text, "
                     "bb text, nycd text, cc text, mark text)");
    content->executeMany("insert into jszx (xxbh, name, mark) values (?, ?, ?)",
                         {{"101210100001", "ＳＱＬ 入门", "ＳＥＬＥＣＴ 语句"}, {"101210100002", "Éclair", "plain text"}});
    auto search = lib.create(datafiles::searchOf("jszx"));
    search->execute("create table jszx (xxbh text, name text, link text, mark text)");
    search->executeMany("insert into jszx (xxbh, name, mark) values (?, ?, ?)",
                        {{"101210100001", "ＳＱＬ 入门", "ＳＥＬＥＣＴ 语句"}, {"101210100002", "Éclair", "plain text"}});
    substringindex::build(*search, "jszx", "mark");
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
    EXPECT_EQ(names({"select name from jszx where fname like ?", {sql.pattern}}), QStringList{QString::fromUtf8("ＳＱＬ 入门")});
    EXPECT_EQ(names({"select name from jszx where fname like ?", {sqldialect::contains(QString::fromUtf8("ÉCLAIR")).pattern}}),
              QStringList{"Éclair"});

    // The page text of the search file, read through another file as the report reads
    // it: the index of its pieces was built again over the folded text.
    const DataFile& file = datafiles::searchOf("jszx");
    const sqldialect::LikePattern select = sqldialect::contains("select");
    const auto rows = substringindex::candidates(conn, file, file, "jszx", select.literal);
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
