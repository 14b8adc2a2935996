// Every data file of the library, damaged in each way a file on disk can be, under a
// reader's round through the whole window: the window reads around it, tells the reader
// once which file it is, and nothing else breaks.

#include "common/Dialogs.h"
#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/Keys.h"
#include "support/ReaderFixture.h"
#include "support/ReaderRound.h"
#include "support/TestLibraries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

enum class Damage { Truncated, PageFurtherIn, Pipe, LinkToDevZero, View, OtherKey };

const char* nameOf(Damage d)
{
    switch (d) {
    case Damage::Truncated:
        return "truncated";
    case Damage::PageFurtherIn:
        return "with a damaged page further in";
    case Damage::Pipe:
        return "a pipe";
    case Damage::LinkToDevZero:
        return "a link to /dev/zero";
    case Damage::View:
        return "holding a view";
    case Damage::OtherKey:
        return "under another key";
    }
    return "";
}

void damage(const QString& path, const QString& key, Damage d)
{
    switch (d) {
    case Damage::Truncated: {
        // The first page reads; the damage shows only when a statement reaches further.
        QFile f(path);
        ASSERT_TRUE(f.resize(f.size() * 3 / 4));
        break;
    }
    case Damage::PageFurtherIn: {
        // The file opens (its first page is whole); a statement that reads further
        // meets the damage. The library writes pages of 1 KiB.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        for (qint64 at = 1024 + 100; at < f.size(); at += 1024) {
            ASSERT_TRUE(f.seek(at));
            f.write(QByteArray(16, '\xa5'));
        }
        break;
    }
    case Damage::Pipe:
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    case Damage::LinkToDevZero:
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::link("/dev/zero", path));
        break;
    case Damage::View:
        Database::open(path, key)->execute("create view orlune_elsewhere as select 1");
        break;
    case Damage::OtherKey:
        ASSERT_TRUE(QFile::remove(path));
        Database::create(path, key + "-but-another")->execute("create table t (x)");
        break;
    }
}

TEST(DamagedFiles, EachFileInEachDamageIsToldOnceAndTheWindowReadsOn)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/lib";
    const Keys keys = keys::load(testlib::sampleLibrary());
    std::vector<DataFile> files = datafiles::all();
    files.push_back(datafiles::titleIndex(QLatin1Char('i')));
    for (const DataFile& file : files) {
        for (Damage d : {Damage::Truncated, Damage::PageFurtherIn, Damage::Pipe, Damage::LinkToDevZero, Damage::View,
                         Damage::OtherKey}) {
            SCOPED_TRACE(file.id.toStdString() + ", " + nameOf(d));
            QDir(root).removeRecursively();
            testlib::copySampleLibrary(root);
            damage(root + file.path, keys.get(file.key), d);
            ScriptedDialogs dialogs;
            RecordingLauncher launcher;
            const bool started = readerround::read(root, dialogs, launcher, [](const char* where, const auto& run) {
                try {
                    run();
                } catch (const std::exception& e) {
                    ADD_FAILURE() << where << ": an exception left the handler: " << e.what();
                } catch (...) {
                    ADD_FAILURE() << where << ": an exception left the handler";
                }
            });
            if (file.id == datafiles::content().id) {
                EXPECT_FALSE(started);  // the program says so and ends
                continue;
            }
            ASSERT_TRUE(started);
            // One message, naming the file; no other file is blamed.
            const QString path = QDir::toNativeSeparators(root + file.path);
            QStringList naming;
            for (const QString& shown : dialogs.shown()) {
                if (shown.contains(path))
                    naming << shown;
                else
                    EXPECT_FALSE(shown.contains(root)) << shown.toStdString();
            }
            EXPECT_EQ(naming.size(), 1) << naming.join("\n").toStdString();
        }
    }
}

}  // namespace
