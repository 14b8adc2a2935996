/*
 * Turns a text-size step into a scale factor and reads or writes that step as one line in a small
 * file. scaleOf, load and store each pass the step through clamp first, so the value in use always
 * lies in [smallest, largest].
 */
#include "viewer/TextSize.h"

#include "common/AtomicFile.h"
#include "common/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace textsize {

double scaleOf(int step)
{
    // For example, step 8 gives 1.1^8, about 2.14, and step -4 gives 1.1^-4, about 0.68.
    return std::pow(1.1, clamp(step));
}

int clamp(int step)
{
    return std::clamp(step, smallest, largest);
}

QString defaultPath()
{
    return userfolders::config() + QStringLiteral("/textsize.ini");
}

int load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    // Only the first 32 bytes are read. A file holding " 12\r\n" yields 8 after clamping, and one
    // holding "abc" fails toInt and yields 0.
    const int step = QString::fromLatin1(file.read(32)).trimmed().toInt(&ok);
    return ok ? clamp(step) : 0;
}

bool store(const QString& path, int step, WriteProblem* problem)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The folder is made first because atomicfile::write receives only the file's path. The step
    // is written already clamped, followed by CRLF.
    return atomicfile::write(path, QByteArray::number(clamp(step)) + "\r\n", 0644, problem);
}

}  // namespace textsize
