// Why a write failed, from the system's error numbers and the database engine's codes,
// and the telling of it.

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "common/AtomicFile.h"
#include "common/Dialogs.h"
#include "common/WriteProblem.h"
#include "data/Database.h"
#include "support/ReadOnlyFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// ENOSPC and EDQUOT share one reason, and EACCES and EPERM share another. A number not listed,
// such as EIO, gives a generic reason followed by a parenthesised detail.
TEST(WriteProblem, ReasonsFromErrorNumbersAndEngineCodes)
{
    const struct {
        int error;
        const char* reason;
    } errors[] = {{ENOSPC, "磁盘已满"},
                  {EDQUOT, "磁盘已满"},
                  {EROFS, "磁盘是只读的"},
                  {EACCES, "没有写入权限"},
                  {EPERM, "没有写入权限"}};
    for (const auto& e : errors)
        EXPECT_EQ(WriteProblem::fromErrno(e.error).reason, e.reason) << e.error;
    EXPECT_TRUE(WriteProblem::fromErrno(EIO).reason.startsWith("写入出错（"));

    using K = DatabaseError::Kind;
    // For SQLITE_CANTOPEN and the SQLITE_IOERR codes, the system error number decides the reason.
    // So one engine code gives different reasons, e.g. CANTOPEN with EROFS against EACCES.
    // SQLITE_READONLY names the database, not the disk.
    const struct {
        K kind;
        int code;
        int systemError;
        QString reason;
    } codes[] = {
        {K::Statement, SQLITE_FULL, 0, "磁盘已满"},
        {K::Statement, SQLITE_READONLY, 0, "资料库是只读的"},
        {K::Statement, SQLITE_PERM, 0, "没有写入权限"},
        {K::Statement, SQLITE_CANTOPEN, EACCES, "没有写入权限"},
        {K::Statement, SQLITE_CANTOPEN, ENOENT, "没有写入权限"},  // the journal could not be made
        {K::Statement, SQLITE_CANTOPEN, EROFS, "磁盘是只读的"},
        {K::Statement, SQLITE_IOERR_WRITE, ENOSPC, "磁盘已满"},
        {K::Statement, SQLITE_IOERR_WRITE, EPERM, "没有写入权限"},
        {K::Statement, SQLITE_IOERR_FSYNC, EIO,
         QString("写入出错（%1）").arg(QString::fromLocal8Bit(std::strerror(EIO)))},
        {K::Statement, SQLITE_BUSY, 0, "数据文件正被另一个程序使用"},
        {K::Statement, SQLITE_ERROR, 0, "写入出错"},
        {K::Damaged, SQLITE_CORRUPT, 0, "数据文件已损坏"},
        {K::NotADatabase, 0, 0, "数据文件已损坏"},
        {K::Missing, 0, 0, "找不到数据文件"},
    };
    // Each case also checks that detail carries the error's own message unchanged, so only the
    // reason is derived from the codes.
    for (const auto& c : codes) {
        const DatabaseError e(c.kind, "/lib/f.htm", "语句失败", c.code, c.systemError);
        EXPECT_EQ(e.writeProblem().reason, c.reason) << c.code << " " << c.systemError;
        EXPECT_EQ(e.writeProblem().detail, "语句失败");
    }
}

TEST(WriteProblem, ToldEveryTimeOrOnceARun)
{
    ScriptedDialogs dialogs;
    WriteFailures failures(dialogs);
    const WriteProblem full = WriteProblem::fromErrno(ENOSPC);
    // Capture starts before the first call, so every log line written by tell and tellOnce is
    // counted.
    testing::internal::CaptureStderr();
    failures.tell("收藏未能保存", full);
    failures.tell("收藏未能保存", full);
    failures.tellOnce("查询历史未能记录", full);
    failures.tellOnce("查询历史未能记录", full);
    failures.tellOnce("搜索框的列表未能保存", full);
    failures.tellOnce("查询历史未能保存",
                      DatabaseError(DatabaseError::Kind::Missing, "/lib/f.htm", "数据文件不存在").writeProblem());
    const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());
    // tell shows a dialog on each call. The repeated tellOnce with the same text shows one dialog,
    // while a different text with the same reason is shown. The Missing case appears only in the
    // log. Dialog text is the action, a full-width colon and the reason.
    EXPECT_EQ(dialogs.shown(),
              (QStringList{"收藏未能保存：磁盘已满", "收藏未能保存：磁盘已满", "查询历史未能记录：磁盘已满",
                           "搜索框的列表未能保存：磁盘已满"}));
    // The log gets every call, including the repeated tellOnce that showed no second dialog.
    EXPECT_EQ(log.count("orlune: 查询历史未能记录: "), 2);                  // the log has every one
    EXPECT_TRUE(log.contains("orlune: 查询历史未能保存: 数据文件不存在"));  // the file is told by its name
}

// Real failures: a folder the user may not write, and a folder that is not there.
TEST(WriteProblem, AFailedWriteSaysWhyAndLeavesTheFilesAsTheyWere)
{
    QTemporaryDir dir;
    const QString target = dir.path() + "/lib/settings.ini";
    QDir().mkpath(dir.path() + "/lib");
    ASSERT_TRUE(atomicfile::write(target, "old\r\n"));
    auto db = Database::create(dir.path() + "/lib/data.mdb", "k");
    db->execute("create table t (a text)");
    // The database is closed before the folders are made read-only, so the open below is a fresh
    // one.
    db.reset();
    {
        const ReadOnlyFolders readOnly({dir.path()});
        WriteProblem problem;
        // The failed write fills problem. Its detail names the target path.
        EXPECT_FALSE(atomicfile::write(target, "new\r\n", 0644, &problem));
        EXPECT_EQ(problem.reason, "没有写入权限");
        EXPECT_TRUE(problem.detail.contains(target)) << problem.detail.toStdString();

        // Opening still works in the read-only folder. The insert must throw a Statement error
        // reported as the database being read-only, not as missing permission.
        auto readOnlyDb = Database::open(dir.path() + "/lib/data.mdb", "k");
        try {
            readOnlyDb->execute("insert into t values (?)", {"x"});
            ADD_FAILURE() << "written";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.kind(), DatabaseError::Kind::Statement);
            EXPECT_EQ(e.writeProblem().reason, "资料库是只读的");
        }
    }
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old\r\n");
    // Hidden files are listed too, so this proves the failed write and insert left no temporary or
    // journal file behind.
    EXPECT_EQ(QDir(dir.path() + "/lib").entryList(QDir::Files | QDir::Hidden),
              (QStringList{"data.mdb", "settings.ini"}));

    WriteProblem problem;
    // A missing parent folder is neither a full disk nor a permission case, so the kind is Other
    // with the generic reason.
    EXPECT_FALSE(atomicfile::write(dir.path() + "/gone/settings.ini", "x", 0644, &problem));
    EXPECT_EQ(problem.kind, WriteProblem::Kind::Other);
    EXPECT_TRUE(problem.reason.startsWith("写入出错（")) << problem.reason.toStdString();
}

}  // namespace
