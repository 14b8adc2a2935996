#pragma once

#include "data/Statement.h"

#include <QString>
#include <QStringList>
#include <memory>

class Database;
class SharedConnection;

// The names an imported documentation set gives its pages: the terms of its own index
// (a Devhelp book's keywords, the entries of index pages), each with the record and
// the place in its page it names, kept per set so that a name never mixes two sets.
// The search view finds them by their beginning or by the beginning of a qualified
// part ("push_back" in "std::vector::push_back"); the records' titles are found in the
// centers, and only their qualified parts are kept here.
//
// In the content file:
//   orlune_names (id, branch, xxbh, name, anchor, title, weight): one row per name;
//     `title` is 1 for a record's own title (every record of a set has one); `weight`
//     is how many pages of the set link the record's page, what a reader most likely
//     means among names alike.
//   orlune_name_keys (key, part, popularity, length, name): the folded name (part 0)
//     and each folded qualified part (part 1) of a name, with the popularity and the
//     length of the whole name, the order names alike are ranked in.
namespace nameindex {

// Creates the tables and their indexes where they are missing.
void create(Database& db, const QString& schema = QStringLiteral("main"));
// Names alike rank by how many pages of their set link them, in steps that double: a
// name linked from ten pages before one linked from two, not before one linked from
// eleven.
int popularity(int weight);

// Whether the connection's content file holds any name.
bool present(Database& db);

// The qualified parts of a name: what follows each "::", ".", "->" or blank, at most
// eight, without the whole name itself ("std::vector::push_back" gives
// "vector::push_back" and "push_back").
QStringList qualifiedParts(const QString& name);

// A name as it is looked up: without the arguments or section that end it
// ("valueOf(int)" and "printf(3)" are found as valueOf and printf).
QString withoutArguments(const QString& name);

// The place in its page a record opens at: the section its set's contents name (a
// record for "page.html#section"); empty for a page's top and the library's own records.
QString placeOf(SharedConnection& conn, const QString& code);

// The statements that read the index. `part` is 0 for whole names, 1 for qualified
// parts; a range is keys from `key` up to `end` (past every key beginning with `key`).
namespace reads {
// Whether the content file has the names' tables, and whether it holds a name (a row each).
Statement namesTable();
Statement anyName();
// How many keys of a range there are, counting at most `cap`.
Statement countInRange(int part, const QString& key, const QString& end, qint64 cap);
// Names as (name, code, anchor, key, length, weight): those whose key lies in a range,
// or equals `key`.
Statement namesInRange(int part, const QString& key, const QString& end);
// Those equal to `key`, at most `limit` of them (all: -1) in rank order (the most
// popular, then the shortest first); and those of one popularity and length.
Statement namesEqualTo(int part, const QString& key, qint64 limit = -1);
Statement namesEqualToOfPopularityAndLength(int part, const QString& key, int popularity, qint64 length);
// The highest popularity of a part.
Statement mostPopular(int part);
// Names of one popularity in a range, shortest first, at most `limit`; with
// `pastKey`, keys equal to `key` are left out.
Statement namesOfPopularity(int part, int popularity, const QString& key, bool pastKey, const QString& end,
                            qint64 limit);
// The same, of one length only.
Statement namesOfPopularityAndLength(int part, int popularity, qint64 length, const QString& key, bool pastKey,
                                     const QString& end);
// The weights of the titles among `codes`, as (code, weight).
Statement titleWeights(const QVariantList& codes);
// Whole names holding a pattern in the branch of a center prefix, as (name, code, anchor).
Statement namesHolding(const QString& centerPrefix, const sqldialect::LikePattern& like);
// Names and titles of imported sets holding every word of `words` anywhere, in any
// order, as (name, code, anchor, length, weight), at most `limit`.
Statement namesHoldingAll(const QStringList& words, qint64 limit);
// The codes of the records one of whose whole names holds a pattern.
Statement codesNamedLike(const sqldialect::LikePattern& like);
// The codes of the records one of whose whole names holds every folded word, as (code,
// length of the shortest such name), shortest first, at most `limit`.
Statement codesNamedHoldingAll(const QStringList& words, qint64 limit);
}  // namespace reads

// Forgets every name of the set whose branch is `branch`.
void removeSet(Database& db, const QString& branch, const QString& schema = QStringLiteral("main"));

// Adds the names of one set, statements prepared once.
class Writer {
public:
    Writer(Database& db, QString branch, const QString& schema = QStringLiteral("main"));
    ~Writer();
    // A term of the set's index naming `code` at `anchor` (empty: the page's top).
    void addTerm(const QString& name, const QString& code, const QString& anchor, int weight);
    // A record's own title, and the place in its page it opens at (a section of the
    // page; empty: the page's top). Only the title's qualified parts become keys.
    void addTitle(const QString& title, const QString& code, const QString& anchor, int weight);
    int terms() const { return terms_; }

private:
    void add(const QString& name, const QString& code, const QString& anchor, bool title, int weight);

    struct Statements;
    std::unique_ptr<Statements> st_;
    QString branch_;
    int terms_ = 0;
};

}  // namespace nameindex
