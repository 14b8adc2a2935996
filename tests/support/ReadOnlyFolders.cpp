/*
 * Makes folders read-only for the length of a test. The constructor removes every write bit from
 * each folder and all below it; under root it first gives everything to nobody and then drops the
 * effective ids. The destructor undoes this in reverse order: it takes back the root ids, then
 * gives the owner write permission again.
 */
#include "support/ReadOnlyFolders.h"

#include <QFile>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

// The visitor runs on the folder itself first, then on every entry below it.
template <typename F> void eachBelow(const QString& folder, F&& f)
{
    const fs::path top(QFile::encodeName(folder).toStdString());
    f(top);
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(top))
        f(e.path());
}

void writable(const QString& folder, bool on)
{
    // All write bits are taken away, but only the owner's is given back. Links are left alone,
    // because changing permissions through one would reach its target.
    const fs::perms w = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    eachBelow(folder, [&](const fs::path& p) {
        if (!fs::is_symlink(p))
            fs::permissions(p, on ? fs::perms::owner_write : w, on ? fs::perm_options::add : fs::perm_options::remove);
    });
}

}  // namespace

ReadOnlyFolders::ReadOnlyFolders(QStringList folders) : folders_(std::move(folders))
{
    actingAsUser_ = ::geteuid() == 0;
    for (const QString& folder : folders_) {
        if (actingAsUser_)
            eachBelow(folder, [](const fs::path& p) { EXPECT_EQ(::lchown(p.c_str(), nobody, nogroup), 0) << p; });
        writable(folder, false);
    }
    if (actingAsUser_) {
        // The group is changed first, because once the effective user is nobody, the process can
        // no longer change its group.
        EXPECT_EQ(::setegid(nogroup), 0);
        EXPECT_EQ(::seteuid(nobody), 0);
    }
}

ReadOnlyFolders::~ReadOnlyFolders()
{
    if (actingAsUser_) {
        // Root's user id comes back first, so that the following setegid is allowed.
        EXPECT_EQ(::seteuid(0), 0);
        EXPECT_EQ(::setegid(0), 0);
    }
    for (const QString& folder : folders_)
        writable(folder, true);
}
