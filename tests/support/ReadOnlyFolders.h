#pragma once

#include <QStringList>

// Folders the reader may read but not write: a library on a read-only share, or one
// that belongs to someone else. Write permission is taken from the folders and
// everything below them. Permissions do not stop root, so a test that runs as root
// acts as an ordinary user (owning the folders) while the object lives. Everything is
// given back when it goes.
class ReadOnlyFolders {
public:
    explicit ReadOnlyFolders(QStringList folders);
    ~ReadOnlyFolders();
    ReadOnlyFolders(const ReadOnlyFolders&) = delete;
    ReadOnlyFolders& operator=(const ReadOnlyFolders&) = delete;

private:
    QStringList folders_;
    bool actingAsUser_ = false;
};
