#pragma once

#include "data/Database.h"
#include "data/Statement.h"
#include "search/ResultList.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

class SharedConnection;

// The search view's type-ahead: the titles of six centers beginning with the typed
// text, in title order, each (title, code) once.
namespace typeahead {

using Rows = ResultRecords;

// The statement of the whole list: one "union all" over the six centers.
Statement wholeList(const QString& text);
// The rows of that statement in title order (the order the engine compares titles
// in: by code point), then code, each pair once.
Rows ordered(const QueryResult& rows);

// The first `limit` rows of the whole list, read through each center's title index
// (title, code) in order, one range of titles after another: a screenful costs a
// few index lookups however long the list. Nothing when a center has no such index.
// Once the library holds imported sets, their names join the titles and the list is
// ranked (see namesearch).
std::optional<Rows> firstRows(SharedConnection& conn, const QString& text, int limit);

// The whole list, read the same way (each center's index in order, merged), or by the
// whole-list statement and a sort where the indexes are missing; ranked with the names
// as the first rows are.
Rows allRows(Database& db, const QString& text);
Rows allRows(SharedConnection& conn, const QString& text);

}  // namespace typeahead

// Reads whole lists on a thread of its own, with its own handle on the content file,
// so that the window goes on taking keys while a long list is read and ordered.
// Only the latest request is read; `ready(request)` tells the window's thread.
class TypeAheadReader : public QObject {
    Q_OBJECT
public:
    TypeAheadReader(QString contentPath, QString key, QObject* parent = nullptr);
    ~TypeAheadReader() override;

    // Asks for the whole list of `text`; gives the request's number.
    int request(const QString& text);
    // The rows of `request` once read (waiting for them if need be); nothing when the
    // request was dropped for a later one or could not be read.
    std::optional<typeahead::Rows> take(int request);

signals:
    void ready(int request);

private:
    void run();

    const QString path_;
    const QString key_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int asked_ = 0;  // the latest request
    QString askedText_;
    int done_ = 0;  // the latest request answered (or dropped)
    std::optional<typeahead::Rows> answer_;
    QString error_;
    bool stopping_ = false;
    std::thread thread_;
};
