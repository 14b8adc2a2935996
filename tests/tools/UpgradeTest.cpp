// A library an earlier release wrote (SQLCipher 3's format, files keyed with the
// passphrases) is upgraded file by file when the program first opens it, every row kept.

#include "data/Database.h"
#include "data/DataFiles.h"
#include "data/KeyDerivation.h"
#include "data/Keys.h"
#include "data/LibraryFormat.h"
#include "data/Program.h"
#include "data/SharedConnection.h"
#include "import/Importer.h"
#include "support/ReadOnlyFolders.h"
#include "support/TestLibraries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Upgrade : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = dir.path() + "/lib";
        testlib::copySampleLibrary(root);
        // An imported branch and the reader's own rows: favorites, notes, history, links.
        testlib::writeFile(dir.path() + "/set/index.html",
                           "<html><head><title>Set</title></head><body><h1>Set</h1><p>imported text</p></body></html>");
        ImportOptions o;
        o.source = dir.path() + "/set";
        o.dataRoot = root;
        importer::run(o);
        SharedConnection conn(root, keys::load(root));
        conn.execute(Statement("insert into cellection (cellname, name, xxbh) values (?, ?, ?)",
                               {"收藏", "数组", "1012101000020001"})
                         .on(datafiles::favorites()));
        conn.execute(Statement("insert into howsearch values (?, ?, ?, ?)", {"升级之前", "2026-12-13", 3, "09:00:00"})
                         .on(datafiles::history()));
        keys = keys::load(root);
        before = testlib::everyRow(root, keys);
        testlib::writeAsEarlierRelease(root);
        keys = keys::load(root);  // as the program's start loads them: the salt is made here
    }

    // The data files below the root, and whether each is in the new format.
    QMap<QString, bool> upgraded() const
    {
        QMap<QString, bool> out;
        const QByteArray salt = keys.salt;
        for (const DataFile& f : datafiles::all())
            if (QFile::exists(root + f.path))
                out[f.id] = libraryformat::saltOf(root + f.path) == salt;
        return out;
    }

    QTemporaryDir dir;
    QString root;
    Keys keys;
    QMap<QString, QList<QVariantList>> before;
};

TEST_F(Upgrade, EveryFileIsUpgradedOnceWithEveryRowKept)
{
    ASSERT_EQ(testlib::everyRow(root, keys, true), before);  // the earlier release's library holds what it held
    const QMap<QString, bool> none = upgraded();
    ASSERT_FALSE(none.isEmpty());
    EXPECT_TRUE(std::none_of(none.begin(), none.end(), [](bool b) { return b; }));

    // The program opens files directly and attaches others; both upgrade.
    SharedConnection conn(root, keys);
    EXPECT_EQ(
        conn.query(Statement("select count(*) from howsearch where name = ?", {"升级之前"}).on(datafiles::history()))
            .rows[0][0]
            .toInt(),
        1);
    EXPECT_EQ(testlib::everyRow(root, keys), before);
    const QMap<QString, bool> all = upgraded();
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](bool b) { return b; }))
        << QStringList(all.keys()).join(' ').toStdString();
    EXPECT_TRUE(libraryformat::takeNotUpgraded().isEmpty());
    QDirIterator leftovers(root, {"*.upgrade"}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(leftovers.hasNext());
    // The page-text index of an upgraded search file answers.
    EXPECT_EQ(conn.query(Statement("select count(*) from jszx_text where jszx_text match ?", {"\"imp\""})
                             .on(datafiles::searchOf("jszx")))
                  .rows[0][0]
                  .toInt(),
              1);
}

// An upgrade cut short leaves its copy beside the file; the next one starts afresh.
TEST_F(Upgrade, ACopyLeftByAnInterruptedUpgradeIsMadeAnew)
{
    const QString content = root + datafiles::content().path;
    testlib::writeFile(content + ".upgrade", "half a file");
    Database::open(content, keys.main);
    EXPECT_FALSE(QFile::exists(content + ".upgrade"));
    EXPECT_EQ(libraryformat::saltOf(content), keys.salt);
}

// A library on read-only media is read as it is, and the reader is told.
TEST_F(Upgrade, AFileThatCannotBeUpgradedIsReadAsItIs)
{
    libraryformat::takeNotUpgraded();
    // (The reader, not root, may pass through the test's own folder.)
    QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther | QFile::ReadOther);
    QMap<QString, QList<QVariantList>> read;
    {
        ReadOnlyFolders readOnly({root});
        read = testlib::everyRow(root, keys);
    }
    EXPECT_EQ(read, before);
    const QMap<QString, bool> none = upgraded();
    EXPECT_TRUE(std::none_of(none.begin(), none.end(), [](bool b) { return b; }));
    const QStringList told = libraryformat::takeNotUpgraded();
    EXPECT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.join('\n').contains("qvjs.mdb")) << told.join('\n').toStdString();
}

}  // namespace
