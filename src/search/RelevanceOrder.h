#pragma once

#include "state/ResultRecord.h"

#include <QStringList>

class SharedConnection;

// Results of searches over page texts in the order of their relevance to the keywords:
// records whose title (or one of whose index terms) holds a keyword first, then by how
// well their page text matches
// (FTS5's bm25 over the page-text index of each center), then by code. The reader
// chooses it in the advanced menu (按相关度排列); code order stays the default.
namespace relevancerank {

// The rows (titles and codes, as listed) reordered; rows of centers without a
// page-text index keep their order after the others.
ResultRecords order(SharedConnection& conn, const QStringList& keywords, ResultRecords rows);

}  // namespace relevancerank
