#include "import/Importer.h"

#include "data/FoldedColumns.h"
#include "library/LibraryTables.h"

#include "data/Catalogue.h"
#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/ImportLock.h"
#include "data/Keys.h"
#include "data/NameIndex.h"
#include "data/PageTextIndex.h"
#include "import/InstalledSets.h"
#include "import/SetFile.h"
#include "import/SetPage.h"
#include "library/HandOff.h"
#include "library/LibraryBuilder.h"
#include "library/PageWriter.h"
#include "links/LinkStore.h"
#include "viewer/PageLoader.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <map>
#include <memory>
#include <sqlcipher/sqlite3.h>
#include <thread>

namespace importer {

namespace {

constexpr qint64 largestAsset = 32 << 20;
constexpr qint64 largestPage = 32 << 20;
// A set's contents nest as deep as the set nests them, up to the longest code; the
// directory builds any depth from the code lengths.
constexpr int deepestCode = catalogue::longestCode;
constexpr int deepestLevel = (deepestCode - 8) / 4;  // levels below the branch
constexpr int mostChildren = 9999;
constexpr int linksPerTerm = 20;     // pages that refer to a record, under its keyword
constexpr int longestKeyword = 200;  // as the keyword panel allows

QString native(const QString& p)
{
    return QDir::toNativeSeparators(p);
}

// A source as the library keeps it: its real path.
QString sourceOf(const QString& source)
{
    const QString real = QFileInfo(source).canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(QDir(source).absolutePath()) : real;
}

// The folders whose files make a set: the source's (a book's folder) and the pages'.
QStringList watchedFolders(const QString& source, const QString& pages)
{
    const QFileInfo info(sourceOf(source));
    QStringList folders = {info.isDir() ? info.filePath() : info.path()};
    if (!pages.isEmpty() && !folders.contains(pages))
        folders << pages;
    return folders;
}

// How link names tell the center of the record they lead to.
QString linkPrefix(const QString& table)
{
    static const QHash<QString, QString> prefixes = {{"jszx", "技术"}, {"slzx", "实例"},  {"xmzx", "项目"},
                                                     {"fazx", "方案"}, {"study", "课堂"}, {"works", "训练"}};
    return prefixes.value(table, QStringLiteral("技术")) + QStringLiteral("：");
}

// A page made ready for writing on the converting thread.
struct ReadyPage {
    QString page;
    QByteArray bytes;  // the whole page, UTF-8; empty when the page could not be read
    QString text;      // for the search
    QStringList assets;
    std::vector<std::pair<QString, QByteArray>> drawings;  // files its markup makes
    QStringList linked;                                    // pages of the set it links
    QString problem;
};

struct Stopped { };

// The records of a set: a code for each entry, kept from the set's last import where
// the entry is the same (same page or heading under the same parent), never reusing
// a code for another entry.
class CodePlan {
public:
    struct Known {
        QString parent, key;
    };

    CodePlan(const DocumentationSet& set, QString branch, const QHash<QString, Known>& known) : set_(set)
    {
        for (auto it = known.begin(); it != known.end(); ++it) {
            byKey_.insert(it.value().parent + QLatin1Char('\n') + it.value().key, it.key());
            const QString parent = it.value().parent;
            highest_[parent] = std::max(highest_.value(parent), it.key().right(4).toInt());
        }
        codes_.assign(set.entries.size(), QString());
        codes_[0] = branch;
        order_.push_back(0);
        // Entries in contents order, without recursion: books nest them thousands deep.
        std::vector<Todo> todo;
        queueChildren(todo, 0, branch, 1);
        while (!todo.empty()) {
            Todo t = std::move(todo.back());
            todo.pop_back();
            place(todo, t);
        }
        dropEmptyHeadings();
    }

    const std::vector<QString>& codes() const { return codes_; }
    const std::vector<int>& order() const { return order_; }
    const std::vector<std::pair<QString, QString>>& overflow() const { return overflow_; }
    QString keyOf(int entry) const { return keys_.value(entry); }

private:
    struct Todo {
        int entry;
        QString under;
        int depth;
    };

    // The first child is placed first.
    void queueChildren(std::vector<Todo>& todo, int entry, const QString& under, int depth) const
    {
        const std::vector<int>& children = set_.entries[size_t(entry)].children;
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            todo.push_back({*child, under, depth});
    }

    void place(std::vector<Todo>& todo, const Todo& t)
    {
        const SetEntry& e = set_.entries[size_t(t.entry)];
        const QString& under = t.under;
        // Below the deepest level only pages of their own become records: headings and
        // sections of a page already there would crowd their ancestor with thousands.
        if (t.depth > deepestLevel + 1 && (e.page.isEmpty() || pagesPlaced_.contains(e.page))) {
            queueChildren(todo, t.entry, under, t.depth + 1);
            return;
        }
        if (!e.page.isEmpty())
            pagesPlaced_.insert(e.page);
        QString key = e.page.isEmpty() ? QStringLiteral("heading:") + e.title : e.page + QLatin1Char('#') + e.fragment;
        // Entries that name the same place under one parent are told apart by a number;
        // the next number to try is kept, or ten thousand of them would try them all.
        const QString base = under + QLatin1Char('\n') + key;
        if (usedKeys_.contains(base)) {
            int& n = nextNumber_[base];
            n = std::max(n, 2);
            while (usedKeys_.contains(base + QStringLiteral("\n%1").arg(n)))
                ++n;
            key += QStringLiteral("\n%1").arg(n);
        }
        usedKeys_.insert(under + QLatin1Char('\n') + key);
        QString code = byKey_.value(under + QLatin1Char('\n') + key);
        if (code.isEmpty()) {
            const int number = highest_.value(under) + 1;
            if (number > mostChildren) {
                overflow_.push_back(
                    {e.page.isEmpty() ? e.title : e.page,
                     QStringLiteral("left out: more than %1 entries under one entry").arg(mostChildren)});
                return;
            }
            highest_[under] = number;
            code = under + QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
        }
        codes_[size_t(t.entry)] = code;
        keys_.insert(t.entry, key);
        order_.push_back(t.entry);
        // Entries deeper than the codes go at the deepest level, under their nearest ancestor.
        queueChildren(todo, t.entry, code.size() < deepestCode ? code : under, t.depth + 1);
    }

    // A heading none of whose entries became a record would open nothing.
    void dropEmptyHeadings()
    {
        QSet<QString> holding;  // codes with a record under them
        std::vector<int> kept;
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
            const QString& code = codes_[size_t(*it)];
            if (*it != 0 && set_.entries[size_t(*it)].page.isEmpty() && !holding.contains(code)) {
                codes_[size_t(*it)].clear();
                continue;
            }
            holding.insert(catalogue::parentOf(code));
            kept.push_back(*it);
        }
        order_.assign(kept.rbegin(), kept.rend());
    }

    const DocumentationSet& set_;
    QHash<QString, QString> byKey_;  // parent \n key -> code
    QHash<QString, int> highest_;    // parent -> highest number given under it
    QSet<QString> usedKeys_;
    QHash<QString, int> nextNumber_;  // parent \n key -> the number its next namesake tries first
    QSet<QString> pagesPlaced_;
    QHash<int, QString> keys_;
    std::vector<QString> codes_;
    std::vector<int> order_;
    std::vector<std::pair<QString, QString>> overflow_;
};

class Import {
public:
    Import(const ImportOptions& options) : options_(options) { }
    ImportReport run();
    RemoveReport remove(const QString& branch, const QString& title);

private:
    void forgetBranch();
    void rollback();
    void removePageFolders(const QString& keep);
    void openLibrary();
    void lockImports();
    void prepareTables();
    void sweepFolders();
    QString branchFor();
    QString newFolder() const;
    void writeRecords(const CodePlan& plan);
    void writeKeywordLinks(const CodePlan& plan);
    void writeNames(const CodePlan& plan);
    void queueTitles();
    void finishTitleIndex();
    void copyAsset(const QString& path);
    void writeAsset(const QString& path, const QByteArray& bytes);
    void progress(bool last = false);

    const ImportOptions& options_;
    ImportReport report_;
    QString root_;
    const Center* center_ = nullptr;
    Keys keys_;
    DocumentationSet set_;
    std::shared_ptr<Database> db_;
    std::unique_ptr<QLockFile> lock_;
    bool hasSearch_ = false;
    QString branch_;
    QString oldFolder_;
    QString folder_;                         // below orlune/
    QHash<QString, QString> codeOfPage_;     // page -> record code
    QHash<QString, QStringList> referrers_;  // page -> codes of pages that link it
    QHash<QString, QString> mainTerm_;       // page -> its keyword
    QSet<QString> copied_;
    QStringList titles_;
    QStringList watched_;  // the folders of the set's files
    QString fingerprint_;
    QElapsedTimer clock_;
    qint64 lastProgress_ = -1;
    int totalPages_ = 0;
};

void Import::openLibrary()
{
    root_ = QDir::cleanPath(QDir(options_.dataRoot).absolutePath());
    if (!librarybuilder::isDataRoot(root_))
        throw LibraryError(
            QStringLiteral("%1 holds no Orlune library (make one with: orlune-lib make DIR)").arg(native(root_)));
    center_ = catalogue::centerOfTable(options_.table);
    if (!center_ || center_->kind != DocumentKind::Page) {
        QStringList tables;
        for (const Center& c : catalogue::centers())
            if (c.kind == DocumentKind::Page)
                tables << c.table;
        throw LibraryError(QStringLiteral("%1 is no center of pages; one of: %2")
                               .arg(options_.table, tables.join(QStringLiteral(", "))));
    }
    try {
        keys_ = keys::load(root_);
    } catch (const KeysError& e) {
        throw LibraryError(e.message());
    }
    db_ = Database::open(root_ + datafiles::content().path, keys_.main);
    const QString searchFile =
        center_->searchFile.isEmpty() ? QString() : root_ + datafiles::searchOf(center_->table).path;
    hasSearch_ = !searchFile.isEmpty() && QFileInfo::exists(searchFile);
    if (hasSearch_)
        db_->attach(QStringLiteral("s"), searchFile, keys_.get(datafiles::searchOf(center_->table).key));
    db_->attach(QStringLiteral("l"), root_ + datafiles::linksTechnology().path,
                keys_.get(datafiles::linksTechnology().key));
    // A library written before searches folded their texts gets them first.
    foldedcolumns::ensure(*db_, QStringLiteral("main"), datafiles::content());
    if (hasSearch_) {
        foldedcolumns::ensure(*db_, QStringLiteral("s"), datafiles::searchOf(center_->table));
        // The branch's rows join the page-text index as they are written (and the rows of
        // a branch imported again leave it).
        pagetextindex::create(*db_, center_->table, QStringLiteral("s"));
    }
}

// Why the library cannot be written, as the engine found it.
QString notWritable(const DatabaseError& e)
{
    switch (e.code() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("the library is busy (another program is writing to it); try again: ") + e.message();
    case SQLITE_READONLY:
        return QStringLiteral("the library is read-only: ") + e.message();
    default:
        return QStringLiteral("the library cannot be written: ") + e.message();
    }
}

// One import at a time; the window sees the lock and tells a reader whose write meets
// the import's at once.
void Import::lockImports()
{
    lock_ = std::make_unique<QLockFile>(importlock::path(root_));
    lock_->setStaleLockTime(0);  // only an import that died leaves a lock to take over
    if (lock_->tryLock(0))
        return;
    const QString folder = native(QFileInfo(importlock::path(root_)).absolutePath());
    switch (lock_->error()) {
    case QLockFile::LockFailedError: {
        qint64 pid = 0;
        QString host, app;
        lock_->getLockInfo(&pid, &host, &app);
        throw LibraryError(
            QStringLiteral("another import is writing to this library (process %1); try again when it has finished")
                .arg(pid));
    }
    case QLockFile::PermissionError:
        throw LibraryError(QStringLiteral("the library is read-only: %1 may not be written").arg(folder));
    default:
        throw LibraryError(QStringLiteral("the library cannot be written: no lock file in %1").arg(folder));
    }
}

void Import::prepareTables()
{
    db_->execute(QStringLiteral("create table if not exists orlune_imports (identity text, center text, branch text, "
                                "title text, folder text, imported text, primary key (identity, center))"));
    db_->execute(QStringLiteral(
        "create table if not exists orlune_import_codes (xxbh text primary key, parent text, entry text)"));
    db_->execute(QStringLiteral(
        "create table if not exists orlune_import_links (branch text, link text, xxbh text, name text)"));
    db_->execute(
        QStringLiteral("create table if not exists %1 (title text)").arg(QLatin1String(titleindex::queueTable)));
    nameindex::create(*db_);
    // Where each set was read from and what its files were then, so that an import of
    // every installed set passes over those unchanged since.
    QStringList columns;
    for (const QVariantList& r : db_->query(QStringLiteral("pragma table_info(orlune_imports)")).rows)
        columns << r.value(1).toString();
    for (const char* column : {"source", "watched", "fingerprint"})
        if (!columns.contains(QLatin1String(column)))
            db_->execute(QStringLiteral("alter table orlune_imports add column %1 text").arg(QLatin1String(column)));
}

QString Import::branchFor()
{
    const QueryResult known =
        db_->query(QStringLiteral("select branch, folder from orlune_imports where identity = ? and center = ?"),
                   {set_.identity, center_->table});
    if (!known.rows.empty()) {
        report_.replaced = true;
        oldFolder_ = known.rows.front().value(1).toString();
        return known.rows.front().value(0).toString();
    }
    QSet<QString> used;
    for (const QVariantList& r :
         db_->query(QStringLiteral("select distinct substr(xxbh, 1, 8) from main.%1 where substr(xxbh, 1, 6) = ?")
                        .arg(center_->table),
                    {center_->prefix})
             .rows)
        used.insert(r.value(0).toString());
    for (const QVariantList& r : db_->query(QStringLiteral("select branch from orlune_imports")).rows)
        used.insert(r.value(0).toString());
    // After the branches there are, so that imported sets follow the library's own.
    int highest = 0;
    for (const QString& b : used)
        if (b.startsWith(center_->prefix))
            highest = std::max(highest, b.mid(6, 2).toInt());
    for (int n = highest + 1; n <= 99; ++n)
        if (!used.contains(center_->prefix + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'))))
            return center_->prefix + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    for (int n = 1; n <= 99; ++n)
        if (!used.contains(center_->prefix + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'))))
            return center_->prefix + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    throw LibraryError(QStringLiteral("%1 has no free branch left (99 in use)").arg(center_->label));
}

// The page folders of imports that never committed (killed, or crashed) are swept by
// the next: no other import writes while this one holds the lock, and only the
// folders the library names are kept. Links inside them are removed, not followed.
// The branch's rows and what its import kept beside them (keyword links, names), in
// the transaction under way.
void Import::forgetBranch()
{
    const QString table = center_->table;
    db_->query(QStringLiteral("delete from main.%1 where substr(xxbh, 1, 8) = ?").arg(table), {branch_});
    if (hasSearch_)
        db_->query(QStringLiteral("delete from s.%1 where substr(xxbh, 1, 8) = ?").arg(table), {branch_});
    // The rows the last import wrote, one each: rows the reader made stay. Each is found
    // by its keyword (a letter's table of a large library holds a hundred thousand rows).
    for (const QString& t : datafiles::linkTables())
        db_->execute(QStringLiteral("create index if not exists l.%1_link on %1 (link)").arg(t));
    for (const QVariantList& r :
         db_->query(QStringLiteral("select link, xxbh, name from orlune_import_links where branch = ?"), {branch_})
             .rows)
        db_->query(QStringLiteral("delete from l.%1 where rowid = (select rowid from l.%1 where link = ? and xxbh = ? "
                                  "and name = ? limit 1)")
                       .arg(linkstore::tableFor(r.value(0).toString())),
                   {r.value(0), r.value(1), r.value(2)});
    db_->query(QStringLiteral("delete from orlune_import_links where branch = ?"), {branch_});
    nameindex::removeSet(*db_, branch_);
}

RemoveReport Import::remove(const QString& branch, const QString& title)
{
    openLibrary();
    lockImports();
    prepareTables();
    branch_ = branch;
    RemoveReport report;
    report.branch = branch;
    report.title = title;
    const QString table = center_->table;
    db_->execute(QStringLiteral("begin immediate"));
    try {
        for (const QVariantList& r :
             db_->query(QStringLiteral("select name, bz from main.%1 where substr(xxbh, 1, 8) = ? and bz is not null "
                                       "order by xxbh")
                            .arg(table),
                        {branch_})
                 .rows)
            report.notes.push_back({r.value(0).toString(), r.value(1).toString()});
        report.records =
            db_->query(QStringLiteral("select count(*) from main.%1 where substr(xxbh, 1, 8) = ?").arg(table),
                       {branch_})
                .rows.front()
                .value(0)
                .toInt();
        forgetBranch();
        db_->query(QStringLiteral("delete from orlune_import_codes where substr(xxbh, 1, 8) = ?"), {branch_});
        db_->query(QStringLiteral("delete from orlune_imports where branch = ? and center = ?"), {branch_, table});
        db_->execute(QStringLiteral("commit"));
    } catch (...) {
        rollback();
        throw;
    }
    // The pages go once the rows that name them are gone.
    removePageFolders(QString());
    // Favorites stay (the reader chose them), but the reader is told they lead nowhere now.
    try {
        auto favorites = Database::open(root_ + datafiles::favorites().path, keys_.get(datafiles::favorites().key));
        for (const QVariantList& r :
             favorites
                 ->query(QStringLiteral("select cellname, xxbh from cellection where substr(xxbh, 1, 8) = ?"),
                         {branch_})
                 .rows)
            report.favorites.push_back({r.value(0).toString(), r.value(1).toString()});
    } catch (const DatabaseError&) {
        // no favorites file: nothing to tell
    }
    return report;
}

void Import::rollback()
{
    try {
        db_->execute(QStringLiteral("rollback"));
    } catch (const DatabaseError&) {
        // the failure that ended the work is the one to tell
    }
    // A file whose write failed (a full disk) is left by the engine with its journal, to
    // be rolled back by whoever reads it next; a reader that may not write could not.
    // It is read now, which rolls it back.
    for (const QString& schema : db_->schemas()) {
        try {
            db_->query(QStringLiteral("select count(*) from %1.sqlite_master").arg(schema));
        } catch (const DatabaseError&) {
            // what could not be rolled back now is rolled back at the next open
        }
    }
}

// The page folders of the branch ("im<branch><nn>"), but `keep`.
void Import::removePageFolders(const QString& keep)
{
    const QString orlune = root_ + QStringLiteral("/orlune/");
    for (const QString& f :
         QDir(orlune).entryList({QStringLiteral("im") + branch_ + QStringLiteral("??")}, QDir::Dirs | QDir::NoSymLinks))
        if (f != keep)
            QDir(orlune + f).removeRecursively();
}

void Import::sweepFolders()
{
    static const QRegularExpression importFolder(QStringLiteral("^im\\d{10}$"));
    QSet<QString> named;
    for (const QVariantList& r : db_->query(QStringLiteral("select folder from orlune_imports")).rows)
        named.insert(r.value(0).toString());
    const QString orlune = root_ + QStringLiteral("/orlune/");
    for (const QString& f :
         QDir(orlune).entryList({QStringLiteral("im*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (!importFolder.match(f).hasMatch() || named.contains(f))
            continue;
        bool used = false;
        for (const Center& c : catalogue::centers())
            if (c.kind == DocumentKind::Page && !used)
                used = !db_->query(QStringLiteral("select 1 from main.%1 where link = ? limit 1").arg(c.table), {f})
                            .rows.empty();
        if (!used)
            QDir(orlune + f).removeRecursively();
    }
}

// Each import writes its pages into a folder of its own; the branch's rows name it
// only once the import has committed.
QString Import::newFolder() const
{
    for (int n = 1; n <= 99; ++n) {
        const QString name = QStringLiteral("im") + branch_ + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        if (name != oldFolder_ && !QFileInfo::exists(root_ + QStringLiteral("/orlune/") + name))
            return name;
    }
    throw LibraryError(QStringLiteral("no free folder for the pages below %1/orlune").arg(native(root_)));
}

void Import::copyAsset(const QString& path)
{
    if (copied_.contains(path))
        return;
    copied_.insert(path);
    // A file above the set's folder (its package's pictures) is read as a file of the
    // folder it climbs to, and must lie inside it.
    QString folder = set_.folder, relative = path;
    while (relative.startsWith(QLatin1String("../"))) {
        relative = relative.mid(3);
        folder = QFileInfo(folder).path();
    }
    const setfile::Read from = setfile::read(folder, relative, largestAsset);
    if (!from.ok()) {
        report_.skipped.push_back({path, from.problem(QStringLiteral("picture or style sheet"))});
        return;
    }
    writeAsset(setpage::assetName(path), from.bytes);
}

void Import::writeAsset(const QString& path, const QByteArray& bytes)
{
    const QString to = root_ + QStringLiteral("/orlune/") + folder_ + QStringLiteral("/a/") + path;
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        throw LibraryError(QStringLiteral("cannot write %1").arg(native(to)));
    ++report_.files;
}

void Import::progress(bool last)
{
    if (!options_.progress)
        return;
    const qint64 ms = clock_.elapsed();
    if (!last && ms - lastProgress_ < 250)
        return;
    lastProgress_ = ms;
    const double rate = ms > 0 ? report_.pages * 1000.0 / double(ms) : 0.0;
    options_.progress(
        QStringLiteral("pages %1/%2, %3 pages/s").arg(report_.pages).arg(totalPages_).arg(rate, 0, 'f', 0));
}

void Import::writeRecords(const CodePlan& plan)
{
    const QString table = center_->table;
    Database::Repeated toContent(*db_, centerrows::insert(QStringLiteral("main.") + table));
    std::optional<Database::Repeated> toSearch;
    if (hasSearch_)
        toSearch.emplace(*db_, centerrows::insert(QStringLiteral("s.") + table));

    // Entries by page, in code order.
    QHash<QString, std::vector<int>> entriesOf;
    for (int e : plan.order())
        if (!set_.entries[size_t(e)].page.isEmpty())
            entriesOf[set_.entries[size_t(e)].page].push_back(e);
    auto row = [&](int e, bool withPage, const QString& text) {
        const SetEntry& entry = set_.entries[size_t(e)];
        const QString code = plan.codes()[size_t(e)];
        const QString name = e == 0 && !options_.title.isEmpty() ? options_.title : entry.title;
        // A page named by several entries (its sections) is searched once, in its own record.
        QVariant mark;
        if (withPage && codeOfPage_.value(entry.page) == code)
            mark = name + QLatin1Char('\n') + text;
        const QVariant term = withPage ? QVariant(mainTerm_.value(entry.page, name).left(longestKeyword)) : QVariant();
        const QVariantList values = centerrows::folded({code, name, withPage ? QVariant(folder_) : QVariant(),
                                                        withPage ? QVariant(1) : QVariant(), QVariant(), term,
                                                        QVariant(), QVariant(), QVariant(), QVariant(), mark});
        toContent.run(values);
        if (toSearch)
            toSearch->run(values);
        titles_ << name;
        ++report_.records;
    };
    for (int e : plan.order())
        if (set_.entries[size_t(e)].page.isEmpty())
            row(e, false, {});

    QStringList pages;
    for (const QString& p : set_.pages())
        if (codeOfPage_.contains(p))
            pages << p;
    totalPages_ = int(pages.size());

    // One thread reads and converts the pages, this one writes them.
    HandOff<ReadyPage> handOff(32);
    // A link to a page that only sends the reader on leads to its target.
    const auto codeOf = [this](const QString& page) {
        QString target = page;
        for (int hops = 0; hops < 8 && set_.redirects.contains(target); ++hops)
            target = set_.redirects.value(target);
        return codeOfPage_.value(target);
    };
    std::thread maker([&] {
        try {
            for (const QString& page : pages) {
                ReadyPage ready;
                ready.page = page;
                // The page is judged again as opened: it may have changed since the set was read.
                const setfile::Read file = setfile::read(set_.folder, page, largestPage);
                std::optional<QString> text;
                if (file.ok())
                    text = setpage::decode(file.bytes);
                if (!file.ok()) {
                    ready.problem = file.problem(QStringLiteral("page"));
                } else if (!text) {
                    ready.problem = QStringLiteral("not a text page (binary content)");
                } else if (const auto tooMany = setpage::tooManyTags(file.bytes)) {
                    ready.problem = *tooMany;
                } else {
                    const SetEntry& first = set_.entries[size_t(entriesOf.value(page).front())];
                    const setpage::Converted c =
                        setpage::convert(*text, page, first.title, codeOf, QStringLiteral("a"), set_.assetClimb);
                    QStringList sheets;
                    for (const QString& s : c.styles)
                        sheets << QStringLiteral("a/")
                                + QString::fromLatin1(QUrl::toPercentEncoding(setpage::assetName(s), "/"));
                    ready.bytes = pagewriter::wholePage(first.title, c.body, QStringLiteral("utf-8"), sheets,
                                                        pagewriter::scriptOf(c.text))
                                      .toUtf8();
                    if (ready.bytes.size() > pageloader::pageLimit) {
                        ready.problem = QStringLiteral("%1 MB as written, more than the reader shows (%2 MB)")
                                            .arg(ready.bytes.size() >> 20)
                                            .arg(pageloader::pageLimit >> 20);
                        ready.bytes.clear();
                    }
                    ready.text = c.text;
                    ready.assets = c.assets;
                    ready.drawings = c.drawings;
                    ready.linked = c.pages;
                }
                if (!handOff.put(std::move(ready)))
                    throw Stopped{};
            }
            handOff.finish();
        } catch (const Stopped&) {
            handOff.finish();
        } catch (...) {
            handOff.finish(std::current_exception());
        }
    });
    struct Join {
        std::thread& t;
        HandOff<ReadyPage>& h;
        ~Join()
        {
            if (t.joinable()) {
                h.abandon();
                t.join();
            }
        }
    } join{maker, handOff};

    const QString folderPath = root_ + QStringLiteral("/orlune/") + folder_;
    while (std::optional<ReadyPage> ready = handOff.take()) {
        const std::vector<int>& entries = entriesOf.value(ready->page);
        if (ready->bytes.isEmpty()) {
            // (The set's reading may have met the same problem.)
            const bool told = std::any_of(report_.skipped.begin(), report_.skipped.end(), [&](const SetProblem& p) {
                return p.file == ready->page && p.reason == ready->problem;
            });
            if (!told)
                report_.skipped.push_back({ready->page, ready->problem});
            for (int e : entries)
                row(e, false, {});
            continue;
        }
        QString firstFile;
        for (int e : entries) {
            const QString file = folderPath + QLatin1Char('/') + plan.codes()[size_t(e)] + QStringLiteral(".htm");
            if (firstFile.isEmpty()) {
                QFile out(file);
                if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)
                    || out.write(ready->bytes) != ready->bytes.size())
                    throw LibraryError(QStringLiteral("cannot write %1").arg(native(file)));
                firstFile = file;
            } else if (!QFile::link(QFileInfo(firstFile).fileName(), file) && !QFile::copy(firstFile, file)) {
                throw LibraryError(QStringLiteral("cannot write %1").arg(native(file)));
            }
            row(e, true, ready->text);
        }
        for (const QString& asset : ready->assets)
            copyAsset(asset);
        for (const auto& [name, bytes] : ready->drawings)
            writeAsset(name, bytes);
        const QString from = codeOfPage_.value(ready->page);
        for (const QString& linked : ready->linked)
            if (linked != ready->page)
                referrers_[linked] << from;
        ++report_.pages;
        if (options_.failAfterPages >= 0 && report_.pages >= options_.failAfterPages)
            throw LibraryError(QStringLiteral("stopped after %1 pages, as asked").arg(report_.pages));
        progress();
    }
    maker.join();
    progress(true);
}

void Import::writeKeywordLinks(const CodePlan& plan)
{
    const QString prefix = linkPrefix(center_->table);
    QHash<QString, QString> titleOfCode;
    for (int e : plan.order())
        titleOfCode.insert(plan.codes()[size_t(e)], set_.entries[size_t(e)].title);
    // Statements prepared once: a large set writes a hundred thousand rows.
    std::map<QString, std::unique_ptr<Database::Repeated>> toLinkTable;
    Database::Repeated toBookkeeping(
        *db_, QStringLiteral("insert into orlune_import_links (branch, link, xxbh, name) values (?,?,?,?)"));
    QSet<QString> written;  // keyword (folded) \n code
    auto add = [&](const QString& keyword, const QString& code) {
        const QString k = keyword.trimmed().left(longestKeyword);
        if (k.isEmpty() || code.isEmpty())
            return;
        const QString seen = k.toLower() + QLatin1Char('\n') + code;
        if (written.contains(seen))
            return;
        written.insert(seen);
        const QString title = titleOfCode.value(code);
        const QString table = linkstore::tableFor(k);
        auto& insert = toLinkTable[table];
        if (!insert)
            insert = std::make_unique<Database::Repeated>(
                *db_, QStringLiteral("insert into l.%1 (link, name, setx, xxbh) values (?,?,?,?)").arg(table));
        insert->run({k, prefix + title, title, code});
        toBookkeeping.run({branch_, k, code, prefix + title});
        ++report_.keywords;
    };
    // The set's own index: each term leads to the page it names.
    for (const SetKeyword& k : set_.keywords)
        add(k.name, codeOfPage_.value(k.page));
    // Each page's own keyword also leads to the pages that refer to it.
    for (auto it = codeOfPage_.begin(); it != codeOfPage_.end(); ++it) {
        const QString term = mainTerm_.value(it.key(), titleOfCode.value(it.value()));
        add(term, it.value());
        int n = 0;
        for (const QString& from : referrers_.value(it.key())) {
            if (n++ >= linksPerTerm)
                break;
            add(term, from);
        }
    }
}

void Import::writeNames(const CodePlan& plan)
{
    // How many pages of the set link each page: among names alike, the one most linked
    // is most likely meant.
    QHash<QString, int> weightOfCode;
    for (auto it = codeOfPage_.begin(); it != codeOfPage_.end(); ++it) {
        const QStringList& from = referrers_.value(it.key());
        weightOfCode.insert(it.value(), int(QSet<QString>(from.begin(), from.end()).size()));
    }
    nameindex::Writer names(*db_, branch_);
    QSet<QString> written;  // name \n code \n anchor
    for (const SetKeyword& k : set_.keywords) {
        const QString code = codeOfPage_.value(k.page);
        if (code.isEmpty())
            continue;
        const QString name = k.name.left(longestKeyword);
        const QString seen = name + QLatin1Char('\n') + code + QLatin1Char('\n') + k.fragment;
        if (!written.contains(seen)) {
            written.insert(seen);
            names.addTerm(name, code, k.fragment, weightOfCode.value(code));
        }
    }
    for (int e : plan.order()) {
        const QString& code = plan.codes()[size_t(e)];
        const SetEntry& entry = set_.entries[size_t(e)];
        names.addTitle(entry.title, code, entry.page.isEmpty() ? QString() : entry.fragment, weightOfCode.value(code));
    }
    report_.names = names.terms();
}

// Suggestions come from the title index, whose files the import's transaction cannot
// reach: the titles wait in the content file, committed with the branch, and join the
// index after the commit. Titles an import killed after its commit left waiting join
// it with the next import.
void Import::queueTitles()
{
    QSet<QString> queued;
    Database::Repeated queue(
        *db_, QStringLiteral("insert into %1 (title) values (?)").arg(QLatin1String(titleindex::queueTable)));
    auto add = [&](const QString& t) {
        const QString e = t.trimmed();
        if (!e.isEmpty() && !queued.contains(e)) {
            queued.insert(e);
            queue.run({e});
        }
    };
    for (const QString& t : std::as_const(titles_))
        add(t);
    // The names of the set's index are suggested as its titles are.
    for (const SetKeyword& k : set_.keywords)
        add(k.name.left(longestKeyword));
}

void Import::finishTitleIndex()
{
    titleindex::addQueued(*db_, root_, keys_);
}

ImportReport Import::run()
{
    clock_.start();
    openLibrary();
    lockImports();
    finishTitleIndex();
    set_ = DocumentationSet::read(options_.source);
    watched_ = set_.watched.isEmpty() ? watchedFolders(options_.source, set_.folder) : set_.watched;
    fingerprint_ = installedsets::fingerprint(watched_);
    report_.skipped = set_.problems;
    report_.title = options_.title.isEmpty() ? set_.entries.front().title : options_.title;
    if (options_.setRead)
        options_.setRead();

    try {
        db_->execute(QStringLiteral("begin immediate"));
    } catch (const DatabaseError& e) {
        throw LibraryError(notWritable(e));
    }
    try {
        prepareTables();
        sweepFolders();
        branch_ = branchFor();
        folder_ = newFolder();

        QHash<QString, CodePlan::Known> known;
        for (const QVariantList& r :
             db_->query(
                    QStringLiteral("select xxbh, parent, entry from orlune_import_codes where substr(xxbh, 1, 8) = ?"),
                    {branch_})
                 .rows)
            known.insert(r.value(0).toString(), {r.value(1).toString(), r.value(2).toString()});
        const CodePlan plan(set_, branch_, known);
        for (const auto& [file, reason] : plan.overflow())
            report_.skipped.push_back({file, reason});
        for (int e : plan.order()) {
            const QString& page = set_.entries[size_t(e)].page;
            if (!page.isEmpty() && !codeOfPage_.contains(page))
                codeOfPage_.insert(page, plan.codes()[size_t(e)]);
        }
        // A page's own keyword: the term of the index that names the page itself, else
        // the first that names a place in it.
        QSet<QString> whole;
        for (const SetKeyword& k : set_.keywords) {
            if (k.fragment.isEmpty()) {
                if (!whole.contains(k.page)) {
                    mainTerm_.insert(k.page, k.name);
                    whole.insert(k.page);
                }
            } else if (!mainTerm_.contains(k.page)) {
                mainTerm_.insert(k.page, k.name);
            }
        }

        // The reader's notes on the branch's records, carried to the same codes.
        const QString table = center_->table;
        const QueryResult notes = db_->query(
            QStringLiteral("select xxbh, bz from main.%1 where substr(xxbh, 1, 8) = ? and bz is not null").arg(table),
            {branch_});
        forgetBranch();

        if (!QDir().mkpath(root_ + QStringLiteral("/orlune/") + folder_))
            throw LibraryError(
                QStringLiteral("cannot create %1").arg(native(root_ + QStringLiteral("/orlune/") + folder_)));
        writeRecords(plan);
        // A set none of whose pages could be read would leave an empty branch.
        if (report_.pages == 0) {
            QStringList why;
            for (const SetProblem& p : report_.skipped)
                why << p.file + QStringLiteral(": ") + p.reason;
            throw LibraryError(
                QStringLiteral("no page of %1 could be read; nothing was imported").arg(native(options_.source))
                + (why.isEmpty() ? QString() : QStringLiteral("\n  ") + why.join(QStringLiteral("\n  "))));
        }
        writeKeywordLinks(plan);
        writeNames(plan);
        queueTitles();

        for (const QVariantList& r : notes.rows) {
            db_->query(QStringLiteral("update main.%1 set bz = ? where xxbh = ?").arg(table), {r.value(1), r.value(0)});
            db_->query(QStringLiteral("select changes()")).rows.front().value(0).toInt() > 0 ? ++report_.notesKept
                                                                                             : ++report_.notesLost;
        }
        Database::Repeated code(
            *db_, QStringLiteral("insert or ignore into orlune_import_codes (xxbh, parent, entry) values (?,?,?)"));
        for (int e : plan.order())
            if (e != 0)
                code.run({plan.codes()[size_t(e)], catalogue::parentOf(plan.codes()[size_t(e)]), plan.keyOf(e)});
        db_->query(
            QStringLiteral(
                "insert or replace into orlune_imports (identity, center, branch, title, folder, imported, source, "
                "watched, fingerprint) values (?,?,?,?,?,?,?,?,?)"),
            {set_.identity, table, branch_, report_.title, folder_,
             QDateTime::currentDateTimeUtc().toString(Qt::ISODate), sourceOf(options_.source),
             watched_.join(QLatin1Char('\n')), fingerprint_});
        db_->execute(QStringLiteral("commit"));
    } catch (...) {
        rollback();
        // Only the folder this import made: before it is named, the path would be the
        // library's own folder.
        if (!folder_.isEmpty())
            QDir(root_ + QStringLiteral("/orlune/") + folder_).removeRecursively();
        throw;
    }
    report_.branch = branch_;
    if (options_.failAfterCommit)
        throw LibraryError(QStringLiteral("stopped after the commit, as asked"));
    // The pages of earlier imports of the branch, and of imports that never committed.
    removePageFolders(folder_);
    finishTitleIndex();
    return report_;
}

}  // namespace

std::vector<SetShape> shapes(const QString& dataRoot)
{
    const QString root = QDir::cleanPath(QDir(dataRoot).absolutePath());
    std::vector<SetShape> out;
    try {
        auto db = Database::open(root + datafiles::content().path, keys::load(root).main);
        if (db->query(QStringLiteral("select 1 from sqlite_master where name = 'orlune_imports'")).rows.empty())
            return out;
        const bool hasNames =
            !db->query(QStringLiteral("select 1 from sqlite_master where name = 'orlune_names'")).rows.empty();
        for (const QVariantList& set :
             db->query(QStringLiteral("select branch, title, center, ifnull(source, '') from orlune_imports order by "
                                      "branch"))
                 .rows) {
            SetShape shape;
            shape.branch = set.value(0).toString();
            shape.title = set.value(1).toString();
            shape.source = set.value(3).toString();
            static const QSet<QString> generic = {"index",     "doc",      "docs", "html",
                                                  "main page", "contents", "home", "(untitled)"};
            shape.genericTitle = generic.contains(shape.title.trimmed().toLower());
            const QString table = set.value(2).toString();
            if (!catalogue::centerOfTable(table))
                continue;
            struct Row {
                QString title;
                bool page;
            };
            QHash<QString, Row> rows;
            QHash<QString, QStringList> children;
            db->forEachRow(
                QStringLiteral("select xxbh, name, link, mark from %1 where substr(xxbh, 1, 8) = ?").arg(table),
                {shape.branch}, [&](const RowView& r) {
                    const QString code = r.text(0);
                    const bool page = !r.isNull(2) && !r.text(2).isEmpty();
                    rows.insert(code, {r.text(1), page});
                    children[catalogue::parentOf(code)] << code;
                    ++shape.records;
                    if (page)
                        ++shape.pages;
                    // (A record for a section of a page shares its page's
                    // text, which the page's own record holds.)
                    if (page && !r.isNull(3)) {
                        const QString mark = r.text(3);
                        const qsizetype line = mark.indexOf(QLatin1Char('\n'));
                        if (line < 0 || mark.mid(line + 1).trimmed().isEmpty())
                            ++shape.pagesWithoutText;
                    }
                    if (r.text(1) == QLatin1String("Redirection"))
                        ++shape.redirects;
                });
            // Whether a node holds a page, itself or below it.
            QHash<QString, bool> holds;
            std::function<bool(const QString&)> holdsPage = [&](const QString& code) {
                if (auto it = holds.find(code); it != holds.end())
                    return *it;
                bool any = rows.value(code).page;
                for (const QString& child : children.value(code))
                    any = holdsPage(child) || any;
                holds.insert(code, any);
                return any;
            };
            for (auto it = rows.begin(); it != rows.end(); ++it)
                if (!it->page && !holdsPage(it.key()))
                    ++shape.emptyHeadings;
            for (auto it = children.begin(); it != children.end(); ++it) {
                if (!rows.contains(it.key()))
                    continue;
                if (int(it->size()) > shape.widestNode) {
                    shape.widestNode = int(it->size());
                    shape.widestTitle = rows.value(it.key()).title;
                }
                QHash<QString, int> titles;
                for (const QString& child : *it)
                    ++titles[rows.value(child).title];
                for (const int n : titles)
                    shape.repeatedTitles += n > 1 ? n : 0;
            }
            if (hasNames)
                shape.names =
                    db->query(QStringLiteral("select count(*) from orlune_names where branch = ? and title = 0"),
                              {shape.branch})
                        .rows.front()
                        .value(0)
                        .toInt();
            out.push_back(std::move(shape));
        }
    } catch (const DatabaseError& e) {
        throw LibraryError(e.message());
    } catch (const KeysError& e) {
        throw LibraryError(e.message());
    }
    return out;
}

bool unchanged(const QString& dataRoot, const QString& source)
{
    const QString root = QDir::cleanPath(QDir(dataRoot).absolutePath());
    try {
        auto db = Database::open(root + datafiles::content().path, keys::load(root).main);
        if (db->query(QStringLiteral("select 1 from pragma_table_info('orlune_imports') where name = 'fingerprint'"))
                .rows.empty())
            return false;
        const QueryResult known = db->query(
            QStringLiteral(
                "select watched, fingerprint from orlune_imports where source = ? and fingerprint is not null"),
            {sourceOf(source)});
        return !known.rows.empty()
            && installedsets::fingerprint(known.rows.front().value(0).toString().split(QLatin1Char('\n')))
            == known.rows.front().value(1).toString();
    } catch (const DatabaseError&) {
        return false;  // the import says what is wrong
    } catch (const KeysError&) {
        return false;
    }
}

RemoveReport remove(const QString& dataRoot, const QString& which)
{
    const QString root = QDir::cleanPath(QDir(dataRoot).absolutePath());
    if (!librarybuilder::isDataRoot(root))
        throw LibraryError(QStringLiteral("%1 holds no Orlune library").arg(native(root)));
    try {
        const Keys keys = keys::load(root);
        QueryResult sets;
        {
            auto db = Database::open(root + datafiles::content().path, keys.main);
            if (!db->query(QStringLiteral("select 1 from sqlite_master where name = 'orlune_imports'")).rows.empty())
                sets = db->query(QStringLiteral("select branch, title, center from orlune_imports order by branch"));
        }
        std::vector<QVariantList> matches;
        QStringList known;
        for (const QVariantList& r : sets.rows) {
            known << r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString();
            if (r.value(0).toString() == which || r.value(1).toString() == which)
                matches.push_back(r);
        }
        if (matches.empty())
            throw LibraryError(known.isEmpty() ? QStringLiteral("the library holds no imported set")
                                               : QStringLiteral("no imported set is %1; the imported sets are:\n  %2")
                                                     .arg(which, known.join(QStringLiteral("\n  "))));
        if (matches.size() > 1)
            throw LibraryError(
                QStringLiteral("%1 sets are titled %2; name one by its code: %3").arg(matches.size()).arg(which, [&] {
                    QStringList codes;
                    for (const QVariantList& m : matches)
                        codes << m.value(0).toString();
                    return codes.join(QStringLiteral(", "));
                }()));
        ImportOptions options;
        options.dataRoot = root;
        options.table = matches.front().value(2).toString();
        return Import(options).remove(matches.front().value(0).toString(), matches.front().value(1).toString());
    } catch (const DatabaseError& e) {
        throw LibraryError(e.message());
    } catch (const KeysError& e) {
        throw LibraryError(e.message());
    }
}

ImportReport run(const ImportOptions& options)
{
    try {
        return Import(options).run();
    } catch (const DatabaseError& e) {
        throw LibraryError(e.message());
    }
}

}  // namespace importer
