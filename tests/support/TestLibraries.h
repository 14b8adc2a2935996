#pragma once

#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/Keys.h"

#include <QMap>
#include <QString>
#include <QVariantList>
#include <QTemporaryDir>
#include <memory>

// Data roots for tests.
namespace testlib {

// A small data root made on the spot: keys.ini and empty data files on demand.
class MiniRoot {
public:
    MiniRoot();

    const QString& root() const { return root_; }
    const Keys& keys() const { return keys_; }

    // Creates (or replaces) the file and returns an open handle on it.
    std::shared_ptr<Database> create(const DataFile& file);
    // A center table with the columns of the library and the given rows of
    // (xxbh, name, link, eee).
    void addCenter(Database& db, const QString& table, const std::vector<QVariantList>& rows);

private:
    QTemporaryDir dir_;
    QString root_;
    Keys keys_;
};

// The sample library, built once per test program into a temporary folder.
const QString& sampleLibrary();
// A private copy of it at `to`, for tests that change it.
void copySampleLibrary(const QString& to);

// Writes a file (making its folders) for a test's fixture; a failure fails the test.
void writeFile(const QString& path, const QByteArray& bytes);
// A reference site (a folder of pages with an index of terms) of the shapes real ones
// have: entries that qualify the entry above them ("(in module asyncio)" under
// "gather()"), a term placed in the middle of a long page, terms beyond ASCII, a page
// "CREATE INDEX"; without `withGather` the asyncio.gather entry is missing.
void writeReferenceSite(const QString& dir, const QString& title, bool withGather = true);

// Paths of the programs built beside the tests.
QString programPath(const QString& name);

}  // namespace testlib

namespace testlib {

// Turns the library at `root` into one as an earlier release wrote it: every data file
// in SQLCipher 3's format keyed with its passphrase, and keys.ini without a salt.
void writeAsEarlierRelease(const QString& root);

// Every row of every table of every data file below `root` (read with `keys`), by file
// and table, in row order: what an upgrade must keep.
QMap<QString, QList<QVariantList>> everyRow(const QString& root, const Keys& keys, bool earlierRelease = false);

}  // namespace testlib
