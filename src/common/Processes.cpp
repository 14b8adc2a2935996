#include "common/Processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <csignal>
#include <sys/types.h>
#include <vector>

namespace processes {

namespace {

QSet<qint64>& ours()
{
    static QSet<qint64> pids;
    return pids;
}

// The executable's file name as it was started (a program shared through a link keeps
// its own name); a process of another user shows only its short name.
QString executableName(const QString& pid)
{
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (cmdline.open(QIODevice::ReadOnly)) {
        const QByteArray first = cmdline.read(4096).split('\0').value(0);
        if (!first.isEmpty())
            return QFileInfo(QFile::decodeName(first)).fileName();
    }
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    if (!exe.isEmpty())
        return QFileInfo(exe).fileName();
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
}

}  // namespace

qint64 find(const QString& text)
{
    std::vector<qint64> pids;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (ok)
            pids.push_back(pid);
    }
    std::sort(pids.begin(), pids.end());
    for (qint64 pid : pids)
        if (executableName(QString::number(pid)).contains(text, Qt::CaseSensitive))
            return pid;
    return 0;
}

bool kill(qint64 pid)
{
    if (pid <= 0 || !ours().contains(pid))
        return false;
    if (::kill(pid_t(pid), SIGTERM) != 0)
        return false;
    ours().remove(pid);
    return true;
}

void endProgram(const QString& text)
{
    if (text.isEmpty())
        return;
    // The first of the programs this program started, in the system's order.
    std::vector<qint64> pids(ours().begin(), ours().end());
    std::sort(pids.begin(), pids.end());
    for (qint64 pid : pids) {
        if (executableName(QString::number(pid)).contains(text, Qt::CaseSensitive)) {
            kill(pid);
            return;
        }
    }
}

void started(qint64 pid)
{
    if (pid > 0)
        ours().insert(pid);
}

}  // namespace processes
