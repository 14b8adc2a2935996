#pragma once

#include "library/LibrarySource.h"

#include <QString>

// Writes a complete data root from the library sources.
struct BuildOptions {
    QString sourceFolder;          // library/
    QString videoProgram;          // the orlune-video executable copied as video and study programs
    int synthetic = 0;             // generated records per center
    bool force = false;            // write into a non-empty folder that is not a library
    bool replacePersonal = false;  // overwrite favorites, notes, history and bookmark of an existing library
};

struct BuildReport {
    int records = 0;
    int pages = 0;
    int files = 0;
};

namespace librarybuilder {

// Builds the data root in a staging folder and moves it into `target` only when it
// is whole. Throws LibraryError; then `target` is left as it was.
BuildReport make(const QString& target, const BuildOptions& options);

// True when the folder holds an Orlune data root.
bool isDataRoot(const QString& folder);

}  // namespace librarybuilder
