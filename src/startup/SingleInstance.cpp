#include "startup/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

SingleInstance::SingleInstance() : SingleInstance(defaultLockPath()) {}

SingleInstance::SingleInstance(const QString& lockPath) : lock_(std::make_unique<QLockFile>(lockPath))
{
    lock_->setStaleLockTime(0);  // only a dead owner makes the lock stale
}

bool SingleInstance::acquire()
{
    return lock_->tryLock(0);
}

QString SingleInstance::runtimeFolder()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return dir.isEmpty() ? QDir::tempPath() : dir;
}

QString SingleInstance::defaultLockPath()
{
    return runtimeFolder() + QStringLiteral("/orlune.lock");
}
