#pragma once

#include <QString>

// An import (`orlune-lib import`) holds a lock file below the data root while it writes
// to the library, for minutes with a large set. One import writes at a time, and the
// window tells a reader whose write meets the import's lock at once instead of waiting
// for it.
namespace importlock {

QString path(const QString& dataRoot);

// Whether a running process holds the lock (one that died holding it does not).
bool held(const QString& dataRoot);

}  // namespace importlock
