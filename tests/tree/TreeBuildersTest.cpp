/*
 * Checks the tree builders against rows written into a small test library. A fixture writes (xxbh,
 * name, link) rows into a table of the main content database through Database, then opens them on
 * the shared connection, and each builder fills a DirectoryTree. The tests then compare its keys,
 * pictures, parents, expansion and selection. The directory builder runs its own statement on the
 * connection, the prefix and search builders are handed the Recordset, and the title-label search
 * drives a whole panel fill through three callbacks. Tests without the fixture check
 * DirectoryTree's key index and the fifteen tree pictures.
 */
#include "data/Recordset.h"
#include "data/SharedConnection.h"
#include "state/WindowState.h"
#include "support/TestLibraries.h"
#include "tree/DirectoryTree.h"
#include "tree/TitleLabelSearch.h"
#include "tree/TreeBuilders.h"
#include "tree/TreeImages.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using treebuilders::SearchRows;

// Rows of (xxbh, name, link) in a table of the main content database.
class TreeBuilders : public ::testing::Test {
protected:
    // Creates the content file and gives it a table before the connection is reopened on it, so
    // the connection opens a file that already exists in the library's format.
    void SetUp() override
    {
        db = lib.create(datafiles::content());
        db->execute("create table placeholder (x)");  // an empty file would get a salt of its own
        conn.reopen(datafiles::content());
    }

    // Replaces the table with an empty center table, inserts each given triple with a NULL eee
    // column, and opens rs on the rows in insertion order. The select reads name before xxbh, in
    // the order the builders read them. Callers that give buildDirectory its own statement close
    // rs first.
    Recordset& rows(const std::vector<QVariantList>& r, const QString& table = "t")
    {
        // Dropped first so each call holds only the rows it was given, even when one test calls
        // rows() twice on the same table.
        db->execute("drop table if exists " + table);
        lib.addCenter(*db, table, {});
        std::vector<QVariantList> withEee;
        for (const QVariantList& row : r)
            withEee.push_back({row.at(0), row.at(1), row.at(2), QVariant()});
        // The inserts of one call are committed together, which keeps the 5000-row fill to one
        // transaction.
        db->execute("begin");
        db->executeMany("insert into " + table + " (xxbh, name, link, eee) values (?,?,?,?)", withEee);
        db->execute("commit");
        // rowid order keeps the rows in the order the test listed them.
        rs.open(conn, {"select name, xxbh, link from " + table + " order by rowid"});
        return rs;
    }

    // Nodes are numbered from 1 to count() in the order they were added, so this lists each key in
    // tree order.
    QStringList keys() const
    {
        QStringList out;
        for (int n = 1; n <= tree.count(); ++n)
            out << tree.key(n);
        return out;
    }

    // The picture number of each node, in the same 1-based order as keys().
    QList<int> images() const
    {
        QList<int> out;
        for (int n = 1; n <= tree.count(); ++n)
            out << tree.image(n);
        return out;
    }

    // A small library root with its own keys; db and conn both open files below it.
    testlib::MiniRoot lib;
    std::shared_ptr<Database> db;
    // Initialized from lib, so lib must stay declared above this member.
    SharedConnection conn{lib.root(), lib.keys()};
    Recordset rs;
    // The tree every builder fills; tests read it back through keys(), images() and the tree's own
    // accessors.
    DirectoryTree tree;
};

// The directory builder reads its rows straight from the statement.
class DirectoryBuilder : public TreeBuilders {
protected:
    // Closes rs so the builder's own statement is the only reader, then builds from every row of t
    // in insertion order.
    void build(const std::vector<QVariantList>& r)
    {
        rows(r).close();
        treebuilders::buildDirectory(tree, conn, {"select name, xxbh, link from t order by rowid"});
    }
};

// The 10-character code of Ten is skipped, so seven of the eight rows become nodes. Each key is a
// letter followed by the trimmed code.
TEST_F(DirectoryBuilder, KeysPicturesAndLevels)
{
    build({{"10121010", " Root ", "abcdefg"},  // 7 characters: m
           {"101210100001", "Six", "abcdef"},  // 6: l
           {"1012101011", "Ten", QVariant()},  // not placed
           {"1012101000010001", "Three", ""},  // empty: l, no document
           {"10121010000100010001", "Four", "abcdefghij"},
           {"10121020", "Null link", QVariant()},                      // NULL: m, no document
           {"101210200001", "Wide", QString::fromUtf8("文件夹名称")},  // 5 characters in 15 bytes: l
           {"101210200002", "Astral", QString::fromUtf8("𝒜bcde")}});   // 6 UTF-16 units: l
    // Three and Four still find their parents after the skipped row, because a parent is found
    // from the code's prefix.
    EXPECT_EQ(keys(),
              (QStringList{"m10121010", "l101210100001", "l1012101000010001", "m10121010000100010001", "m10121020",
                           "l101210200001", "l101210200002"}));
    // Wide and Astral get the same picture as Six, so a link's length is counted in characters or
    // UTF-16 units, not in bytes.
    EXPECT_EQ(images(), (QList<int>{6, 7, 13, 9, 11, 7, 7}));
    // The name is trimmed of its surrounding blanks.
    EXPECT_EQ(tree.text(1), "Root");
    // The 20-character code hangs under the 16-character code that begins it.
    EXPECT_EQ(tree.parent(tree.byKey("m10121010000100010001")), tree.byKey("l1012101000010001"));
    // After building, the first node is selected and left collapsed.
    EXPECT_EQ(tree.selected(), 1);
    EXPECT_FALSE(tree.isExpanded(1));
    // The builder leaves the recordset closed.
    EXPECT_FALSE(rs.isOpen());
}

TEST_F(DirectoryBuilder, OnlyBlanksAreTrimmed)
{
    // A title indented with ideographic spaces keeps them; blanks go.
    build({{" 10121010 ", QString::fromUtf8("\u3000\u3000缩进的标题 "), "abcdefg"}});
    // The code's blanks are trimmed too, before the letter is put in front of it.
    EXPECT_EQ(tree.key(1), "m10121010");
    EXPECT_EQ(tree.text(1), QString::fromUtf8("\u3000\u3000缩进的标题"));
}

TEST_F(DirectoryBuilder, ErrorsGoToTheCaller)
{
    // A child whose parent code has no node throws TreeError, and so does a code given twice.
    EXPECT_THROW(build({{"101210100001", "orphan", ""}}), TreeError);
    EXPECT_THROW(build({{"10121010", "a", ""}, {"10121010", "again", ""}}), TreeError);
}

TEST_F(TreeBuilders, DirectoryWithoutAPlacedRow)
{
    // Rows, none placed: the builder has nothing to select.
    rows({{"1012101011", "ten", ""}});
    rs.close();
    // With no placed row there is no node to select, and the builder throws.
    EXPECT_THROW(treebuilders::buildDirectory(tree, conn, {"select name, xxbh, link from t"}), TreeError);
    // No rows at all: the statement builder only clears the tree.
    rows({});
    rs.close();
    // Returns the number of nodes it built, here 0.
    EXPECT_EQ(treebuilders::buildDirectory(tree, conn, {"select name, xxbh, link from t"}), 0);
    EXPECT_EQ(tree.count(), 0);
}

TEST_F(TreeBuilders, ManyNodesAreFoundByKey)
{
    // Enough nodes for the key index to grow several times.
    std::vector<QVariantList> r;
    // Fifty roots with 99 children each, plus the roots themselves: 50 × 100 = 5000 nodes.
    for (int root = 0; root < 50; ++root) {
        // 1000 + root keeps every root code at four digits: 10121000 to 10121049.
        const QString rootCode = QString("1012%1").arg(1000 + root);
        r.push_back({rootCode, "root", QVariant()});
        for (int child = 0; child < 99; ++child)
            r.push_back({rootCode + QString("%1").arg(child, 4, 10, QLatin1Char('0')), "child", "abcdef"});
    }
    rows(r);
    rs.close();
    // Ordered by xxbh so that each root comes before its children.
    ASSERT_EQ(treebuilders::buildDirectory(tree, conn, {"select name, xxbh, link from t order by xxbh"}), 5000);
    // Every seventh node's key leads back to that node's own number.
    for (int n = 1; n <= tree.count(); n += 7)
        EXPECT_EQ(tree.byKey(tree.key(n)), n);
    // 10121049 has a NULL link and so was entered as m; the l spelling finds nothing.
    EXPECT_EQ(tree.byKey("l10121049"), 0);
    EXPECT_EQ(tree.key(tree.byKey("m10121049")), "m10121049");
    // Keys are unique across the whole tree: a root cannot reuse a child's key, but the same code
    // under another letter is a new key.
    EXPECT_THROW(tree.addRoot("l101210000098", "again", 1), TreeError);
    EXPECT_NE(tree.addRoot("n101210000098", "new", 1), 0);
}

// Only codes starting with 205101 are built, so the row of center 206 is left out.
TEST_F(TreeBuilders, PrefixBuilderExpandsEverythingAndUsesItsOwnPictures)
{
    rows({{"20510111", "Course", ""},
          {"205101110001", "Lesson", QVariant()},
          {"2051011100010001", "Part", "2051010001"},
          {"20510111000100010001", "Detail", ""},
          {"20510111000100010002", "Detail page", "2051010001"},
          {"20610111", "Other center", ""}},
         "study");
    rs.close();
    treebuilders::buildPrefixTree(tree, conn, rs, "study", "205101");
    // Here the first two levels get l and the deeper ones get m, whatever their links hold.
    EXPECT_EQ(keys(),
              (QStringList{"l20510111", "l205101110001", "m2051011100010001", "m20510111000100010001",
                           "m20510111000100010002"}));
    // For similar shapes, these pictures differ from the directory builder's.
    EXPECT_EQ(images(), (QList<int>{11, 12, 8, 13, 9}));
    for (int n = 1; n <= tree.count(); ++n)
        EXPECT_TRUE(tree.isExpanded(n) || tree.childCount(n) == 0) << n;
    EXPECT_EQ(tree.selected(), 1);

    // A leaf that gets a child afterwards opens like any parent.
    const TreeNodes::Node leaf = tree.byKey("m20510111000100010002");
    tree.addChild(leaf, "m205101110001000100020001", "Later", 9);
    // A node that was a leaf when the tree was built must still take the expansion.
    tree.setExpanded(leaf, true);
    EXPECT_TRUE(tree.isExpanded(leaf));
}

TEST(DirectoryTree, KeysAndTextsComeBackAsAdded)
{
    // Each key under the one before it, texts of every kind: ASCII, Chinese, astral
    // characters, half a surrogate pair, nothing.
    const QString lone = QString(QChar(0xD835));
    // The empty key and the keys with a lone high surrogate must come back unchanged, as must the
    // byKey lookups.
    const QList<std::pair<QString, QString>> nodes{
        {"m10121010", "Root"},
        {"l101210100001", QString::fromUtf8("合成文档 1-2-3")},
        {"m1012101000010001", QString::fromUtf8("𝒜 astral and é")},
        {"a1012101000010001x", ""},                 // goes on from its parent, another letter
        {"m99", QString::fromUtf8("中文") + lone},  // shorter than its parent's: whole
        {QString::fromUtf8("𝒜9901"), "surrogate first"},
        {QString::fromUtf8("𝒜9901") + lone, lone + "x"},
        {"", "empty key"},
    };
    DirectoryTree tree;
    TreeNodes::Node parent = 0;
    // Each node becomes the child of the one before it, a chain eight deep.
    for (const auto& [key, text] : nodes)
        parent = parent ? tree.addChild(parent, key, text, 3) : tree.addRoot(key, text, 3);
    ASSERT_EQ(tree.count(), nodes.size());
    for (int n = 1; n <= tree.count(); ++n) {
        EXPECT_EQ(tree.key(n), nodes[n - 1].first) << n;
        EXPECT_EQ(tree.text(n), nodes[n - 1].second) << n;
        EXPECT_EQ(tree.byKey(nodes[n - 1].first), n) << n;
        EXPECT_EQ(tree.image(n), 3);
    }
    // A duplicate key, picture 256 and a key of 40000 characters are each refused with TreeError.
    EXPECT_THROW(tree.addRoot("m10121010", "again", 3), TreeError);
    EXPECT_THROW(tree.addRoot("n1", "no such picture", 256), TreeError);
    EXPECT_THROW(tree.addRoot(QString(40000, QChar(0x4E2D)), "a key too long", 3), TreeError);
    EXPECT_EQ(tree.count(), nodes.size());
    // Nothing of a node refused stays behind.
    EXPECT_EQ(tree.byKey("n1"), 0);
    // The refused n1 left no index entry, so the key is free to use.
    EXPECT_EQ(tree.key(tree.addRoot("n1", "after", 3)), "n1");
}

// The rows the view holds, top to bottom.
QList<TreeNodes::Node> rowsOf(const DirectoryTree& tree)
{
    QList<TreeNodes::Node> out;
    // indexBelow only visits rows the view has made; each row's internalId is read back as a node
    // number.
    for (QModelIndex i = tree.model()->index(0, 0); i.isValid(); i = tree.indexBelow(i))
        out << TreeNodes::Node(i.internalId());
    return out;
}

TEST_F(TreeBuilders, ATreeExpandedWholeMakesRowsAsTheReaderScrollsToThem)
{
    // 20 courses of 5 lessons of 40 parts: 4 120 nodes.
    std::vector<QVariantList> r;
    // Courses 20510111 to 20510130, each lesson four more digits and each part four more: 20 + 100
    // + 4000 = 4120 nodes.
    for (int course = 11; course < 31; ++course) {
        const QString c = QString("205101%1").arg(course);
        r.push_back({c, "Course", ""});
        for (int lesson = 1; lesson <= 5; ++lesson) {
            const QString l = c + QString("%1").arg(lesson, 4, 10, QLatin1Char('0'));
            r.push_back({l, "Lesson", QVariant()});
            for (int part = 1; part <= 40; ++part)
                r.push_back({l + QString("%1").arg(part, 4, 10, QLatin1Char('0')), "Part", "2051010001"});
        }
    }
    rows(r, "study");
    rs.close();
    treebuilders::buildPrefixTree(tree, conn, rs, "study", "205101");
    // Shown at a fixed size so the view has a viewport to make rows for.
    tree.resize(300, 400);
    tree.show();
    ASSERT_EQ(tree.count(), 4120);

    // Rows for the first nodes only, in tree order; the others count as expanded all the same.
    QList<TreeNodes::Node> shown = rowsOf(tree);
    // Right after the build fewer than 2000 rows exist, and they are nodes 1, 2, 3 and onward in
    // tree order.
    ASSERT_LT(shown.size(), 2000);
    for (int i = 0; i < shown.size(); ++i)
        ASSERT_EQ(shown[i], i + 1);
    for (int n = 1; n <= tree.count(); ++n)
        ASSERT_TRUE(tree.isExpanded(n) || tree.childCount(n) == 0) << n;

    // Paging down makes more rows as the end comes near; every node comes in its place.
    const qsizetype before = shown.size();
    // Pages down until new rows appear, giving up after 200 presses.
    for (int press = 0; press < 200 && rowsOf(tree).size() == before; ++press) {
        QTest::keyClick(&tree, Qt::Key_PageDown);
        QCoreApplication::processEvents();
    }
    const int scrolledTo = int(rowsOf(tree).size());
    EXPECT_GT(scrolledTo, shown.size());
    // The rows grew, but not to the whole tree.
    EXPECT_LT(scrolledTo, tree.count());
    // End reaches the last node at once.
    QTest::keyClick(&tree, Qt::Key_End);
    QCoreApplication::processEvents();
    // End selects node 4120, and every row up to it now exists, in order.
    EXPECT_EQ(tree.selected(), tree.count());
    shown = rowsOf(tree);
    ASSERT_EQ(shown.size(), tree.count());
    for (int i = 0; i < shown.size(); ++i)
        ASSERT_EQ(shown[i], i + 1);

    // A node far down, selected on a new fill, is shown and in sight at once.
    treebuilders::buildPrefixTree(tree, conn, rs, "study", "205101");
    // Course 30, lesson 5, part 40: the last node of the tree.
    const TreeNodes::Node deep = tree.byKey("m2051013000050040");
    tree.select(deep);
    EXPECT_EQ(tree.selected(), deep);
    EXPECT_TRUE(tree.nodesInSight().contains(deep));
    EXPECT_TRUE(tree.nodeRect(deep).isValid());
}

TEST_F(TreeBuilders, SearchTreePictureBaseFollowsTheDocuments)
{
    SearchRows table;
    const std::vector<QVariantList> r = {{"10121010", "a", "1012100001"},          // base 10
                                         {"101210100001", "b", ""},                // no document: base 9
                                         {"1012101000010001", "c", "1012100001"},  // back to base 1
                                         {"10121010000100010001", "d", "x"}};      // one character: base 9
    // rows(r) returns rs still open, and this builder reads it directly, with 2 as its third
    // argument.
    treebuilders::buildSearchTree(tree, rows(r), 2, table);
    EXPECT_EQ(images(), (QList<int>{10, 10, 3, 12}));
    EXPECT_EQ(keys(), (QStringList{"a10121010", "a101210100001", "a1012101000010001", "a10121010000100010001"}));
    // The search builder selects no node.
    EXPECT_EQ(tree.selected(), 0);

    // With 0 instead of 2, only the first node's picture changes, from 10 to 1.
    treebuilders::buildSearchTree(tree, rows(r), 0, table);
    EXPECT_EQ(images(), (QList<int>{1, 10, 3, 12}));
}

TEST_F(TreeBuilders, SearchTreeGoesSevenLevelsDeep)
{
    SearchRows table;
    std::vector<QVariantList> r;
    QString code = "10121010";
    // Each level adds four digits, so the codes run from 8 to 32 characters. After the loop, code
    // is 36 characters long, and left(32) gives back the seventh row's code.
    for (int level = 1; level <= 7; ++level, code += "0001")
        r.push_back({code, QString("level %1").arg(level), "1012100001"});
    treebuilders::buildSearchTree(tree, rows(r), 0, table);
    // Pictures run from 1 to 6, and the seventh level shares the sixth's.
    EXPECT_EQ(images(), (QList<int>{1, 2, 3, 4, 5, 6, 6}));
    EXPECT_EQ(tree.parent(7), 6);
    // table.keys is indexed by row from 1, so keys[7] is the seventh row's key.
    EXPECT_EQ(table.keys[7], "a" + code.left(32));
}

TEST_F(TreeBuilders, SearchTreeStopsAfter20000Rows)
{
    SearchRows table;
    std::vector<QVariantList> r;
    // i from 10000 on gets five digits, so those codes are 9 characters long and the builder does
    // not place them.
    for (int i = 0; i < 20005; ++i)
        r.push_back({QString("1012%1").arg(i, 4, 10, QLatin1Char('0')), "x", "link"});
    treebuilders::buildSearchTree(tree, rows(r), 0, table);
    EXPECT_EQ(tree.count(), 10000);              // codes 10120000 .. 10129999 are the 8-character ones
    // Row 20000 is i = 19999, code 1012 followed by 19999.
    EXPECT_EQ(table.keys[20000], "a101219999");  // row 20000 was entered, 20001 not
}

TEST_F(TreeBuilders, TitleLabelSearchesTheTechnologyTable)
{
    // Two headings and two pages. Vector basics matches by its name; Strings is updated below so
    // that only its mark matches.
    lib.addCenter(*db, "jszx",
                  {{"10121010", "Heading", QVariant(), QVariant()},
                   {"101210100001", "Vector basics", "1012100001", 1},
                   {"101210100002", "Strings", "1012100001", 1},
                   {"10121020", "Other heading", QVariant(), QVariant()}});
    db->execute("update jszx set mark = 'uses a vector' where xxbh = '101210100002'");
    WindowState state;
    SearchRows table;
    QString caption, loaded;
    bool laidOut = false;
    // The three callbacks receive the caption, the path of the picture to load and a notice that
    // layout is done.
    treebuilders::searchPanelTitleClick(
        state, conn, tree, table, "VECTOR", lib.root(),
        {[&](const QString& c) { caption = c; }, [&](const QString& p) { loaded = p; }, [&] { laidOut = true; }});
    EXPECT_EQ(state.currentTable, "jszx");
    EXPECT_EQ(caption, QString::fromUtf8("实例中心"));
    EXPECT_EQ(keys(), (QStringList{"a10121010", "a101210100001", "a101210100002", "a10121020"}));
    EXPECT_EQ(loaded, lib.root() + "/orlune/1999282828/0000001.jpg");
    EXPECT_TRUE(laidOut);
    // The search text is lowercased and wrapped in % for both parameters.
    EXPECT_EQ(state.listStatement.params, (QVariantList{"%vector%", "%vector%"}));  // folded

    // Wherever the connection was left, the search reads the main content database.
    lib.create(datafiles::history())->execute("create table howsearch (name text)");
    // Moves the connection onto the history file before the second search.
    conn.reopen(datafiles::history());
    laidOut = false;
    treebuilders::searchPanelTitleClick(state, conn, tree, table, "vector", lib.root(),
                                        {[](const QString&) {}, [](const QString&) {}, [&] { laidOut = true; }});
    EXPECT_EQ(keys(), (QStringList{"a10121010", "a101210100001", "a101210100002", "a10121020"}));
    EXPECT_TRUE(laidOut);
}

// Pictures 1 to 15 must each be 16 by 16 and differ in their pixels, compared by hashing their
// bits.
TEST(TreeImages, EveryPictureTheBuildersUseIsDrawnAndDistinct)
{
    QSet<qint64> seen;
    for (int i = 1; i <= 15; ++i) {
        const QPixmap pm = treeimages::picture(i);
        ASSERT_FALSE(pm.isNull()) << i;
        EXPECT_EQ(pm.size(), QSize(16, 16));
        const QImage img = pm.toImage();
        seen.insert(qHash(QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes())));
    }
    EXPECT_EQ(seen.size(), 15);
}

}  // namespace
