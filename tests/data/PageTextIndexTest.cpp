#include "data/Catalogue.h"
#include "data/SharedConnection.h"
#include "data/PageTextIndex.h"
#include "common/FoldText.h"
#include "support/TestLibraries.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using Ids = std::vector<qint64>;

// The rows of `table` whose page text holds `text`: by the plain like test, and through
// the index as the report reads them.
struct Both {
    Ids plain;
    Ids indexed;
    bool usedIndex = false;
};

Ids ids(const QueryResult& r)
{
    Ids out;
    for (const QVariantList& row : r.rows)
        out.push_back(row.at(0).toLongLong());
    return out;
}

Both search(SharedConnection& conn, const QString& table, const QString& text, pagetextindex::Column column)
{
    const DataFile& file = datafiles::searchOf(table);
    const sqldialect::LikePattern like = sqldialect::contains(text);
    const QString from = datafiles::ref(file, table);
    const QString field = column == pagetextindex::Column::Title ? QStringLiteral(" fname") : QStringLiteral(" mark");
    const QString test = field + QStringLiteral(" like ?") + like.escape() + QStringLiteral(" order by rowid");
    Both b;
    b.plain = ids(conn.query(Statement("select rowid from " + from + " where" + test, {like.pattern}).on(file)));
    // Read through another file, as the report does.
    const DataFile& via = datafiles::searchOf("jszx");
    const auto rows = pagetextindex::candidates(conn, via, file, table, like.literal, column);
    b.usedIndex = rows.has_value();
    if (rows) {
        pagetextindex::keepCandidates(conn, via, *rows);
        b.indexed = ids(conn.query(
            Statement("select rowid from " + from + " where rowid in (select r from temp.orlune_candidates) and" + test,
                      {like.pattern})
                .on(via)));
    }
    return b;
}

QString flipAsciiCase(QString s)
{
    for (QChar& c : s) {
        if (c >= 'a' && c <= 'z')
            c = QChar(c.unicode() - 32);
        else if (c >= 'A' && c <= 'Z')
            c = QChar(c.unicode() + 32);
    }
    return s;
}

TEST(PageTextIndex, GivesExactlyTheRowsOfThePlainLikeTestOnTheSampleLibrary)
{
    SharedConnection conn(testlib::sampleLibrary(), keys::load(testlib::sampleLibrary()));
    const QStringList fixed = {"SELECT", "select", "Select", "容器",       "的",     "vector<int>",       "it's", "50%",
                               "a_b",    "\\",     "C++",    "查询语句的", "Orlune", "没有这样的文字zzq", "  ",   "\n"};
    int withRows = 0;
    for (const Center& c : catalogue::centers()) {
        if (!datafiles::byId("search-" + c.table))
            continue;
        SCOPED_TRACE(c.table.toStdString());
        QStringList keywords = fixed;
        // Pieces of the texts and titles themselves: at the start, inside and at the end,
        // short and long, in the other case.
        const QueryResult marks = conn.query(Statement("select mark from " + c.table
                                                       + " where mark is not null union all "
                                                         "select name from "
                                                       + c.table + " where name is not null")
                                                 .on(datafiles::searchOf(c.table)));
        for (size_t i = 0; i < marks.rows.size(); i += 7) {
            const QString m = marks.rows[i].at(0).toString();
            for (int len : {2, 3, 6, 15, 200}) {
                if (m.size() < len)
                    continue;
                keywords << m.left(len) << m.right(len) << flipAsciiCase(m.mid((m.size() - len) / 2, len));
            }
        }
        for (const QString& k : keywords) {
            for (const auto column : {pagetextindex::Column::PageText, pagetextindex::Column::Title}) {
                const Both b = search(conn, c.table, k, column);
                if (!b.usedIndex) {  // one or two characters: the plain test alone
                    ASSERT_LT(sqldialect::contains(k).literal.toUcs4().size(), 3) << k.toStdString();
                    continue;
                }
                ASSERT_EQ(b.indexed, b.plain) << k.toStdString();
                withRows += b.plain.empty() ? 0 : 1;
            }
        }
    }
    EXPECT_GT(withRows, 100);  // the comparison saw real matches
}

TEST(PageTextIndex, FollowsTheTableAndLeavesShortTextsToThePlainTest)
{
    testlib::MiniRoot lib;
    auto db = lib.create(datafiles::searchOf("jszx"));
    lib.addCenter(*db, "jszx", {{"101210100001", "Select 语句", "1012100001", 1}});
    SharedConnection conn(lib.root(), lib.keys());
    const DataFile& file = datafiles::searchOf("jszx");
    const auto candidates = [&](const QString& text) {
        return pagetextindex::candidates(conn, file, file, "jszx", text);
    };
    EXPECT_FALSE(candidates("Select"));  // no index: every row is tested

    const auto folded = [](const char* text) { return foldtext::fold(QString::fromUtf8(text)); };
    db->execute("update jszx set mark = ?", {folded("Select 语句的用法")});
    pagetextindex::create(*db, "jszx");
    EXPECT_FALSE(candidates("Se"));
    EXPECT_EQ(candidates("sELECT"), Ids{1});
    EXPECT_EQ(candidates(QString::fromUtf8("的用法")), Ids{1});  // at the very end
    EXPECT_EQ(candidates(QString::fromUtf8("语句用")), Ids{});
    EXPECT_EQ(candidates(QString::fromUtf8("ＳＥＬＥＣＴ")), Ids{1});  // folded as the texts are

    // Rows written, changed and removed afterwards are followed.
    db->execute("insert into jszx (xxbh, name, mark) values (?, ?, ?)",
                {"101210100002", "two", folded("a second SELECT")});
    EXPECT_EQ(candidates("select"), (Ids{1, 2}));
    db->execute("update jszx set mark = ? where rowid = 1", {folded("nothing here")});
    EXPECT_EQ(candidates("select"), Ids{2});
    db->execute("delete from jszx where rowid = 2");
    EXPECT_EQ(candidates("select"), Ids{});
    // The titles have an index of their own.
    db->execute("update jszx set fname = ? where rowid = 1", {folded("Ｓｅｌｅｃｔ 语句")});
    EXPECT_EQ(pagetextindex::candidates(conn, file, file, "jszx", "select", pagetextindex::Column::Title), Ids{1});
    EXPECT_EQ(pagetextindex::candidates(conn, file, file, "jszx", "nothing", pagetextindex::Column::Title), Ids{});
    // Quotes and the query language's words are text like any other.
    db->execute("update jszx set mark = ? where rowid = 1", {folded("say \"AND\" or NOT*")});
    EXPECT_EQ(candidates("\"and\""), Ids{1});
    EXPECT_EQ(candidates("not*"), Ids{1});
}

// A damaged index (a file from elsewhere) narrows nothing: the search tests every row and
// stays right, and nothing crashes.
TEST(PageTextIndex, ADamagedIndexLeavesTheSearchToThePlainTest)
{
    testlib::MiniRoot lib;
    auto db = lib.create(datafiles::searchOf("jszx"));
    lib.addCenter(*db, "jszx", {{"101210100001", "one", "1012100001", 1}});
    db->execute("update jszx set mark = 'select from the table'");
    pagetextindex::create(*db, "jszx");
    db->execute("update jszx_text_data set block = x'ffffffffffffffff' where id > 1");
    db->execute("delete from jszx_text_config");
    SharedConnection conn(lib.root(), lib.keys());
    const DataFile& file = datafiles::searchOf("jszx");
    EXPECT_FALSE(pagetextindex::candidates(conn, file, file, "jszx", "select"));
}

}  // namespace
