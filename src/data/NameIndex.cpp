/*
 * Builds and reads a name index inside a data file. orlune_names holds one row per term or title
 * of a record (its branch, code, anchor and weight), and orlune_name_keys holds folded search keys
 * pointing at those rows. A term gets a part 0 key for its whole name, and both terms and titles
 * get part 1 keys for each qualified tail. Writer fills both tables through two prepared inserts
 * and uses each name row's id as its keys' name column. removeSet deletes a branch's rows, keys
 * first. The reads namespace builds Statements over the (part, key) and (part, popularity, length,
 * key) indexes, so callers walk names by key range or by rank.
 */
#include "data/NameIndex.h"

#include "common/FoldText.h"
#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/SharedConnection.h"

#include <algorithm>

namespace nameindex {

namespace {
// Caps the part 1 keys of one name at eight, however deeply it is qualified.
constexpr int mostParts = 8;
}

// schema names the attached database. Each statement is "if not exists", so running create on a
// file that already has the index changes nothing. Index targets stay unqualified because SQLite
// puts an index in the schema named before it.
void create(Database& db, const QString& schema)
{
    db.execute(
        QStringLiteral("create table if not exists %1.orlune_names (id integer primary key, branch text not null, "
                       "xxbh text not null, name text not null, anchor text not null, title integer not null, weight "
                       "integer not null)")
            .arg(schema));
    // Serves removeSet's delete by branch; the (xxbh, title) index serves placeOf, titleWeights
    // and namesHoldingAll's titles.
    db.execute(
        QStringLiteral("create index if not exists %1.orlune_names_branch on orlune_names (branch)").arg(schema));
    db.execute(
        QStringLiteral("create index if not exists %1.orlune_names_record on orlune_names (xxbh, title)").arg(schema));
    // name holds the id of an orlune_names row; popularity and length are copied from that row's
    // weight and name, so the rank index needs no join.
    db.execute(
        QStringLiteral("create table if not exists %1.orlune_name_keys (key text not null, part integer not null, "
                       "popularity integer not null, length integer not null, name integer not null)")
            .arg(schema));
    // By beginning, and in rank order: the first names of a beginning that thousands
    // share are read first.
    db.execute(QStringLiteral("create index if not exists %1.orlune_name_keys_key on orlune_name_keys (part, key)")
                   .arg(schema));
    db.execute(
        QStringLiteral(
            "create index if not exists %1.orlune_name_keys_rank on orlune_name_keys (part, popularity, length, key)")
            .arg(schema));
    // Serves removeSet's delete of keys by name id.
    db.execute(
        QStringLiteral("create index if not exists %1.orlune_name_keys_name on orlune_name_keys (name)").arg(schema));
}

// Counts halvings of weight+1 down to 1, which is floor(log2(weight+1)). Weight 0 gives 0, 1 gives
// 1, 6 gives 2 (7 to 3 to 1), and 1000 gives 9. Negative weights count as 0.
int popularity(int weight)
{
    int steps = 0;
    for (int w = std::max(weight, 0) + 1; w > 1; w >>= 1)
        ++steps;
    return steps;
}

bool present(Database& db)
{
    const QueryResult r =
        db.query(QStringLiteral("select 1 from sqlite_master where type = 'table' and name = 'orlune_name_keys'"));
    // The table's existence is checked first, so the second query never runs against a missing
    // table.
    return !r.rows.empty() && !db.query(QStringLiteral("select 1 from orlune_name_keys limit 1")).rows.empty();
}

// Each part is the whole rest of the name after a separator ('.', ' ', '::' or '->'), not a single
// segment. "java.lang.String.valueOf(java.lang.Object)" gives "lang.String.valueOf(...)",
// "String.valueOf(...)" and "valueOf(...)", and the dots inside the parentheses are skipped.
QStringList qualifiedParts(const QString& name)
{
    QStringList parts;
    int depth = 0;  // within an argument list: "valueOf(java.lang.Object)" has no part "Object)"
    for (qsizetype i = 0; i < name.size() && parts.size() < mostParts; ++i) {
        qsizetype after = -1;
        const QChar c = name.at(i);
        if (c == QLatin1Char('(') || c == QLatin1Char(')'))
            depth = std::max(0, depth + (c == QLatin1Char('(') ? 1 : -1));
        if (depth > 0)
            continue;
        if (c == QLatin1Char('.') || c == QLatin1Char(' '))
            after = i + 1;
        else if ((c == QLatin1Char(':') || c == QLatin1Char('-')) && i + 1 < name.size()
                 && name.at(i + 1) == (c == QLatin1Char(':') ? QLatin1Char(':') : QLatin1Char('>')))
            after = i + 2;
        if (after < 0)
            continue;
        // The loop's ++i then resumes just past the separator, skipping the second character of
        // "::" or "->".
        i = after - 1;
        const QString part = name.mid(after).trimmed();
        // Empty tails, such as after a trailing '.', are dropped, and so are repeats: "a  b" with
        // two spaces yields "b" once.
        if (!part.isEmpty() && (parts.isEmpty() || parts.back() != part))
            parts << part;
    }
    return parts;
}

// Scans back from the final ')' to its matching '('. "f(g(x))" gives "f". The name comes back
// whole when nothing precedes the '(', when the text before it ends in "operator" (as "operator()"
// does), or when the parentheses do not balance.
QString withoutArguments(const QString& name)
{
    if (!name.endsWith(QLatin1Char(')')))
        return name;
    int depth = 0;
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        if (name.at(i) == QLatin1Char(')'))
            ++depth;
        else if (name.at(i) == QLatin1Char('(') && --depth == 0) {
            const QString before = name.left(i).trimmed();
            return before.isEmpty() || before.endsWith(QLatin1String("operator")) ? name : before;
        }
    }
    return name;
}

QString placeOf(SharedConnection& conn, const QString& code)
{
    const DataFile& content = datafiles::content();
    bool present = false;
    // Checks the content file's sqlite_master first, so a file without the index gives an empty
    // place rather than a failed query.
    conn.forEachRow({QStringLiteral("select 1 from %1 where type = 'table' and name = 'orlune_names'")
                         .arg(datafiles::ref(content, QStringLiteral("sqlite_master")))},
                    [&](const RowView&) { present = true; });
    if (!present)
        return {};
    QString place;
    // Only a title row with a non-empty anchor counts; the result is empty when the record has
    // none.
    conn.forEachRow({QStringLiteral("select anchor from %1 where xxbh = ? and title = 1 and anchor <> '' limit 1")
                         .arg(datafiles::ref(content, QStringLiteral("orlune_names"))),
                     {code}},
                    [&](const RowView& row) { place = row.text(0); });
    return place;
}

namespace reads {

namespace {
// %1 picks the index through "indexed by". The text ends in "and ", so each caller appends its own
// key condition, and part is always the first parameter.
const QString namesBy = QStringLiteral("select n.name, n.xxbh, n.anchor, k.key, k.length, n.weight from "
                                       "orlune_name_keys k indexed by %1 join orlune_names n on n.id = k.name "
                                       "where k.part = ? and ");
QString byKey()
{
    return namesBy.arg(QStringLiteral("orlune_name_keys_key"));
}
QString byRank()
{
    return namesBy.arg(QStringLiteral("orlune_name_keys_rank"));
}
QString after(bool pastKey)
{
    // pastKey turns the lower bound into a strict one, leaving out rows at exactly that key.
    return pastKey ? QStringLiteral("k.key > ?") : QStringLiteral("k.key >= ?");
}
}  // namespace

Statement namesTable()
{
    return Statement(QStringLiteral("select 1 from sqlite_master where type = 'table' and name = 'orlune_name_keys'"));
}

Statement anyName()
{
    return Statement(QStringLiteral("select 1 from orlune_name_keys limit 1"));
}

// The limit inside the subquery stops the scan at cap. With cap 1000 and 50000 matching keys, the
// count is 1000, read from 1000 index entries.
Statement countInRange(int part, const QString& key, const QString& end, qint64 cap)
{
    return Statement(
        QStringLiteral("select count(*) from (select 1 from orlune_name_keys indexed by orlune_name_keys_key "
                       "where part = ? and key >= ? and key < ? limit ?)"),
        {part, key, end, cap});
}

Statement namesInRange(int part, const QString& key, const QString& end)
{
    return Statement(byKey() + QStringLiteral("k.key >= ? and k.key < ?"), {part, key, end});
}

Statement namesEqualTo(int part, const QString& key, qint64 limit)
{
    // A negative limit means no ordering and no limit; otherwise rows come most popular first,
    // shortest first within equal popularity.
    if (limit < 0)
        return Statement(byKey() + QStringLiteral("k.key = ?"), {part, key});
    return Statement(byKey() + QStringLiteral("k.key = ? order by k.popularity desc, k.length limit ?"),
                     {part, key, limit});
}

Statement namesEqualToOfPopularityAndLength(int part, const QString& key, int popularity, qint64 length)
{
    return Statement(byKey() + QStringLiteral("k.key = ? and k.popularity = ? and k.length = ?"),
                     {part, key, popularity, length});
}

// Gives null when the part has no keys.
Statement mostPopular(int part)
{
    return Statement(QStringLiteral("select max(popularity) from orlune_name_keys where part = ?"), {part});
}

Statement namesOfPopularity(int part, int popularity, const QString& key, bool pastKey, const QString& end,
                            qint64 limit)
{
    // The order (length, key) follows the rank index after its equality columns, so rows come in
    // index order without a sort.
    return Statement(byRank() + QStringLiteral("k.popularity = ? and ") + after(pastKey)
                         + QStringLiteral(" and k.key < ? order by k.length, k.key limit ?"),
                     {part, popularity, key, end, limit});
}

Statement namesOfPopularityAndLength(int part, int popularity, qint64 length, const QString& key, bool pastKey,
                                     const QString& end)
{
    return Statement(byRank() + QStringLiteral("k.popularity = ? and k.length = ? and ") + after(pastKey)
                         + QStringLiteral(" and k.key < ?"),
                     {part, popularity, length, key, end});
}

Statement titleWeights(const QVariantList& codes)
{
    // One placeholder per code, for example "?,?,?" for three codes.
    const QString marks = QStringLiteral("?,").repeated(codes.size()).chopped(1);
    return Statement(
        QStringLiteral("select xxbh, weight from orlune_names where title = 1 and weight > 0 and xxbh in (%1)")
            .arg(marks),
        codes);
}

Statement namesHolding(const QString& centerPrefix, const sqldialect::LikePattern& like)
{
    // The prefix is compared by substr over its own length, so only records whose code starts with
    // centerPrefix match.
    return Statement(
        QStringLiteral("select n.name, n.xxbh, n.anchor from orlune_name_keys k join orlune_names n on n.id = "
                       "k.name where k.part = 0 and substr(n.xxbh, 1, ?) = ? and k.key like ?")
            + like.escape(),
        {centerPrefix.size(), centerPrefix, like.pattern});
}

Statement namesHoldingAll(const QStringList& words, qint64 limit)
{
    // Terms by their folded keys (a plain comparison of text); titles, one a record, by
    // their folded text.
    QString terms = QStringLiteral("select n.name, n.xxbh, n.anchor, k.length, n.weight from orlune_name_keys k join "
                                   "orlune_names n on n.id = k.name where k.part = 0");
    QString titles = QStringLiteral(
        "select name, xxbh, anchor, length(name), weight from orlune_names indexed by orlune_names_record where "
        "xxbh > '' and title = 1");
    QVariantList termParams, titleParams;
    for (const QString& word : words) {
        const sqldialect::LikePattern like = sqldialect::contains(word);
        terms += QStringLiteral(" and k.key like ?") + like.escape();
        titles += QStringLiteral(" and orlune_fold(name) like ?") + like.escape();
        termParams << like.pattern;
        titleParams << like.pattern;
    }
    // The limit covers the union as a whole. The parameters are ordered terms, then titles, then
    // the limit, matching where their placeholders appear.
    return Statement(terms + QStringLiteral(" union all ") + titles + QStringLiteral(" limit ?"),
                     termParams + titleParams + QVariantList{limit});
}

// Only part 0 keys are searched, so the result holds codes of terms only.
Statement codesNamedLike(const sqldialect::LikePattern& like)
{
    return Statement(
        QStringLiteral("select distinct n.xxbh from orlune_name_keys k join orlune_names n on n.id = k.name "
                       "where k.part = 0 and k.key like ?")
            + like.escape(),
        {like.pattern});
}

// instr is a plain substring test, so the words need no LIKE escaping. Codes are ordered by their
// shortest matching name, then by code.
Statement codesNamedHoldingAll(const QStringList& words, qint64 limit)
{
    QString sql = QStringLiteral("select n.xxbh, min(k.length) from orlune_name_keys k join orlune_names n on n.id = "
                                 "k.name where k.part = 0");
    QVariantList params;
    for (const QString& word : words) {
        sql += QStringLiteral(" and instr(k.key, ?) > 0");
        params << word;
    }
    return Statement(sql + QStringLiteral(" group by n.xxbh order by 2, 1 limit ?"), params + QVariantList{limit});
}

}  // namespace reads

// Keys are deleted first because they are found through the ids of the branch's name rows;
// deleting names first would leave their keys behind.
void removeSet(Database& db, const QString& branch, const QString& schema)
{
    db.query(QStringLiteral(
                 "delete from %1.orlune_name_keys where name in (select id from %1.orlune_names where branch = ?)")
                 .arg(schema),
             {branch});
    db.query(QStringLiteral("delete from %1.orlune_names where branch = ?").arg(schema), {branch});
}

// The two inserts, built once per Writer with the schema filled in.
struct Writer::Statements {
    Statements(Database& db, const QString& schema)
        : db(db),
          name(db,
               QStringLiteral(
                   "insert into %1.orlune_names (branch, xxbh, name, anchor, title, weight) values (?,?,?,?,?,?)")
                   .arg(schema)),
          key(db,
              QStringLiteral("insert into %1.orlune_name_keys (key, part, popularity, length, name) values (?,?,?,?,?)")
                  .arg(schema))
    {
    }
    Database& db;
    Database::Repeated name;
    Database::Repeated key;
};

Writer::Writer(Database& db, QString branch, const QString& schema)
    : st_(std::make_unique<Statements>(db, schema)), branch_(std::move(branch))
{
}

Writer::~Writer() = default;

void Writer::addTerm(const QString& name, const QString& code, const QString& anchor, int weight)
{
    add(name, code, anchor, false, weight);
    // Only terms are counted; titles leave terms_ unchanged.
    ++terms_;
}

void Writer::addTitle(const QString& title, const QString& code, const QString& anchor, int weight)
{
    add(title, code, anchor, true, weight);
}

void Writer::add(const QString& name, const QString& code, const QString& anchor, bool title, int weight)
{
    // A title's whole name is found in the centers, by its beginning; its row keeps the weight.
    const QStringList parts = qualifiedParts(name);
    // The name row goes in first so lastInsertRowId gives its id to the keys below; no other
    // insert may run on db in between.
    st_->name.run({branch_, code, name, anchor, title ? 1 : 0, weight});
    const qint64 id = st_->db.lastInsertRowId();
    // Every key of the name carries the full name's length and rank, not its part's.
    // "java.lang.String.valueOf(java.lang.Object)" with weight 3 gives length 42 and popularity 2
    // on all four of its keys.
    const qsizetype length = name.size();
    const int rank = popularity(weight);
    if (!title)
        st_->key.run({foldtext::fold(withoutArguments(name)), 0, rank, length, id});
    for (const QString& part : parts)
        st_->key.run({foldtext::fold(withoutArguments(part)), 1, rank, length, id});
}

}  // namespace nameindex
