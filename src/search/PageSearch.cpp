#include "search/PageSearch.h"

#include "common/ErrorLog.h"
#include "common/FoldText.h"
#include "common/SearchText.h"
#include "data/Catalogue.h"
#include "data/DataFiles.h"
#include "data/PageTextIndex.h"
#include "data/SharedConnection.h"
#include "search/NameSearch.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>

namespace pagesearch {

namespace {

constexpr qsizetype shortest = 3;         // the index's trigrams
constexpr int candidatesPerCenter = 400;  // by bm25, before titles and places rank them
constexpr int occurrencesRead = 200;      // of a term in a page, when placing the terms

// The shortest stretch of `text` that holds every term, as (start, end).
std::optional<std::pair<qsizetype, qsizetype>> closest(const QString& text, const QStringList& terms)
{
    std::vector<std::vector<qsizetype>> at(size_t(terms.size()));
    for (qsizetype t = 0; t < terms.size(); ++t) {
        for (qsizetype from = text.indexOf(terms[t]); from >= 0 && at[size_t(t)].size() < size_t(occurrencesRead);
             from = text.indexOf(terms[t], from + 1))
            at[size_t(t)].push_back(from);
        if (at[size_t(t)].empty())
            return std::nullopt;
    }
    std::optional<std::pair<qsizetype, qsizetype>> best;
    for (const qsizetype anchor : at.front()) {
        qsizetype start = anchor, end = anchor + terms.front().size();
        for (size_t t = 1; t < at.size(); ++t) {
            // The occurrence of this term nearest the first term's.
            const auto& places = at[t];
            auto it = std::lower_bound(places.begin(), places.end(), anchor);
            qsizetype pick = it == places.end() ? places.back() : *it;
            if (it != places.begin() && (it == places.end() || anchor - *(it - 1) < *it - anchor))
                pick = *(it - 1);
            start = std::min(start, pick);
            end = std::max(end, pick + terms[qsizetype(t)].size());
        }
        if (!best || end - start < best->second - best->first)
            best = std::pair{start, end};
    }
    return best;
}

struct Candidate {
    PageRow row;
    QString table;
    bool inTitle = false;
    double score = 0;     // bm25: the lower, the better
    qsizetype span = -1;  // the stretch holding every term; -1 unknown
};

}  // namespace

bool Query::searchesPages() const
{
    return std::any_of(terms.begin(), terms.end(), [](const QString& t) { return t.size() >= shortest; });
}

Query parse(const QString& typed)
{
    // Quotes pair into phrases; one left open takes the rest. Everything else is words.
    const QString text = searchtext::clean(typed);
    Query q;
    QString word;
    bool inPhrase = false;
    const auto keep = [&] {
        const QString t = foldtext::fold(inPhrase ? word.simplified() : word);
        if (!t.isEmpty() && !q.terms.contains(t))
            q.terms << t;
        word.clear();
    };
    for (const QChar c : text) {
        const bool quote = c == QLatin1Char('"') || c == QChar(0x201c) || c == QChar(0x201d) || c == QChar(0xff02);
        if (quote) {
            keep();
            inPhrase = !inPhrase;
        } else if (c.isSpace() && !inPhrase) {
            keep();
        } else {
            word += c;
        }
    }
    keep();
    // A term inside a longer one adds nothing ("vector" of "std::vector").
    QStringList kept;
    for (const QString& t : std::as_const(q.terms))
        if (std::none_of(q.terms.begin(), q.terms.end(), [&](const QString& o) { return o != t && o.contains(t); }))
            kept << t;
    q.terms = kept;
    return q;
}

PageRow passageOf(const QString& foldedText, const QStringList& terms, int width)
{
    PageRow out;
    auto span = closest(foldedText, terms);
    if (!span)
        return out;
    // Words far apart: the line around the first of them.
    if (span->second - span->first > width)
        span = std::pair{span->first, span->first + terms.front().size()};
    const qsizetype middle = (span->first + span->second) / 2;
    qsizetype from = std::max<qsizetype>(0, std::min(span->first, middle - width / 2));
    // Begin and end at a blank where one is near.
    if (from > 0)
        if (const qsizetype blank = foldedText.indexOf(QLatin1Char(' '), from); blank >= 0 && blank < span->first)
            from = blank + 1;
    qsizetype to = std::min(foldedText.size(), std::max(span->second, from + width));
    if (to < foldedText.size())
        if (const qsizetype blank = foldedText.lastIndexOf(QLatin1Char(' '), to); blank > span->second)
            to = blank;
    QString raw = foldedText.mid(from, to - from);
    // One line: line breaks and runs of blanks are one blank, the terms' places kept.
    QString line;
    std::vector<int> mapped(size_t(raw.size()) + 1, 0);
    for (qsizetype i = 0; i < raw.size(); ++i) {
        mapped[size_t(i)] = int(line.size());
        const QChar c = raw.at(i);
        if (c.isSpace()) {
            if (!line.isEmpty() && !line.endsWith(QLatin1Char(' ')))
                line += QLatin1Char(' ');
        } else {
            line += c;
        }
    }
    mapped[size_t(raw.size())] = int(line.size());
    const QString before = from > 0 ? QStringLiteral("…") : QString();
    out.passage = before + line.trimmed() + (to < foldedText.size() ? QStringLiteral("…") : QString());
    const int shift = int(before.size());
    for (const QString& t : terms)
        for (qsizetype at = raw.indexOf(t); at >= 0; at = raw.indexOf(t, at + t.size())) {
            const int start = mapped[size_t(at)] + shift;
            const int end = mapped[size_t(std::min(at + t.size(), raw.size()))] + shift;
            out.marks.emplace_back(start, end - start);
        }
    std::sort(out.marks.begin(), out.marks.end());
    return out;
}

std::vector<PageRow> find(SharedConnection& conn, const QString& typed, int limit)
{
    const Query q = parse(typed);
    if (!q.searchesPages() || limit <= 0)
        return {};
    // Every long term's trigrams, all of them: the index gives the pages that may hold
    // every term; the page's text then says.
    QStringList all;
    for (const QString& t : q.terms)
        if (t.size() >= shortest)
            all << QLatin1Char('(') + pagetextindex::trigramQuery(t) + QLatin1Char(')');
    const QString match = all.join(QStringLiteral(" AND "));
    std::vector<Candidate> found;
    for (const Center& center : catalogue::centers()) {
        if (center.searchFile.isEmpty())
            continue;
        const DataFile& file = datafiles::searchOf(center.table);
        if (!QFileInfo::exists(conn.pathOf(file)))
            continue;  // a center without its search file: told where the program starts
        const QString index = pagetextindex::tableOf(center.table);
        try {
            conn.forEachRow(
                Statement(QStringLiteral("select t.xxbh, t.name, t.fname, bm25(%1) from %1 join %2 t on t.rowid = "
                                         "%1.rowid where %1 match ? order by bm25(%1) limit %3")
                              .arg(index, center.table)
                              .arg(candidatesPerCenter),
                          {match})
                    .on(file),
                [&](const RowView& row) {
                    Candidate c;
                    c.row.record = {row.text(1), row.text(0).trimmed()};
                    c.table = center.table;
                    const QString folded = row.text(2);
                    c.inTitle = std::all_of(q.terms.begin(), q.terms.end(),
                                            [&](const QString& t) { return folded.contains(t); });
                    c.score = row.text(3).toDouble();
                    found.push_back(std::move(c));
                });
        } catch (const DatabaseError& e) {
            if (e.stopped())
                throw;
            // A center without its index, or a damaged one: its pages are left out, said once.
            errorlog::report(QStringLiteral("页面检索"), e.message());
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        if (a.inTitle != b.inTitle)
            return a.inTitle;
        return a.score < b.score;
    });
    // The best of them read whole: each page's text says whether it holds every term,
    // where they stand closest, and the line shown.
    std::vector<Candidate> read;
    const namesearch::RunRows run = [&conn](const Statement& st, const std::function<void(const RowView&)>& each) {
        conn.forEachRow(st, each);
    };
    namesearch::RecordTitles setTitles(run);
    for (Candidate& c : found) {
        if (read.size() >= size_t(limit) * 3)
            break;
        QString text;
        try {
            conn.forEachRow(
                Statement(QStringLiteral("select mark from %1 where xxbh = ?").arg(c.table), {c.row.record.code})
                    .on(datafiles::searchOf(c.table)),
                [&](const RowView& row) { text = row.text(0); });
        } catch (const DatabaseError& e) {
            if (e.stopped())
                throw;
            errorlog::report(QStringLiteral("页面检索"), e.message());
            continue;
        }
        const auto span = closest(text, q.terms);
        if (!span)
            continue;  // the trigrams, not the words
        c.span = span->second - span->first;
        PageRow shown = passageOf(text, q.terms);
        c.row.passage = shown.passage;
        c.row.marks = shown.marks;
        // The set: the record at the top of its branch (none for the set's own start).
        if (const QString top = c.row.record.code.left(8); top != c.row.record.code) {
            try {
                c.row.record.set = setTitles.of(top);
            } catch (const DatabaseError& e) {
                if (e.stopped())
                    throw;  // the row goes without its set's title otherwise
            }
        }
        read.push_back(std::move(c));
    }
    // Words standing together (within a line's length) before words apart.
    constexpr qsizetype together = 80;
    std::stable_sort(read.begin(), read.end(), [&](const Candidate& a, const Candidate& b) {
        if (a.inTitle != b.inTitle)
            return a.inTitle;
        const bool closeA = a.span <= together, closeB = b.span <= together;
        if (closeA != closeB)
            return closeA;
        return a.score < b.score;
    });
    std::vector<PageRow> out;
    for (Candidate& c : read) {
        if (out.size() >= size_t(limit))
            break;
        out.push_back(std::move(c.row));
    }
    return out;
}

}  // namespace pagesearch

PageSearchReader::PageSearchReader(QString dataRoot, Keys keys, int rows, QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>()),
      thread_(run, shared_, std::move(dataRoot), std::move(keys), rows, this)
{
}

PageSearchReader::~PageSearchReader()
{
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;  // from here on the thread does not touch the reader
        shared_->stop = true;      // and its read under way ends at once
    }
    shared_->changed.notify_all();
    thread_.join();
}

int PageSearchReader::request(const QString& text)
{
    std::lock_guard lock(shared_->mutex);
    shared_->askedText = text;
    ++shared_->asked;
    if (shared_->reading != 0)
        shared_->stop = true;  // an earlier text's read is of no use now
    shared_->changed.notify_all();
    return shared_->asked;
}

std::optional<std::vector<pagesearch::PageRow>> PageSearchReader::take(int request)
{
    Shared& s = *shared_;
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&] { return s.done >= request || s.stopping; });
    if (s.done != request || !s.answer)
        return std::nullopt;
    std::optional<std::vector<pagesearch::PageRow>> out = std::move(s.answer);
    s.answer.reset();
    return out;
}

void PageSearchReader::run(std::shared_ptr<Shared> shared, QString dataRoot, Keys keys, int rows,
                           PageSearchReader* reader)
{
    Shared& s = *shared;
    std::unique_ptr<SharedConnection> conn;
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.changed.wait(lock, [&] { return s.stopping || s.asked > s.done; });
        if (s.stopping)
            return;
        const int id = s.asked;
        const QString text = s.askedText;
        s.reading = id;
        s.stop = false;
        lock.unlock();
        std::vector<pagesearch::PageRow> found;
        try {
            if (!conn) {
                conn = std::make_unique<SharedConnection>(dataRoot, keys);
                conn->stopWhen(&s.stop);
            }
            found = pagesearch::find(*conn, text, rows);
        } catch (const DatabaseError& e) {
            if (!s.stop)
                errorlog::report(QStringLiteral("页面检索"), e.message());  // the list keeps its name rows
        } catch (const std::exception& e) {
            errorlog::report(QStringLiteral("页面检索"), QString::fromLocal8Bit(e.what()));
        }
        lock.lock();
        s.reading = 0;
        if (s.stopping)
            return;
        s.done = id;
        s.answer = id == s.asked ? std::optional(std::move(found)) : std::nullopt;
        s.changed.notify_all();
        if (id == s.asked)
            emit reader->ready(id);  // under the lock: the reader cannot be going meanwhile
    }
}
