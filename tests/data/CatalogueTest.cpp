/*
 * Checks the catalogue's mapping from record codes to center tables, document kinds and levels,
 * and the fixed list of data files, using case tables and expected constants.
 */
#include "data/Catalogue.h"
#include "data/DataFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(Catalogue, CodesResolveToTheirCenterTableAndDocumentKind)
{
    struct Case {
        const char* code;
        const char* table;  // "" for none
        DocumentKind kind;
    } cases[] = {
        {"101210100001", "jszx", DocumentKind::Page},
        {"10125111", "fazx", DocumentKind::Page},
        {"22012161000100010001", "jmzx", DocumentKind::Picture},
        {"1012161500010001", "spzx", DocumentKind::Program},
        {"20510111", "study", DocumentKind::Page},
        {"206101110001", "works", DocumentKind::Page},
        {"30101011", "", DocumentKind::Page},  // the listing tables have no prefix
        {"10121", "", DocumentKind::Page},
        {"", "", DocumentKind::Page},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(catalogue::tableOf(c.code).toStdString(), c.table) << c.code;
        // The kind is checked only for codes that resolve to a center. Codes without a table check
        // only that tableOf returns "".
        if (const Center* center = catalogue::centerOf(c.code)) {
            EXPECT_EQ(center->kind, c.kind) << c.code;
        }
    }
}

TEST(Catalogue, CenterColumns)
{
    // Exactly eight centers are expected.
    ASSERT_EQ(catalogue::centers().size(), 8u);
    const Center* tech = catalogue::centerOfLabel("技术中心");
    ASSERT_NE(tech, nullptr);
    EXPECT_EQ(tech->tableExpr, datafiles::ref(datafiles::content(), "jszx"));
    EXPECT_EQ(tech->searchFile, "109089090981.htm");
    EXPECT_EQ(tech->titleKey, "a2621");
    EXPECT_EQ(tech->scopeBox, 0);
    const Center* video = catalogue::centerOfTable("spzx");
    EXPECT_EQ(video->tableExpr, " spzx");  // the leading blank is part of the expression
    EXPECT_EQ(video->group, 0);
    EXPECT_EQ(video->tab, 2);
    EXPECT_EQ(video->scopeBox, 5);
    const Center* solutions = catalogue::centerOfTable("fazx");
    EXPECT_TRUE(solutions->searchFile.isEmpty());
    EXPECT_TRUE(solutions->titleKey.isEmpty());
    EXPECT_EQ(catalogue::centerOfTable("study")->tableExpr, "study");
    EXPECT_EQ(catalogue::centerOfTable("works")->group, 1);
    EXPECT_EQ(catalogue::centerOfLabel("不存在"), nullptr);

    ASSERT_EQ(catalogue::listings().size(), 2u);
    EXPECT_EQ(catalogue::listings()[0].table, "ymzx");
    EXPECT_EQ(catalogue::listings()[1].tab, 6);
}

TEST(Catalogue, LevelsAndParents)
{
    // Lengths 8, 12, 16 and 20 give levels 1 to 4, and 32 gives 7, so each level adds four
    // characters. Lengths 4, 10 and 36 give no level.
    EXPECT_EQ(catalogue::levelOf("10121010"), 1);
    EXPECT_EQ(catalogue::levelOf("101210100001"), 2);
    EXPECT_EQ(catalogue::levelOf(" 1012101000010001 "), 3);  // blanks are trimmed first
    EXPECT_EQ(catalogue::levelOf("10121010000100010001"), 4);
    EXPECT_EQ(catalogue::levelOf(QString(32, '1')), 7);
    EXPECT_FALSE(catalogue::levelOf("1012101011").has_value());  // 10 characters: no level
    EXPECT_FALSE(catalogue::levelOf(QString(36, '1')).has_value());
    EXPECT_FALSE(catalogue::levelOf("1012").has_value());
    // parentOf drops the last four characters: a 12-character code gives 8 characters, and 8 give
    // 4.
    EXPECT_EQ(catalogue::parentOf("101210100001"), "10121010");
    EXPECT_EQ(catalogue::parentOf("10121010"), "1012");
    for (const char* code : {"1012", "101", ""})
        EXPECT_EQ(catalogue::parentOf(code), "") << code;  // no parent, not the code itself
    // Only blanks are trimmed: an ideographic space is a character of the code.
    EXPECT_FALSE(catalogue::levelOf(QString::fromUtf8("\u300010121010")).has_value());
}

TEST(DataFiles, EveryFileAndTheTitleIndexByLetter)
{
    EXPECT_EQ(datafiles::content().path, "/orlune/9800990069/qvjs.mdb");
    // The content database lists 10 tables.
    EXPECT_EQ(datafiles::content().tables.size(), 10);
    EXPECT_EQ(datafiles::searchOf("fazx").path, "/orlune/5678909090/109089090984.htm");
    EXPECT_EQ(datafiles::linkTables().size(), 27);
    EXPECT_EQ(datafiles::linkTables().last(), "otherqv");
    // The letter 'S' maps to the lowercase file s.mdb.
    EXPECT_EQ(datafiles::titleIndex('S').path, "/orlune/5656666666/s.mdb");
    EXPECT_EQ(datafiles::byId("index-q")->key, KeyRole::Index);
    // A digit has no title-index file, so the lookup is empty.
    EXPECT_FALSE(datafiles::byId("index-7").has_value());
    EXPECT_EQ(datafiles::companion().key, KeyRole::Personal);
    EXPECT_EQ(datafiles::linksExample().key, KeyRole::Link);
}

}  // namespace
