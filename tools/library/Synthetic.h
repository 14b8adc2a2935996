#pragma once

#include "library/LibrarySource.h"

#include <functional>

// Generated records for scale tests and benchmarks: `count` records per center with
// pages of a few KB, the same for the same arguments. The first generated document
// (code prefix + "70" + "0001" + "0001") has a page of about 100 KB.
namespace synthetic {

// Hands the records one by one to `take`, in code order, so that none need be kept.
void generate(const QString& table, const QString& prefix, int count, const std::function<void(SourceRecord&&)>& take);

}  // namespace synthetic
