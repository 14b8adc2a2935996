// The program started as a user starts it: as a separate process on a library.

#include "data/DataFiles.h"
#include "support/TestLibraries.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A private copy of the sample library and a private runtime folder (for the
// single-instance lock), so runs do not meet other tests.
class ProgramRun : public ::testing::Test {
protected:
    // Each test gets its own copied library, an owner-only runtime folder and a separate temporary
    // folder inside work. The screenshot test relies on this to check that the runtime and
    // temporary folders are both empty afterwards.
    void SetUp() override
    {
        root = work.path() + "/lib";
        testlib::copySampleLibrary(root);
        runtime = work.path() + "/run";
        QDir().mkpath(runtime);
        // Owner-only mode (0700) is what the XDG base directory rules ask of a runtime folder.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        temporary = work.path() + "/tmp";
        QDir().mkpath(temporary);
    }

    // The environment is rebuilt from the current process each time, so variables the test sets
    // with qputenv just before run reach the child. The lock, temporary files and settings all
    // land inside work, and the offscreen platform lets the window draw without a display.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("TMPDIR", temporary);
        env.insert("XDG_CONFIG_HOME", work.path() + "/config");
        // Removing this variable keeps a value in the caller's environment from reaching the
        // child.
        env.remove("ORLUNE_DATA_ROOT");
        return env;
    }

    struct Result {
        int exitCode = -1;
        QString out, err;
    };

    // A timeout only fails an expectation; run still returns whatever output was collected.
    Result run(const QStringList& args, int timeoutMs = 30000)
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(testlib::programPath("orlune"), args);
        EXPECT_TRUE(p.waitForFinished(timeoutMs));
        // A crash or a kill gives -1, and that would also satisfy the tests that only expect a
        // nonzero exit.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    // The listing is sorted, so two listings taken before and after a run compare equal whatever
    // order the iterator used. Hidden files are included, so a leftover dot-file also shows up.
    QStringList listing() const
    {
        QStringList files;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files.sort();
        return files;
    }

    QTemporaryDir work;
    QString root;
    QString runtime;
    QString temporary;
};

TEST_F(ProgramRun, ScreenshotOfTheMainWindow)
{
    const QString png = work.path() + "/s.png";
    const Result r = run({"--data-root", root, "--screenshot", png});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GE(shot.width(), 1200);
    EXPECT_GE(shot.height(), 650);
    // The run leaves nothing behind in the temporary and the runtime folders.
    EXPECT_EQ(QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    EXPECT_EQ(QDir(runtime).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

// Temporary files of writes killed in an earlier run, below the library and the
// settings folder, go at the next start; one of a write under way stays.
TEST_F(ProgramRun, AStartRemovesTheTemporaryFilesOfKilledWrites)
{
    // Settings live under the same config folder the child is given.
    const QString config = environment().value("XDG_CONFIG_HOME");
    const QStringList old = {root + "/orlune/.keys.ini.a1B2c3", root + "/orlune/5617890123/.890187871251.ini.Q9w8E7",
                             config + "/orlune/.rcontrolmt.ini.x0Y1z2"};
    const QString young = root + "/orlune/.coolsys.ini.r4T5y6";
    QDir().mkpath(config + "/orlune");
    // The old files are dated 120 seconds back to stand for writes killed earlier. The young file
    // keeps the current time, like a write still under way, and must survive the start.
    for (const QString& path : old + QStringList{young}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        if (path != young) {
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
        }
    }
    const Result r = run({"--data-root", root, "--screenshot", work.path() + "/s.png"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const QString& path : old)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFile::exists(young));
}

TEST_F(ProgramRun, MissingMainDatabaseEndsWithTheMessageAndWritesNothing)
{
    // The file's path is joined straight onto root, so it begins with its own separator.
    ASSERT_TRUE(QFile::remove(root + datafiles::content().path));
    const QStringList before = listing();
    const Result r = run({"--data-root", root, "--screenshot", work.path() + "/s.png"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains("数据库连接错误！！！")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("qvjs.mdb")) << r.err.toStdString();
    // An unchanged listing shows that the failed start neither recreated the database nor left any
    // other file.
    EXPECT_EQ(listing(), before);
    EXPECT_FALSE(QFile::exists(work.path() + "/s.png"));
}

TEST_F(ProgramRun, WrongKeyEndsWithTheMessageWithoutShowingAKey)
{
    // The key is set in this process before run, because environment() copies the current
    // environment. It is unset right after so the other tests in this process are not affected.
    qputenv("ORLUNE_KEY_MAIN", "abcdefghijkl12345678");
    const Result r = run({"--data-root", root, "--screenshot", work.path() + "/s.png"});
    qunsetenv("ORLUNE_KEY_MAIN");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains("数据库连接错误！！！"));
    EXPECT_FALSE(r.err.contains("abcdefghijkl12345678"));
}

TEST_F(ProgramRun, ASecondInstanceExitsAtOnceAndSilently)
{
    QProcess first;
    first.setProcessEnvironment(environment());
    first.start(testlib::programPath("orlune"), {"--data-root", root});
    ASSERT_TRUE(first.waitForStarted());
    // Wait until the first instance holds the lock.
    for (int i = 0; i < 100 && !QFile::exists(runtime + "/orlune.lock"); ++i)
        QThread::msleep(50);
    // The wait above gives up after 100 tries of 50 ms, that is 5 seconds.
    ASSERT_TRUE(QFile::exists(runtime + "/orlune.lock"));

    const QStringList before = listing();
    // The second run gets a shorter timeout, since it is expected to end at once.
    const Result second = run({"--data-root", root, "--screenshot", work.path() + "/second.png"}, 10000);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.out.isEmpty());
    EXPECT_TRUE(second.err.isEmpty()) << second.err.toStdString();
    EXPECT_FALSE(QFile::exists(work.path() + "/second.png"));
    EXPECT_EQ(listing(), before);
    // The first instance is killed by hand, because it was started without a screenshot and would
    // otherwise keep running.
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished();
}

TEST_F(ProgramRun, HelpAndVersionNeedNoDisplay)
{
    QProcess p;
    QProcessEnvironment env = environment();
    // Without a platform setting or a display, any attempt to open a window would fail, so success
    // shows that these options never start the graphical side.
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    p.setProcessEnvironment(env);
    p.start(testlib::programPath("orlune"), {"--version"});
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardOutput().startsWith("orlune "));
    // The same QProcess is started again once the first run has finished.
    p.start(testlib::programPath("orlune"), {"--help"});
    ASSERT_TRUE(p.waitForFinished());
    const QString help = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(help.contains("--data-root"));
    EXPECT_TRUE(help.contains("--screenshot"));
}

}  // namespace
