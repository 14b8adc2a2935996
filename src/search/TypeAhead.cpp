#include "search/TypeAhead.h"

#include "common/ThreadPriority.h"
#include "data/Catalogue.h"
#include "data/CenterTitles.h"
#include "data/SharedConnection.h"
#include "search/NameSearch.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

namespace typeahead {

namespace {

using Row = std::pair<QString, QString>;  // title, code

// UTF-16 units in the order of the code points they belong to: surrogates (the
// characters past U+FFFF) after every other unit.
inline char16_t orderOf(char16_t u)
{
    return u >= 0xD800 && u < 0xE000 ? char16_t(u + 0x2000) : u >= 0xE000 ? char16_t(u - 0x800) : u;
}

bool codePointLess(QStringView a, QStringView b)
{
    const auto [pa, pb] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (pb == b.end())
        return false;
    if (pa == a.end())
        return true;
    return orderOf(pa->unicode()) < orderOf(pb->unicode());
}

bool rowLess(const Row& a, const Row& b)
{
    if (codePointLess(a.first, b.first))
        return true;
    if (codePointLess(b.first, a.first))
        return false;
    return codePointLess(a.second, b.second);
}

void orderRows(std::vector<Row>& rows)
{
    std::sort(rows.begin(), rows.end(), rowLess);
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
}

// A range needs an upper end: one more than its last character. Characters past
// U+FFFF (and U+FFFF) are left to the like test.
QString boundable(QString prefix)
{
    auto unbounded = [](char16_t u) { return (u >= 0xD800 && u < 0xE000) || u == 0xFFFF; };
    while (!prefix.isEmpty() && unbounded(prefix.back().unicode()))
        prefix.chop(1);
    return prefix;
}

// The beginnings of titles that match `prefix` as like does (ASCII letters in
// either case), in title order, over at most the first four letters: 2 to 16 ranges.
QStringList rangeStarts(const QString& prefix)
{
    qsizetype end = 0;
    std::vector<qsizetype> letters;
    for (; end < prefix.size() && letters.size() < 4; ++end) {
        const char16_t u = prefix.at(end).unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'))
            letters.push_back(end);
    }
    QString base = prefix.left(letters.size() < 4 ? prefix.size() : end);
    base = boundable(base);
    QStringList starts;
    for (int mask = 0; mask < (1 << letters.size()); ++mask) {
        QString s = base;
        for (size_t i = 0; i < letters.size(); ++i) {
            const QChar c = s.at(letters[i]);
            s[letters[i]] = mask & (1 << i) ? c.toUpper() : c.toLower();
        }
        starts << s;
    }
    std::sort(starts.begin(), starts.end(), [](const QString& a, const QString& b) { return codePointLess(a, b); });
    return starts;
}

Rows toRows(const std::vector<Row>& rows, size_t limit)
{
    Rows out;
    const size_t n = std::min(rows.size(), limit);
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
        out.push_back({rows[i].first, rows[i].second});
    return out;
}

}  // namespace

Statement wholeList(const QString& text)
{
    return centertitles::all(catalogue::titleSearchTables(), sqldialect::startsWith(text));
}

Rows ordered(const QueryResult& result)
{
    std::vector<Row> rows;
    rows.reserve(result.rows.size());
    for (const QVariantList& r : result.rows)
        rows.emplace_back(r.at(0).toString(), r.at(1).toString());
    orderRows(rows);
    return toRows(rows, rows.size());
}

namespace {

using RunRows = namesearch::RunRows;

// Merges lists each in title order into one, each pair once.
std::vector<Row> mergeOrdered(std::vector<std::vector<Row>> parts)
{
    for (std::vector<Row>& part : parts)
        if (!std::is_sorted(part.begin(), part.end(), rowLess))
            std::sort(part.begin(), part.end(), rowLess);  // an index of another order: not expected
    while (parts.size() > 1) {
        std::vector<std::vector<Row>> next;
        for (size_t i = 0; i + 1 < parts.size(); i += 2) {
            std::vector<Row> both;
            both.reserve(parts[i].size() + parts[i + 1].size());
            std::merge(std::make_move_iterator(parts[i].begin()), std::make_move_iterator(parts[i].end()),
                       std::make_move_iterator(parts[i + 1].begin()), std::make_move_iterator(parts[i + 1].end()),
                       std::back_inserter(both), rowLess);
            next.push_back(std::move(both));
        }
        if (parts.size() % 2)
            next.push_back(std::move(parts.back()));
        parts = std::move(next);
    }
    std::vector<Row> out = parts.empty() ? std::vector<Row>{} : std::move(parts.front());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The first `limit` rows of the list (all with -1), read from each center's title
// index (title, code) in index order, one range of titles after another, and merged:
// no sort of the whole list. Nothing when a center has no such index.
std::optional<Rows> byRanges(const RunRows& run, const QString& text, qint64 limit)
{
    const sqldialect::LikePattern like = sqldialect::startsWith(text);
    const QStringList starts = rangeStarts(like.literal);
    int expected = 0;
    int present = -1;
    run(centertitles::indexesPresent(catalogue::titleSearchTables(), &expected),
        [&](const RowView& row) { present = row.text(0).toInt(); });
    if (present != expected)
        return std::nullopt;

    // Titles whose folded form is more than their lower case (full-width letters,
    // letters beyond ASCII) are not found by their beginnings as like compares them:
    // their own small index gives them, in their folded order, to be merged in.
    std::vector<Row> folded;
    if (!like.literal.isEmpty()) {
        const QString start = boundable(like.literal);
        QString end = start;
        if (!end.isEmpty())
            end.back() = QChar(char16_t(end.back().unicode() + 1));
        for (const QString& table : catalogue::titleSearchTables())
            run(centertitles::foldedInRange(table, start, end, like),
                [&](const RowView& row) { folded.emplace_back(row.text(0), row.text(1)); });
        orderRows(folded);
    }

    std::vector<Row> found;
    for (const QString& start : starts) {
        // Every title of this range sorts before every title of the next one.
        QString end = start;
        if (!end.isEmpty())
            end.back() = QChar(char16_t(end.back().unicode() + 1));
        std::vector<std::vector<Row>> parts;
        for (const QString& table : catalogue::titleSearchTables()) {
            std::vector<Row> part;
            run(centertitles::inRange(table, start, end, like, limit),
                [&](const RowView& row) { part.emplace_back(row.text(0), row.text(1)); });
            parts.push_back(std::move(part));
        }
        std::vector<Row> range = mergeOrdered(std::move(parts));
        if (found.empty())
            found = std::move(range);
        else
            found.insert(found.end(), std::make_move_iterator(range.begin()), std::make_move_iterator(range.end()));
        if (limit >= 0 && found.size() >= size_t(limit))
            break;
    }
    if (!folded.empty())
        found = mergeOrdered({std::move(found), std::move(folded)});
    return toRows(found, limit >= 0 ? size_t(limit) : found.size());
}

}  // namespace

namespace {

// Of the titles beginning with a text, this many are ranked with the names of the
// library's sets for the first screenful; the whole list ranks them all.
constexpr int titlesRanked = 500;

// The titles that are the text itself, in any case of its letters (at most `limit` of
// each case). They rank first, yet the titles read in title order may stop before
// them: "STRING…" and "String…" sort before "str".
std::vector<Row> titlesEqualTo(const RunRows& run, const QString& text, qint64 limit)
{
    const sqldialect::LikePattern like = sqldialect::startsWith(text);
    const QString literal = boundable(like.literal);
    std::vector<Row> out;
    if (literal.isEmpty())
        return out;
    // One statement for every case and center: a few rows each, where preparing a
    // statement apiece would cost more than reading them.
    QStringList members;
    QVariantList params;
    for (const QString& start : rangeStarts(literal)) {
        // Past its first four letters the title may have any case: between the rest in
        // capitals and the rest in small letters, as titles sort.
        const QString rest = literal.mid(start.size());
        const QString from = start + rest.toUpper();
        const QString end = start + rest.toLower() + QChar(1);
        for (const QString& table : catalogue::titleSearchTables()) {
            const Statement one = centertitles::inRange(table, from, end, like, limit);
            members << QStringLiteral("select * from (") + one.sql + QLatin1Char(')');
            params << one.params;
        }
    }
    run(Statement(members.join(QStringLiteral(" union all ")), params),
        [&](const RowView& row) { out.emplace_back(row.text(0), row.text(1)); });
    return out;
}

}  // namespace

std::optional<Rows> firstRows(SharedConnection& conn, const QString& text, int limit)
{
    const RunRows run = [&conn](const Statement& st, const std::function<void(const RowView&)>& each) {
        conn.forEachRow(st, each);
    };
    if (text.isEmpty() || !namesearch::hasNames(run))
        return byRanges(run, text, limit);
    std::optional<Rows> titles = byRanges(run, text, titlesRanked);
    if (!titles)
        return std::nullopt;
    QSet<QString> read;
    for (const ResultRecord& t : *titles)
        read.insert(t.code);
    for (Row& t : titlesEqualTo(run, text, limit))
        if (!read.contains(t.second))
            titles->push_back({std::move(t.first), std::move(t.second)});
    return namesearch::ranked(run, text, std::move(*titles), limit);
}

Rows allRows(const RunRows& run, const QString& text)
{
    std::optional<Rows> titles = byRanges(run, text, -1);
    if (!titles) {
        std::vector<Row> rows;
        run(wholeList(text), [&](const RowView& row) { rows.emplace_back(row.text(0), row.text(1)); });
        orderRows(rows);
        titles = toRows(rows, rows.size());
    }
    if (text.isEmpty() || !namesearch::hasNames(run))
        return std::move(*titles);
    return namesearch::ranked(run, text, std::move(*titles), -1);
}

Rows allRows(Database& db, const QString& text)
{
    return allRows([&db](const Statement& st,
                         const std::function<void(const RowView&)>& each) { db.forEachRow(st.sql, st.params, each); },
                   text);
}

Rows allRows(SharedConnection& conn, const QString& text)
{
    return allRows(
        [&conn](const Statement& st, const std::function<void(const RowView&)>& each) { conn.forEachRow(st, each); },
        text);
}

}  // namespace typeahead

TypeAheadReader::TypeAheadReader(QString contentPath, QString key, QObject* parent)
    : QObject(parent), path_(std::move(contentPath)), key_(std::move(key)), thread_([this] { run(); })
{
}

TypeAheadReader::~TypeAheadReader()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

int TypeAheadReader::request(const QString& text)
{
    std::lock_guard lock(mutex_);
    askedText_ = text;
    ++asked_;
    changed_.notify_all();
    return asked_;
}

std::optional<typeahead::Rows> TypeAheadReader::take(int request)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return done_ >= request || stopping_; });
    if (done_ != request || !answer_)
        return std::nullopt;
    std::optional<typeahead::Rows> out = std::move(answer_);
    answer_.reset();
    return out;
}

void TypeAheadReader::run()
{
    // Below the window's thread: with one core free, the keystroke's first screenful is
    // read and painted before the whole list goes on.
    lowerThisThread(5);
    std::shared_ptr<Database> db;
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || asked_ > done_; });
        if (stopping_)
            return;
        const int id = asked_;
        const QString text = askedText_;
        lock.unlock();
        std::optional<typeahead::Rows> rows;
        try {
            if (!db)
                db = Database::open(path_, key_);
            rows = typeahead::allRows(*db, text);
        } catch (const DatabaseError&) {
            rows.reset();  // the list keeps its first rows
        }
        lock.lock();
        done_ = id;
        answer_ = id == asked_ ? std::move(rows) : std::nullopt;
        changed_.notify_all();
        if (id == asked_)
            emit ready(id);
    }
}
