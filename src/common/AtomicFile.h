#pragma once

#include "common/WriteProblem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>

// Files the program rewrites are replaced in one step: the bytes go to a temporary
// file in the same folder (".<name>.XXXXXX"), which then takes the target's name. A
// reader never sees a half-written file, and a failed write leaves the old one in
// place. A temporary file left by a killed write goes at the next write of the same
// file, or at the next start (`sweep`).
namespace atomicfile {

// Returns false (and leaves the target untouched) when the file cannot be written;
// `problem`, when given, then says why. `mode` is the permission of the new file
// (e.g. 0600 for the keys).
bool write(const QString& path, const QByteArray& bytes, int mode = 0644, WriteProblem* problem = nullptr);

// Whether a file name is one of the temporary names `write` gives.
bool isTemporaryName(const QString& name);

// Removes the temporary files below `folder`, down to `depth` folders deep, that were
// last changed more than `age` ago (a write under way is younger). Symbolic links are
// neither followed nor removed. Stops early when `stop` becomes true. Gives the
// number of files removed.
int sweep(const QString& folder, int depth, std::chrono::seconds age, const std::atomic<bool>* stop = nullptr);

}  // namespace atomicfile
