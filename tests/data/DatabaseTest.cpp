/*
 * Exercises the database layer over a small data root. SharedConnection moves between data files
 * as statements name them. Database::open reports missing, wrongly keyed, corrupt or hostile files
 * as typed DatabaseError values. sqldialect::translate rewrites the program's SQL into forms the
 * engine runs, and Recordset walks, edits and deletes rows. ConnectionTest builds the files anew
 * for each test, and RecordsetTest reuses them.
 */
#include "data/Database.h"
#include "data/PageTextIndex.h"
#include "data/Recordset.h"
#include "data/SharedConnection.h"
#include "support/TestLibraries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <chrono>
#include <atomic>
#include <thread>

namespace {

using testlib::MiniRoot;

// A data root with the technology table in the main content database, a search
// history and a favorites file: enough to move the connection between files.
class ConnectionTest : public ::testing::Test {
protected:
    // Three files: content holds two center tables, history one search row, and favorites an empty
    // table. The jszx root row 10121010 has nulls where its children hold values; the "is not
    // null" and "is null" filters below rely on that.
    void SetUp() override
    {
        auto content = lib.create(datafiles::content());
        lib.addCenter(*content, "jszx",
                      {{"10121010", "C++ 入门", QVariant(), QVariant()},
                       {"101210100001", "Select 语句", "1012100001", 1},
                       {"101210100002", "it's a pointer", "1012100001", 1},
                       {"101210100003", "50% 的人会错", "1012100001", 1}});
        lib.addCenter(*content, "slzx", {{"10122111", "实用范例", QVariant(), QVariant()}});
        auto history = lib.create(datafiles::history());
        history->execute("create table howsearch (name text, datehow text, readhow integer, timehow text)");
        history->execute("insert into howsearch values ('select', '2026-12-01', 3, '10:00:00')");
        auto favorites = lib.create(datafiles::favorites());
        favorites->execute("create table cellection (cellname text, name text, xxbh text)");
    }

    QStringList names(const Statement& st)
    {
        QStringList out;
        for (const QVariantList& row : conn.query(st).rows)
            out << row.at(0).toString();
        return out;
    }

    MiniRoot lib;
    // Declared after lib, so the root and keys exist when the connection is built.
    SharedConnection conn{lib.root(), lib.keys()};
};

TEST_F(ConnectionTest, AStatementMovesTheConnectionToItsFileAndItStaysThere)
{
    // No file is open before the first statement.
    EXPECT_FALSE(conn.isOpen());
    EXPECT_EQ(names(Statement("select name from howsearch").on(datafiles::history())), QStringList{"select"});
    // After a statement on history, the connection stays on history.
    EXPECT_EQ(conn.currentFileId(), "history");

    // A statement that names no file reads the main content database, wherever the
    // connection was left.
    EXPECT_EQ(names({"select name from slzx"}), QStringList{"实用范例"});
    EXPECT_EQ(conn.currentFileId(), "content");
    // Even after a reopen on favorites, a statement naming no file moves the connection back to
    // content.
    conn.reopen(datafiles::favorites());
    EXPECT_EQ(names({"select name from slzx"}), QStringList{"实用范例"});
    Recordset rs;
    // A recordset opened through the connection runs on content as well.
    rs.open(conn, {"select name from jszx where xxbh = ?", {"101210100001"}});
    EXPECT_EQ(rs.text("name"), "Select 语句");
    EXPECT_EQ(conn.currentFileId(), "content");
}

// Another thread stops a long statement at once (a search of pages no longer wanted,
// a window closing); the error says it was stopped, and the next statement runs.
TEST_F(ConnectionTest, AStatementStopsWhenAnotherThreadSaysSo)
{
    std::atomic<bool> stop{false};
    // The connection reads this flag while a statement runs. The flag is reset below so the
    // following statement is not stopped by it.
    conn.stopWhen(&stop);
    // A recursive CTE with no end: count(*) never finishes unless stopped.
    const Statement endless("with recursive n(i) as (select 1 union all select i + 1 from n) select count(*) from n");
    std::thread stopper([&] {
        // The 50 ms delay lets the query start before the flag is set.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop = true;
    });
    try {
        conn.query(endless);
        ADD_FAILURE() << "the statement ran to its end";
    } catch (const DatabaseError& e) {
        // stopped() tells a stop apart from other errors.
        EXPECT_TRUE(e.stopped()) << e.message().toStdString();
    }
    stopper.join();
    stop = false;
    EXPECT_EQ(names({"select name from slzx"}), QStringList{"实用范例"});
}

TEST_F(ConnectionTest, ExternalReferenceReadsTheOtherFileWhereverTheConnectionIs)
{
    // ref builds a table name that points into the content file from any other file.
    const QString technologyTable = datafiles::ref(datafiles::content(), "jszx");
    const Statement st{"select name from " + technologyTable + " where xxbh = ?", {"101210100001"}};
    // Run from each file in turn: the connection moves to that file, and the reference still reads
    // content.
    for (const DataFile* file : {&datafiles::history(), &datafiles::favorites(), &datafiles::content()}) {
        EXPECT_EQ(names(st.on(*file)), QStringList{"Select 语句"}) << file->id.toStdString();
        EXPECT_EQ(conn.currentFileId(), file->id);
    }
    // Nested in a sub-select, from the search-history file.
    const DataFile& history = datafiles::history();
    EXPECT_EQ(names(Statement("select name from (select * from " + technologyTable
                                  + " where eee is not null) where name like ? order by xxbh",
                              {"%语句%"})
                        .on(history)),
              QStringList{"Select 语句"});
    // lower(substr("Select 语句", 1, 6)) is "select", which matches the history row.
    EXPECT_EQ(names(Statement("select name from howsearch where name in (select lower(substr(name, 1, 6)) from "
                              + technologyTable + ")")
                        .on(history)),
              QStringList{"select"});
}

TEST_F(ConnectionTest, BareTableNamesAreThoseOfTheStatementsFile)
{
    try {
        // On favorites, a bare slzx is looked up in the favorites file only, so the statement
        // fails with a Statement error.
        conn.query(Statement("select * from slzx").on(datafiles::favorites()));
        FAIL() << "slzx is not in the favorites file";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.kind(), DatabaseError::Kind::Statement);
    }
    // Back on content, the same name works.
    EXPECT_EQ(names({"select name from slzx"}).size(), 1);
}

TEST_F(ConnectionTest, AFileThatCannotBeOpenedIsReportedOnceForEachAttempt)
{
    QStringList reported;
    // Each open failure is recorded as "fileId:kind".
    conn.setOpenFailureHandler([&](const DataFile& file, const DatabaseError& e) {
        reported << file.id + ":" + QString::number(int(e.kind()));
    });
    // The history file is removed so that opening it fails as Missing.
    QFile::remove(lib.root() + datafiles::history().path);
    EXPECT_THROW(conn.query(Statement("select * from howsearch").on(datafiles::history())), DatabaseError);
    EXPECT_EQ(reported, QStringList{"history:" + QString::number(int(DatabaseError::Kind::Missing))});
    // A failed open leaves no file open.
    EXPECT_FALSE(conn.isOpen());
    // The content file opens as before, and a file opened once is not reported.
    EXPECT_EQ(names({"select name from slzx"}).size(), 1);
    // The content file opened without failure, so the list still holds one report.
    EXPECT_EQ(reported.size(), 1);
}

TEST_F(ConnectionTest, ValuesAreBoundSoQuotesAndPercentSignsAreJustText)
{
    conn.reopen(datafiles::content());
    // Every pattern below is bound to the ?, never spliced into the text.
    const QString sql = "select name from jszx where eee is not null and name like ? order by xxbh";
    EXPECT_EQ(names({sql, {"%it's%"}}), QStringList{"it's a pointer"});
    // No name holds a double quote.
    EXPECT_EQ(names({sql, {"%\"%"}}), QStringList{});
    // The percent sign of the text is part of the pattern, as in every like search.
    EXPECT_EQ(names({sql, {"%50%%"}}), QStringList{"50% 的人会错"});
    // Text that would change a spliced statement finds nothing and harms nothing.
    EXPECT_EQ(names({sql, {"%' or '1'='1%"}}), QStringList{});
    EXPECT_EQ(names({sql, {"%'; drop table jszx; --%"}}), QStringList{});
    // All four rows are still there after the patterns shaped like injections.
    EXPECT_EQ(names({"select count(*) from jszx"}), QStringList{"4"});
}

TEST_F(ConnectionTest, DialectOfTheProgramsSql)
{
    conn.reopen(datafiles::content());
    // like ignores the case of Latin letters
    EXPECT_EQ(names({"select name from jszx where name like ?", {"select%"}}), QStringList{"Select 语句"});
    // top n
    EXPECT_EQ(names({"select top 2 name from jszx order by xxbh"}).size(), 2);
    EXPECT_EQ(names({"select distinct top 1 name from jszx order by xxbh"}), QStringList{"C++ 入门"});
    // union of members with their own ordering: the combined rows are ordered
    EXPECT_EQ(names({"select name,xxbh from jszx where xxbh like '10121010000%' order by xxbh union "
                     "select name,xxbh from  slzx  order by xxbh"}),
              (QStringList{"Select 语句", "it's a pointer", "50% 的人会错", "实用范例"}));
    EXPECT_EQ(
        names({"select name from slzx order by name union select name from jszx where eee is not null order by name"}),
        (QStringList{"50% 的人会错", "Select 语句", "it's a pointer", "实用范例"}));
    // "Select 语句" and "50% 的人会错" are 9 characters each, so only the 14-character "it's a pointer"
    // passes len > 9.
    EXPECT_EQ(names({"select name from jszx where len(name) > 9 order by xxbh"}), (QStringList{"it's a pointer"}));
    // right(101210100003, 4) gives "0003".
    EXPECT_EQ(names({"select right(xxbh, 4) from jszx where xxbh = ?", {"101210100003"}}), QStringList{"0003"});
    // len of a null is null, so only rows with a null link are counted, and one is expected.
    EXPECT_EQ(names({"select count(*) from jszx where len(link) is null"}), QStringList{"1"});
}

TEST(SqlDialect, Translate)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"select top 500 * from suoyin where sy like ?", "select * from suoyin where sy like ? limit 500"},
        {"select right(bz, 2) from t", "select orlune_right(bz, 2) from t"},
        {"SELECT DISTINCT TOP 3 name FROM t", "SELECT DISTINCT name FROM t limit 3"},
        {"select a from t order by a union select a from u order by a",
         "select a from t union select a from u order by a"},
        {"select a from t where b = 'x union y' order by a", "select a from t where b = 'x union y' order by a"},
        {"select a from (select a from t union select a from u) order by a",
         "select a from (select a from t union select a from u) order by a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sqldialect::translate(c.in).toStdString(), c.out);
}

class OpenErrorTest : public ::testing::Test {
protected:
    MiniRoot lib;
};

TEST_F(OpenErrorTest, MissingWrongKeyAndCorruptFilesRaiseTypedErrorsNamingTheFile)
{
    const QString path = lib.root() + datafiles::content().path;
    // The open must throw the given kind, and its message must name the path but never contain the
    // key.
    auto expectKind = [&](DatabaseError::Kind kind, const QString& key) {
        try {
            Database::open(path, key);
            ADD_FAILURE() << "opened";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.kind(), kind);
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(lib.keys().main));
        }
    };
    // Nothing has been created yet, so the error is Missing.
    expectKind(DatabaseError::Kind::Missing, lib.keys().main);

    lib.create(datafiles::content())->execute("create table t (x)");
    Database::open(path, lib.keys().main);
    // Created under the main key, the file opens with that key; under the link key it is
    // NotADatabase.
    expectKind(DatabaseError::Kind::NotADatabase, lib.keys().link);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 8192 copies of one byte overwrite the file, so nothing of a database remains.
    f.write(QByteArray(8192, '\x5a'));
    f.close();
    expectKind(DatabaseError::Kind::NotADatabase, lib.keys().main);

    // A file cut short: opened, its first read past the cut fails naming it.
    {
        // Scoped so the database is closed before the file is cut.
        auto db = lib.create(datafiles::content());
        db->execute("create table t (x text)");
        // 200 rows of 500 characters take far more than 3000 bytes, so the cut loses most pages.
        db->executeMany("insert into t values (?)", std::vector<QVariantList>(200, {QString(500, 'x')}));
    }
    ASSERT_TRUE(QFile::resize(path, 3000));
    try {
        Database::open(path, lib.keys().main)->query("select count(*), max(length(x)) from t");
        ADD_FAILURE() << "read";
    } catch (const DatabaseError& e) {
        // Either kind is accepted, since the cut may be found when the file opens or only when it
        // is read.
        EXPECT_TRUE(e.kind() == DatabaseError::Kind::Damaged || e.kind() == DatabaseError::Kind::NotADatabase);
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
}

TEST_F(OpenErrorTest, AFileWithAViewOrATriggerThatReadsIsRefusedNamingIt)
{
    // A file from elsewhere whose table is a view that never ends, or whose trigger reads
    // without end, would hang the window at its first read: it is refused at once.
    const QString path = lib.root() + datafiles::content().path;
    // Each entry lists the statements that build one file. The last statement is the one named if
    // the file opens.
    const std::vector<std::vector<const char*>> hostile = {
        {"create view jszx as with recursive c(x) as (select 1 union all select x + 1 from c) select x as xxbh from c"},
        {"create table h (name text)",
         "create trigger h_endless after insert on h begin select count(*) from "
         "(with recursive c(x) as (select 1 union all select x + 1 from c) select x from c); end"}};
    for (const auto& statements : hostile) {
        const char* schema = statements.back();
        {
            // Scoped so the hostile file is closed before it is opened again.
            auto db = lib.create(datafiles::content());
            for (const char* statement : statements)
                db->execute(statement);
        }
        try {
            Database::open(path, lib.keys().main);
            ADD_FAILURE() << "opened: " << schema;
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.kind(), DatabaseError::Kind::Damaged);
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
        // Attached to another file, the same.
        auto other = lib.create(datafiles::favorites());
        EXPECT_THROW(other->attach("c", path, lib.keys().main), DatabaseError);
        EXPECT_FALSE(other->isAttached("c"));
    }
    // The program's own triggers (those of the page-text index) read nothing.
    {
        auto db = lib.create(datafiles::content());
        db->execute("create table jszx (xxbh text, name text, fname text, mark text)");
        // A content file carrying only the page-text index's triggers opens normally.
        pagetextindex::create(*db, "jszx");
    }
    EXPECT_NO_THROW(Database::open(path, lib.keys().main));
}

TEST_F(OpenErrorTest, FailedReopenLeavesTheConnectionClosed)
{
    lib.create(datafiles::content())->execute("create table t (x)");
    SharedConnection conn(lib.root(), lib.keys());
    conn.reopen(datafiles::content());
    // The history file was never created, so the reopen fails and leaves the connection closed.
    // database() then throws rather than handing back the previous content file.
    EXPECT_THROW(conn.reopen(datafiles::history()), DatabaseError);
    EXPECT_FALSE(conn.isOpen());
    EXPECT_THROW(conn.database(), DatabaseError);
}

TEST_F(OpenErrorTest, ExternalReferenceToAMissingOrWronglyKeyedFileNamesThatFile)
{
    lib.create(datafiles::content())->execute("create table jszx (xxbh text)");
    SharedConnection conn(lib.root(), lib.keys());
    conn.reopen(datafiles::content());
    try {
        conn.query({"select * from " + datafiles::ref(datafiles::history(), "howsearch")});
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.kind(), DatabaseError::Kind::Missing);
        // The message must contain the history path without its leading '/'.
        EXPECT_TRUE(e.message().contains(datafiles::history().path.mid(1))) << e.message().toStdString();
    }
    // A file under the wrong key.
    const QString path = lib.root() + datafiles::favorites().path;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Favorites is created under the link key, so the reference from content fails as
    // NotADatabase.
    Database::create(path, lib.keys().link)->execute("create table cellection (x)");
    try {
        conn.query({"select * from " + datafiles::ref(datafiles::favorites(), "cellection")});
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.kind(), DatabaseError::Kind::NotADatabase);
    }
    // The connection still serves content after both failures.
    EXPECT_EQ(conn.query({"select count(*) from jszx"}).rows.size(), 1u);
}

// Reuses ConnectionTest's files and connection for the recordset tests.
class RecordsetTest : public ConnectionTest { };

TEST_F(RecordsetTest, WalksRowsAndReadsFieldsByNameInAnyCase)
{
    conn.reopen(datafiles::content());
    Recordset rs;
    rs.open(conn, {"select name, xxbh, link from jszx order by xxbh"});
    ASSERT_EQ(rs.recordCount(), 4);
    // Field names match regardless of case. A null field reads as "" through text() but isNull()
    // is true.
    EXPECT_EQ(rs.text("NAME"), "C++ 入门");
    EXPECT_TRUE(rs.isNull("Link"));
    EXPECT_EQ(rs.text("link"), "");
    int n = 0;
    // The moveFirst/eof/moveNext loop visits all four rows. At eof no row is current, so field()
    // throws.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        ++n;
    EXPECT_EQ(n, 4);
    EXPECT_THROW(rs.field("name"), DatabaseError);
    rs.moveFirst();
    // An unknown column throws as well.
    EXPECT_THROW(rs.field("nosuch"), DatabaseError);

    // With no rows, the count is 0 and eof holds at once.
    rs.open(conn, {"select * from jszx where xxbh = ?", {"nothing"}});
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_TRUE(rs.eof());
    rs.close();
    EXPECT_FALSE(rs.isOpen());
}

TEST_F(RecordsetTest, NullIsDistinctFromEmpty)
{
    auto content = Database::open(lib.root() + datafiles::content().path, lib.keys().main);
    // The row is inserted through a separate Database before the connection reopens.
    content->execute("insert into jszx (xxbh, name, link) values ('10121020', 'empty link', '')");
    conn.reopen(datafiles::content());
    Recordset rs;
    rs.open(conn, {"select link from jszx where xxbh in ('10121010', '10121020') order by xxbh"});
    // The root row's link is null. The new row's empty string is not null, although text() gives
    // "" for both.
    EXPECT_TRUE(rs.field("link").isNull());
    rs.moveNext();
    EXPECT_FALSE(rs.field("link").isNull());
    EXPECT_EQ(rs.text("link"), "");
}

TEST_F(RecordsetTest, AddsUpdatesAndDeletesRowsOfItsFileAfterTheConnectionMoved)
{
    const DataFile& favorites = datafiles::favorites();
    Recordset rs;
    // forEdit opens a changeable recordset on the table, bound to the favorites file.
    rs.open(conn, Statement::forEdit("cellection").on(favorites));
    EXPECT_EQ(rs.recordCount(), 0);
    for (const char* name : {"first", "second", "third"}) {
        rs.addNew();
        rs.setField("cellname", name);
        rs.setField("XXBH", "101210100001");
        // Each update stores the new row, and the last row added becomes the current one.
        rs.update();
    }
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.text("cellname"), "third");
    // Whatever row id the recordset uses internally is not exposed among its columns.
    EXPECT_FALSE(rs.columns().contains("orlune_rowid"));

    conn.reopen(datafiles::content());  // the recordset keeps its file
    rs.moveFirst();
    rs.setField("cellname", "first, renamed");
    rs.update();
    rs.moveNext();
    // Deletes "second". The deleted row stays current, so field() throws until the next move.
    rs.deleteCurrent();
    EXPECT_THROW(rs.field("cellname"), DatabaseError);  // the deleted row stays current
    rs.moveNext();
    EXPECT_EQ(rs.text("cellname"), "third");
    EXPECT_EQ(rs.recordCount(), 2);

    EXPECT_EQ(names(Statement("select cellname from cellection order by rowid").on(favorites)),
              (QStringList{"first, renamed", "third"}));

    // Deleting every row of a keyword: delete, move on, until the end.
    rs.open(conn, Statement::forEdit("cellection", "xxbh = ?", {"101210100001"}).on(favorites));
    // Deleting and then moving on clears every matching row. The loop ends at eof.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rs.deleteCurrent();
    EXPECT_EQ(names(Statement("select count(*) from cellection").on(favorites)), QStringList{"0"});
}

TEST_F(RecordsetTest, ChangesThroughAnExternalReference)
{
    Recordset rs;
    // The rows are edited through a reference into content while the recordset is bound to
    // history.
    rs.open(conn,
            Statement::forEdit(datafiles::ref(datafiles::content(), "jszx"), "xxbh = ?", {"101210100002"})
                .on(datafiles::history()));
    ASSERT_EQ(rs.recordCount(), 1);
    rs.setField("jbmc", "pointer");
    rs.update();
    conn.reopen(datafiles::content());
    // The change is visible in content itself.
    EXPECT_EQ(names({"select jbmc from jszx where xxbh = '101210100002'"}), QStringList{"pointer"});
}

TEST_F(RecordsetTest, PlainStatementsCannotBeChanged)
{
    conn.reopen(datafiles::content());
    Recordset rs;
    rs.open(conn, {"select * from jszx"});
    // A plain select gives a read-only recordset: addNew and deleteCurrent throw.
    EXPECT_THROW(rs.addNew(), DatabaseError);
    EXPECT_THROW(rs.deleteCurrent(), DatabaseError);
}

}  // namespace
