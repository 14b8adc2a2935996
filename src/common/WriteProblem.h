#pragma once

#include <QSet>
#include <QString>

class Dialogs;

// Why a write failed, in the reader's words ("磁盘已满", "资料库是只读的", "没有写入权限");
// what the system or the database engine said goes to the log beside it.
struct WriteProblem {
    enum class Kind { DiskFull, ReadOnly, NoPermission, Damaged, Other };

    Kind kind = Kind::Other;
    QString reason;  // for the reader
    QString detail;  // for the log
    // The data file itself could not be used (missing, damaged, under another key):
    // that is told once a run by the file's name, whatever the write.
    bool fileUnusable = false;

    // From the error number of a failed file operation.
    static WriteProblem fromErrno(int error);
    static WriteProblem of(Kind kind, const QString& detail = {});
};

// Tells the reader that something was not saved, and why: "收藏未能保存：磁盘已满". A write
// the reader asked for is told every time it fails; one the program makes on its own
// (the search history, the settings written at close) once per run, so that a
// read-only library does not bring a box with every search, and not at all when the
// data file itself is unusable, which is told by its name.
class WriteFailures {
public:
    explicit WriteFailures(Dialogs& dialogs) : dialogs_(dialogs) { }

    // `notDone` says what was not done: "收藏未能保存", "心得未能删除".
    void tell(const QString& notDone, const WriteProblem& problem);
    void tellOnce(const QString& notDone, const WriteProblem& problem);

    static QString message(const QString& notDone, const WriteProblem& problem);

private:
    Dialogs& dialogs_;
    QSet<QString> told_;
};
