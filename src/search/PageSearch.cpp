#include "search/PageSearch.h"

#include "common/ErrorLog.h"
#include "common/FoldText.h"
#include "common/FreedMemory.h"
#include "common/Ideographs.h"
#include "common/SearchText.h"
#include "common/ThreadPriority.h"
#include "data/Catalogue.h"
#include "data/DataFiles.h"
#include "data/NameIndex.h"
#include "data/PageTextIndex.h"
#include "data/SharedConnection.h"
#include "search/NameSearch.h"

#include <QFileInfo>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <optional>
#include <map>
#include <set>

namespace pagesearch {

namespace {

constexpr qsizetype shortest = 3;     // the index's trigrams
constexpr int occurrencesRead = 200;  // of a term in a page, when placing the terms

// Where the terms stand in a page's text.
struct Places {
    std::pair<qsizetype, qsizetype> span;  // the shortest stretch holding every term, as (start, end)
    int anchor = 0;                        // which occurrence of the first term begins it (from 0)
    std::vector<int> counts;               // each term's occurrences, at most `occurrencesRead`
};

// Nothing when the text does not hold every term.
std::optional<Places> placesOf(const QString& text, const QStringList& terms)
{
    std::vector<std::vector<qsizetype>> at(size_t(terms.size()));
    Places places;
    for (qsizetype t = 0; t < terms.size(); ++t) {
        for (qsizetype from = text.indexOf(terms[t]); from >= 0 && at[size_t(t)].size() < size_t(occurrencesRead);
             from = text.indexOf(terms[t], from + 1))
            at[size_t(t)].push_back(from);
        if (at[size_t(t)].empty())
            return std::nullopt;
        places.counts.push_back(int(at[size_t(t)].size()));
    }
    std::optional<std::pair<qsizetype, qsizetype>> best;
    for (size_t a = 0; a < at.front().size(); ++a) {
        const qsizetype anchor = at.front()[a];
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
        if (!best || end - start < best->second - best->first) {
            best = std::pair{start, end};
            places.anchor = int(a);
        }
    }
    places.span = *best;
    return places;
}

}  // namespace

bool Query::searchesPages() const
{
    return !scope.isEmpty() || std::any_of(terms.begin(), terms.end(), [](const QString& t) {
        return t.size() >= shortest || (t.size() == 2 && isIdeographic(t.at(0)) && isIdeographic(t.at(1)));
    });
}

Query parse(const QString& typed, bool scoped)
{
    // Quotes pair into phrases; one left open takes the rest. Everything else is words.
    QString text = searchtext::clean(typed);
    Query q;
    if (scoped) {
        static const QRegularExpression scopeWord(QStringLiteral("^\\s*([^\\s:\"]+):(?!:)"));
        if (const QRegularExpressionMatch m = scopeWord.match(text); m.hasMatch()) {
            q.scope = foldtext::fold(m.captured(1));
            text = text.mid(m.capturedEnd());
        }
    }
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

namespace {

// The passage around the terms where `places` says they stand.
PageRow passageAt(const QString& foldedText, const QStringList& terms, const Places& places, int width = 120)
{
    PageRow out;
    out.occurrence = places.anchor;
    std::pair<qsizetype, qsizetype> span = places.span;
    // Words far apart: the line around the first of them.
    if (span.second - span.first > width)
        span = std::pair{span.first, span.first + terms.front().size()};
    // A few words before them, the rest after: a narrow list shows the words. (A Chinese
    // character takes the room of two Latin ones.)
    constexpr int leadIn = 24;
    qsizetype from = span.first;
    for (int room = leadIn; from > 0 && room > 0; --from)
        room -= isIdeographic(foldedText.at(from - 1)) ? 2 : 1;
    // Begin and end at a blank where one is near.
    if (from > 0)
        if (const qsizetype blank = foldedText.indexOf(QLatin1Char(' '), from); blank >= 0 && blank < span.first)
            from = blank + 1;
    qsizetype to = std::min(foldedText.size(), std::max(span.second, from + width));
    if (to < foldedText.size())
        if (const qsizetype blank = foldedText.lastIndexOf(QLatin1Char(' '), to); blank > span.second)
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

}  // namespace

PageRow passageOf(const QString& foldedText, const QStringList& terms, int width)
{
    const std::optional<Places> places = placesOf(foldedText, terms);
    return places ? passageAt(foldedText, terms, *places, width) : PageRow();
}

namespace {

constexpr int candidatesRead = 20000;                    // pages that may hold every term, at most, a center
constexpr int firstCandidates = 500;                     // and for the first answer
constexpr int titlesRead = 500;                          // titles holding every term's trigrams, at most, a center
constexpr int namesRead = 400;                           // records one of whose names holds every term, at most
constexpr int lengthsAsked = 4000;                       // candidates whose texts' lengths are asked, at most
constexpr int restPagesRead = 2500;                      // the pages read to rank the rest, at most
constexpr qint64 restCharactersRead = qint64(64) << 20;  // and the characters of their texts
constexpr qint64 restMs = 1500;                          // the reading after the first answer
constexpr qint64 scanMs = 5000;                          // reading texts where the index cannot help

// A center searched: the pages whose text may hold every term, as the index says.
struct Searched {
    const Center* center = nullptr;
    const DataFile* file = nullptr;
    std::vector<qint64> rowids;  // ascending
};

// Kinds of page a reader looks at last for a name: the tutorial after the reference,
// the change log and the index pages (lists of every name, "Index — genindex-G") after
// both.
int kindOf(const QString& foldedTitle)
{
    static const QStringList changes = {
        QStringLiteral("changelog"),    QStringLiteral("change log"), QStringLiteral("changes in"),
        QStringLiteral("release note"), QStringLiteral("what's new"), QStringLiteral("what\u2019s new"),
        QStringLiteral("whatsnew"),     QStringLiteral("migration"),  QStringLiteral("migrating"),
        QStringLiteral("更新日志"),     QStringLiteral("genindex")};
    if (foldedTitle == QLatin1String("index") || foldedTitle.startsWith(QLatin1String("index ")))
        return 2;
    static const QStringList lessons = {QStringLiteral("tutorial"),   QStringLiteral("getting started"),
                                        QStringLiteral("quickstart"), QStringLiteral("quick start"),
                                        QStringLiteral("howto"),      QStringLiteral("how to"),
                                        QStringLiteral("教程")};
    const auto any = [&](const QStringList& words) {
        return std::any_of(words.begin(), words.end(), [&](const QString& w) { return foldedTitle.contains(w); });
    };
    return any(changes) ? 2 : any(lessons) ? 1 : 0;
}

// The search of one text. Pages whose title, then one of whose names (headings, index
// terms, declarations), holds every term come first, in an order known before their
// texts are read; then the rest, ranked by what their texts say. Reading texts is the
// cost (every page is decrypted whole), so it goes in steps against the clock: what a
// first short step found is the first answer, and further steps only add rows below
// the first ones or rank the rest anew.
class Finder {
public:
    Finder(SharedConnection& conn, const QString& typed, int limit, Options options)
        : conn_(conn), typed_(typed), q_(parse(typed)), limit_(limit), options_(std::move(options)), titles_(run_)
    {
        clock_.start();
    }

    std::vector<PageRow> find(const std::function<void(const std::vector<PageRow>&)>& early)
    {
        for (const Center& center : catalogue::centers()) {
            if (center.searchFile.isEmpty()
                || (!options_.centers.isEmpty() && !options_.centers.contains(center.table)))
                continue;
            const DataFile& file = datafiles::searchOf(center.table);
            if (QFileInfo::exists(conn_.pathOf(file)))  // one without: told where the program starts
                searched_.push_back({&center, &file, {}});
        }
        if (!q_.scope.isEmpty()) {
            scopeSets();
            if (sets_.empty())
                q_ = parse(typed_, false);  // no set is so named: the text is words
            else if (q_.terms.isEmpty())
                return setRows();  // the sets it names, to choose from
        }
        if (!q_.searchesPages() || limit_ <= 0)
            return {};
        QStringList all;
        for (const QString& t : q_.terms)
            if (t.size() >= shortest)
                all << QLatin1Char('(') + pagetextindex::trigramQuery(t) + QLatin1Char(')');
        // Without a term the index can look up (a Chinese word of two characters), the
        // texts are read.
        match_ = all.join(QStringLiteral(" AND "));
        queueTitled();
        if (!read(options_.firstAnswerMs, true) && early && (!first_.empty() || !ranked_.empty()))
            early(rows());
        read(restMs, false);
        return rows();
    }

private:
    struct Page {
        size_t center = 0;  // in searched_
        qint64 rowid = 0;
        QString code;  // where the rowid is not known yet
        PageRow row;
        double score = 0;  // the higher, the better
        qsizetype span = -1;
        int kind = 0;
        bool inTitle = false;
    };

    struct Set {
        QString code, title;
        const Center* center;
    };

    // The sets (the records at the top of a center's branches) with a word of their
    // title beginning with the scope's word.
    void scopeSets()
    {
        for (const Searched& s : searched_) {
            const Center& center = *s.center;
            try {
                conn_.forEachRow(
                    Statement(
                        QStringLiteral("select xxbh, name, fname from %1 where length(rtrim(xxbh)) = 8 order by xxbh")
                            .arg(center.table))
                        .on(*s.file),
                    [&](const RowView& row) {
                        const QStringList words = row.text(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
                        if (std::any_of(words.begin(), words.end(), [&](const QString& w) {
                                return w.startsWith(q_.scope)
                                    || w.sliced(std::min<qsizetype>(1, w.size())).startsWith(q_.scope);
                            }))
                            sets_.push_back({row.text(0).trimmed(), row.text(1), &center});
                    });
            } catch (const DatabaseError& e) {
                if (e.stopped())
                    throw;
                errorlog::report(QStringLiteral("页面检索"), e.message());
            }
        }
    }

    std::vector<PageRow> setRows() const
    {
        std::vector<PageRow> out;
        for (const Set& set : sets_) {
            if (out.size() >= size_t(limit_))
                break;
            PageRow row;
            row.record = {set.title, set.code};
            row.isSet = true;
            out.push_back(std::move(row));
        }
        return out;
    }

    bool inScope(const QString& code) const
    {
        return sets_.empty()
            || std::any_of(sets_.begin(), sets_.end(), [&](const Set& s) { return code.startsWith(s.code); });
    }

    // The rows of the scope's sets in a center, ascending.
    std::vector<qint64> scopeRows(const Center& center, const DataFile& file)
    {
        std::vector<qint64> rowids;
        for (const Set& set : sets_)
            if (set.center == &center)
                conn_.forEachRow(
                    Statement(QStringLiteral("select rowid from %1 where xxbh >= ? and xxbh < ?").arg(center.table),
                              {set.code, set.code + QLatin1Char(':')})  // ':' follows the digits
                        .on(file),
                    [&](const RowView& row) { rowids.push_back(row.text(0).toLongLong()); });
        std::sort(rowids.begin(), rowids.end());
        return rowids;
    }

    // The pages of a center that may hold every term (as the index says), the first of
    // them by row where there are very many. A scope's sets are asked for within their
    // rows (a set's rows are written together), so that other sets' pages do not take
    // the places.
    void match(Searched& s, int most)
    {
        const Center& center = *s.center;
        const DataFile& file = *s.file;
        const QString index = pagetextindex::tableOf(center.table);
        std::vector<qint64> scope;
        qint64 from = 0, to = std::numeric_limits<qint64>::max();
        if (!sets_.empty()) {
            scope = scopeRows(center, file);
            if (scope.empty())
                return;
            from = scope.front();
            to = scope.back();
        }
        if (match_.isEmpty()) {
            s.rowids = scanned(center, file, from, to);
        } else {
            try {
                conn_.forEachRow(Statement(QStringLiteral("select rowid from %1 where %1 match ? and rowid between ? "
                                                          "and ? order by rowid limit %2")
                                               .arg(index)
                                               .arg(most),
                                           {match_, from, to})
                                     .on(file),
                                 [&](const RowView& row) { s.rowids.push_back(row.text(0).toLongLong()); });
            } catch (const DatabaseError& e) {
                if (e.stopped())
                    throw;
                // A center without its index, or a damaged one: its pages are read whole.
                errorlog::report(QStringLiteral("页面检索"), e.message());
                s.rowids = scanned(center, file, from, to);
            }
        }
        if (!sets_.empty()) {
            std::vector<qint64> both;
            std::set_intersection(s.rowids.begin(), s.rowids.end(), scope.begin(), scope.end(),
                                  std::back_inserter(both));
            s.rowids.swap(both);
        }
    }

    // The pages whose text holds every term, read in slices of rows until the time for
    // reading is spent: a library of hundreds of thousands of pages is not read whole
    // for a word the index cannot look up.
    std::vector<qint64> scanned(const Center& center, const DataFile& file, qint64 first, qint64 last)
    {
        constexpr qint64 slice = 2000;
        std::vector<qint64> rowids;
        QString sql = QStringLiteral("select rowid from %1 where rowid > ? and rowid <= ?").arg(center.table);
        QVariantList terms;
        for (const QString& t : q_.terms) {
            sql += QStringLiteral(" and instr(mark, ?) > 0");
            terms << t;
        }
        try {
            conn_.forEachRow(Statement(QStringLiteral("select max(rowid) from %1").arg(center.table)).on(file),
                             [&](const RowView& row) { last = std::min(last, row.text(0).toLongLong()); });
            for (qint64 from = std::max<qint64>(first, 1) - 1; from < last && clock_.elapsed() < scanMs; from += slice)
                conn_.forEachRow(
                    Statement(sql + QStringLiteral(" order by rowid"), QVariantList{from, from + slice} + terms)
                        .on(file),
                    [&](const RowView& row) { rowids.push_back(row.text(0).toLongLong()); });
        } catch (const DatabaseError& e) {
            if (e.stopped())
                throw;
            errorlog::report(QStringLiteral("页面检索"), e.message());
        }
        return rowids;
    }

    // The pages whose title holds every term: the title itself first, then titles
    // beginning with the words, then the shortest; the change log last.
    void queueTitled()
    {
        if (match_.isEmpty())
            return;  // the texts' reading finds them
        const QString words = q_.terms.join(QLatin1Char(' '));
        // A few trigrams of each term: a title is short, and read to see whether it
        // holds the terms; each trigram more costs a merge of its pages.
        QStringList some;
        for (const QString& t : q_.terms)
            if (t.size() >= shortest)
                some << QLatin1Char('(') + pagetextindex::trigramQuery(t, 3) + QLatin1Char(')');
        const QString match = some.join(QStringLiteral(" AND "));
        for (size_t i = 0; i < searched_.size(); ++i) {
            const Searched& s = searched_[i];
            const QString table = s.center->table, index = pagetextindex::tableOf(table, pagetextindex::Column::Title);
            try {
                conn_.forEachRow(
                    Statement(QStringLiteral("select t.rowid, t.fname from %1 t where t.rowid in (select rowid from "
                                             "%2 where %2 match ? limit %3)")
                                  .arg(table, index)
                                  .arg(titlesRead),
                              {match})
                        .on(*s.file),
                    [&](const RowView& row) {
                        const QString title = row.text(1).trimmed();
                        const qint64 rowid = row.text(0).toLongLong();
                        if (std::any_of(q_.terms.begin(), q_.terms.end(),
                                        [&](const QString& t) { return !title.contains(t); }))
                            return;
                        Page p;
                        p.center = i;
                        p.rowid = rowid;
                        const double quality = title == words ? 3 : title.startsWith(q_.terms.front()) ? 2 : 1;
                        p.score = quality * 1000 - double(std::min<qsizetype>(title.size(), 999));
                        p.kind = kindOf(title);
                        queue_.push_back(std::move(p));
                    });
            } catch (const DatabaseError& e) {
                if (e.stopped())
                    throw;
                errorlog::report(QStringLiteral("页面检索"), e.message());
            }
        }
        std::stable_sort(queue_.begin(), queue_.end(), [](const Page& a, const Page& b) {
            return a.kind != b.kind ? a.kind < b.kind : a.score > b.score;
        });
    }

    // After them, the pages one of whose names holds every term, the shortest name first.
    void queueNamed()
    {
        try {
            conn_.forEachRow(nameindex::reads::codesNamedHoldingAll(q_.terms, namesRead), [&](const RowView& row) {
                const QString code = row.text(0).trimmed();
                if (!inScope(code))
                    return;
                const Center* center = catalogue::centerOf(code);
                const auto s = std::find_if(searched_.begin(), searched_.end(),
                                            [&](const Searched& x) { return x.center == center; });
                if (s == searched_.end())
                    return;
                Page p;
                p.center = size_t(s - searched_.begin());
                p.code = code;
                queue_.push_back(std::move(p));
            });
        } catch (const DatabaseError& e) {
            if (e.stopped())
                throw;  // otherwise a library without imported sets: no names
        }
    }

    // Reads on until `ms` have passed, from the search's start for the first step (the
    // reader waits from the keystroke), from its own start for the next (or until the
    // bounds of the reading are reached); true when there was no more to read. The names
    // are looked up after the first step: their scan alone would take most of its time.
    bool read(qint64 ms, bool firstStep)
    {
        const qint64 until = (firstStep ? 0 : clock_.elapsed()) + ms;
        // A step reads one page at least: a first answer has a row where one is found.
        const int before = pagesRead_;
        const auto late = [&] { return pagesRead_ > before && clock_.elapsed() > until; };
        while (first_.size() < size_t(limit_)) {
            if (next_ == queue_.size()) {
                if (namesQueued_ || firstStep)
                    break;
                namesQueued_ = true;
                queueNamed();
                continue;
            }
            if (late())
                return false;
            Page p = queue_[next_++];
            if (p.rowid == 0)
                p.rowid = rowidOf(p.center, p.code);
            if (p.rowid != 0 && !taken_.contains({p.center, p.rowid}) && readPage(p)) {
                taken_.insert({p.center, p.rowid});
                first_.push_back(std::move(p));
            }
        }
        // Pages the rest had read that a name put among the first.
        std::erase_if(ranked_, [&](const Page& p) { return taken_.contains({p.center, p.rowid}); });
        // The first step asks the index for a few candidates a center, the next for all.
        if (const int wanted = firstStep ? firstCandidates : candidatesRead; matchedUpTo_ < wanted) {
            matchedUpTo_ = wanted;
            queueRest(wanted);
        }
        for (; restNext_ < rest_.size(); ++restNext_) {
            if (late() || pagesRead_ >= restPagesRead || charactersRead_ > restCharactersRead)
                return false;
            Page p;
            p.center = rest_[restNext_].first;
            p.rowid = rest_[restNext_].second;
            if (taken_.contains({p.center, p.rowid}) || !restRead_.insert({p.center, p.rowid}).second)
                continue;
            if (readPage(p))
                ranked_.push_back(std::move(p));
        }
        return namesQueued_ || first_.size() >= size_t(limit_);
    }

    qint64 rowidOf(size_t center, const QString& code)
    {
        qint64 rowid = 0;
        const QString table = searched_[center].center->table;
        conn_.forEachRow(Statement(QStringLiteral("select rowid from %1 where xxbh = ?").arg(table), {code})
                             .on(*searched_[center].file),
                         [&](const RowView& row) { rowid = row.text(0).toLongLong(); });
        return rowid;
    }

    // The other candidates, the shortest texts first where there are few enough to ask
    // their lengths (without reading them): the first answer has rows sooner, and of
    // pages alike the short one says more. Otherwise in an order any beginning of which
    // is spread over all of them (every set has its say when only some are read):
    // bit-reversed positions.
    void queueRest(int perCenter)
    {
        bool complete = true;
        for (Searched& s : searched_) {
            s.rowids.clear();
            match(s, perCenter);
            complete = complete && qsizetype(s.rowids.size()) < perCenter;
        }
        if (complete)
            matchedUpTo_ = candidatesRead;  // there are no more
        rest_.clear();
        restNext_ = 0;
        std::vector<std::pair<size_t, qint64>> all;
        for (size_t i = 0; i < searched_.size(); ++i)
            for (const qint64 rowid : searched_[i].rowids)
                if (!taken_.contains({i, rowid}))
                    all.emplace_back(i, rowid);
        if (all.size() <= size_t(lengthsAsked) && !match_.isEmpty()) {
            std::map<std::pair<size_t, qint64>, qint64> lengths;
            for (size_t i = 0; i < searched_.size(); ++i) {
                const QString table = searched_[i].center->table, index = pagetextindex::tableOf(table);
                try {
                    // The same candidates as the index gave them.
                    conn_.forEachRow(Statement(QStringLiteral("select rowid, octet_length(mark) from %1 where rowid in "
                                                              "(select rowid from %2 where %2 match ? order by rowid "
                                                              "limit %3)")
                                                   .arg(table, index)
                                                   .arg(perCenter),
                                               {match_})
                                         .on(*searched_[i].file),
                                     [&](const RowView& row) {
                                         lengths[{i, row.text(0).toLongLong()}] = row.text(1).toLongLong();
                                     });
                } catch (const DatabaseError& e) {
                    if (e.stopped())
                        throw;  // otherwise in the order found
                }
            }
            std::stable_sort(all.begin(), all.end(), [&](const auto& a, const auto& b) {
                const auto x = lengths.find(a), y = lengths.find(b);
                return (x == lengths.end() ? 0 : x->second) < (y == lengths.end() ? 0 : y->second);
            });
            rest_ = std::move(all);
            return;
        }
        int bits = 0;
        while ((size_t(1) << bits) < all.size())
            ++bits;
        rest_.reserve(all.size());
        for (size_t i = 0; i < (size_t(1) << bits); ++i) {
            size_t r = 0;
            for (int b = 0; b < bits; ++b)
                if (i & (size_t(1) << b))
                    r |= size_t(1) << (bits - 1 - b);
            if (r < all.size())
                rest_.push_back(all[r]);
        }
    }

    // Reads a page: whether it holds every term, where, and its row; its score by the
    // terms' counts over its length (bm25's shape; each term weighs as much).
    bool readPage(Page& p)
    {
        const Searched& s = searched_[p.center];
        QString text, code, title;
        conn_.forEachRow(
            Statement(QStringLiteral("select xxbh, name, fname, mark from %1 where rowid = ?").arg(s.center->table),
                      {p.rowid})
                .on(*s.file),
            [&](const RowView& row) {
                code = row.text(0).trimmed();
                title = row.text(1);
                const QString folded = row.text(2);
                p.kind = std::max(p.kind, kindOf(folded));
                p.inTitle =
                    std::all_of(q_.terms.begin(), q_.terms.end(), [&](const QString& t) { return folded.contains(t); });
                text = row.text(3);
            });
        ++pagesRead_;
        charactersRead_ += text.size();
        if (!inScope(code))
            return false;
        const std::optional<Places> places = placesOf(text, q_.terms);
        if (!places)
            return false;  // the trigrams, not the words
        p.span = places->span.second - places->span.first;
        constexpr double k1 = 1.2, b = 0.75, usualLength = 5000;
        double score = 0;
        for (const int count : places->counts)
            score += count * (k1 + 1) / (count + k1 * (1 - b + b * double(text.size()) / usualLength));
        if (p.score == 0)
            p.score = score;
        PageRow shown = passageAt(text, q_.terms, *places);
        p.row.passage = shown.passage;
        p.row.marks = shown.marks;
        p.row.occurrence = shown.occurrence;
        p.row.record = {title, code};
        p.row.words = q_.terms;
        // The set: the record at the top of its branch (none for the set's own start).
        if (const QString top = code.left(8); top != code) {
            try {
                p.row.record.set = titles_.of(top);
            } catch (const DatabaseError& e) {
                if (e.stopped())
                    throw;  // the row goes without its set's title otherwise
            }
        }
        return true;
    }

    // The first rows as they were found, then the rest: titles holding the words (those
    // the first rows had no room for, or all where the texts were read whole), words
    // standing together (within a line's length) before words apart, the reference
    // before the tutorial and the change log, then by score.
    std::vector<PageRow> rows()
    {
        constexpr qsizetype together = 80;
        std::stable_sort(ranked_.begin(), ranked_.end(), [&](const Page& a, const Page& b) {
            if (a.inTitle != b.inTitle)
                return a.inTitle;
            const bool closeA = a.span <= together, closeB = b.span <= together;
            if (closeA != closeB)
                return closeA;
            if (a.kind != b.kind)
                return a.kind < b.kind;
            return a.score > b.score;
        });
        std::vector<PageRow> out;
        for (const Page& p : first_)
            out.push_back(p.row);
        for (const Page& p : ranked_) {
            if (out.size() >= first_.size() + size_t(limit_))
                break;
            out.push_back(p.row);
        }
        return out;
    }

    SharedConnection& conn_;
    QString typed_;
    Query q_;
    int limit_;
    Options options_;
    std::vector<Set> sets_;  // those a scope names
    QString match_;
    std::vector<Searched> searched_;
    std::vector<Page> queue_;  // the pages found by title or name, in order, not read yet
    size_t next_ = 0;
    bool namesQueued_ = false;
    std::vector<Page> first_;  // those read that hold every term
    std::set<std::pair<size_t, qint64>> taken_;
    int matchedUpTo_ = 0;  // candidates asked of the index, a center
    std::set<std::pair<size_t, qint64>> restRead_;
    std::vector<std::pair<size_t, qint64>> rest_;
    size_t restNext_ = 0;
    std::vector<Page> ranked_;
    const namesearch::RunRows run_ = [this](const Statement& st, const std::function<void(const RowView&)>& each) {
        conn_.forEachRow(st, each);
    };
    namesearch::RecordTitles titles_;
    QElapsedTimer clock_;
    int pagesRead_ = 0;
    qint64 charactersRead_ = 0;
};

}  // namespace

std::vector<PageRow> find(SharedConnection& conn, const QString& typed, int limit, const Options& options,
                          const std::function<void(const std::vector<PageRow>&)>& early)
{
    if (!parse(typed).searchesPages() || limit <= 0)
        return {};
    return Finder(conn, typed, limit, options).find(early);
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

int PageSearchReader::request(const QString& text, const pagesearch::Options& options)
{
    std::lock_guard lock(shared_->mutex);
    shared_->askedText = text;
    shared_->askedOptions = options;
    ++shared_->asked;
    if (shared_->reading != 0)
        shared_->stop = true;  // an earlier text's read is of no use now
    shared_->changed.notify_all();
    return shared_->asked;
}

std::optional<PageSearchReader::Answer> PageSearchReader::take(int request)
{
    Shared& s = *shared_;
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&] { return s.done >= request || s.answered >= request || s.stopping; });
    if (s.answered != request || !s.answer)
        return std::nullopt;
    std::optional<Answer> out = std::move(s.answer);
    s.answer.reset();
    return out;
}

void PageSearchReader::run(std::shared_ptr<Shared> shared, QString dataRoot, Keys keys, int rows,
                           PageSearchReader* reader)
{
    Shared& s = *shared;
    // Below the window's thread: on a busy machine the keystrokes' rows come first.
    lowerThisThread(5);
    std::unique_ptr<SharedConnection> conn;
    std::unique_lock lock(s.mutex);
    // Under the lock: the reader cannot be going meanwhile.
    const auto answer = [&](int id, std::vector<pagesearch::PageRow> found, bool whole) {
        s.answered = id;
        s.answer = Answer{std::move(found), whole};
        s.changed.notify_all();
        emit reader->ready(id);
    };
    for (;;) {
        s.changed.wait(lock, [&] { return s.stopping || s.asked > s.done; });
        if (s.stopping)
            return;
        const int id = s.asked;
        const QString text = s.askedText;
        const pagesearch::Options options = s.askedOptions;
        s.reading = id;
        s.stop = false;
        lock.unlock();
        std::vector<pagesearch::PageRow> found;
        const auto early = [&](const std::vector<pagesearch::PageRow>& first) {
            std::lock_guard hold(s.mutex);
            if (!s.stopping && s.asked == id)
                answer(id, first, false);
        };
        try {
            if (!conn) {
                conn = std::make_unique<SharedConnection>(dataRoot, keys);
                conn->stopWhen(&s.stop);
                // Pages are read once a search: the window's memory does not keep them.
                conn->setCacheSize(cacheKiB);
            }
            found = pagesearch::find(*conn, text, rows, options, early);
        } catch (const DatabaseError& e) {
            if (!s.stop)
                errorlog::report(QStringLiteral("页面检索"), e.message());  // the list keeps its name rows
        } catch (const std::exception& e) {
            errorlog::report(QStringLiteral("页面检索"), QString::fromLocal8Bit(e.what()));
        }
        // The texts read are let go; the thread's heap keeps their space otherwise.
        giveBackFreedMemory();
        lock.lock();
        s.reading = 0;
        if (s.stopping)
            return;
        s.done = id;
        if (id == s.asked)
            answer(id, std::move(found), true);
        else
            s.changed.notify_all();
    }
}
