/*
 * Checks that searching a table's page text through the substring index gives exactly the rows the
 * plain like test gives. search runs both ways: the plain statement on the table's own search
 * file, and the index path. The index path gets candidate rowids from substringindex::candidates,
 * stores them with keepCandidates, then reruns the same like test limited to those rowids. The
 * first test tries fixed keywords and pieces cut from each table's own texts. The second builds a
 * one-row library to see when candidates declines to answer and what it returns.
 */
#include "data/Catalogue.h"
#include "data/SharedConnection.h"
#include "data/SubstringIndex.h"
#include "support/TestLibraries.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using Ids = std::vector<qint64>;

// The rows of `table` whose page text holds `text`: by the plain like test, and through
// the index as the report reads them.
struct Both {
    // plain and indexed are rowids in rowid order. indexed stays empty when usedIndex is false,
    // that is, when candidates returned no value.
    Ids plain;
    Ids indexed;
    bool usedIndex = false;
};

// Takes column 0 of each row as a rowid, keeping the order the query gave, so two lists compare
// with ==.
Ids ids(const QueryResult& r)
{
    Ids out;
    for (const QVariantList& row : r.rows)
        out.push_back(row.at(0).toLongLong());
    return out;
}

Both search(SharedConnection& conn, const QString& table, const QString& text)
{
    const DataFile& file = datafiles::searchOf(table);
    const sqldialect::LikePattern like = sqldialect::contains(text);
    const QString from = datafiles::ref(file, table);
    // Both statements share this tail, so the index path differs only by its rowid filter. The
    // order by makes the two lists comparable element by element.
    const QString test = QStringLiteral(" mark like ?") + like.escape() + QStringLiteral(" order by rowid");
    Both b;
    b.plain = ids(conn.query(Statement("select rowid from " + from + " where" + test, {like.pattern}).on(file)));
    // Read through another file, as the report does.
    const DataFile& via = datafiles::searchOf("jszx");
    // candidates is given the unescaped literal, not the like pattern. No value means the index
    // cannot answer and every row must be tested.
    const auto rows = substringindex::candidates(conn, via, file, table, like.literal);
    b.usedIndex = rows.has_value();
    if (rows) {
        // The statement below reads temp.orlune_candidates on via, so the candidates are stored
        // first, through the same file.
        substringindex::keepCandidates(conn, via, *rows);
        b.indexed = ids(conn.query(
            Statement("select rowid from " + from + " where rowid in (select r from temp.orlune_candidates) and" + test,
                      {like.pattern})
                .on(via)));
    }
    return b;
}

// Swaps only ASCII letters and leaves other text as it is, e.g. "Select 语句" becomes "sELECT 语句".
// The middle pieces thus also test matching across letter case.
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

TEST(SubstringIndexTest, GivesExactlyTheRowsOfThePlainLikeTestOnTheSampleLibrary)
{
    SharedConnection conn(testlib::sampleLibrary(), keys::load(testlib::sampleLibrary()));
    const QStringList fixed = {"SELECT", "select", "Select", "容器", "的", "vector<int>", "it's", "50%", "a_b", "\\",
                               "C++", "查询语句的", "Orlune", "没有这样的文字zzq", "  ", "\n"};
    // Counts keywords that matched at least one row, summed over all tables.
    int withRows = 0;
    for (const Center& c : catalogue::centers()) {
        if (!datafiles::byId("search-" + c.table))
            continue;
        SCOPED_TRACE(c.table.toStdString());
        QStringList keywords = fixed;
        // Pieces of the texts themselves: at the start, inside and at the end, short and
        // long, in the other case.
        const QueryResult marks = conn.query(
            Statement("select mark from " + c.table + " where mark is not null").on(datafiles::searchOf(c.table)));
        // Takes every seventh mark, with pieces of 2, 3, 6, 15 and 200 characters where the mark
        // is long enough. E.g. a 10-character mark at length 6 gives left(6), right(6) and mid(2,
        // 6) with its case flipped.
        for (size_t i = 0; i < marks.rows.size(); i += 7) {
            const QString m = marks.rows[i].at(0).toString();
            for (int len : {2, 3, 6, 15, 200}) {
                if (m.size() < len)
                    continue;
                keywords << m.left(len) << m.right(len) << flipAsciiCase(m.mid((m.size() - len) / 2, len));
            }
        }
        for (const QString& k : keywords) {
            const Both b = search(conn, c.table, k);
            // Only a keyword whose literal is shorter than 2 characters may skip the index. A
            // longer one going the plain way fails here.
            if (!b.usedIndex) {  // one character: the plain test alone
                ASSERT_LT(sqldialect::contains(k).literal.size(), 2) << k.toStdString();
                continue;
            }
            ASSERT_EQ(b.indexed, b.plain) << k.toStdString();
            withRows += b.plain.empty() ? 0 : 1;
        }
    }
    // Guards against a pass in which every keyword matched nothing, which would make the equality
    // checks empty.
    EXPECT_GT(withRows, 100);  // the comparison saw real matches
}

TEST(SubstringIndexTest, WithoutAnIndexOrWithOneCharacterEveryRowIsTested)
{
    testlib::MiniRoot lib;
    auto db = lib.create(datafiles::searchOf("jszx"));
    lib.addCenter(*db, "jszx", {{"101210100001", "Select 语句", "1012100001", 1}});
    SharedConnection conn(lib.root(), lib.keys());
    const DataFile& file = datafiles::searchOf("jszx");
    // No index has been built yet, so candidates gives no value even for a long text.
    EXPECT_FALSE(substringindex::candidates(conn, file, file, "jszx", "Select"));

    db->execute("update jszx set mark = 'Select 语句的用法'");
    substringindex::build(*db, "jszx", "mark");
    EXPECT_FALSE(substringindex::candidates(conn, file, file, "jszx", "S"));
    // "sELECT" finds row 1, showing the index ignores letter case. "语句用" gets a value but an empty
    // list, because the index can tell that no row holds it.
    EXPECT_EQ(substringindex::candidates(conn, file, file, "jszx", "sELECT"), Ids{1});
    EXPECT_EQ(substringindex::candidates(conn, file, file, "jszx", "用法"), Ids{1});  // at the very end
    EXPECT_EQ(substringindex::candidates(conn, file, file, "jszx", "语句用"), Ids{});

    // A damaged index row is not trusted.
    db->execute("update jszx_grams set rowids = x'ff'");
    // With every gram row's rowids overwritten, candidates gives no value rather than a wrong
    // list, so the search falls back to testing every row.
    EXPECT_FALSE(substringindex::candidates(conn, file, file, "jszx", "Select"));
}

}  // namespace
