#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class SharedConnection;
struct Center;
struct DataFile;

// The keyword link store: two families of keywords, each in its own database of 27
// tables (aqv ... zqv, otherqv), one row per record filed under a keyword. A
// keyword's table is picked by the first character of its lower-cased text. A
// keyword matches as a whole value, ASCII letters in any case (an equality under
// "nocase", no pattern); every value goes in bound, so quotes, "%" and "_" are
// stored and found as typed.
//
// Beside the links, each center record keeps its own keyword of each family:
// `jbmc` (technology) and `jbnr` (example) in its center table.
enum class LinkFamily { Technology = 1, Example = 2 };

struct LinkRow {
    QString link;            // the keyword, as entered
    QString name;            // display name
    QString directoryTitle;  // title of the record in its directory
    QString code;
};

namespace linkstore {

// The longest keyword or display name the panel saves: every lookup of one must
// stay within what the engine compares in one step.
constexpr int longest = 200;

const DataFile& fileOf(LinkFamily family);
// The record column of a family's own keyword: "jbmc" or "jbnr".
QString recordColumn(LinkFamily family);

// aqv, bqv, ..., zqv, otherqv.
const QStringList& tables();
// The table of a text by its first character ("Array" -> aqv when lower-cased
// first; digits, signs, Chinese and the empty text -> otherqv).
QString tableFor(const QString& text);

// Every keyword of the family, each once per table, tables a to z and then the rest.
QStringList keywords(SharedConnection& linkConnection, LinkFamily family);
// The rows of a keyword (table by its lower-cased first character).
std::vector<LinkRow> rows(SharedConnection& linkConnection, LinkFamily family, const QString& keyword);
// The rows of the keyword's table with this display name (any keyword of that table).
std::vector<LinkRow> rowsNamed(SharedConnection& linkConnection, LinkFamily family, const QString& keyword,
                               const QString& name);
// Adds a link; with `center`, the record `row.xxbh` of that center also gets the
// keyword as its own, in the same transaction.
void add(SharedConnection& linkConnection, LinkFamily family, const LinkRow& row, const Center* center = nullptr);

// Removes the first link of the keyword with that display name; false when none.
bool unlink(SharedConnection& linkConnection, LinkFamily family, const QString& keyword, const QString& name);

// Renames a keyword: its rows move to the new keyword's table when the initial
// changes, and the records of `center` whose own keyword of the family is `from`
// get `to`. Nothing changes when the keyword has no link rows... as far as the links
// go; and nothing at all when `to` already has rows in its table.
enum class RenameResult { Renamed, TargetExists, NoRows };
RenameResult rename(SharedConnection& linkConnection, LinkFamily family, const QString& from, const QString& to,
                    const Center* center);

// Deletes a keyword's rows; the records of `center` whose own keyword of the family
// is it keep a single blank there.
void remove(SharedConnection& linkConnection, LinkFamily family, const QString& keyword, const Center* center);

// The record of `center` with this code, when there is exactly one.
bool findRecord(SharedConnection& conn, const Center* center, const QString& code);
// Sets one column of the record with this code in the center's table.
void setRecordField(SharedConnection& conn, const Center* center, const QString& code, const QString& column,
                    const QString& value);

}  // namespace linkstore
