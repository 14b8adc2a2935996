#pragma once

#include "data/Statement.h"

#include <QString>
#include <QStringList>

// The statements that read the centers' titles by their beginning, through each
// center table's indexes: `<table>_title` on (name, xxbh), written by the library
// writers, and the folded ones of foldedcolumns (`<table>_fhead`, `<table>_ftitle`).
// Every statement gives rows of (name, xxbh).
namespace centertitles {

// How many of the three indexes of each table exist (a row with the count).
Statement indexesPresent(const QStringList& tables, int* expected);
// A table's titles in the range [start, end) that match the pattern, in title order,
// at most `limit` (-1: all); an empty start reads from the first title.
Statement inRange(const QString& table, const QString& start, const QString& end, const sqldialect::LikePattern& like,
                  qint64 limit);
// A table's titles whose folded form is more than their lower case and that match
// the pattern from `start` (up to `end`), through the folded index that serves
// beginnings as long as the pattern's.
Statement foldedInRange(const QString& table, const QString& start, const QString& end,
                        const sqldialect::LikePattern& like);
// Every title of the tables matching the pattern, one "union all" in the tables' order.
Statement all(const QStringList& tables, const sqldialect::LikePattern& like);

}  // namespace centertitles
