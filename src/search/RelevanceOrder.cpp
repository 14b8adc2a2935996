/*
 * Reorders result rows by relevance. Each keyword is cleaned, trimmed and folded, then turned into
 * a trigram query. Next, bm25 scores are read from the page-text index of every center the rows
 * belong to, and the codes whose index terms contain a keyword are collected. Last, a stable sort
 * ranks title or index-term hits first, then lower scores, then code. A DatabaseError in either
 * read is logged, and ordering continues with whatever was read.
 */
#include "search/RelevanceOrder.h"

#include "common/ErrorLog.h"
#include "common/FoldText.h"
#include "common/SearchText.h"
#include "data/Catalogue.h"
#include "data/DataFiles.h"
#include "data/NameIndex.h"
#include "data/PageTextIndex.h"
#include "data/SharedConnection.h"
#include "search/NameSearch.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>

namespace relevancerank {

namespace {

// A row together with its two sort keys.
struct Ranked {
    ResultRecord row;
    bool inTitle;
    double score;  // bm25: the lower, the better
};

}  // namespace

ResultRecords order(SharedConnection& conn, const QStringList& keywords, ResultRecords rows)
{
    QStringList folded, queries;
    for (const QString& k : keywords) {
        const QString f = foldtext::fold(searchtext::trimBlanks(searchtext::clean(k)));
        // A keyword that folds to empty is dropped entirely. One whose trigram query is empty
        // still counts for title matching.
        if (f.isEmpty())
            continue;
        folded << f;
        const QString q = pagetextindex::trigramQuery(f);
        if (!q.isEmpty())
            queries << QLatin1Char('(') + q + QLatin1Char(')');
    }
    // The page texts' scores, center by center, for the codes listed.
    QSet<QString> tables;
    // Only centers that have a search file are queried. The set reads each table once, however
    // many rows share it.
    for (const ResultRecord& row : rows)
        if (const Center* center = catalogue::centerOf(row.code); center && !center->searchFile.isEmpty())
            tables.insert(center->table);
    QHash<QString, double> scores;
    if (!queries.isEmpty()) {
        for (const QString& table : tables) {
            try {
                const DataFile& file = datafiles::searchOf(table);
                conn.forEachRow(
                    pagetextindex::scores(table, queries.join(QStringLiteral(" OR "))).on(file),
                    [&](const RowView& row) { scores.insert(row.text(0).trimmed(), row.text(1).toDouble()); });
            } catch (const DatabaseError& e) {
                errorlog::report(QStringLiteral("按相关度排列"), e.message());  // its rows keep the order below
            }
        }
    }
    // Records one of whose index terms holds a keyword rank as title hits do.
    QSet<QString> named;
    const namesearch::RunRows run = [&conn](const Statement& st, const std::function<void(const RowView&)>& each) {
        conn.forEachRow(st, each);
    };
    try {
        if (namesearch::hasNames(run))
            for (const QString& f : folded) {
                const sqldialect::LikePattern like = sqldialect::contains(f);
                run(nameindex::reads::codesNamedLike(like), [&](const RowView& row) { named.insert(row.text(0)); });
            }
    } catch (const DatabaseError& e) {
        errorlog::report(QStringLiteral("按相关度排列"), e.message());
    }
    std::vector<Ranked> ranked;
    ranked.reserve(rows.size());
    for (ResultRecord& row : rows) {
        const QString fold = foldtext::fold(row.title);
        const bool inTitle = named.contains(row.code)
            || std::any_of(folded.begin(), folded.end(), [&](const QString& f) { return fold.contains(f); });
        // Codes are trimmed on both sides so they match. A row without a score gets the largest
        // double, so it sorts after every scored row of its group.
        const double score = scores.value(row.code.trimmed(), std::numeric_limits<double>::max());
        ranked.push_back({std::move(row), inTitle, score});
    }
    // Rows with equal keys and equal codes keep their input order because the sort is stable. A
    // title hit (true) sorts before a non-hit.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.inTitle != b.inTitle)
            return a.inTitle;
        if (a.score != b.score)
            return a.score < b.score;
        return a.row.code < b.row.code;
    });
    ResultRecords out;
    out.reserve(ranked.size());
    for (Ranked& r : ranked)
        out.push_back(std::move(r.row));
    return out;
}

}  // namespace relevancerank
