#pragma once

#include "data/Keys.h"
#include "state/ResultRecord.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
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

// Reads the pages holding what was typed on a thread of its own, with its own
// connection to the library, so that typing never waits for them. Only the latest
// request is read: a read under way stops when a later one is asked for, or when the
// window closes (which does not wait for it); `ready(request)` tells the window's thread.
class PageSearchReader : public QObject {
    Q_OBJECT
public:
    PageSearchReader(QString dataRoot, Keys keys, int rows, QObject* parent = nullptr);
    ~PageSearchReader() override;

    int request(const QString& text);
    // The rows of `request` once read (waiting for them if need be); nothing when the
    // request was dropped for a later one.
    std::optional<std::vector<pagesearch::PageRow>> take(int request);

signals:
    void ready(int request);

private:
    // What the thread and the window share: it outlives the reader while a read ends.
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        int asked = 0;
        QString askedText;
        int done = 0;
        std::optional<std::vector<pagesearch::PageRow>> answer;
        bool stopping = false;
        int reading = 0;                // the request being read; 0: none
        std::atomic<bool> stop{false};  // the read under way ends
    };
    static void run(std::shared_ptr<Shared> shared, QString dataRoot, Keys keys, int rows, PageSearchReader* reader);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};
