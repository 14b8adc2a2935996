#pragma once

#include "state/ResultRecord.h"

#include <QString>
#include <QStringList>
#include <vector>

class SharedConnection;

// The pages whose text holds what was typed, ranked: the search inside every page of the
// library and of its imported sets, from each center's trigram index of page texts.
// What was typed is words (all must occur, in any order) and "phrases in quotes"; it is
// never read as the index's own query language, so quotes left open, lone operators and
// control characters are only text.
namespace pagesearch {

// What was typed, as the terms searched: folded as the page texts are, a phrase one term.
struct Query {
    QStringList terms;
    // Whether any term is long enough for the index (three characters): a text of one
    // or two letters alone searches names only.
    bool searchesPages() const;
};
Query parse(const QString& typed);

struct PageRow {
    ResultRecord record;  // its title, code and set
    QString passage;      // a line of its text around the words
    // Where the terms stand in `passage`, as (start, length): to be emphasised.
    std::vector<std::pair<int, int>> marks;
};

// The first `limit` pages holding every term: those whose title holds them all first,
// then those where they stand close together, then by the index's bm25 score.
std::vector<PageRow> find(SharedConnection& conn, const QString& typed, int limit);

// The passage of a folded page text around the terms (at most about `width` characters),
// with the terms' places in it; empty when the text does not hold every term.
PageRow passageOf(const QString& foldedText, const QStringList& terms, int width = 120);

}  // namespace pagesearch
