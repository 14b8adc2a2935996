#include "common/ProgramLauncher.h"

#include <QFileInfo>
#include <QProcess>

bool SystemProgramLauncher::start(const QString& program, const QStringList& arguments)
{
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable())
        return false;
    return QProcess::startDetached(info.absoluteFilePath(), arguments, info.absolutePath());
}
