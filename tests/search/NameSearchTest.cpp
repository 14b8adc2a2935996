// The ranking of the search view's live list once a library holds imported sets, and
// the relevance order of content searches.

#include "data/NameIndex.h"
#include "data/PageTextIndex.h"
#include "data/SharedConnection.h"
#include "search/NameSearch.h"
#include "search/RelevanceOrder.h"
#include "support/TestLibraries.h"

#include <gtest/gtest.h>

namespace {

class NameSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = lib.create(datafiles::content());
        lib.addCenter(*db, "jszx",
                      {{"10121031", "Set A", QVariant(), QVariant()},
                       {"101210310001", "Containers", QVariant(), QVariant()},
                       {"1012103100010001", "vector", "x", 1},
                       {"1012103100010002", "list", "x", 1},
                       {"101210310002", "Algorithms", QVariant(), QVariant()},
                       {"1012103100020001", "push_back adaptors", "x", 1},
                       {"10121032", "Set B", QVariant(), QVariant()},
                       {"101210320001", "push_back", "x", 1},
                       {"101210320002", "CREATE INDEX", "x", 1}});
        nameindex::create(*db);
    }

    namesearch::RunRows run()
    {
        return [this](const Statement& st, const std::function<void(const RowView&)>& each) {
            db->forEachRow(st.sql, st.params, each);
        };
    }

    // The titles of jszx that begin with the text, as the centers give them.
    ResultRecords titles(const QString& text)
    {
        ResultRecords out;
        for (const QVariantList& r :
             db->query("select name, xxbh from jszx where fname like ? order by name", {text.toLower() + "%"}).rows)
            out.push_back({r.at(0).toString(), r.at(1).toString()});
        return out;
    }

    QStringList ranked(const QString& text, qint64 limit = -1)
    {
        return resultrecords::titles(namesearch::ranked(run(), text, titles(text), limit));
    }

    testlib::MiniRoot lib;
    std::shared_ptr<Database> db;
};

// The name itself, whole, then as the last part of a qualified name ("gather" is
// asyncio.gather, after a page titled "gather"), then names beginning with it, then
// other qualified parts; among names alike the most linked and the shortest first.
TEST_F(NameSearch, TheNameItselfThenBeginningsThenQualifiedPartsMostLinkedAndShortestFirst)
{
    {
        nameindex::Writer a(*db, "10121031");
        a.addTerm("std::vector::push_back", "1012103100010001", "push_back", 10);
        a.addTerm("std::list::push_back", "1012103100010002", "push_back", 2);
        a.addTerm("std::deque::push_back", "1012103100010002", "deque", 2);
        a.addTerm("push_back_n", "1012103100020001", "n", 0);
        a.addTitle("push_back adaptors", "1012103100020001", QString(), 0);
        nameindex::Writer b(*db, "10121032");
        b.addTerm("push_back", "101210320001", "", 0);  // the page's own title: one row
        b.addTerm("CREATE INDEX", "101210320002", "", 0);
    }
    EXPECT_EQ(ranked("push_back"),
              (QStringList{"push_back", "std::vector::push_back", "std::list::push_back", "std::deque::push_back",
                           "push_back_n", "push_back adaptors"}));
    // Other qualified parts after the names beginning with the text.
    EXPECT_EQ(ranked("push"),
              (QStringList{"push_back", "push_back_n", "push_back adaptors", "std::vector::push_back",
                           "std::list::push_back", "std::deque::push_back"}));
    EXPECT_EQ(ranked("PUSH_B").first(), "push_back");
    EXPECT_EQ(ranked("vector::push"), QStringList{"std::vector::push_back"});
    EXPECT_EQ(ranked("adaptors"), QStringList{"push_back adaptors"});  // a title's qualified part
    EXPECT_TRUE(ranked("nothing").isEmpty());
    // A row that names a place keeps it.
    const ResultRecords rows = namesearch::ranked(run(), "std::v", {}, -1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].anchor, "push_back");
}

// Several words find names holding them all, in any order; a word of three letters or
// more also finds names holding it inside, after those that begin with it.
TEST_F(NameSearch, WordsInAnyOrderAndNamesHoldingAWord)
{
    {
        nameindex::Writer a(*db, "10121031");
        a.addTerm("std::vector::push_back", "1012103100010001", "push_back", 0);
        a.addTerm("std::vector::pop_back", "1012103100010001", "pop_back", 0);
        a.addTerm("std::list::push_front", "1012103100010002", "push_front", 0);
        a.addTerm("sqlite3_prepare_v2", "1012103100020001", "prepare", 0);
    }
    EXPECT_EQ(ranked("vector push"), QStringList{"std::vector::push_back"});
    EXPECT_EQ(ranked("push VECTOR"), QStringList{"std::vector::push_back"});
    EXPECT_EQ(ranked("sqlite prepare"), QStringList{"sqlite3_prepare_v2"});
    // A word inside a name.
    EXPECT_EQ(ranked("pre"), QStringList{"sqlite3_prepare_v2"});
    EXPECT_EQ(ranked("ba"), QStringList{});  // two letters: beginnings only
    EXPECT_TRUE(ranked("nothing here").isEmpty());
}

TEST(NameIndex, QualifiedPartsFollowEachSeparator)
{
    EXPECT_EQ(nameindex::qualifiedParts("std::vector::push_back"), (QStringList{"vector::push_back", "push_back"}));
    EXPECT_EQ(nameindex::qualifiedParts("asyncio.Task.cancel"), (QStringList{"Task.cancel", "cancel"}));
    EXPECT_EQ(nameindex::qualifiedParts("node->next->data"), (QStringList{"next->data", "data"}));
    EXPECT_EQ(nameindex::qualifiedParts("String.valueOf(java.lang.Object)"),
              (QStringList{"valueOf(java.lang.Object)"}));
    for (const auto& [name, key] : {std::pair{"valueOf(int)", "valueOf"},
                                    {"printf(3)", "printf"},
                                    {"operator()", "operator()"},
                                    {"f(a)(b)", "f(a)"},
                                    {"(x)", "(x)"},
                                    {"g", "g"}})
        EXPECT_EQ(nameindex::withoutArguments(name), key);
    EXPECT_EQ(nameindex::qualifiedParts("CREATE INDEX"), QStringList{"INDEX"});
    EXPECT_EQ(nameindex::qualifiedParts("a::"), QStringList{});
    EXPECT_EQ(nameindex::qualifiedParts("x - y"), (QStringList{"- y", "y"}));
    EXPECT_EQ(nameindex::qualifiedParts("printf"), QStringList{});
    EXPECT_EQ(nameindex::qualifiedParts("a.b.c.d.e.f.g.h.i.j.k").size(), 8);
}

TEST_F(NameSearch, RowsThatWouldReadTheSameSayTheirSetOrTheirPage)
{
    {
        nameindex::Writer a(*db, "10121031");
        a.addTerm("CREATE INDEX", "1012103100010001", "", 0);
        a.addTerm("CREATE INDEX", "1012103100020001", "", 0);
    }
    // Within a set, the page each name lies in; a page's own title, the record above it.
    EXPECT_EQ(ranked("create index"),
              (QStringList{"CREATE INDEX — vector", "CREATE INDEX — push_back adaptors", "CREATE INDEX — Set B"}));
}

TEST_F(NameSearch, TheFirstRowsAreTheHeadOfTheWholeListHoweverManyNamesShareABeginning)
{
    db->execute("begin");
    {
        nameindex::Writer a(*db, "10121031");
        // More names share "g_" than are ranked by their beginning alone.
        for (int i = 0; i < 3000; ++i)
            a.addTerm(QStringLiteral("g_%1").arg(QString(i % 37 + 1, QChar('a' + i % 26))), "1012103100010001",
                      QString::number(i), (i % 5) * (i % 5) * 3);
        for (int i = 0; i < 2500; ++i)
            a.addTerm(QStringLiteral("ns.g_%1").arg(i), "1012103100010002", QString::number(i), i % 3);
        a.addTerm("ns.g_a", "1012103100010001", "part", 0);  // a qualified part that is the text
    }
    db->execute("commit");
    for (const QString& text : {QString("g"), QString("g_"), QString("g_a"), QString("G_B"), QString("ns.g")}) {
        const QStringList whole = ranked(text);
        for (const qint64 limit : {1, 5, 64}) {
            const QStringList first = ranked(text, limit);
            EXPECT_EQ(first, whole.mid(0, int(limit))) << text.toStdString() << " " << limit;
        }
    }
}

}  // namespace

namespace {

// Content searches listed by relevance: title hits first, then the page texts' bm25.
TEST(RelevanceOrder, TitleHitsFirstThenTheTextsThatMatchBest)
{
    testlib::MiniRoot lib;
    const std::vector<QVariantList> rows = {{"101210100001", "Lists", "x", 1},
                                            {"101210100002", "Often", "x", 1},
                                            {"101210100003", "Once", "x", 1},
                                            {"101210100004", "Vector guide", "x", 1},
                                            {"101210100005", "Nowhere", "x", 1}};
    auto content = lib.create(datafiles::content());
    lib.addCenter(*content, "jszx", rows);
    auto search = lib.create(datafiles::searchOf("jszx"));
    lib.addCenter(*search, "jszx", rows);
    search->executeMany("update jszx set mark = ? where xxbh = ?",
                        {{"a list of things", "101210100001"},
                         {"vector and vector and the vector again, a vector", "101210100002"},
                         {"one vector among many other words of a long text that goes on and on", "101210100003"},
                         {"nothing", "101210100004"},
                         {"none", "101210100005"}});
    pagetextindex::create(*search, "jszx");
    search.reset();
    SharedConnection conn(lib.root(), lib.keys());

    ResultRecords listed;
    for (const QVariantList& r : rows)
        listed.push_back({r.at(1).toString(), r.at(0).toString()});
    listed.push_back({"Vector example", "101221100009"});  // a row of a center without a page-text index file
    const ResultRecords ordered = relevancerank::order(conn, {"VECTOR"}, listed);
    EXPECT_EQ(resultrecords::titles(ordered),
              (QStringList{"Vector guide", "Vector example", "Often", "Once", "Lists", "Nowhere"}));
    EXPECT_EQ(ordered.at(2).code, "101210100002");
    // A record one of whose index terms holds the keyword ranks with the title hits.
    {
        nameindex::create(*content);
        nameindex::Writer names(*content, "10121010");
        names.addTerm("vector_append", "101210100001", "", 0);
    }
    EXPECT_EQ(resultrecords::titles(relevancerank::order(conn, {"VECTOR"}, listed)),
              (QStringList{"Lists", "Vector guide", "Vector example", "Often", "Once", "Nowhere"}));
    // Keywords too short for the index still put title hits first; the rest keep code order.
    EXPECT_EQ(resultrecords::titles(relevancerank::order(conn, {"ON"}, listed)),
              (QStringList{"Once", "Lists", "Often", "Vector guide", "Nowhere", "Vector example"}));
}

}  // namespace
