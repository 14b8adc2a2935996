/*
 * Reads the files of a documentation set with guards. read() opens a path relative to the set's
 * folder and refuses anything that is not a regular file or whose real location lies outside the
 * folder. It also enforces a size limit, and the outcome is recorded in a Read, which problem()
 * turns into a message. realFolder() finds the one folder that symlinked pages all point into.
 * undecodablePages() lists page names that do not survive decoding and re-encoding in the local
 * file-name encoding. gunzip() and zlibContents() inflate data under a size limit.
 */
#include "import/SetFile.h"

#include <zlib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace setfile {

namespace {

// Closes the descriptor when read() returns, on each of its paths.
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
    // Resolved through the descriptor's /proc/self/fd link; where that link cannot be read the
    // result is empty, and read() then reports NotInside.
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
    case Result::Read:
        break;
    case Result::Missing:
        return missing + QStringLiteral(" not found");
    case Result::NotRegular:
        return QStringLiteral("not a regular file (a pipe, a device or a folder)");
    case Result::NotInside:
        return QStringLiteral("not a file inside the set");
    case Result::TooLarge:
        // The limit is in bytes and shown in MB: a limit of 67108864 reads "larger than 64 MB".
        return QStringLiteral("larger than %1 MB").arg(limit >> 20);
    case Result::Unreadable:
        return QStringLiteral("cannot be read: ") + error;
    }
    return {};
}

Read read(const QString& folder, const QString& relative, qint64 limit)
{
    Read r;
    r.limit = limit;
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + relative);
    // O_NONBLOCK keeps the open from waiting on a pipe with no writer; the fstat check below then
    // turns such a file away.
    const Descriptor file{::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        const int error = errno;
        r.result =
            error == ENOENT || error == ENOTDIR || error == ELOOP ? Read::Result::Missing : Read::Result::Unreadable;
        r.error = QString::fromLocal8Bit(std::strerror(error));
        return r;
    }
    struct stat st { };
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.result = Read::Result::NotRegular;
        return r;
    }
    // The trailing slash matters: with folder "/a/set", a file lying in "/a/settings" is refused.
    // The folder must be given in its real form for its own files to pass.
    if (!realPath(file.fd).startsWith(folder + QLatin1Char('/'))) {
        r.result = Read::Result::NotInside;
        return r;
    }
    // Refused from the size the file reports before any byte is read.
    if (st.st_size > limit) {
        r.result = Read::Result::TooLarge;
        return r;
    }
    r.bytes.reserve(qsizetype(st.st_size));
    char piece[1 << 16];
    // Reads in 64 KiB pieces until end of file, or until the bytes pass the limit, which takes at
    // most one piece beyond it.
    while (r.bytes.size() <= limit) {
        const ssize_t n = ::read(file.fd, piece, sizeof piece);
        // A read interrupted by a signal is retried.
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

namespace {

QString printable(const QByteArray& name)
{
    QString out;
    const QString decoded = QFile::decodeName(name);
    // Names that decode and re-encode to the same bytes are shown decoded; otherwise printable
    // ASCII is kept and every other byte is written as \xNN, as in "\xe9".
    if (QFile::encodeName(decoded) == name)
        return decoded;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        out +=
            b < 0x80 && b >= 0x20 ? QString(QLatin1Char(c)) : QStringLiteral("\\x%1").arg(b, 2, 16, QLatin1Char('0'));
    }
    return out;
}

void findUndecodable(const QByteArray& dir, const QByteArray& relative, int depth, QStringList& found)
{
    DIR* d = ::opendir(dir.constData());
    if (!d)
        return;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = dir + '/' + name, rel = relative.isEmpty() ? name : relative + '/' + name;
        struct stat st { };
        // lstat does not follow links, so a link to a folder is not descended into and link cycles
        // cannot recurse.
        if (::lstat(path.constData(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            // Recursion stops 32 folders deep.
            if (depth < 32)
                findUndecodable(path, rel, depth + 1, found);
            continue;
        }
        const QByteArray lower = name.toLower();
        const bool page = lower.endsWith(".html") || lower.endsWith(".htm") || lower.endsWith(".xhtml");
        // Only page names are checked: .html, .htm and .xhtml, in any case.
        if (page && QFile::encodeName(QFile::decodeName(name)) != name)
            found << printable(rel);
    }
    ::closedir(d);
}

}  // namespace

QString realFolder(const QString& folder)
{
    const QDir dir(folder);
    const QString own = QFileInfo(folder).canonicalFilePath();
    const QStringList pages = dir.entryList({QStringLiteral("*.html"), QStringLiteral("*.htm")}, QDir::Files);
    // With no pages in the folder, or if any of the first 64 pages is not a symlink, cannot be
    // resolved, or resolves into another folder than the rest, the folder's own real path is
    // returned.
    if (pages.isEmpty())
        return own;
    QString target;
    for (qsizetype i = 0; i < pages.size() && i < 64; ++i) {
        const QFileInfo page(dir.filePath(pages.at(i)));
        if (!page.isSymLink())
            return own;
        const QString lies = QFileInfo(page.canonicalFilePath()).absolutePath();
        if (page.canonicalFilePath().isEmpty() || (!target.isEmpty() && lies != target))
            return own;
        // If a.html and b.html link to /srv/d/a.html and /srv/d/b.html, the result is "/srv/d".
        target = lies;
    }
    return target;
}

QStringList undecodablePages(const QString& folder)
{
    QStringList found;
    findUndecodable(QFile::encodeName(folder), {}, 0, found);
    found.sort();
    return found;
}

namespace {

std::optional<QByteArray> unpack(const QByteArray& bytes, qint64 limit, int windowBits)
{
    z_stream z{};
    // windowBits chooses the wrapper: 16 + MAX_WBITS expects gzip's, and MAX_WBITS expects zlib's.
    if (inflateInit2(&z, windowBits) != Z_OK)
        return std::nullopt;
    QByteArray out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    int status = Z_OK;
    while (status == Z_OK) {
        const qsizetype done = out.size();
        // The output grows by 64 KiB on each round and is trimmed back to what inflate wrote.
        out.resize(done + (64 << 10));
        z.next_out = reinterpret_cast<Bytef*>(out.data() + done);
        z.avail_out = 64 << 10;
        status = inflate(&z, Z_NO_FLUSH);
        out.resize(done + (64 << 10) - qsizetype(z.avail_out));
        // Output past the limit is marked as an error so that the result is nullopt.
        if (out.size() > limit)
            status = Z_MEM_ERROR;
        else if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0)
            status = Z_DATA_ERROR;  // the data ends before its end
    }
    inflateEnd(&z);
    // Only a stream that reached its proper end counts; truncated, corrupt or oversized data gives
    // nullopt.
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

}  // namespace

std::optional<QByteArray> gunzip(const QByteArray& bytes, qint64 limit)
{
    // 16 + the largest window: gzip's header and trailer, not zlib's.
    return unpack(bytes, limit, 16 + MAX_WBITS);
}

std::optional<QByteArray> zlibContents(const QByteArray& bytes, qint64 limit)
{
    return unpack(bytes, limit, MAX_WBITS);
}

}  // namespace setfile
