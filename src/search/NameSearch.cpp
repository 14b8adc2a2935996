#include "search/NameSearch.h"

#include "common/FoldText.h"
#include "data/Catalogue.h"
#include "data/CenterRecords.h"
#include "data/Database.h"
#include "data/NameIndex.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace namesearch {

namespace {

// A whole name that is the text typed, then a qualified part that is (asyncio.gather for
// "gather", above titles merely beginning with it), then beginnings.
enum Tier { exact = 0, exactPart = 1, beginning = 2, qualifiedPart = 3, holding = 4 };

// Names holding what was typed somewhere inside come after the others, for a text of
// at least this many letters or of several words.
constexpr qsizetype holdingFrom = 3;
// Of those, this many at most are read.
constexpr qint64 mostHolding = 2000;

// Of names sharing a beginning, up to this many are read whole and ranked here; the
// first rows of a beginning shared by more are read in rank order through the index.
// For a screenful the index is the cheaper way from a few times its rows (1 400 names
// beginning with "v" took 3.9 ms to read whole).
constexpr qint64 byBeginning = 2000;
qint64 readWholeBelow(qint64 limit)
{
    return std::clamp<qint64>(4 * limit, 256, byBeginning);
}

struct Candidate {
    QString shown;
    QString code;
    QString anchor;
    int tier;
    qsizetype length;
    QString set;     // the title of its set, filled in for ordering
    int weight = 0;  // pages of its set that link it
};

// Past every text beginning with `key`.
QString upperBound(const QString& key)
{
    return key + QString(QChar::highSurrogate(0x10FFFF)) + QString(QChar::lowSurrogate(0x10FFFF));
}

// Returns whether names beginning with the key were left unread (more share it than
// are ranked whole: only the first of them in rank order were read).
bool readNames(const RunRows& run, const QString& key, int part, qint64 limit, std::vector<Candidate>& out)
{
    namespace reads = nameindex::reads;
    qint64 read = 0;
    auto add = [&](const RowView& row) {
        const QString k = row.text(3);
        // A qualified part that is the text typed ("gather" of asyncio.gather) ranks right
        // after the whole names that are (printf(3) before PrintStream.printf), above the
        // names beginning with it; other parts follow those.
        out.push_back({row.text(0), row.text(1), row.text(2),
                       k == key ? (part == 1 ? exactPart : exact) : (part == 1 ? qualifiedPart : beginning),
                       row.text(4).toLongLong(), QString(), row.text(5).toInt()});
        ++read;
    };
    const QString end = upperBound(key);
    qint64 sharing = 0;
    if (limit >= 0)
        run(reads::countInRange(part, key, end, readWholeBelow(limit)),
            [&](const RowView& row) { sharing = row.text(0).toLongLong(); });
    if (limit < 0 || sharing < readWholeBelow(limit)) {
        run(reads::namesInRange(part, key, end), add);
        return false;
    }
    // Too many to rank them all: the first `limit` of them in rank order, read through
    // the index in that order (the most linked first, then the shortest), the names
    // that are the text itself (whole, or as their last parts: thousands may end in
    // "write") apart, the last popularity and length read whole to be ranked here.
    {
        const size_t begin = out.size();
        run(reads::namesEqualTo(part, key, limit), add);
        if (qint64(out.size() - begin) >= limit && out.size() > begin) {
            const int popularity = nameindex::popularity(out.back().weight);
            const qsizetype length = out.back().length;
            while (out.size() > begin && out.back().length == length
                   && nameindex::popularity(out.back().weight) == popularity)
                out.pop_back();
            run(reads::namesEqualToOfPopularityAndLength(part, key, popularity, length), add);
            return true;  // the text itself fills the rows: those beginning with it come after
        }
    }
    int mostPopular = 0;
    run(reads::mostPopular(part), [&](const RowView& row) { mostPopular = row.text(0).toInt(); });
    const bool pastKey = true;
    for (int popularity = mostPopular; popularity >= 0 && limit > 0; --popularity) {
        read = 0;
        const size_t begin = out.size();
        run(reads::namesOfPopularity(part, popularity, key, pastKey, end, limit), add);
        if (read < limit) {
            limit -= read;
            continue;
        }
        // The last length read whole: its names are ranked among themselves by set and title.
        const qsizetype last = out.back().length;
        while (out.size() > begin && out.back().length == last)
            out.pop_back();
        run(reads::namesOfPopularityAndLength(part, popularity, last, key, pastKey, end), add);
        break;
    }
    return true;
}

// The weights of titles of imported sets, read in slices: a statement binds a limited
// number of values.
void weighTitles(const RunRows& run, std::vector<Candidate>& rows)
{
    constexpr size_t slice = 5000;
    for (size_t from = 0; from < rows.size(); from += slice) {
        const size_t to = std::min(rows.size(), from + slice);
        QVariantList codes;
        for (size_t i = from; i < to; ++i)
            codes << rows[i].code;
        QHash<QString, int> weights;
        run(nameindex::reads::titleWeights(codes),
            [&](const RowView& row) { weights.insert(row.text(0), row.text(1).toInt()); });
        for (size_t i = from; i < to; ++i)
            rows[i].weight = weights.value(rows[i].code);
    }
}

ResultRecords toRows(RecordTitles& titles, const std::vector<Candidate>& rows);

// The title of each row's set: the top of its branch in its center.
void nameSets(RecordTitles& titles, std::vector<Candidate>& rows)
{
    for (Candidate& c : rows)
        c.set = titles.of(c.code.left(8));
}

}  // namespace

QString RecordTitles::of(const QString& code)
{
    auto it = titles_.find(code);
    if (it == titles_.end()) {
        QString title;
        const QString table = catalogue::tableOf(code);
        if (!table.isEmpty())
            run_(centerrecords::title(table, code), [&](const RowView& row) { title = row.text(0); });
        it = titles_.insert(code, title);
    }
    return *it;
}

bool hasNames(const RunRows& run)
{
    bool present = false;
    run(nameindex::reads::namesTable(), [&](const RowView&) { present = true; });
    if (!present)
        return false;
    present = false;
    run(nameindex::reads::anyName(), [&](const RowView&) { present = true; });
    return present;
}

ResultRecords ranked(const RunRows& run, const QString& text, ResultRecords titles, qint64 limit)
{
    const QString key = sqldialect::startsWith(text).literal;
    std::vector<Candidate> all;
    all.reserve(titles.size());
    for (ResultRecord& t : titles) {
        const qsizetype length = t.title.size();
        const int tier = foldtext::fold(t.title) == key ? exact : beginning;
        all.push_back({std::move(t.title), std::move(t.code), QString(), tier, length, QString(), 0});
    }
    titles.clear();
    weighTitles(run, all);
    bool beginningsLeft = false;  // names beginning with the text left unread
    if (!key.isEmpty()) {
        beginningsLeft = readNames(run, key, 0, limit, all);
        beginningsLeft = readNames(run, key, 1, limit, all) || beginningsLeft;
    }
    // Names holding the words typed, in any order ("vector push" is
    // std::vector::push_back), after those that begin with them: not read for the
    // first rows while names beginning with the text fill them (they cost a look at
    // every name).
    const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if ((words.size() > 1 || (words.size() == 1 && words.front().size() >= holdingFrom)) && !beginningsLeft) {
        run(nameindex::reads::namesHoldingAll(words, mostHolding), [&](const RowView& row) {
            all.push_back({row.text(0), row.text(1), row.text(2), holding, row.text(3).toLongLong(), QString(),
                           row.text(4).toInt()});
        });
    }
    RecordTitles recordTitles(run);
    nameSets(recordTitles, all);
    auto before = [](const Candidate& a, const Candidate& b) {
        if (a.tier != b.tier)
            return a.tier < b.tier;
        if (const int pa = nameindex::popularity(a.weight), pb = nameindex::popularity(b.weight); pa != pb)
            return pa > pb;
        if (a.length != b.length)
            return a.length < b.length;
        if (const int s = QString::compare(a.set, b.set); s != 0)
            return s < 0;
        if (const int s = QString::compare(a.shown, b.shown); s != 0)
            return s < 0;
        if (const int s = QString::compare(a.code, b.code); s != 0)
            return s < 0;
        return a.anchor < b.anchor;
    };
    std::sort(all.begin(), all.end(), before);

    // Each name of a record once: a term that is its page's title, or a name found both
    // whole and by a part, stays where it ranks best; and each place once: names that
    // open the same place of a page are one row, the best ranked.
    QSet<QString> seen, places;
    std::vector<Candidate> rows;
    for (Candidate& c : all) {
        const QString id = c.shown + QLatin1Char('\n') + c.code;
        const QString place = c.code + QLatin1Char('#') + c.anchor;
        if (seen.contains(id) || places.contains(place))
            continue;
        seen.insert(id);
        places.insert(place);
        rows.push_back(std::move(c));
        if (limit >= 0 && qint64(rows.size()) >= limit)
            break;
    }

    return toRows(recordTitles, rows);
}

ResultRecords withNamesHolding(const RunRows& run, const QString& text, const QString& centerPrefix,
                               ResultRecords titles)
{
    const sqldialect::LikePattern like = sqldialect::contains(text);
    std::vector<Candidate> all;
    all.reserve(titles.size());
    for (ResultRecord& t : titles)
        all.push_back({std::move(t.title), std::move(t.code), std::move(t.anchor), 0, 0, QString(), 0});
    titles.clear();
    run(nameindex::reads::namesHolding(centerPrefix, like), [&](const RowView& row) {
        all.push_back({row.text(0), row.text(1), row.text(2), 1, 0, QString(), 0});
    });
    // Code order; a record's title (tier 0 here) before its names.
    std::stable_sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
        if (a.code != b.code)
            return a.code < b.code;
        if (a.tier != b.tier)
            return a.tier < b.tier;
        return QString::compare(a.shown, b.shown) < 0;
    });
    QSet<QString> seen;
    std::vector<Candidate> rows;
    for (Candidate& c : all) {
        const QString id = c.shown + QLatin1Char('\n') + c.code;
        if (!seen.contains(id)) {
            seen.insert(id);
            rows.push_back(std::move(c));
        }
    }
    RecordTitles recordTitles(run);
    nameSets(recordTitles, rows);
    return toRows(recordTitles, rows);
}

namespace {

// Rows that would read the same say their set; those of one set, the record above them.
ResultRecords toRows(RecordTitles& titles, const std::vector<Candidate>& rows)
{
    QHash<QString, int> times;
    for (const Candidate& c : rows)
        ++times[c.shown];
    QHash<QString, int> timesInSet;
    for (const Candidate& c : rows)
        if (times.value(c.shown) > 1)
            ++timesInSet[c.shown + QLatin1Char('\n') + c.set];
    auto shown = [&](const Candidate& c) {
        if (times.value(c.shown) < 2)
            return c.shown;
        QString which = c.set;
        if (timesInSet.value(c.shown + QLatin1Char('\n') + c.set) > 1) {
            // Within one set, the page the name lies in ("fs.readFile — File system"), or
            // for a page's own title the record above it.
            const QString own = titles.of(c.code);
            const QString parent = titles.of(catalogue::parentOf(c.code));
            if (!own.isEmpty() && own != c.shown)
                which = own;
            else if (!parent.isEmpty())
                which = parent;
        }
        return which.isEmpty() ? c.shown : c.shown + setSeparator + which;
    };
    ResultRecords out;
    out.reserve(rows.size());
    for (const Candidate& c : rows)
        out.push_back({shown(c), c.code, c.set, c.anchor});
    return out;
}

}  // namespace

}  // namespace namesearch
