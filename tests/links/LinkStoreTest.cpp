/*
 * Exercises the link store on a scratch root: picking a table from a keyword's initial,
 * whole-value lookups, renames that stay in place or move between tables, rollback of a failed
 * rename, and removal. The fixture gives both link families the same set of tables and builds a
 * content file with two jszx records whose jbmc is 'array'. Each test writes through conn via the
 * linkstore functions. It then reads the results back with linksOf, which covers only the
 * technology file, and with recordKeywords.
 */
#include "data/Catalogue.h"
#include "data/SharedConnection.h"
#include "links/LinkStore.h"
#include "support/TestLibraries.h"

#include <gtest/gtest.h>

namespace {

// Both link files with their 27 tables, and a technology center whose records carry
// their own keywords.
class LinkStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both families get every table, so an Example lookup finds an empty table and returns no
        // rows.
        for (LinkFamily f : {LinkFamily::Technology, LinkFamily::Example}) {
            auto db = lib.create(linkstore::fileOf(f));
            for (const QString& t : linkstore::tables())
                db->execute("create table " + t + " (link text, name text, setx text, xxbh text)");
        }
        content = lib.create(datafiles::content());
        lib.addCenter(*content, "jszx",
                      {{"101210100001", "数组", "1012100001", 1}, {"101210100002", "字符串", "1012100001", 1}});
        // Both records carry a keyword, so rename and remove can be checked by their writes to
        // jszx.jbmc.
        content->execute("update jszx set jbmc = 'array'");
    }

    QStringList linksOf(const QString& table)
    {
        QStringList out;
        // Opens its own connection on each call, separate from conn, and lists link, name and code
        // in insertion order.
        auto db = Database::open(lib.root() + linkstore::fileOf(LinkFamily::Technology).path, lib.keys().link);
        for (const QVariantList& r : db->query("select link, name, xxbh from " + table + " order by rowid").rows)
            out << r[0].toString() + "|" + r[1].toString() + "|" + r[2].toString();
        return out;
    }
    QStringList recordKeywords()
    {
        QStringList out;
        for (const QVariantList& r : content->query("select jbmc from jszx order by xxbh").rows)
            out << r[0].toString();
        return out;
    }
    void link(const QString& keyword, const QString& name, const QString& code)
    {
        // The name is passed twice, as name and as setx. linksOf does not read setx.
        linkstore::add(conn, LinkFamily::Technology, {keyword, name, name, code});
    }

    testlib::MiniRoot lib;
    std::shared_ptr<Database> content;
    // Initialised after lib because members are built in declaration order, so lib.root() is ready
    // here.
    SharedConnection conn{lib.root(), lib.keys()};
    // Passed to rename and remove so they update this center's records.
    const Center* tech = catalogue::centerOfTable("jszx");
};

TEST_F(LinkStoreTest, TablesByTheLowerCasedInitialAndWholeValueLookups)
{
    // An ASCII letter selects its lower-cased initial plus "qv": "Array" gives 'a' and then "aqv".
    // Digits, Chinese, the empty string, '_' and non-ASCII letters such as 'Ä' all go to otherqv.
    const std::vector<std::pair<QString, QString>> cases = {{"Array", "aqv"},  {"array", "aqv"},    {"zebra", "zqv"},
                                                            {"9x", "otherqv"}, {"数组", "otherqv"}, {"", "otherqv"},
                                                            {"_x", "otherqv"}, {"Ärger", "otherqv"}};
    for (const auto& [text, table] : cases)
        EXPECT_EQ(linkstore::tableFor(text), table) << text.toStdString();

    link("Array", "数组说明", "101210100001");
    link("array", "数组例子", "101210100002");
    link("array list", "链表", "101210100003");
    link("50%_\"x\"", "百分号", "101210100004");
    // "Array", "array" and "array list" share aqv. The percent keyword starts with '5' and goes to
    // otherqv.
    EXPECT_EQ(linksOf("aqv").size(), 3);
    EXPECT_EQ(linkstore::rows(conn, LinkFamily::Technology, "ARRAY").size(), 2u);  // whole value, any case
    EXPECT_EQ(linkstore::rows(conn, LinkFamily::Technology, "arr%").size(), 0u);   // no wildcards
    ASSERT_EQ(linkstore::rows(conn, LinkFamily::Technology, "50%_\"x\"").size(), 1u);
    EXPECT_EQ(linkstore::rows(conn, LinkFamily::Technology, "50%_\"x\"")[0].name, "百分号");
    // '%' and '_' are taken literally, so this near miss finds nothing.
    EXPECT_EQ(linkstore::rows(conn, LinkFamily::Technology, "50xx\"x\"").size(), 0u);
    EXPECT_EQ(linkstore::rows(conn, LinkFamily::Example, "array").size(), 0u);  // the other family
    // Keywords are listed once regardless of case, with the first stored spelling kept.
    EXPECT_EQ(linkstore::keywords(conn, LinkFamily::Technology), (QStringList{"Array", "array list", "50%_\"x\""}));
    EXPECT_EQ(linkstore::rowsNamed(conn, LinkFamily::Technology, "a", "链表").at(0).code, "101210100003");

    // An empty name matches no link, so nothing is removed and false comes back.
    EXPECT_FALSE(linkstore::unlink(conn, LinkFamily::Technology, "array", ""));
    EXPECT_TRUE(linkstore::unlink(conn, LinkFamily::Technology, "array", "数组例子"));
    EXPECT_EQ(linksOf("aqv"), (QStringList{"Array|数组说明|101210100001", "array list|链表|101210100003"}));
}

TEST_F(LinkStoreTest, AKeywordOfAnyLengthIsFoundRenamedAndRemoved)
{
    const QString huge(20000, QChar(0x5B57));  // longer than any like pattern may be
    link(huge, "长", "101210100001");
    ASSERT_EQ(linkstore::rows(conn, LinkFamily::Technology, huge).size(), 1u);
    EXPECT_TRUE(linkstore::unlink(conn, LinkFamily::Technology, huge, "长"));
    link(huge, "长", "101210100001");
    // Both records get the long keyword, so the rename must match them by whole value.
    content->execute("update jszx set jbmc = ?", {huge});
    // "short" begins with 's', so the link moves from otherqv to sqv.
    EXPECT_EQ(linkstore::rename(conn, LinkFamily::Technology, huge, "short", tech), linkstore::RenameResult::Renamed);
    EXPECT_EQ(recordKeywords(), (QStringList{"short", "short"}));
    linkstore::remove(conn, LinkFamily::Technology, "short", tech);
    EXPECT_EQ(linksOf("sqv"), QStringList{});
}

TEST_F(LinkStoreTest, RenameInPlaceMovingOrNotAtAll)
{
    link("array", "数组说明", "101210100001");
    link("array", "数组例子", "101210100002");
    using R = linkstore::RenameResult;

    // The target differs only in case, so it counts as existing and nothing changes.
    EXPECT_EQ(linkstore::rename(conn, LinkFamily::Technology, "array", "Array", tech), R::TargetExists);
    EXPECT_EQ(linksOf("aqv").size(), 2);

    // The initial stays 'a', so the rows are rewritten in aqv and both records' jbmc follow.
    EXPECT_EQ(linkstore::rename(conn, LinkFamily::Technology, "array", "Arrays", tech), R::Renamed);
    EXPECT_EQ(linksOf("aqv"), (QStringList{"Arrays|数组说明|101210100001", "Arrays|数组例子|101210100002"}));
    EXPECT_EQ(recordKeywords(), (QStringList{"Arrays", "Arrays"}));

    // "arrays" matches "Arrays" regardless of case. The new initial 'v' moves the rows to vqv.
    EXPECT_EQ(linkstore::rename(conn, LinkFamily::Technology, "arrays", "vector", tech), R::Renamed);
    EXPECT_EQ(linksOf("aqv"), QStringList{});
    EXPECT_EQ(linksOf("vqv"), (QStringList{"vector|数组说明|101210100001", "vector|数组例子|101210100002"}));
    EXPECT_EQ(recordKeywords(), (QStringList{"vector", "vector"}));

    EXPECT_EQ(linkstore::rename(conn, LinkFamily::Technology, "vector", "9x", tech), R::Renamed);
    EXPECT_EQ(linksOf("otherqv").size(), 2);
    EXPECT_EQ(linksOf("vqv"), QStringList{});

    link("vector", "向量", "101210100009");
    // Moving to vqv would collide with the existing "vector", so the rename is refused.
    EXPECT_EQ(linkstore::rename(conn, LinkFamily::Technology, "9x", "Vector", tech), R::TargetExists);  // moving case
    EXPECT_EQ(linksOf("otherqv").size(), 2);
    EXPECT_EQ(linkstore::rename(conn, LinkFamily::Technology, "nothing", "x", tech), R::NoRows);
}

TEST_F(LinkStoreTest, AFailedRenameChangesNothingAndDeleteLeavesABlank)
{
    link("array", "数组说明", "101210100001");
    // The records' table is missing: the rename fails after moving the links, and the
    // move is undone.
    content->execute("alter table jszx rename to jszx_gone");
    // The update of jszx fails after the links have moved. The move is rolled back and the error
    // is rethrown.
    EXPECT_THROW(linkstore::rename(conn, LinkFamily::Technology, "array", "vector", tech), DatabaseError);
    EXPECT_EQ(linksOf("aqv"), QStringList{"array|数组说明|101210100001"});
    EXPECT_EQ(linksOf("vqv"), QStringList{});
    content->execute("alter table jszx_gone rename to jszx");

    // "Array " still removes "array", and each record's keyword becomes a single blank.
    linkstore::remove(conn, LinkFamily::Technology, "Array ", tech);
    EXPECT_EQ(linksOf("aqv"), QStringList{});
    EXPECT_EQ(recordKeywords(), (QStringList{" ", " "}));
}

}  // namespace
