#pragma once

#include "data/Keys.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// One data file of the library: where it lies below the data root, what it holds and
// which key protects it. Statements name a table of another file with the external
// reference "[@<id>].<table>" (see SharedConnection).
struct DataFile {
    QString id;     // e.g. "content", "search-jszx", "index-a"
    QString path;   // below the data root, beginning with "/"
    QString role;   // what the file is, in words
    QString title;  // what the file is, as the reader is told
    KeyRole key;
    QStringList tables;
};

namespace datafiles {

// The fixed files, in the order of the library's description.
const std::vector<DataFile>& all();

// A fixed file by id, or one of the title-index files ("index-<letter>").
std::optional<DataFile> byId(const QString& id);

const DataFile& content();  // main content database
const DataFile& favorites();
const DataFile& history();  // search history
const DataFile& companion();
const DataFile& linksTechnology();
const DataFile& linksExample();
const DataFile& indexOther();                    // title index for texts not beginning with a letter
const DataFile& searchOf(const QString& table);  // search database of a center table

// Title index of one initial letter a-z (any case; files are named in lower case).
DataFile titleIndex(QChar letter);

// The 27 keyword-link tables: aqv ... zqv, otherqv.
const QStringList& linkTables();

// The external reference to a table: "[@<id>].<table>".
QString ref(const DataFile& file, const QString& table);

}  // namespace datafiles
