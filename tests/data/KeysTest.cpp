#include "data/Keys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Keys, GeneratedKeysHaveTheFormsOfTheirRoles)
{
    const Keys k = keys::generate();
    EXPECT_TRUE(QRegularExpression("^[a-z]+[0-9]+$").match(k.main).hasMatch());
    EXPECT_EQ(k.main.size(), 20);
    EXPECT_EQ(k.link.size(), 20);
    EXPECT_EQ(k.link.count('.'), 1);
    EXPECT_EQ(k.index.size(), 17);
    EXPECT_TRUE(QRegularExpression("^[a-z]+[0-9]+$").match(k.index).hasMatch());
    EXPECT_EQ(k.personal.size(), 17);
    EXPECT_EQ(k.personal.count('.'), 1);
    EXPECT_NE(keys::generate().main, k.main);
}

TEST(Keys, WrittenPrivatelyAndReadBackWithEnvironmentOverrides)
{
    QTemporaryDir dir;
    const Keys k = keys::generate();
    ASSERT_TRUE(keys::write(dir.path(), k));
    const QFileInfo info(keys::filePath(dir.path()));
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);

    Keys read = keys::load(dir.path());
    EXPECT_EQ(read.main, k.main);
    EXPECT_EQ(read.personal, k.personal);

    qputenv("ORLUNE_KEY_LINK", "override.0000000000");
    read = keys::load(dir.path());
    qunsetenv("ORLUNE_KEY_LINK");
    EXPECT_EQ(read.link, "override.0000000000");
}

TEST(Keys, MissingFileOrKeyNamesTheFileNeverAKey)
{
    QTemporaryDir dir;
    try {
        keys::load(dir.path());
        FAIL();
    } catch (const KeysError& e) {
        EXPECT_TRUE(e.message().contains(dir.path() + "/orlune/keys.ini"));
    }
    QDir().mkpath(dir.path() + "/orlune");
    QFile f(keys::filePath(dir.path()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[keys]\nmain=secretmainkey1234567\nlink=a.b\nindex=c\n");
    f.close();
    try {
        keys::load(dir.path());
        FAIL();
    } catch (const KeysError& e) {
        EXPECT_TRUE(e.message().contains("personal"));
        EXPECT_FALSE(e.message().contains("secretmainkey"));
    }
}

}  // namespace
