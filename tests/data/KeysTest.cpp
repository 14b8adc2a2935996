#include "common/AtomicFile.h"
#include "data/KeyDerivation.h"
#include "data/Keys.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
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

// The keys derived from the passphrases are kept in keys.ini, so that a start derives
// none: written with a new library, added to a file an earlier release wrote, taken only
// where they fit the passphrases and salt, never for a key the environment gives.
TEST(Keys, DerivedKeysAreKeptBesideThePassphrases)
{
    QTemporaryDir dir;
    const Keys k = keys::generate();
    ASSERT_TRUE(keys::write(dir.path(), k));
    const QString path = keys::filePath(dir.path());
    const auto text = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QString written = text();
    EXPECT_EQ(written.count("derived."), 4);
    EXPECT_TRUE(
        written.contains("derived.main=" + QString::fromLatin1(keyderivation::derive(k.main, k.salt).toHex()) + ":"));
    Keys read = keys::load(dir.path());
    EXPECT_EQ(read.derived, k.derived);
    EXPECT_EQ(text(), written);  // nothing to add

    // As an earlier release wrote it: the derived keys are added, the file stays private.
    QStringList lines = written.split('\n');
    lines.removeIf([](const QString& l) { return l.startsWith("derived."); });
    ASSERT_TRUE(atomicfile::write(path, lines.join('\n').toUtf8(), 0600));
    read = keys::load(dir.path());
    EXPECT_EQ(text(), written);
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

    // A passphrase edited by hand: its old derived key does not fit and is replaced.
    QString edited = written;
    edited.replace("main=" + k.main, "main=abcdefghijkl12345678");
    ASSERT_TRUE(atomicfile::write(path, edited.toUtf8(), 0600));
    read = keys::load(dir.path());
    EXPECT_EQ(read.derived[int(KeyRole::Main)], keyderivation::derive("abcdefghijkl12345678", k.salt));
    EXPECT_NE(read.derived[int(KeyRole::Main)], k.derived[int(KeyRole::Main)]);

    // A key from the environment is this run's only: the file keeps its own.
    ASSERT_TRUE(atomicfile::write(path, lines.join('\n').toUtf8(), 0600));
    qputenv("ORLUNE_KEY_LINK", "override.0000000000");
    read = keys::load(dir.path());
    qunsetenv("ORLUNE_KEY_LINK");
    EXPECT_EQ(read.link, "override.0000000000");
    EXPECT_TRUE(read.derived[int(KeyRole::Link)].isEmpty());
    EXPECT_TRUE(text().contains("link=" + k.link + "\n"));
    EXPECT_FALSE(text().contains("override"));
    EXPECT_EQ(text().count("derived."), 3);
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

TEST(Keys, AKeyFileOthersCanReadIsTightenedWithAWarning)
{
    QTemporaryDir dir;
    const Keys k = keys::generate();
    ASSERT_TRUE(keys::write(dir.path(), k));
    const QString path = keys::filePath(dir.path());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    testing::internal::CaptureStderr();
    const Keys read = keys::load(dir.path());
    const QString told = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(read.main, k.main);
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_TRUE(told.contains(path)) << told.toStdString();
    for (const QString& key : {k.main, k.link, k.index, k.personal})
        EXPECT_FALSE(told.contains(key));

    testing::internal::CaptureStderr();  // a private file is read without a word
    keys::load(dir.path());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Keys, AKeyFileOthersCanReadThatCannotBeTightenedIsRefused)
{
    // A file whose mode no one may change (in use: one that belongs to another user).
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/orlune");
    const QString path = keys::filePath(dir.path());
    ASSERT_TRUE(QFile::link("/proc/self/status", path));
    try {
        keys::load(dir.path());
        FAIL() << "keys read";
    } catch (const KeysError& e) {
        EXPECT_TRUE(e.message().startsWith("密钥文件 " + path + " 其他用户也能读取")) << e.message().toStdString();
    }
}

TEST(AtomicFile, AWriteRemovesTheTemporaryFilesOfKilledWrites)
{
    QTemporaryDir dir;
    const QString target = dir.path() + "/settings.ini";
    // What killed writes left behind, and files that only look alike.
    for (const char* name : {".settings.ini.a1B2c3", ".settings.ini.ZZZZZZ", ".settings.ini.toolong1",
                             "settings.ini.a1B2c3", ".other.ini.a1B2c3"}) {
        QFile f(dir.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(atomicfile::write(target, "new\r\n"));
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left,
              (QStringList{".other.ini.a1B2c3", ".settings.ini.toolong1", "settings.ini", "settings.ini.a1B2c3"}));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "new\r\n");
}

}  // namespace

namespace {

// What killed writes left behind, found at start below a folder: old temporary files
// go; young ones (a write under way), other files, links and what lies too deep stay.
TEST(AtomicFile, TheSweepRemovesOldTemporaryFilesOnly)
{
    QTemporaryDir dir;
    const QString top = dir.path() + "/orlune";
    const QDateTime old = QDateTime::currentDateTime().addSecs(-120);
    const auto make = [&](const QString& below, bool isOld) {
        const QString path = top + "/" + below;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        if (isOld) {
            EXPECT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
    };
    make(".coolsys.ini.a1B2c3", true);
    make("5617890123/.890187871251.ini.Zz9Yy8", true);
    make("5617890123/.890187871251.ini.q1w2e3", false);  // under way
    make("5617890123/890187871251.ini", true);
    make("5617890123/.hidden.ini.toolong1", true);
    make("a/b/.deep.ini.AbCdEf", true);  // deeper than asked
    QDir().mkpath(dir.path() + "/elsewhere");
    make("../elsewhere/.x.ini.AbCdEf", true);
    ASSERT_TRUE(QFile::link(dir.path() + "/elsewhere", top + "/linked"));                       // not followed
    ASSERT_TRUE(QFile::link(top + "/5617890123/890187871251.ini", top + "/.link.ini.AbCdEf"));  // not a file of ours

    EXPECT_EQ(atomicfile::sweep(top, 1, std::chrono::minutes(1)), 2);
    QStringList left;
    QDirIterator it(dir.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        left << QDir(dir.path()).relativeFilePath(it.next());
    left.sort();
    EXPECT_EQ(left,
              (QStringList{"elsewhere/.x.ini.AbCdEf", "orlune/.link.ini.AbCdEf",
                           "orlune/5617890123/.890187871251.ini.q1w2e3", "orlune/5617890123/.hidden.ini.toolong1",
                           "orlune/5617890123/890187871251.ini", "orlune/a/b/.deep.ini.AbCdEf"}));
}

}  // namespace
