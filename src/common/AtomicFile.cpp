/*
 * Writes a file so that readers see either its old content or all of the new, and removes the
 * temporaries that interrupted writes leave behind. write puts the bytes into a hidden sibling
 * made by mkstemp, then sets its mode, syncs it, closes it and renames it over the target; each
 * write first clears that target's own leftovers. sweep walks a folder tree to a given depth and
 * removes any temporary, matched by name and age, that is older than a cut-off. isTemporaryName
 * exposes the name test that sweep uses.
 */
#include "common/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace atomicfile {

namespace {

// mkstemp replaces the template's last six characters, and the cleanup code matches suffixes of
// exactly this length.
constexpr int randomPart = 6;  // mkstemp's XXXXXX

// The next write of a file removes what killed writes of it left, whatever its age.
void removeStaleTemporaries(const QFileInfo& target)
{
    // For a target "opts.ini" the prefix is ".opts.ini.", so ".opts.ini.a1B2c3" is removed and
    // longer or shorter names are not. Hidden entries must be listed because every temporary
    // starts with a dot.
    const QString prefix = QStringLiteral(".") + target.fileName() + QLatin1Char('.');
    const QDir dir = target.absoluteDir();
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.size() == prefix.size() + randomPart && name.startsWith(prefix))
            QFile::remove(dir.filePath(name));
    }
}

bool isTemporaryName(const char* name)
{
    const size_t n = std::strlen(name);
    // "." + at least one character of the target's name + "." + XXXXXX
    if (n < 3 + randomPart || name[0] != '.' || name[n - randomPart - 1] != '.')
        return false;
    for (size_t i = n - randomPart; i < n; ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// The folder is open as `dir` (and closed here).
int sweepFolder(int dir, int depth, time_t before, const std::atomic<bool>* stop)
{
    // fdopendir takes over the descriptor, so closedir at the end closes it; if fdopendir fails,
    // the descriptor is closed here.
    DIR* listing = ::fdopendir(dir);
    if (!listing) {
        ::close(dir);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        // stop is checked before each entry, so a sweep can end between entries and still return
        // the count so far.
        if (stop && stop->load(std::memory_order_relaxed))
            break;
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 || entry->d_type == DT_LNK)
            continue;
        const bool temporary = entry->d_type != DT_DIR && isTemporaryName(name);
        // An entry of unknown type that does not look like a temporary is tried as a folder:
        // O_DIRECTORY makes openat fail on anything else, and the entry is then skipped. depth
        // counts the levels still to enter.
        if (entry->d_type == DT_DIR || (entry->d_type == DT_UNKNOWN && !temporary)) {
            if (depth <= 0)
                continue;
            // O_NOFOLLOW: a link put in the folder's place meanwhile is not entered.
            const int sub = ::openat(dirfd(listing), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0)
                removed += sweepFolder(sub, depth - 1, before, stop);
            continue;
        }
        if (!temporary)
            continue;
        struct stat st { };
        // Only a regular file, not a link, whose modification time is before the cut-off is
        // unlinked and counted.
        if (::fstatat(dirfd(listing), name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && st.st_mtime < before && ::unlinkat(dirfd(listing), name, 0) == 0)
            ++removed;
    }
    ::closedir(listing);
    return removed;
}

}  // namespace

bool isTemporaryName(const QString& name)
{
    return isTemporaryName(QFile::encodeName(name).constData());
}

int sweep(const QString& folder, int depth, std::chrono::seconds age, const std::atomic<bool>* stop)
{
    // The top folder is opened without following a link, and a folder that cannot be opened gives
    // 0. The cut-off is now minus age, so an age of 3600 seconds removes only temporaries last
    // written more than an hour ago.
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return 0;
    return sweepFolder(dir, depth, ::time(nullptr) - time_t(age.count()), stop);
}

bool write(const QString& path, const QByteArray& bytes, int mode, WriteProblem* problem)
{
    const QFileInfo info(path);
    removeStaleTemporaries(info);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    QByteArray templ =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));

    int failure = 0;  // the error number of the first step that failed
    // step keeps the errno of the first failed step only, so later cleanup failures do not hide
    // the cause.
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
            problem->detail =
                QDir::toNativeSeparators(info.absoluteFilePath()) + QStringLiteral(": ") + problem->detail;
        }
    };
    if (!step(fd >= 0)) {
        why();
        return false;
    }
    bool ok = true;
    qsizetype done = 0;
    // A partial write continues from where it stopped, and a write interrupted by a signal is
    // tried again.
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = step(n >= 0);
        if (ok)
            done += n;
    }
    // The final mode replaces mkstemp's 0600 only once all the bytes are in. fsync makes the
    // content durable before the rename makes it visible under the target's name.
    ok = ok && step(::fchmod(fd, mode_t(mode)) == 0);
    ok = ok && step(::fsync(fd) == 0);
    ok = step(::close(fd) == 0) && ok;  // a full disk may only show at close
    ok = ok && step(::rename(templ.constData(), target.constData()) == 0);
    // On any failure the temporary is unlinked and the target keeps its old content; problem, when
    // given, has its detail prefixed with the target's native path.
    if (!ok) {
        ::unlink(templ.constData());
        why();
    }
    return ok;
}

}  // namespace atomicfile
