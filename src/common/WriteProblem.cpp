/*
 * Turns a failure into a WriteProblem with a reason for the reader and a detail for the log, then
 * tells the reader. tell logs and shows a box every time. tellOnce records each notDone text it
 * has shown in told_; after that, or whenever the file is unusable, it only logs.
 */
#include "common/WriteProblem.h"

#include "common/Dialogs.h"
#include "common/ErrorLog.h"

#include <cerrno>
#include <cstring>

WriteProblem WriteProblem::of(Kind kind, const QString& detail)
{
    switch (kind) {
    case Kind::DiskFull:
        return {kind, QStringLiteral("磁盘已满"), detail};
    case Kind::ReadOnly:
        return {kind, QStringLiteral("资料库是只读的"), detail};
    case Kind::NoPermission:
        return {kind, QStringLiteral("没有写入权限"), detail};
    case Kind::Damaged:
        return {kind, QStringLiteral("数据文件已损坏"), detail};
    case Kind::Other:
        break;
    }
    return {kind, QStringLiteral("写入出错"), detail};
}

WriteProblem WriteProblem::fromErrno(int error)
{
    // strerror's text is in the local 8-bit encoding, hence fromLocal8Bit; it becomes the log
    // detail for every kind.
    const QString detail = QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return of(Kind::DiskFull, detail);
    case EROFS: {
        // A file system mounted read-only: the disk, not the library's own files.
        WriteProblem p = of(Kind::ReadOnly, detail);
        p.reason = QStringLiteral("磁盘是只读的");
        return p;
    }
    case EACCES:
    case EPERM:
        return of(Kind::NoPermission, detail);
    default: {
        WriteProblem p = of(Kind::Other, detail);
        // An unrecognised error carries the system's text into the reader's reason too, because
        // the generic reason alone names no cause.
        p.reason = QStringLiteral("写入出错（%1）").arg(detail);
        return p;
    }
    }
}

QString WriteFailures::message(const QString& notDone, const WriteProblem& problem)
{
    return notDone + QStringLiteral("：") + problem.reason;
}

void WriteFailures::tell(const QString& notDone, const WriteProblem& problem)
{
    // The log prefers the system's detail and falls back to the reason when there is no detail.
    errorlog::report(notDone, problem.detail.isEmpty() ? problem.reason : problem.detail);
    dialogs_.inform(message(notDone, problem));
}

void WriteFailures::tellOnce(const QString& notDone, const WriteProblem& problem)
{
    // A notDone text already shown, or any problem with an unusable file, reaches the log only; no
    // dialog is shown.
    if (told_.contains(notDone) || problem.fileUnusable) {
        errorlog::report(notDone, problem.detail.isEmpty() ? problem.reason : problem.detail);
        return;
    }
    told_.insert(notDone);
    tell(notDone, problem);
}
