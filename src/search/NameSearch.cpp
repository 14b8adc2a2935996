#include "search/NameSearch.h"

#include "common/FoldText.h"
#include "data/Catalogue.h"
#include "data/Database.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace namesearch {

namespace {

enum Tier { exact = 0, beginning = 1, qualifiedPart = 2 };

// Of names sharing a beginning, this many are read by beginning alone; a beginning
// shared by more is read shortest first, one length after another.
constexpr qint64 byBeginning = 2000;
constexpr int longestName = 200;

struct Candidate {
    QString shown;
    QString code;
    QString anchor;
    int tier;
    qsizetype length;
    QString set;  // the title of its set, filled in for ordering
};

// Past every text beginning with `key`.
QString upperBound(const QString& key)
{
    return key + QString(QChar::highSurrogate(0x10FFFF)) + QString(QChar::lowSurrogate(0x10FFFF));
}

void readNames(const RunRows& run, const QString& key, int part, qint64 limit, std::vector<Candidate>& out)
{
    const QString select = QStringLiteral(
        "select n.name, n.xxbh, n.anchor, k.key, k.length from orlune_name_keys k indexed by %1 join orlune_names n on n.id = k.name "
        "where k.part = ? and ");
    auto add = [&](const RowView& row) {
        const QString k = row.text(3);
        out.push_back({row.text(0), row.text(1), row.text(2),
                       part == 1 ? qualifiedPart : (k == key ? exact : beginning), row.text(4).toLongLong(), QString()});
    };
    const QString end = upperBound(key);
    qint64 read = 0;
    run({select.arg(QStringLiteral("orlune_name_keys_key")) + QStringLiteral("k.key >= ? and k.key < ? limit ?"),
         {part, key, end, limit < 0 ? qint64(-1) : byBeginning}},
        [&](const RowView& row) {
            add(row);
            ++read;
        });
    if (limit < 0 || read < byBeginning)
        return;
    // Too many to rank them all: the shortest `limit` of them, length by length.
    out.erase(out.end() - read, out.end());
    qint64 found = 0;
    for (int length = int(key.size()); length <= longestName && found < limit; ++length)
        run({select.arg(QStringLiteral("orlune_name_keys_length")) + QStringLiteral("k.length = ? and k.key >= ? and k.key < ?"),
             {part, length, key, end}},
            [&](const RowView& row) {
                add(row);
                ++found;
            });
}

resultlist::Rows toRows(const std::vector<Candidate>& rows);

// The title of each row's set: the top of its branch in its center.
void nameSets(const RunRows& run, std::vector<Candidate>& rows)
{
    QHash<QString, QString> titles;
    for (Candidate& c : rows) {
        const QString branch = c.code.left(8);
        auto it = titles.find(branch);
        if (it == titles.end()) {
            QString title;
            const QString table = catalogue::tableOf(branch);
            if (!table.isEmpty())
                run({QStringLiteral("select name from %1 where xxbh = ?").arg(table), {branch}},
                    [&](const RowView& row) { title = row.text(0); });
            it = titles.insert(branch, title);
        }
        c.set = *it;
    }
}

}  // namespace

bool hasNames(const RunRows& run)
{
    bool present = false;
    run({QStringLiteral("select 1 from sqlite_master where type = 'table' and name = 'orlune_name_keys'")},
        [&](const RowView&) { present = true; });
    if (!present)
        return false;
    present = false;
    run({QStringLiteral("select 1 from orlune_name_keys limit 1")}, [&](const RowView&) { present = true; });
    return present;
}

resultlist::Rows ranked(const RunRows& run, const QString& text, std::vector<Title> titles, qint64 limit)
{
    const QString key = sqldialect::startsWith(text).literal;
    std::vector<Candidate> all;
    all.reserve(titles.size());
    for (Title& t : titles) {
        const qsizetype length = t.title.size();
        const int tier = foldtext::fold(t.title) == key ? exact : beginning;
        all.push_back({std::move(t.title), std::move(t.code), QString(), tier, length, QString()});
    }
    titles.clear();
    if (!key.isEmpty()) {
        readNames(run, key, 0, limit, all);
        readNames(run, key, 1, limit, all);
    }
    nameSets(run, all);
    auto before = [](const Candidate& a, const Candidate& b) {
        if (a.tier != b.tier)
            return a.tier < b.tier;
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
    // whole and by a part, stays where it ranks best.
    QSet<QString> seen;
    std::vector<Candidate> rows;
    for (Candidate& c : all) {
        const QString id = c.shown + QLatin1Char('\n') + c.code;
        if (seen.contains(id))
            continue;
        seen.insert(id);
        rows.push_back(std::move(c));
        if (limit >= 0 && qint64(rows.size()) >= limit)
            break;
    }

    return toRows(rows);
}

resultlist::Rows withNamesHolding(const RunRows& run, const QString& text, const QString& centerPrefix, resultlist::Rows titles)
{
    const sqldialect::LikePattern like = sqldialect::contains(text);
    std::vector<Candidate> all;
    all.reserve(size_t(titles.titles.size()));
    for (qsizetype i = 0; i < titles.titles.size(); ++i)
        all.push_back({titles.titles[i], titles.codes.value(i), titles.anchors.value(i), 0, 0, QString()});
    titles = {};
    run({QStringLiteral("select n.name, n.xxbh, n.anchor from orlune_name_keys k join orlune_names n on n.id = k.name "
                        "where k.part = 0 and substr(n.xxbh, 1, ?) = ? and k.key like ?") +
             like.escape(),
         {centerPrefix.size(), centerPrefix, like.pattern}},
        [&](const RowView& row) { all.push_back({row.text(0), row.text(1), row.text(2), 1, 0, QString()}); });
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
    nameSets(run, rows);
    return toRows(rows);
}

namespace {

resultlist::Rows toRows(const std::vector<Candidate>& rows)
{
    QHash<QString, int> times;
    for (const Candidate& c : rows)
        ++times[c.shown];
    resultlist::Rows out;
    out.titles.reserve(qsizetype(rows.size()));
    out.codes.reserve(qsizetype(rows.size()) + 1);
    out.anchors.reserve(qsizetype(rows.size()));
    bool anyAnchor = false;
    for (const Candidate& c : rows) {
        out.titles << (times.value(c.shown) > 1 && !c.set.isEmpty() ? c.shown + setSeparator + c.set : c.shown);
        out.codes << c.code;
        out.anchors << c.anchor;
        anyAnchor = anyAnchor || !c.anchor.isEmpty();
    }
    if (!anyAnchor)
        out.anchors.clear();
    return out;
}

}  // namespace

}  // namespace namesearch
