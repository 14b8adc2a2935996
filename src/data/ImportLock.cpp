#include "data/ImportLock.h"

#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>

namespace importlock {

QString path(const QString& dataRoot)
{
    return dataRoot + QStringLiteral("/orlune/import.lock");
}

bool held(const QString& dataRoot)
{
    const QLockFile lock(path(dataRoot));
    qint64 pid = 0;
    QString host;
    QString app;
    if (!lock.getLockInfo(&pid, &host, &app))
        return false;
    // A lock of another machine (a library on a share) cannot be checked: it holds.
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return true;
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM))
        return false;
    // The number of a dead import given to another program since: not an import.
    const QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    return program.isEmpty() || app.isEmpty() || QFileInfo(program).fileName() == app;
}

}  // namespace importlock
