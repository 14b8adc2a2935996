// Fuzz target of the data-file readers (libFuzzer). An input is a plaintext SQLite
// database: it is copied into a data file made as the program makes its files, that
// file takes every place of a library, and the program opens the library and reads it
// as a reader would, through the window: the centers' directories, title and content
// searches, the report, favorites, notes, history, keywords. A damaged or strange file
// may only fail through the program's own error paths: an exception that leaves a
// handler would end the program (no handler above the window's catches it), and so
// does a sanitizer's report.
//
// An input whose header's user version is odd becomes a file of an earlier release in
// the content file's place, so that its upgrade runs too.

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "common/Dialogs.h"
#include "common/ProgramLauncher.h"
#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/KeyDerivation.h"
#include "data/Keys.h"
#include "data/LibraryFormat.h"
#include "startup/Application.h"
#include "support/ReaderRound.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The library's keys: one test passphrase for every role, so that one file serves
// every place.
const QString passphrase = QStringLiteral("fuzzlibrarypassphrase2024");
const QByteArray salt = QByteArrayLiteral("orlune-fuzz-salt");

QString work;      // reused for every input
int reportFd = 2;  // the real standard error, kept before the fuzzer may close it

class NoPrograms : public ProgramLauncher {
public:
    bool start(const QString&, const QStringList& = {}) override { return true; }
};

[[noreturn]] void finding(const char* where, const QString& what)
{
    const QByteArray line = QByteArray("library fuzzer: ") + where + ": " + what.toUtf8() + '\n';
    [[maybe_unused]] const auto written = ::write(reportFd, line.constData(), size_t(line.size()));
    std::abort();
}

// A handler as the event loop runs it: nothing may leave it.
void handler(const char* where, const std::function<void()>& run)
{
    try {
        run();
    } catch (const DatabaseError& e) {
        finding(where, QStringLiteral("DatabaseError left the handler: ") + e.message());
    } catch (const std::exception& e) {
        finding(where, QString::fromUtf8(e.what()));
    } catch (...) {
        finding(where, QStringLiteral("an exception of no known type"));
    }
}

// Copies the plaintext database into a keyed file; false when the engine cannot read
// it (an uninteresting input).
bool makeDataFile(const QString& plain, const QString& keyed, bool earlierRelease)
{
    QFile::remove(keyed);
    sqlite3* db = nullptr;
    // (Made and written: the file attached to it takes its flags.)
    bool ok =
        sqlite3_open_v2(QFile::encodeName(plain).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        == SQLITE_OK;
    sqlite3_stmt* attach = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "attach database ? as keyed key ?", -1, &attach, nullptr) == SQLITE_OK;
    if (ok) {
        // An earlier release keyed its files with the passphrase itself.
        const QByteArray file = QFile::encodeName(keyed);
        const QByteArray key = (earlierRelease ? passphrase : keyderivation::rawKey(passphrase, salt)).toUtf8();
        sqlite3_bind_text(attach, 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(attach, 2, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(attach) == SQLITE_DONE;
    }
    sqlite3_finalize(attach);
    if (ok && earlierRelease)
        ok = sqlite3_exec(db, "pragma keyed.cipher_compatibility = 3", nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(db, "select sqlcipher_export('keyed')", nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(db, "detach database keyed", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
    return ok;
}

// Every place of the library holds the file; the content file's place the earlier
// release's file when there is one.
void makeLibrary(const QString& root, const QString& keyed, const QString& earlier)
{
    QDir(root).removeRecursively();
    Keys keys{passphrase, passphrase, passphrase, passphrase, salt};
    QDir().mkpath(root + QStringLiteral("/orlune"));
    keys::write(root, keys);
    std::vector<DataFile> files = datafiles::all();
    for (char c = 'a'; c <= 'z'; ++c)
        files.push_back(datafiles::titleIndex(QLatin1Char(c)));
    for (const DataFile& f : files) {
        const QString path = root + f.path;
        QDir().mkpath(QFileInfo(path).absolutePath());
        const bool content = f.id == datafiles::content().id;
        QFile::copy(content && !earlier.isEmpty() ? earlier : keyed, path);
    }
}

void readLibrary(const QString& root)
{
    ScriptedDialogs dialogs;
    NoPrograms launcher;
    readerround::read(root, dialogs, launcher, handler);
}

}  // namespace

// Edits of the rows and the schema, as a file from elsewhere may differ from the
// program's own: values of another type, empty, long or shared by two rows, codes of
// other lengths, rows and indexes gone. Byte flips alone mostly make the file
// unreadable at its first page.
namespace edits {

using Random = std::minstd_rand;

QString quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QStringList names(sqlite3* db, const QByteArray& sql)
{
    QStringList out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

qint64 number(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* st = nullptr;
    qint64 n = -1;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

// Runs a statement, with one value of a kind the random source picks when `bind`.
bool run(sqlite3* db, const QString& sql, Random& random, bool bind)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        return false;
    if (bind) {
        static const char* const texts[] = {"",
                                            " ",
                                            "1012",
                                            "10121010",
                                            "101210100001",
                                            "1012101000010001",
                                            "10121010000100010002",
                                            "2051011100010001",
                                            "  10121010  ",
                                            "1012101",
                                            "a%_'\"[@content].x",
                                            "\xef\xbc\xa1\xef\xbc\xa2\xc3\x9f",
                                            "select",
                                            "x'00'",
                                            "9999999999999999999999"};
        switch (random() % 7) {
        case 0:
            sqlite3_bind_null(st, 1);
            break;
        case 1:
            sqlite3_bind_int64(st, 1, (random() % 2 ? 1 : -1) * (qint64(random()) << (random() % 32)));
            break;
        case 2:
            sqlite3_bind_double(st, 1, double(random()) / 7.0);
            break;
        case 3: {
            const QByteArray blob(int(random() % 64), char(random()));
            sqlite3_bind_blob(st, 1, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
            break;
        }
        case 4: {
            const QByteArray text(int(random() % 6000), "a \xe4\xb8\xad"[random() % 5]);
            sqlite3_bind_text(st, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const char* t = texts[random() % (sizeof texts / sizeof *texts)];
            sqlite3_bind_text(st, 1, t, -1, SQLITE_STATIC);
            break;
        }
        }
    }
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

// One edit of the database image; its new size, or 0 when none could be made.
size_t apply(uint8_t* data, size_t size, size_t maxSize, Random& random)
{
    if (size == 0)
        return 0;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return 0;
    }
    auto* image = static_cast<unsigned char*>(sqlite3_malloc64(size));
    memcpy(image, data, size);
    size_t out = 0;
    if (sqlite3_deserialize(db, "main", image, sqlite3_int64(size), sqlite3_int64(size),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE)
        == SQLITE_OK) {
        const QStringList tables =
            names(db,
                  "select name from sqlite_master where type = 'table' and name not like 'sqlite%' "
                  "and sql not like 'create virtual%'");
        const char* schema =
            "from sqlite_master where type in ('index', 'trigger', 'table') and name not like 'sqlite%' "
            "order by rowid";
        const QStringList others = names(db, QByteArray("select name ") + schema);
        const QStringList kinds = names(db, QByteArray("select type ") + schema);
        bool done = false;
        if (!tables.isEmpty()) {
            const QString table = tables.at(qsizetype(random() % tables.size()));
            const QString t = quoted(table);
            const QStringList columns = names(db,
                                              ("select name from pragma_table_info('"
                                               + QString(table).replace(QLatin1Char('\''), QStringLiteral("''")) + "')")
                                                  .toUtf8());
            const qint64 rows = number(db, QStringLiteral("select count(*) from ") + t);
            const QString row =
                QStringLiteral("(select rowid from %1 limit 1 offset %2)").arg(t).arg(rows > 0 ? random() % rows : 0);
            const QString column =
                columns.isEmpty() ? QString() : quoted(columns.at(qsizetype(random() % columns.size())));
            switch (random() % 8) {
            case 0:
            case 1:
            case 2:
                done = !column.isEmpty()
                    && run(db, QStringLiteral("update %1 set %2 = ? where rowid = %3").arg(t, column, row), random,
                           true);
                break;
            case 3:  // a value of one row in another: codes and titles twice
                done = !column.isEmpty()
                    && run(db,
                           QStringLiteral("update %1 set %2 = (select %2 from %1 where rowid = %3) where rowid = %4")
                               .arg(t, column, row,
                                    QStringLiteral("(select rowid from %1 limit 1 offset %2)")
                                        .arg(t)
                                        .arg(rows > 0 ? random() % rows : 0)),
                           random, false);
                break;
            case 4:
                done = run(db, QStringLiteral("insert into %1 select * from %1 where rowid = %2").arg(t, row), random,
                           false);
                break;
            case 5:
                done = run(db, QStringLiteral("delete from %1 where rowid = %2").arg(t, row), random, false);
                break;
            case 6:
                done = !column.isEmpty()
                    && run(db, QStringLiteral("alter table %1 drop column %2").arg(t, column), random, false);
                break;
            default:  // an index, trigger or table gone
                if (!others.isEmpty()) {
                    const qsizetype i = qsizetype(random() % others.size());
                    done = run(db, QStringLiteral("drop %1 %2").arg(kinds.at(i), quoted(others.at(i))), random, false);
                }
                break;
            }
        }
        if (done) {
            sqlite3_int64 n = 0;
            unsigned char* bytes = sqlite3_serialize(db, "main", &n, 0);
            if (bytes && n > 0 && size_t(n) <= maxSize) {
                memcpy(data, bytes, size_t(n));
                out = size_t(n);
            }
            sqlite3_free(bytes);
        }
    }
    sqlite3_close(db);
    return out;
}

}  // namespace edits

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    edits::Random random(seed);
    if (random() % 2 == 0) {
        if (const size_t edited = edits::apply(data, size, maxSize, random))
            return edited;
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    reportFd = ::dup(2);
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    work = base + QStringLiteral("/orlune-library-fuzz-") + QString::number(::getpid());
    QDir(work).removeRecursively();
    QDir().mkpath(work + QStringLiteral("/config"));
    QDir().mkpath(work + QStringLiteral("/runtime"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(work + QStringLiteral("/config")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(work + QStringLiteral("/runtime")));
    for (const char* v : {"ORLUNE_KEY_MAIN", "ORLUNE_KEY_LINK", "ORLUNE_KEY_INDEX", "ORLUNE_KEY_PERSONAL",
                          "ORLUNE_PAGE_LAYOUT_HELPER", "ORLUNE_DATA_ROOT"})
        qunsetenv(v);
    ::chmod(QFile::encodeName(work + QStringLiteral("/runtime")).constData(), 0700);
    new Application(*argc, *argv);
    keys::remember(Keys{passphrase, passphrase, passphrase, passphrase, salt});
    std::atexit([] { QDir(work).removeRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString plain = work + QStringLiteral("/input.db"), keyed = work + QStringLiteral("/keyed.db"),
                  earlier = work + QStringLiteral("/earlier.db"), root = work + QStringLiteral("/root");
    QFile in(plain);
    if (!in.open(QIODevice::WriteOnly | QIODevice::Truncate))
        finding("input", QStringLiteral("cannot write ") + plain);
    in.write(reinterpret_cast<const char*>(data), qint64(size));
    in.close();
    libraryformat::settle();
    if (!makeDataFile(plain, keyed, false))
        return 0;
    // The header's user version (offset 60, big-endian) picks an earlier release's file.
    const bool earlierRelease = size >= 64 && (data[63] & 1) != 0;
    if (earlierRelease && !makeDataFile(plain, earlier, true))
        return 0;
    makeLibrary(root, keyed, earlierRelease ? earlier : QString());
    readLibrary(root);
    return 0;
}
