#include "import/SetFile.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace setfile {

namespace {

struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Where the opened file really lies, whatever names led to it.
QString realPath(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX + 1];
    const ssize_t n = ::readlink(link, target, PATH_MAX);
    return n > 0 ? QFile::decodeName(QByteArray(target, n)) : QString();
}

}  // namespace

QString Read::problem(const QString& missing) const
{
    switch (result) {
    case Result::Read: break;
    case Result::Missing: return missing + QStringLiteral(" not found");
    case Result::NotRegular: return QStringLiteral("not a regular file (a pipe, a device or a folder)");
    case Result::NotInside: return QStringLiteral("not a file inside the set");
    case Result::TooLarge: return QStringLiteral("larger than %1 MB").arg(limit >> 20);
    case Result::Unreadable: return QStringLiteral("cannot be read: ") + error;
    }
    return {};
}

Read read(const QString& folder, const QString& relative, qint64 limit)
{
    Read r;
    r.limit = limit;
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + relative);
    const Descriptor file{::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        const int error = errno;
        r.result = error == ENOENT || error == ENOTDIR || error == ELOOP ? Read::Result::Missing : Read::Result::Unreadable;
        r.error = QString::fromLocal8Bit(std::strerror(error));
        return r;
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.result = Read::Result::NotRegular;
        return r;
    }
    if (!realPath(file.fd).startsWith(folder + QLatin1Char('/'))) {
        r.result = Read::Result::NotInside;
        return r;
    }
    if (st.st_size > limit) {
        r.result = Read::Result::TooLarge;
        return r;
    }
    r.bytes.reserve(qsizetype(st.st_size));
    char piece[1 << 16];
    while (r.bytes.size() <= limit) {
        const ssize_t n = ::read(file.fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            r.result = Read::Result::Unreadable;
            r.error = QString::fromLocal8Bit(std::strerror(errno));
            r.bytes.clear();
            return r;
        }
        if (n == 0)
            break;
        r.bytes.append(piece, n);
    }
    if (r.bytes.size() > limit) {  // it grew since it was opened
        r.result = Read::Result::TooLarge;
        r.bytes.clear();
        return r;
    }
    r.result = Read::Result::Read;
    return r;
}

}  // namespace setfile
