/*
 * Makes data roots for tests and reads them back. MiniRoot owns a temporary folder and writes its
 * keys.ini at construction; create makes an encrypted data file under it, and addCenter adds a
 * center table whose triggers keep fname and mark folded. sampleLibrary builds the full library
 * once per test program, and copySampleLibrary duplicates it for tests that change it.
 * writeAsEarlierRelease rewrites every data file in SQLCipher 3's format, and everyRow reads every
 * row back as text, so a test can compare a library before and after an upgrade.
 */
#include "support/TestLibraries.h"

// Defined before the SQLCipher header so that the header declares sqlite3_key, which the raw
// handles below need.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "data/LibraryFormat.h"
#include "library/LibraryBuilder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <gtest/gtest.h>

namespace testlib {

// root_ is read from dir_, which is declared before it and so is built first. The keys are written
// at once, so keys.ini exists before any data file.
MiniRoot::MiniRoot() : root_(dir_.path()), keys_(keys::generate())
{
    keys::write(root_, keys_);
}

std::shared_ptr<Database> MiniRoot::create(const DataFile& file)
{
    // file.path is appended to the root as it stands. Any old file is removed, so the handle
    // starts on an empty database keyed with the key keys_ holds for file.key.
    const QString path = root_ + file.path;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    return Database::create(path, keys_.get(file.key));
}

void MiniRoot::addCenter(Database& db, const QString& table, const std::vector<QVariantList>& rows)
{
    // Two triggers follow, each named after the first word of its event: for table jszx they are
    // jszx_fold_insert and jszx_fold_update, and the second fires only when name or mark changes.
    db.execute(QStringLiteral("create table %1 (xxbh text, name text, link text, eee integer, jbnr text, "
                              "jbmc text, bz text, bb text, nycd text, cc text, fname text, mark text)")
                   .arg(table));
    // Tests write rows with plain statements, also while the program reads the file:
    // the table folds what they write, as the library writers do.
    for (const char* when : {"insert", "update of name, mark"})
        db.execute(
            QStringLiteral(
                "create trigger %1_fold_%2 after %3 on %1 begin update %1 set fname = orlune_fold(new.name), "
                "mark = orlune_fold(new.mark) where rowid = new.rowid; end")
                .arg(table, QString::fromLatin1(when).section(QLatin1Char(' '), 0, 0), QString::fromLatin1(when)));
    // Each row must hold exactly xxbh, name, link and eee in that order. The other columns stay
    // null, save fname and mark, which the insert trigger sets.
    db.executeMany(QStringLiteral("insert into %1 (xxbh, name, link, eee) values (?,?,?,?)").arg(table), rows);
}

void copySampleLibrary(const QString& to)
{
    const QString from = sampleLibrary();
    // Every file, hidden ones too, goes to the same relative path under `to`. QFile::copy does not
    // overwrite, so a file already at the target ends the copy with an exception.
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(f);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(f, target))
            throw std::runtime_error("cannot copy the sample library");
    }
}

QString programPath(const QString& name)
{
    // ORLUNE_BUILD_DIR is fixed when the tests are compiled, so the path does not depend on the
    // working folder.
    return QStringLiteral(ORLUNE_BUILD_DIR) + QLatin1Char('/') + name;
}

const QString& sampleLibrary()
{
    // Both statics live until the test program ends. root is set only after the build returns, so
    // later calls return the same folder at once.
    static QTemporaryDir dir;
    static QString root;
    if (root.isEmpty()) {
        BuildOptions options;
        options.sourceFolder = QStringLiteral(ORLUNE_LIBRARY_SOURCE);
        options.videoProgram = programPath(QStringLiteral("orlune-video"));
        try {
            librarybuilder::make(dir.path(), options);
        } catch (const LibraryError& e) {
            // A failed build ends the whole test program, because every test on the sample library
            // depends on it.
            ADD_FAILURE() << "building the sample library failed: " << e.message().toStdString();
            std::abort();
        }
        root = dir.path();
    }
    return root;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Each ASSERT returns from this helper only: the test is marked failed, but its caller keeps
    // running.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath())) << path.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

}  // namespace testlib

namespace testlib {

namespace {

// The data files of a library: every file of the catalogue that is there.
std::vector<DataFile> dataFilesOf(const QString& root)
{
    // Catalogue order is kept, and files absent from this root are skipped.
    std::vector<DataFile> out;
    for (const DataFile& f : datafiles::all())
        if (QFileInfo::exists(root + f.path))
            out.push_back(f);
    return out;
}

// A handle on a file as an earlier release kept it.
sqlite3* openEarlier(const QString& path, const QString& passphrase)
{
    // The caller closes the handle. The passphrase serves as the key as it stands, and
    // cipher_compatibility 3 makes SQLCipher read the file with its version 3 settings.
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray k = passphrase.toUtf8();
    sqlite3_key(db, k.constData(), int(k.size()));
    sqlite3_exec(db, "pragma cipher_compatibility = 3", nullptr, nullptr, nullptr);
    return db;
}

}  // namespace

void writeAsEarlierRelease(const QString& root)
{
    // Each file is opened with the key that libraryformat::keyFor derives from its path and
    // passphrase. It is then exported into a new file keyed with the bare passphrase in version 3
    // settings, and that file replaces the original.
    const Keys keys = keys::load(root);
    for (const DataFile& f : dataFilesOf(root)) {
        const QString path = root + f.path, earlier = path + ".earlier";
        // A leftover copy from an earlier run would be attached and written into, so it is removed
        // first.
        QFile::remove(earlier);
        // (A handle that may make the attached copy.)
        sqlite3* now = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &now, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const QByteArray key = libraryformat::keyFor(path, keys.get(f.key)).toUtf8();
        sqlite3_key(now, key.constData(), int(key.size()));
        const QByteArray sql = "attach database '" + QFile::encodeName(earlier) + "' as earlier key '"
            + keys.get(f.key).toUtf8()
            + "'; pragma earlier.cipher_compatibility = 3; "
              "select sqlcipher_export('earlier'); detach database earlier;";
        char* error = nullptr;
        const int rc = sqlite3_exec(now, sql.constData(), nullptr, nullptr, &error);
        // The message is copied before sqlite3_free releases it.
        const std::string why = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(now);
        if (rc != SQLITE_OK)
            throw std::runtime_error("cannot write the earlier release's file: " + why);
        // QFile::rename does not replace an existing file, so the original is removed first.
        if (!QFile::remove(path) || !QFile::rename(earlier, path))
            throw std::runtime_error("cannot write the earlier release's file");
    }
    // keys.ini as it was: the keys alone.
    QFile ini(keys::filePath(root));
    // Every line starting with salt= is dropped; the rest is trimmed and ends with exactly one
    // newline.
    ini.open(QIODevice::ReadOnly);
    QByteArray text;
    for (const QByteArray& line : ini.readAll().split('\n'))
        if (!line.startsWith("salt="))
            text += line + '\n';
    ini.close();
    writeFile(keys::filePath(root), text.trimmed() + '\n');
}

QMap<QString, QList<QVariantList>> everyRow(const QString& root, const Keys& keys, bool earlierRelease)
{
    // Rows are keyed as 'fileid/table'; SQLite's own tables and tables whose names contain _text
    // or _titles are skipped. Each value becomes text or stays null, so rows read by either path
    // compare equal.
    QMap<QString, QList<QVariantList>> rows;
    for (const DataFile& f : dataFilesOf(root)) {
        const QString path = root + f.path;
        std::shared_ptr<Database> db;
        if (earlierRelease) {
            // Read without the program's upgrade: through the engine's own settings.
            sqlite3* handle = openEarlier(path, keys.get(f.key));
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(handle,
                               "select name from sqlite_master where type = 'table' and name not like 'sqlite_%' "
                               "and name not glob '*_text*' and name not glob '*_titles*' order by name",
                               -1, &st, nullptr);
            QStringList tables;
            while (sqlite3_step(st) == SQLITE_ROW)
                tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
            for (const QString& t : tables) {
                sqlite3_stmt* all = nullptr;
                sqlite3_prepare_v2(handle, ("select * from \"" + t + "\" order by rowid").toUtf8().constData(), -1,
                                   &all, nullptr);
                QList<QVariantList>& out = rows[f.id + "/" + t];
                while (sqlite3_step(all) == SQLITE_ROW) {
                    QVariantList row;
                    for (int c = 0; c < sqlite3_column_count(all); ++c)
                        row << (sqlite3_column_type(all, c) == SQLITE_NULL
                                    ? QVariant()
                                    : QVariant(
                                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(all, c)))));
                    out << row;
                }
                sqlite3_finalize(all);
            }
            sqlite3_close(handle);
            continue;
        }
        db = Database::open(path, keys.get(f.key));
        const QueryResult tables =
            db->query("select name from sqlite_master where type = 'table' and name not like "
                      "'sqlite_%' and name not glob '*_text*' and name not glob '*_titles*' order by name");
        for (const QVariantList& t : tables.rows) {
            const QString table = t.at(0).toString();
            QList<QVariantList>& out = rows[f.id + "/" + table];
            const QueryResult all = db->query("select * from \"" + table + "\" order by rowid");
            for (const QVariantList& row : all.rows) {
                QVariantList texts;
                for (const QVariant& v : row)
                    texts << (v.isNull() ? QVariant() : QVariant(v.toString()));
                out << texts;
            }
        }
    }
    return rows;
}

// A reference site whose index of terms has the shapes of a real one: entries listed
// under another that qualify it, a term whose place is in the middle of a long page, a
// call with its brackets, a kind after the name, terms beyond ASCII, a link-less parent.
void writeReferenceSite(const QString& dir, const QString& title, bool withGather)
{
    // Three hundred paragraphs on each side of the asyncio.gather heading place it in the middle
    // of the page.
    QByteArray longPage = "<h1>Tasks</h1>";
    for (int i = 0; i < 300; ++i)
        longPage += "<p>Paragraph " + QByteArray::number(i) + " about running tasks.</p>";
    longPage += "<h2 id=\"asyncio.gather\">gather</h2><p>Runs awaitables concurrently.</p>";
    for (int i = 0; i < 300; ++i)
        longPage += "<p>More text " + QByteArray::number(i) + ".</p>";
    testlib::writeFile(
        dir + "/index.html",
        "<html><head><title>" + title.toUtf8()
            + "</title></head><body><ul>"
              "<li><a href=\"tasks.html\">Tasks</a></li><li><a href=\"types.html\">Built-in Types</a></li>"
              "<li><a href=\"sql.html\">CREATE INDEX</a></li><li><a "
              "href=\"genindex.html\">Index</a></li></ul></body></html>");
    testlib::writeFile(dir + "/tasks.html",
                       "<html><head><title>Tasks</title></head><body>" + longPage + "</body></html>");
    testlib::writeFile(dir + "/types.html",
                       "<html><head><title>Built-in Types</title></head><body><h1>Types</h1>"
                       "<p id=\"str.format\">str.format formats.</p><p id=\"größe\">Größe</p></body></html>");
    testlib::writeFile(dir + "/sql.html",
                       "<html><head><title>CREATE INDEX</title></head><body><p>indexes</p></body></html>");
    // The genindex link to types.html is percent-encoded, while the id in types.html is written in
    // plain characters. Without withGather, the gather entry's inner list is left empty.
    testlib::writeFile(
        dir + "/genindex.html",
        "<html><head><title>Index</title></head><body><ul>"
        "<li><a href=\"tasks.html#curses.Textbox.gather\">gather() (curses.Textbox method)</a><ul>"
            + QByteArray(withGather ? "<li><a href=\"tasks.html#asyncio.gather\">(in module asyncio)</a></li>" : "")
            + "</ul></li>"
              "<li>format() (built-in function)<ul><li><a href=\"types.html#str.format\">(str "
              "method)</a></li></ul></li>"
              "<li><a href=\"types.html#gr%C3%B6%C3%9Fe\">größe() (in module types)</a></li>"
              "<li><a href=\"sql.html\">CREATE INDEX</a><ul><li><a href=\"sql.html\">[1]</a></li></ul></li>"
              "</ul></body></html>");
}

}  // namespace testlib
