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

constexpr int randomPart = 6;  // mkstemp's XXXXXX

// The next write of a file removes what killed writes of it left, whatever its age.
void removeStaleTemporaries(const QFileInfo& target)
{
    const QString prefix = QStringLiteral(".") + target.fileName() + QLatin1Char('.');
    const QDir dir = target.absoluteDir();
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.size() == prefix.size() + randomPart && name.startsWith(prefix))
            QFile::remove(dir.filePath(name));
    }
}

}  // namespace

bool write(const QString& path, const QByteArray& bytes, int mode, WriteProblem* problem)
{
    const QFileInfo info(path);
    removeStaleTemporaries(info);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    QByteArray templ = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));

    int failure = 0;  // the error number of the first step that failed
    const auto step = [&failure](bool ok) {
        if (!ok && failure == 0)
            failure = errno;
        return ok;
    };
    // mkstemp creates the file with mode 0600, so a secret is never readable by others.
    const int fd = ::mkstemp(templ.data());
    const auto why = [&] {
        if (problem) {
            *problem = WriteProblem::fromErrno(failure);
            problem->detail = QDir::toNativeSeparators(info.absoluteFilePath()) + QStringLiteral(": ") + problem->detail;
        }
    };
    if (!step(fd >= 0)) {
        why();
        return false;
    }
    bool ok = true;
    qsizetype done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = step(n >= 0);
        if (ok)
            done += n;
    }
    ok = ok && step(::fchmod(fd, mode_t(mode)) == 0);
    ok = ok && step(::fsync(fd) == 0);
    ok = step(::close(fd) == 0) && ok;  // a full disk may only show at close
    ok = ok && step(::rename(templ.constData(), target.constData()) == 0);
    if (!ok) {
        ::unlink(templ.constData());
        why();
    }
    return ok;
}

}  // namespace atomicfile
