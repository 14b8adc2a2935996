/*
 * Checks that the path is an executable file, starts it detached with its own folder as working
 * directory, and reports the new process number to processes::started so it can be ended later.
 */
#include "common/ProgramLauncher.h"

#include "common/Processes.h"

#include <QFileInfo>
#include <QProcess>

bool SystemProgramLauncher::start(const QString& program, const QStringList& arguments)
{
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable())
        return false;
    qint64 pid = 0;
    if (!QProcess::startDetached(info.absoluteFilePath(), arguments, info.absolutePath(), &pid))
        return false;
    processes::started(pid);  // so that it can be ended again
    return true;
}
