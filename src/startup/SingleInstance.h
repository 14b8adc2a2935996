#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// One Orlune per user: a lock file in the user's runtime folder. The lock of a
// process that died is taken over.
class SingleInstance {
public:
    SingleInstance();
    explicit SingleInstance(const QString& lockPath);

    // True when this process is the only running instance.
    bool acquire();

    // The user's runtime folder (XDG_RUNTIME_DIR), else the temporary folder.
    static QString runtimeFolder();
    static QString defaultLockPath();

private:
    std::unique_ptr<QLockFile> lock_;
};
