/*
 * Builds a library folder from a LibrarySource, writing everything into a hidden staging folder
 * under the target and then moving it into place. `make` checks the target, picks keys (kept from
 * an existing library unless personal data is replaced), reads the source and drives a Writer,
 * whose `build` writes the content database center by center, then the favorites, history, link,
 * title-index and companion files, the programs, the copied trees and the fixed files. Each
 * center's records pass through a HandOff from a maker thread that prepares rows and page bytes to
 * the writing thread, which inserts them and writes their documents, while the Writer keeps titles
 * and study programs for later files. After the build, the reader's own files and notes are copied
 * over from the old library, and `swapIn` replaces the old top entries, keeping backups until
 * every entry is in. Any failure removes the staging folder.
 */
#include "library/LibraryBuilder.h"

#include "common/FoldText.h"
#include "common/TextCodec.h"
#include "data/Catalogue.h"
#include "data/CenterRecords.h"
#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/FoldedColumns.h"
#include "data/Keys.h"
#include "data/PageTextIndex.h"
#include "library/LibraryTables.h"
#include "library/HandOff.h"
#include "library/LibraryPictures.h"
#include "library/PageWriter.h"
#include "library/Synthetic.h"
#include "common/ResourcePictures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>

#include <optional>
#include <thread>

#include <unistd.h>

namespace librarybuilder {

namespace {

// `make` treats a target holding only this entry as empty, removes it before each build, and
// removes it again after success or failure.
const QString stagingName = QStringLiteral(".orlune-lib-staging");
// The only top-level entries `swapIn` moves from staging into the target; anything else in the
// staging folder is dropped with it.
const QStringList topEntries = {QStringLiteral("orlune"), QStringLiteral("9098787891")};

// Files that belong to the reader, not to the library: kept when a library is rebuilt.
const QStringList personalFiles = {
    datafiles::favorites().path,
    datafiles::history().path,
    QStringLiteral("/orlune/5617890123/890187871251.ini"),
    QStringLiteral("/orlune/1997258251/779809876576.htm"),
    QStringLiteral("/orlune/coolsys.ini"),
};

// Paths are kept with '/' inside the code and shown in error messages with the platform's
// separators.
QString native(const QString& p)
{
    return QDir::toNativeSeparators(p);
}

// Writes one library below root_; its folder cache, first program copy and gathered titles belong
// to a single `build` call.
class Writer {
public:
    Writer(QString root, Keys keys, BuildOptions options)
        : root_(std::move(root)), keys_(std::move(keys)), options_(std::move(options))
    {
    }

    // Counts files, records and pages as they are written; `make` returns it only after a
    // successful swap.
    BuildReport report;

    void build(LibrarySource& src);

private:
    // `below` starts with '/', so it is simply appended: root "/t/stage" and "/a/b.htm" give
    // "/t/stage/a/b.htm".
    QString path(const QString& below) const { return root_ + below; }

    // Creates the folder part of a file path once; madeFolders_ means the many files of one folder
    // cost a single mkpath.
    void ensureFolder(const QString& filePath)
    {
        const QString dir = filePath.left(filePath.lastIndexOf(QLatin1Char('/')));
        if (madeFolders_.contains(dir))
            return;
        if (!QDir().mkpath(dir))
            throw LibraryError(QStringLiteral("cannot create folder %1").arg(native(dir)));
        madeFolders_.insert(dir);
    }

    void writeBytes(const QString& below, const QByteArray& bytes)
    {
        const QString p = path(below);
        ensureFolder(p);
        QFile f(p);
        // Truncate so a file written over an existing one keeps no old tail; a short write counts
        // as failure.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            throw LibraryError(QStringLiteral("cannot write %1").arg(native(p)));
        ++report.files;
    }

    void writeImage(const QString& below, const QImage& image)
    {
        const QString p = path(below);
        ensureFolder(p);
        // Saved as JPEG at quality 88; a failed save throws with the native path.
        if (!image.save(p, "JPG", 88))
            throw LibraryError(QStringLiteral("cannot write %1").arg(native(p)));
        ++report.files;
    }

    // A second name for a file already written (hard link), or a copy.
    void duplicate(const QString& fromBelow, const QString& toBelow)
    {
        const QString to = path(toBelow);
        ensureFolder(to);
        // The old destination goes first, since a hard link to an existing name fails.
        QFile::remove(to);
        // One file shared: a hard link, or past the file system's link limit a relative
        // symbolic link (the library is built in a staging folder and moved whole);
        // a copy only where neither works.
        const QString from = path(fromBelow);
        // Tried in order: hard link, then a symbolic link relative to the destination's folder (it
        // still resolves after the staging folder is renamed into place), then a full copy; only
        // when all three fail does it throw.
        if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0
            && !QFile::link(QDir(QFileInfo(to).absolutePath()).relativeFilePath(from), to) && !QFile::copy(from, to))
            throw LibraryError(QStringLiteral("cannot write %1").arg(native(to)));
        ++report.files;
    }

    // The video program, with the title it shows beside it.
    void writeProgram(const QString& below, const QString& title)
    {
        // The first call copies the configured video program and makes it executable; every later
        // call points at that first copy through `duplicate`, so the bytes are stored once.
        if (firstProgram_.isEmpty()) {
            QFile program(options_.videoProgram);
            if (!program.open(QIODevice::ReadOnly))
                throw LibraryError(
                    QStringLiteral("cannot read the video program %1").arg(native(options_.videoProgram)));
            writeBytes(below, program.readAll());
            // Owner read, write and execute; group and others read and execute.
            QFile::setPermissions(path(below),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                      | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                      | QFileDevice::ExeOther);
            firstProgram_ = below;
        } else {
            duplicate(firstProgram_, below);
        }
        // The title sits in a .txt of the same base name; chop(4) removes a four-character
        // extension such as ".exe": "/x/12.exe" gives "/x/12.txt".
        if (!title.isEmpty()) {
            QString base = below;
            base.chop(4);
            writeBytes(base + QStringLiteral(".txt"), title.toUtf8());
        }
    }

    // The old file is removed so Database::create starts empty, with the key Keys gives for the
    // file's key name; counted as one file.
    std::shared_ptr<Database> createDatabase(const DataFile& file)
    {
        const QString p = path(file.path);
        ensureFolder(p);
        QFile::remove(p);
        auto db = Database::create(p, keys_.get(file.key));
        ++report.files;
        return db;
    }

    // Writes a center's records, the written ones and then the generated ones, to the
    // content file, its search file and its documents as they are made, keeping none.
    void writeCenter(Database& content, const QString& table, std::vector<SourceRecord> written);
    // Writes the file a record links to, chosen by its center's kind; records without a document
    // are skipped.
    void writeDocument(const Center& center, const SourceRecord& r, const QByteArray& page);
    // What the later files need of each record: its title and study program.
    void noteRecord(const SourceRecord& r);
    // Creates every link table, even empty ones, and fills them in one transaction.
    void writeLinks(const DataFile& file, const std::vector<SourceLink>& links);
    // The title index: the titles of every record, then the source's further entries.
    void writeTitleIndex(const QStringList& titles, const QStringList& extra);
    // Copies the source's files folder, re-encoding its page and settings text, then draws the
    // fixed pictures.
    void writeFixedFiles();
    // Copies every file below `from` to the same relative path under toBelow; a missing source
    // folder is skipped.
    void copyTree(const QString& from, const QString& toBelow);

    QString root_;
    Keys keys_;
    BuildOptions options_;
    // Path below the root of the first program copy; empty until writeProgram first runs.
    QString firstProgram_;
    QHash<QString, QString> syntheticPictures_;  // folder -> first picture written there
    // Full folder paths already made by ensureFolder.
    QSet<QString> madeFolders_;
    QStringList titles_;                   // for the title index
    QStringList studyPrograms_;            // `bb` values, first seen first
    QHash<QString, QString> studyTitles_;  // `bb` -> title of its first record
};

// Turns a source record into its column values in the order centerrows::folded takes them; `mark`
// is the record's searchable text: its page's plain text, else its trimmed name plus a fixed
// caption for picture and program documents, else null.
QVariantList centerRow(const QString& table, const SourceRecord& r)
{
    const Center* center = catalogue::centerOfTable(table);
    QVariant mark;
    if (!r.pageHtml.isEmpty())
        mark = pagewriter::plainText(pagewriter::wholePage(r.name, r.pageHtml));
    else if (center && center->kind == DocumentKind::Picture && r.hasDocument())
        mark = r.name.trimmed() + QStringLiteral("\n界面设计图");
    else if (center && center->kind == DocumentKind::Program && r.hasDocument())
        mark = r.name.trimmed() + QStringLiteral("\n教学录像");
    // Null when the record has no note; otherwise the note encoded together with the record's
    // code.
    QVariant bz;
    if (!r.note.isEmpty())
        bz = centerrecords::encodeNote(r.note, r.xxbh);
    return centerrows::folded(
        {r.xxbh, r.name, r.link, r.eee ? QVariant(1) : QVariant(), r.jbnr, r.jbmc, bz, r.bb, r.nycd, r.cc, mark});
}

// The content and search databases share one column list, so the same row goes into both.
void createCenterTable(Database& db, const QString& table)
{
    db.execute(QStringLiteral("create table %1 (%2)").arg(table, centerrows::columns()));
}

void createCenterIndexes(Database& db, const QString& table)
{
    // Directories read titles in code order, searches read titles by their beginning:
    // both are answered from an index without touching the rows. The title index
    // leaves out `link`, so that a statement without ordering still reads the table
    // in code order (through the first index).
    db.execute(QStringLiteral("create index %1_xxbh on %1 (xxbh, name, link)").arg(table));
    // Case-insensitive title order with the code, for searches by a title's beginning.
    db.execute(QStringLiteral("create index %1_name on %1 (name collate nocase, xxbh)").arg(table));
    // Adds the folded-column indexes as well.
    foldedcolumns::createCenterIndexes(db, QStringLiteral("main"), table);
}

// A record made ready for writing: its row and the bytes of its page file.
struct ReadyRecord {
    SourceRecord record;  // without its page's body, which `page` now holds
    // Column values made by centerRow on the maker thread.
    QVariantList row;
    // Encoded page file bytes; empty unless the center writes pages and the record has a document
    // with page HTML.
    QByteArray page;
};

// Ends the maker thread on every way out of the writing.
struct MakerGuard {
    std::thread& maker;
    HandOff<ReadyRecord>& handOff;
    ~MakerGuard()
    {
        // Joinable only when writeCenter is left before its own join, as by an exception;
        // abandoning first wakes a maker blocked in put, which then throws MakerStopped and
        // finishes, so the join cannot hang.
        if (maker.joinable()) {
            handOff.abandon();
            maker.join();
        }
    }
};

// Thrown inside the maker when put is refused and caught there only, to end it quietly.
struct MakerStopped { };

void Writer::writeCenter(Database& content, const QString& table, std::vector<SourceRecord> written)
{
    const Center* center = catalogue::centerOfTable(table);
    createCenterTable(content, table);
    // A search database exists only for catalogued centers that have a "search-<table>" data file;
    // its transaction is committed after its indexes are built.
    std::shared_ptr<Database> search;
    if (center) {
        if (const auto file = datafiles::byId(QStringLiteral("search-") + table)) {
            search = createDatabase(*file);
            search->execute(QStringLiteral("begin"));
            createCenterTable(*search, table);
        }
    }

    // Two threads: one makes the records ready (generates them, turns pages into page
    // text and file bytes), this one writes them.
    HandOff<ReadyRecord> handOff(256);
    // `written` is moved into the maker so its records are freed there; everything else is
    // captured by reference, which is why the guard must join the thread before writeCenter
    // returns.
    std::thread maker([&, written = std::move(written)]() mutable {
        try {
            // The row is made before pageHtml is cleared, since centerRow reads it for the mark;
            // clearing it keeps page bodies out of the queue beyond the encoded bytes.
            auto ready = [&](SourceRecord&& r) {
                ReadyRecord out;
                out.row = centerRow(table, r);
                if (center && center->kind == DocumentKind::Page && r.hasDocument() && !r.pageHtml.isEmpty())
                    out.page = pagewriter::encode(pagewriter::wholePage(r.name, r.pageHtml));
                r.pageHtml.clear();
                out.record = std::move(r);
                // put blocks while 256 items wait, so the maker runs at most that far ahead of the
                // writer.
                if (!handOff.put(std::move(out)))
                    throw MakerStopped{};
            };
            for (SourceRecord& r : written)
                ready(std::move(r));
            // Frees the read records before any generated ones are made.
            written = {};
            if (center && options_.synthetic > 0)
                synthetic::generate(center->table, center->prefix, options_.synthetic, ready);
            // Every exit calls finish, so the writer's take always returns; a real error is handed
            // over to be rethrown by take on the writing thread.
            handOff.finish();
        } catch (const MakerStopped&) {
            handOff.finish();
        } catch (...) {
            handOff.finish(std::current_exception());
        }
    });
    // Declared right after the maker, so any exception in the writing below still abandons and
    // joins the thread before it is destroyed.
    MakerGuard guard{maker, handOff};
    {
        Database::Repeated toContent(content, centerrows::insert(table));
        std::optional<Database::Repeated> toSearch;
        if (search)
            toSearch.emplace(*search, centerrows::insert(table));
        // Search rows must get row ids 1, 2, 3 in insert order; any other id throws.
        qint64 rowid = 0;
        // take returns nothing once the maker has finished and the queue is empty, and rethrows
        // the maker's error here.
        while (std::optional<ReadyRecord> r = handOff.take()) {
            toContent.run(r->row);
            if (toSearch) {
                toSearch->run(r->row);
                if (search->lastInsertRowId() != ++rowid)
                    throw LibraryError(QStringLiteral("unexpected row id in %1").arg(native(search->path())));
            }
            if (center)
                writeDocument(*center, r->record, r->page);
            noteRecord(r->record);
            ++report.records;
        }
    }
    // The loop ends only after finish, so this join returns promptly.
    maker.join();
    // Indexes are built once every row is in.
    createCenterIndexes(content, table);
    // The type-ahead reads a screenful of titles by their beginning in title order.
    content.execute(QStringLiteral("create index %1_title on %1 (name, xxbh)").arg(table));
    if (search) {
        createCenterIndexes(*search, table);
        pagetextindex::create(*search, table);  // over the rows written, in one go
        search->execute(QStringLiteral("commit"));
    }
}

// titles_ keeps every name, duplicates included, for writeTitleIndex to thin out; a study program
// is noted once, with the trimmed title of its first record, and null or empty `bb` values are
// ignored.
void Writer::noteRecord(const SourceRecord& r)
{
    titles_ << r.name;
    const QString bb = r.bb.isNull() ? QString() : r.bb.toString();
    if (!bb.isEmpty() && !studyTitles_.contains(bb)) {
        studyPrograms_ << bb;
        studyTitles_.insert(bb, r.name.trimmed());
    }
}

void Writer::writeDocument(const Center& center, const SourceRecord& r, const QByteArray& page)
{
    if (!r.hasDocument())
        return;
    // A folder named by the record's link, a file named by its code plus its kind's extension.
    const QString doc = QStringLiteral("/orlune/") + r.link.toString() + QLatin1Char('/') + r.xxbh
        + catalogue::documentExtension(center.kind);
    // Records whose link starts with "syn" share pictures per folder and get programs without a
    // title.
    const bool synthetic = r.link.toString().startsWith(QLatin1String("syn"));
    switch (center.kind) {
    case DocumentKind::Page:
        if (!page.isEmpty()) {
            writeBytes(doc, page);
            ++report.pages;
        }
        break;
    case DocumentKind::Picture:
        // The first synthetic picture of a folder is drawn and remembered; later ones in that
        // folder become second names for it; other records are always drawn.
        if (synthetic && syntheticPictures_.contains(r.link.toString())) {
            duplicate(syntheticPictures_.value(r.link.toString()), doc);
        } else {
            writeImage(doc, librarypictures::interfaceDesign(r.xxbh, r.name));
            if (synthetic)
                syntheticPictures_.insert(r.link.toString(), doc);
        }
        break;
    case DocumentKind::Program:
        writeProgram(doc, synthetic ? QString() : r.name.trimmed());
        break;
    }
}

void Writer::writeLinks(const DataFile& file, const std::vector<SourceLink>& links)
{
    auto db = createDatabase(file);
    db->execute(QStringLiteral("begin"));
    QMap<QString, std::vector<QVariantList>> byTable;
    for (const QString& t : datafiles::linkTables()) {
        db->execute(QStringLiteral("create table %1 (link text, name text, setx text, xxbh text)").arg(t));
        byTable[t];
    }
    for (const SourceLink& l : links) {
        // The table is chosen by the trimmed, lower-cased link's first character: "Apple" goes to
        // "aqv", "3d" or an empty link to "otherqv".
        const QChar first = l.link.trimmed().toLower().isEmpty() ? QChar() : l.link.trimmed().toLower().at(0);
        const QString table = (first >= QLatin1Char('a') && first <= QLatin1Char('z'))
            ? QString(first) + QStringLiteral("qv")
            : QStringLiteral("otherqv");
        byTable[table].push_back({l.link.trimmed(), l.name, l.setx, l.xxbh});
    }
    // QMap walks its tables in key order.
    for (auto it = byTable.begin(); it != byTable.end(); ++it)
        db->executeMany(QStringLiteral("insert into %1 (link, name, setx, xxbh) values (?,?,?,?)").arg(it.key()),
                        it.value());
    db->execute(QStringLiteral("commit"));
}

void Writer::writeTitleIndex(const QStringList& titles, const QStringList& extra)
{
    // Entries are trimmed, empties dropped and only the first of equal entries kept across titles
    // and extra, so each entry lands in one file once; each file's entries are sorted
    // case-insensitively.
    QMap<QString, QStringList> byFile;  // file id -> entries
    QSet<QString> seen;
    auto add = [&](const QString& entry) {
        const QString e = entry.trimmed();
        if (e.isEmpty() || seen.contains(e))
            return;
        seen.insert(e);
        byFile[titleindex::fileFor(e).id] << e;
    };
    for (const QString& t : titles)
        add(t);
    for (const QString& e : extra)
        add(e);
    // The catch-all index file is created even with no entries.
    byFile[datafiles::indexOther().id];  // always present
    for (auto it = byFile.begin(); it != byFile.end(); ++it) {
        QStringList entries = it.value();
        entries.sort(Qt::CaseInsensitive);
        auto db = createDatabase(*datafiles::byId(it.key()));
        db->execute(QStringLiteral("begin"));
        titleindex::create(*db);
        titleindex::add(*db, entries, false);  // unique: `seen`
        db->execute(QStringLiteral("commit"));
    }
}

void Writer::copyTree(const QString& from, const QString& toBelow)
{
    // A missing or non-folder source is skipped without error.
    if (!QFileInfo(from).isDir())
        return;
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw LibraryError(QStringLiteral("cannot read %1").arg(native(file)));
        // Keeps the file's path relative to `from` below toBelow.
        writeBytes(toBelow + QLatin1Char('/') + QDir(from).relativeFilePath(file), f.readAll());
    }
}

void Writer::writeFixedFiles()
{
    // Text files of the program's world are in GBK with CR LF line ends.
    const QString files = options_.sourceFolder + QStringLiteral("/files");
    QDirIterator it(files, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw LibraryError(QStringLiteral("cannot read %1").arg(native(file)));
        const QString below = QLatin1Char('/') + QDir(files).relativeFilePath(file);
        const QString suffix = QFileInfo(file).suffix().toLower();
        // Page and settings files are read as UTF-8 and re-encoded by pagewriter::encode; every
        // other file is copied byte for byte.
        if (suffix == QLatin1String("htm") || suffix == QLatin1String("ini"))
            writeBytes(below, pagewriter::encode(QString::fromUtf8(f.readAll())));
        else
            writeBytes(below, f.readAll());
    }
    // Drawn after the copy, so these pictures replace same-named files from the files folder.
    writeImage(QStringLiteral("/orlune/1999282828/001.jpg"), librarypictures::welcome());
    writeImage(QStringLiteral("/orlune/1999282828/0000001.jpg"), librarypictures::mediaWelcome());
    writeImage(QStringLiteral("/orlune/1999282828/splash.jpg"), ResourcePictures::splash());
}

void Writer::build(LibrarySource& src)
{
    // Record by record, as they are read or generated: a large synthetic library never
    // lies in memory.
    auto content = createDatabase(datafiles::content());
    // The whole content database is written in one transaction.
    content->execute(QStringLiteral("begin"));
    // Each center's records are moved out of the source and its entry removed, so the source no
    // longer holds them once written.
    for (const QString& table : librarysource::tables()) {
        std::vector<SourceRecord> written = std::move(src.centers[table]);
        src.centers.remove(table);
        writeCenter(*content, table, std::move(written));
    }
    content->execute(QStringLiteral("commit"));

    // Built from the source; keepPersonalData may later replace this file and the history file
    // with the old library's.
    auto favorites = createDatabase(datafiles::favorites());
    favorites->execute(QStringLiteral("create table cellection (cellname text, name text, xxbh text)"));
    std::vector<QVariantList> favRows;
    for (const SourceFavorite& f : src.favorites)
        favRows.push_back({f.cellname, f.name, f.xxbh});
    favorites->executeMany(QStringLiteral("insert into cellection (cellname, name, xxbh) values (?,?,?)"), favRows);

    auto history = createDatabase(datafiles::history());
    history->execute(QStringLiteral("create table howsearch (name text, datehow text, readhow integer, timehow text)"));
    std::vector<QVariantList> histRows;
    for (const SourceHistory& h : src.history)
        histRows.push_back({h.name, h.datehow, h.readhow, h.timehow});
    history->executeMany(QStringLiteral("insert into howsearch (name, datehow, readhow, timehow) values (?,?,?,?)"),
                         histRows);

    writeLinks(datafiles::linksTechnology(), src.technologyLinks);
    writeLinks(datafiles::linksExample(), src.exampleLinks);
    // titles_ is filled by writeCenter, so the index must come after the content.
    writeTitleIndex(titles_, src.extraIndex);

    auto companion = createDatabase(datafiles::companion());
    QMap<QString, std::vector<QVariantList>> compRows;
    for (const QString& t : datafiles::companion().tables) {
        companion->execute(QStringLiteral("create table %1 (xxbh text, bz text)").arg(t));
        compRows[t];
    }
    // Each companion row goes to its table; a row of kind "program" also writes a program at its
    // `bz` path with its title.
    for (const SourceCompanion& c : src.companion) {
        compRows[c.table].push_back({c.xxbh, c.bz});
        if (c.kind == QLatin1String("program"))
            writeProgram(QStringLiteral("/orlune/") + c.bz, c.title);
    }
    for (auto it = compRows.begin(); it != compRows.end(); ++it)
        companion->executeMany(QStringLiteral("insert into %1 (xxbh, bz) values (?,?)").arg(it.key()), it.value());

    // Study programs named by the records' `bb` values.
    for (const QString& bb : studyPrograms_)
        writeProgram(QStringLiteral("/orlune/1367490231/") + bb + QStringLiteral(".exe"), studyTitles_.value(bb));

    // Copied trees come after the generated files and may overwrite same-named ones.
    copyTree(options_.sourceFolder + QStringLiteral("/sources"), QStringLiteral("/orlune/4629056127"));
    copyTree(options_.sourceFolder + QStringLiteral("/companion-pages"), QStringLiteral("/orlune/3235162897"));
    writeFixedFiles();

    // The keys file is written last into the root.
    if (!keys::write(root_, keys_))
        throw LibraryError(QStringLiteral("cannot write %1").arg(native(keys::filePath(root_))));
}

// Carries the reader's own data of an existing library into the new one.
void keepPersonalData(const QString& oldRoot, const QString& newRoot, const Keys& keys)
{
    // Each personal file found in the old library replaces the one just built; missing ones are
    // skipped.
    for (const QString& below : personalFiles) {
        const QString from = oldRoot + below;
        if (!QFileInfo::exists(from))
            continue;
        const QString to = newRoot + below;
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::remove(to);
        if (!QFile::copy(from, to))
            throw LibraryError(QStringLiteral("cannot keep %1").arg(native(from)));
    }
    // Notes live in the records' rows: copy every stored `bz` by record code.
    const QString oldContent = oldRoot + datafiles::content().path;
    if (!QFileInfo::exists(oldContent))
        return;
    try {
        // Opened with the same main key, which holds because `make` calls this only when the old
        // keys were kept.
        auto oldDb = Database::open(oldContent, keys.main);
        auto newDb = Database::open(newRoot + datafiles::content().path, keys.main);
        newDb->execute(QStringLiteral("begin"));
        for (const QString& table : librarysource::tables()) {
            const QueryResult notes =
                oldDb->query(QStringLiteral("select xxbh, bz from %1 where bz is not null").arg(table));
            std::vector<QVariantList> rows;
            for (const QVariantList& r : notes.rows)
                rows.push_back({r.at(1), r.at(0)});
            newDb->executeMany(QStringLiteral("update %1 set bz = ? where xxbh = ?").arg(table), rows);
        }
        newDb->execute(QStringLiteral("commit"));
    } catch (const DatabaseError& e) {
        // Database failures are reported as library errors naming the old content file.
        throw LibraryError(QStringLiteral("cannot keep the notes of %1: %2").arg(native(oldContent), e.message()));
    }
}

void removeTree(const QString& path)
{
    // A missing folder is no error here; failures are not reported.
    QDir(path).removeRecursively();
}

// Puts the staged entries in place; the old ones are removed only when all are in.
void swapIn(const QString& staging, const QString& target)
{
    QStringList moved;
    QStringList backups;
    // For each entry: drop a stale backup, rename the existing entry to its backup, rename the
    // staged entry in; if the second of two fails, the first is moved back to staging and both
    // backups are restored before throwing.
    for (const QString& entry : topEntries) {
        const QString from = staging + QLatin1Char('/') + entry;
        if (!QFileInfo::exists(from))
            continue;
        const QString to = target + QLatin1Char('/') + entry;
        const QString backup = target + QStringLiteral("/.orlune-lib-old-") + entry;
        removeTree(backup);
        bool ok = true;
        if (QFileInfo::exists(to)) {
            ok = QDir().rename(to, backup);
            if (ok)
                backups << entry;
        }
        ok = ok && QDir().rename(from, to);
        if (!ok) {
            // Put back what was there before.
            for (const QString& m : moved)
                QDir().rename(target + QLatin1Char('/') + m, staging + QLatin1Char('/') + m);
            for (const QString& b : backups)
                QDir().rename(target + QStringLiteral("/.orlune-lib-old-") + b, target + QLatin1Char('/') + b);
            throw LibraryError(QStringLiteral("cannot move the new library into %1").arg(native(target)));
        }
        moved << entry;
    }
    // Backups are deleted only once every staged entry is in place.
    for (const QString& b : backups)
        removeTree(target + QStringLiteral("/.orlune-lib-old-") + b);
}

}  // namespace

bool isDataRoot(const QString& folder)
{
    // Either the keys file or the content database marks a folder as a library.
    return QFileInfo::exists(keys::filePath(folder)) || QFileInfo::exists(folder + datafiles::content().path);
}

BuildReport make(const QString& targetIn, const BuildOptions& options)
{
    // Absolute and cleaned, so the staging path and messages are stable.
    const QString target = QDir::cleanPath(QDir(targetIn).absolutePath());
    const QFileInfo info(target);
    if (info.exists() && !info.isDir())
        throw LibraryError(QStringLiteral("%1 is a file, not a folder").arg(native(target)));
    if (!info.exists() && !QDir().mkpath(target))
        throw LibraryError(QStringLiteral("cannot create %1").arg(native(target)));
    if (!QFileInfo(target).isWritable())
        throw LibraryError(QStringLiteral("cannot write into %1").arg(native(target)));

    const bool existingLibrary = isDataRoot(target);
    const QStringList content = QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // A folder holding nothing, or only a leftover staging folder, counts as empty.
    const bool empty = content.isEmpty() || content == QStringList{stagingName};
    // A non-empty folder that is no library is written into only with force.
    if (!empty && !existingLibrary && !options.force)
        throw LibraryError(QStringLiteral("%1 is not empty and holds no Orlune library; use --force to write into it")
                               .arg(native(target)));

    // An existing library keeps its keys, so that the reader's data stays readable.
    Keys k;
    // Personal data is kept only for an existing library when replacement was not asked for; new
    // keys otherwise leave the old data behind.
    const bool keepPersonal = existingLibrary && !options.replacePersonal;
    if (keepPersonal) {
        try {
            k = keys::load(target);
        } catch (const KeysError& e) {
            throw LibraryError(e.message() + QStringLiteral("; use --replace-personal to build the library anew"));
        }
    } else {
        k = keys::generate();
    }

    // The source is read before staging is made, so a bad source leaves the target untouched.
    LibrarySource src = LibrarySource::read(options.sourceFolder);

    const QString staging = target + QLatin1Char('/') + stagingName;
    // Clears a staging folder left by an earlier run.
    removeTree(staging);
    if (!QDir().mkpath(staging))
        throw LibraryError(QStringLiteral("cannot create %1").arg(native(staging)));
    try {
        Writer writer(staging, k, options);
        writer.build(src);
        // Personal data is copied into the staged library before it replaces the old one.
        if (keepPersonal)
            keepPersonalData(target, staging, k);
        swapIn(staging, target);
        removeTree(staging);
        return writer.report;
    } catch (const DatabaseError& e) {
        removeTree(staging);
        throw LibraryError(e.message());
    } catch (...) {
        removeTree(staging);
        throw;
    }
}

}  // namespace librarybuilder
