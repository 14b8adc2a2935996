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
#include "common/RowList.h"
#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/KeyDerivation.h"
#include "data/Keys.h"
#include "data/LibraryFormat.h"
#include "data/Program.h"
#include "links/KeywordMaintenance.h"
#include "search/BatchRetrieval.h"
#include "search/IntelligentReport.h"
#include "search/SearchController.h"
#include "search/TitleSearch.h"
#include "shell/MainWindow.h"
#include "shell/ReportWiring.h"
#include "shell/TabActions.h"
#include "startup/Application.h"
#include "startup/ProgramStart.h"
#include "state/Controls.h"
#include "tree/DirectoryTree.h"
#include "viewer/ReadingToolbar.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The library's keys: one test passphrase for every role, so that one file serves
// every place.
const QString passphrase = QStringLiteral("fuzzlibrarypassphrase2024");
const QByteArray salt = QByteArrayLiteral("orlune-fuzz-salt");

QString work;       // reused for every input
int reportFd = 2;   // the real standard error, kept before the fuzzer may close it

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
    bool ok = sqlite3_open_v2(QFile::encodeName(plain).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    sqlite3_stmt* attach = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "attach database ? as keyed key ?", -1, &attach, nullptr) == SQLITE_OK;
    if (ok) {
        // An earlier release keyed its files with the passphrase itself.
        const QByteArray file = QFile::encodeName(keyed);
        const QByteArray key =
            (earlierRelease ? passphrase : keyderivation::rawKey(passphrase, salt)).toUtf8();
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

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

template <typename T = QWidget>
T* child(QObject* window, ctl::Control c)
{
    return window->findChild<T*>(c.name());
}

// A click as the button takes it (a disabled one does nothing).
void click(QObject* window, ctl::Control c)
{
    if (auto* b = child<QAbstractButton>(window, c))
        b->click();
}

// A text that the library's titles hold: its first title's beginning.
QString keywordOf(DirectoryTree* tree)
{
    for (int n = 1; n <= tree->count() && n <= 8; ++n) {
        const QString t = tree->text(n).trimmed();
        if (t.size() >= 3)
            return t.left(3);
    }
    return QStringLiteral("int");
}

void readLibrary(const QString& root)
{
    ProgramStart start;
    handler("start", [&] { start = ProgramStart::open(root); });
    if (!start.ok())
        return;  // told and ended, as the program does
    ScriptedDialogs dialogs;
    NoPrograms launcher;
    std::unique_ptr<MainWindow> window;
    handler("window", [&] {
        window = std::make_unique<MainWindow>(*start.program, dialogs, launcher);
        window->resize(1200, 800);
        window->show();
        settle();
    });
    MainWindow* w = window.get();
    DirectoryTree* tree = w->tree();

    // Every center's directory and the listings, as the tabs show them.
    for (const auto& view : std::vector<std::pair<QString, std::vector<int>>>{
             {QStringLiteral("0"), {1, 2, 3, 4, 5, 6}}, {QStringLiteral("1"), {0, 1}}, {QStringLiteral("2"), {0, 2, 3, 6}}}) {
        handler("tab", [&] {
            w->tabs().selectGroup(view.first);
            for (int tab : view.second)
                w->tabs().label1Click(tab);
        });
    }

    handler("technology center", [&] { w->tabs().selectGroup(QStringLiteral("0")); });
    const QString found = keywordOf(tree);
    // A node of the directory opened as a click opens it, and a record by its code.
    handler("node", [&] {
        for (int n = 1; n <= tree->count() && n <= 4; ++n)
            emit tree->nodeClick(n);
    });
    handler("record", [&] {
        if (tree->count() > 1) {
            try {
                w->openRecord(tree->key(tree->count()).mid(1));
            } catch (const DatabaseError&) {
                // told on standard error by the caller
            }
        }
    });

    // Title searches, the type-ahead and suggestions, the list, the history.
    for (const QString& text : {found, QStringLiteral("a"), QStringLiteral("in%_'")}) {
        handler("title search", [&] {
            w->tabs().selectGroup(QStringLiteral("0"));
            auto* box = child<QComboBox>(w, ctl::searchBox);
            box->setEditText(text);
            titlesearch::finishTypeAhead(w->search().context());
            click(w, ctl::searchCommand);
            click(w, ctl::listCommand);
            click(w, ctl::treeCommand);
            box->setEditText(text.left(1));  // the suggestions outside the search view
            click(w, ctl::historyCommand);
            settle();
        });
    }

    // The query center: the report (titles and page texts of the search databases,
    // through their page-text indexes), then its walk, and the batch search.
    handler("report", [&] {
        w->tabs().selectGroup(QStringLiteral("2"));
        w->tabs().label1Click(1);
        click(w, ctl::keyDataReportCommand);
        IntelligentReport& report = w->reportWiring().report();
        report.command(found);
        for (int i = 0; i < 64 && report.walking(); ++i)
            report.step();
        report.command(QStringLiteral("in"));  // shorter than a trigram: every row tested
        w->reportWiring().cancelRun();
    });
    handler("batch", [&] {
        w->tabs().label1Click(1);
        w->batch().open();
        w->batch().run(found + QStringLiteral(" a int"));
        w->batch().showKeyword(0);
        w->batch().returnToQueryCenter();
    });

    // Favorites and notes, opened from the reading toolbar; the first entry of each.
    handler("favorites and notes", [&] {
        w->tabs().selectGroup(QStringLiteral("0"));
        auto* toolbar = w->findChild<ReadingToolbar*>();
        emit toolbar->buttonClicked(3);
        settle();
        if (auto* favorites = child<RowList>(w, ctl::favoritesList))
            emit favorites->rowClicked(0);
        emit toolbar->buttonClicked(5);
        settle();
        if (auto* notes = child<QComboBox>(w, ctl::notesBox); notes && notes->count() > 0)
            emit notes->activated(0);
    });

    // The keyword panel reads both link files.
    handler("keywords", [&] {
        w->keywords().openMode(1);
        w->keywords().openMode(2);
    });

    handler("close", [&] {
        w->close();
        settle();
        window.reset();
        start.program.reset();
        settle();
    });
}

}  // namespace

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
