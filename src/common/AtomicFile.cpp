#include "common/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace atomicfile {

namespace {

// A write that was killed leaves its temporary file (".<name>.XXXXXX") behind; the
// next write of the same file removes it.
void removeStaleTemporaries(const QFileInfo& target)
{
    const QString prefix = QStringLiteral(".") + target.fileName() + QLatin1Char('.');
    const QDir dir = target.absoluteDir();
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.size() == prefix.size() + 6 && name.startsWith(prefix))
            QFile::remove(dir.filePath(name));
    }
}

}  // namespace

bool write(const QString& path, const QByteArray& bytes, int mode)
{
    const QFileInfo info(path);
    removeStaleTemporaries(info);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    QByteArray templ = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));

    // mkstemp creates the file with mode 0600, so a secret is never readable by others.
    int fd = ::mkstemp(templ.data());
    if (fd < 0)
        return false;
    bool ok = true;
    qsizetype done = 0;
    while (ok && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
        } else {
            done += n;
        }
    }
    ok = ok && ::fchmod(fd, mode_t(mode)) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(templ.constData(), target.constData()) == 0;
    if (!ok)
        ::unlink(templ.constData());
    return ok;
}

}  // namespace atomicfile
