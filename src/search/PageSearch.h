#pragma once

#include "data/Keys.h"
#include "state/ResultRecord.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class SharedConnection;

// The pages whose text holds what was typed, ranked: the search inside every page of the
// library and of its imported sets, from each center's trigram index of page texts.
// What was typed is words (all must occur, in any order) and "phrases in quotes"; it is
// never read as the index's own query language, so quotes left open, lone operators and
// control characters are only text.
namespace pagesearch {

// What was typed, as the terms searched: folded as the page texts are, a phrase one term.
// A text beginning with a word and a colon ("py: gather") may name the sets searched:
// those with a word of their title beginning with it; where none has, the text is
// searched as it stands ("std::vector", "http:" are words).
struct Query {
    QStringList terms;
    QString scope;  // the word before the colon, folded; empty: every set
    // Whether the text searches pages: a term long enough for the index (three
    // characters), or a Chinese word of two (found by reading the texts), or a scope
    // (alone, it asks which sets it names). Words of one or two letters alone search
    // names only.
    bool searchesPages() const;
};
Query parse(const QString& typed, bool scoped = true);

struct PageRow {
    ResultRecord record;  // its title, code and set
    QStringList words;    // the terms it holds
    bool isSet = false;   // a set a scope names (what was typed was that scope alone)
    QString passage;      // a line of its text around the words
    // Where the terms stand in `passage`, as (start, length): to be emphasised.
    std::vector<std::pair<int, int>> marks;
    // Which occurrence of the first term (from 0) the passage shows: the page opens there.
    int occurrence = 0;
};

struct Options {
    QStringList centers;        // the tables of the centers searched; empty: every center
    qint64 firstAnswerMs = 30;  // the reading before the first answer
};

// The pages holding every term: those whose title holds them all, then those one of
// whose names (a heading, an index term, a declaration) does, at most `limit`; then at
// most `limit` more, ranked by their texts: the terms standing close together first,
// the reference before the tutorial and the change log, then by the terms' counts over
// the page's length. Where more pages may hold the terms than can be read at once,
// `early` gets a first answer within tens of milliseconds, and the rest is read (a
// bounded share of it) and ranked after it: the rows the first answer found by title
// stay first, the others are ranked anew.
std::vector<PageRow> find(SharedConnection& conn, const QString& typed, int limit, const Options& options = {},
                          const std::function<void(const std::vector<PageRow>&)>& early = {});

// The passage of a folded page text around the terms (at most about `width` characters),
// with the terms' places in it; empty when the text does not hold every term.
PageRow passageOf(const QString& foldedText, const QStringList& terms, int width = 120);

}  // namespace pagesearch

// Reads the pages holding what was typed on a thread of its own, with its own
// connection to the library, so that typing never waits for them. Only the latest
// request is read: a read under way stops when a later one is asked for, or when the
// window closes (which does not wait for it); `ready(request)` tells the window's
// thread of the first answer and again of the whole one (once when they are the same).
class PageSearchReader : public QObject {
    Q_OBJECT
public:
    // The page cache of the reader's connection: it reads each page once a search.
    static constexpr int cacheKiB = 2048;

    PageSearchReader(QString dataRoot, Keys keys, int rows, QObject* parent = nullptr);
    ~PageSearchReader() override;

    int request(const QString& text, const pagesearch::Options& options = {});
    struct Answer {
        std::vector<pagesearch::PageRow> rows;
        bool whole = true;  // false: a first answer, the whole one follows
    };
    // The latest answer to `request` (waiting for one if there is none yet); nothing
    // when the request was dropped for a later one or its answer was taken.
    std::optional<Answer> take(int request);

signals:
    void ready(int request);

private:
    // What the thread and the window share: it outlives the reader while a read ends.
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        int asked = 0;
        QString askedText;
        pagesearch::Options askedOptions;
        int done = 0;      // the last request read whole
        int answered = 0;  // the request `answer` is of
        std::optional<Answer> answer;
        bool stopping = false;
        int reading = 0;                // the request being read; 0: none
        std::atomic<bool> stop{false};  // the read under way ends
    };
    static void run(std::shared_ptr<Shared> shared, QString dataRoot, Keys keys, int rows, PageSearchReader* reader);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};
