#pragma once

#include "library/LibrarySource.h"

#include <vector>

// Generated records for scale tests and benchmarks: `count` records per center with
// pages of a few KB, the same for the same arguments.
namespace synthetic {

std::vector<SourceRecord> records(const QString& table, const QString& prefix, int count);

}  // namespace synthetic
