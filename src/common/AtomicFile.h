#pragma once

#include "common/WriteProblem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Files the program rewrites are replaced in one step: the bytes go to a temporary
// file in the same folder (".<name>.XXXXXX"), which then takes the target's name. A
// reader never sees a half-written file, and a failed write leaves the old one in
// place. A temporary file left by a killed write goes at the next write of the same
// file.
namespace atomicfile {

// Returns false (and leaves the target untouched) when the file cannot be written;
// `problem`, when given, then says why. `mode` is the permission of the new file
// (e.g. 0600 for the keys).
bool write(const QString& path, const QByteArray& bytes, int mode = 0644, WriteProblem* problem = nullptr);

}  // namespace atomicfile
