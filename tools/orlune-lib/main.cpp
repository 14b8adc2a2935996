/*
 * Command-line tool that builds, extends and inspects an Orlune data root. main sets up an
 * offscreen Qt GUI application and prints the usage text for -h, --help or no arguments. Otherwise
 * it hands the remaining words to run, which picks a verb by the first word. Each verb parses its
 * own arguments by taking them off the front of the list, calls the library builder, importer,
 * type-ahead or page search, and prints one line per result on standard output. Failures end as a
 * nonzero status through fail, or as exceptions that main turns into a message.
 */
#include "common/ResourcePictures.h"
#include "import/Importer.h"
#include "import/InstalledSets.h"
#include "import/ManPages.h"
#include "data/Keys.h"
#include "data/SharedConnection.h"
#include "library/LibraryBuilder.h"
#include "search/NameSearch.h"
#include "search/PageSearch.h"
#include "search/TypeAhead.h"
#include "common/SearchText.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <unistd.h>

namespace {

// main prints this to standard output with status 0 for -h or --help, and to standard error with
// status 2 when no argument is given.
const char* usage = "Usage: orlune-lib make DIR [options]\n"
                    "       orlune-lib import SOURCE --into DIR [--center TABLE] [--title TEXT]\n"
                    "       orlune-lib import --installed --into DIR [--center TABLE]\n"
                    "       orlune-lib remove CODE|TITLE --from DIR\n"
                    "       orlune-lib find DIR TEXT [ROWS]\n"
                    "       orlune-lib sets DIR\n"
                    "       orlune-lib icons DIR\n"
                    "\n"
                    "Writes a complete Orlune data root into DIR: the encrypted data files with the\n"
                    "sample library, its pages, pictures and programs, and orlune/keys.ini (mode 0600)\n"
                    "with the keys of the data files.\n"
                    "\n"
                    "Options:\n"
                    "  --synthetic N        add N generated records with pages to every center\n"
                    "  --source DIR         library sources (default: the project's library/)\n"
                    "  --force              write into a non-empty folder that holds no library\n"
                    "  --replace-personal   rebuild an existing library without keeping the reader's\n"
                    "                       favorites, notes, history and bookmark\n"
                    "  -h, --help           show this help\n"
                    "\n"
                    "import adds a documentation set to the library in DIR as one new branch of a\n"
                    "center (default: jszx, the technology center). SOURCE is a Devhelp book (a\n"
                    ".devhelp2 file or its folder), a folder of HTML pages, or a folder of manual\n"
                    "pages (/usr/share/man: its sections 2 and 3, rendered with mandoc). Importing\n"
                    "the same set again replaces its branch; the reader's favorites, notes and\n"
                    "bookmark stay.\n"
                    "  --center TABLE       jszx, slzx, xmzx, fazx, study or works\n"
                    "  --title TEXT         the branch's title (default: the set's own)\n"
                    "  --installed          every Devhelp book, HTML manual and the manual pages the\n"
                    "                       machine has installed (devhelp/books, gtk-doc/html,\n"
                    "                       doc/*, qt5/doc, qt6/doc and man below $XDG_DATA_HOME and\n"
                    "                       $XDG_DATA_DIRS, /usr/share by default):\n"
                    "                       new ones imported, changed ones imported again, the\n"
                    "                       others passed over\n"
                    "\n"
                    "remove takes an imported set (by its branch code or title) out of the library in\n"
                    "DIR, its records, pages, keyword links and names; the notes on its pages are printed\n"
                    "(they go with the pages), favorites on them are listed (they stay).\n"
                    "\n"
                    "find prints the first rows (default 10) the search view lists while TEXT is typed\n"
                    "into its box, as code, place in the page and row; then, under a line of its own,\n"
                    "the first pages whose text holds every word of TEXT, ranked, as code, title and\n"
                    "set, and the passage around the words.\n"
                    "\n"
                    "sets prints each imported set of the library in DIR as a tab-separated line: its\n"
                    "pages, records and names, its widest node, headings that lead to no page, siblings\n"
                    "of one title, pages without text and records of pages that only send on.\n"
                    "\n"
                    "icons writes the application icon as DIR/hicolor/NxN/apps/orlune.png for N in\n"
                    "16 22 24 32 48 64 128 256, the layout of an icon theme (the build does this).\n";

// Returns 1 so a verb can end with return fail(...) and pass that status straight back to main.
int fail(const QString& message)
{
    std::fprintf(stderr, "orlune-lib: %s\n", qPrintable(message));
    return 1;
}

// Imports one set; false when it could not be imported (said on standard error).
bool importOne(ImportOptions options, bool listProblems)
{
    // Progress lines are drawn only when standard error is a terminal. Each starts with a carriage
    // return so it overwrites the one before, and the trailing spaces cover the tail of a longer
    // earlier line. options is taken by value, so setting progress here leaves the caller's copy
    // alone.
    const bool terminal = isatty(fileno(stderr));
    if (terminal)
        options.progress = [](const QString& line) { std::fprintf(stderr, "\r%s   ", qPrintable(line)); };
    try {
        QElapsedTimer took;
        took.start();
        const ImportReport r = importer::run(options);
        // Closes the overwritten progress line so the problems and summary below start on a fresh
        // line.
        if (terminal)
            std::fputc('\n', stderr);
        if (listProblems)
            for (const SetProblem& p : r.skipped)
                std::fprintf(stderr, "orlune-lib: %s: %s\n", qPrintable(p.file), qPrintable(p.reason));
        // Only files not imported count as skipped; notes on pages imported do not.
        const auto skipped =
            std::count_if(r.skipped.begin(), r.skipped.end(), [](const SetProblem& p) { return p.leftOut; });
        // "replaced" is printed when the importer reports that the set already had a branch,
        // otherwise "imported".
        std::printf("orlune-lib: %s \"%s\" as branch %s: %d pages, %d records, %d index terms, %d keyword links, "
                    "%d pictures and style sheets, %d skipped",
                    r.replaced ? "replaced" : "imported", qPrintable(r.title), qPrintable(r.branch), r.pages, r.records,
                    r.names, r.keywords, r.files, int(skipped));
        // The note counts are added only when at least one of them is nonzero.
        if (r.notesKept || r.notesLost)
            std::printf(", notes kept %d, lost with their pages %d", r.notesKept, r.notesLost);
        // elapsed() is in milliseconds, so 2345 ms prints as 2.3 s.
        std::printf(", %.1f s\n", double(took.elapsed()) / 1000);
        std::fflush(stdout);
        return true;
    } catch (const LibraryError& e) {
        if (terminal)
            std::fputc('\n', stderr);
        // Only LibraryError is caught here, so a batch can go on with its next set; other
        // exception types pass up to main.
        fail(QDir::toNativeSeparators(options.source) + QStringLiteral(": ") + e.message()
             + QStringLiteral("; the library is as it was"));
        return false;
    }
}

// Every set the machine has installed: the new ones imported, the changed ones imported
// again, the others passed over.
int importInstalled(const ImportOptions& options)
{
    // The set sources are found under the default roots, and the registered titles are keyed by
    // the same source path.
    const QStringList sets = installedsets::find(installedsets::defaultRoots());
    const QHash<QString, QString> titles = installedsets::registeredTitles();
    // Without a renderer the run goes on; the manual pages are simply not among the sets imported.
    if (manpages::renderer().isEmpty())
        std::printf("orlune-lib: manual pages left out: mandoc is not installed (Debian package mandoc)\n");
    int imported = 0, unchanged = 0;
    QStringList failed;
    for (const QString& source : sets) {
        // The unchanged check comes before any import, so these sets are counted apart from both
        // the imported and the failed ones.
        if (importer::unchanged(options.dataRoot, source)) {
            std::printf("orlune-lib: unchanged since its last import: %s\n",
                        qPrintable(QDir::toNativeSeparators(source)));
            ++unchanged;
            continue;
        }
        ImportOptions one = options;
        one.source = source;
        // A source missing from the registry gets an empty title here, which leaves the choice of
        // title to the importer.
        one.title = titles.value(source);  // as Debian's registry of documents names it
        // Every file a set leaves out is told, as for a single import.
        if (importOne(one, true))
            ++imported;
        else
            failed << QDir::toNativeSeparators(source);
    }
    // The sizes are cast to qlonglong to match %lld, whatever integer type size() returns.
    std::printf("orlune-lib: %lld sets found: %d imported, %d unchanged, %lld could not be imported%s\n",
                qlonglong(sets.size()), imported, unchanged, qlonglong(failed.size()),
                failed.isEmpty() ? "" : qPrintable(QStringLiteral(": ") + failed.join(QStringLiteral(", "))));
    // One failed set makes the exit status 1, even when every other set was imported.
    return failed.isEmpty() ? 0 : 1;
}

// An option that needs a value but comes last falls through to the unknown-argument error. Only
// the first bare word becomes SOURCE; a second bare word is rejected.
int import(QStringList args)
{
    ImportOptions options;
    bool installed = false;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--into") && !args.isEmpty())
            options.dataRoot = args.takeFirst();
        else if (a == QLatin1String("--center") && !args.isEmpty())
            options.table = args.takeFirst();
        else if (a == QLatin1String("--title") && !args.isEmpty())
            options.title = args.takeFirst().simplified();
        else if (a == QLatin1String("--installed"))
            installed = true;
        else if (!a.startsWith(QLatin1Char('-')) && options.source.isEmpty())
            options.source = a;
        else
            return fail(QStringLiteral("unknown argument %1 (see --help)").arg(a));
    }
    // --installed goes only with --into and an optional --center. A SOURCE or --title given with
    // it skips this branch and fails on the check below.
    if (installed && options.source.isEmpty() && options.title.isEmpty() && !options.dataRoot.isEmpty())
        return importInstalled(options);
    if (options.source.isEmpty() || options.dataRoot.isEmpty() || installed)
        return fail(
            QStringLiteral("expected: import SOURCE --into DIR, or import --installed --into DIR (see --help)"));
    return importOne(options, true) ? 0 : 1;
}

// Writes one PNG per size in appIconSizes, creating folders as needed; size 48 gives
// DIR/hicolor/48x48/apps/orlune.png. It stops at the first folder or file that cannot be written,
// and sizes already written stay on disk.
int icons(const QStringList& args)
{
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-')))
        return fail(QStringLiteral("expected: icons DIR (see --help)"));
    for (int size : ResourcePictures::appIconSizes) {
        const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(args.first()).arg(size);
        const QString file = folder + QStringLiteral("/orlune.png");
        if (!QDir().mkpath(folder) || !ResourcePictures::appIcon(size).save(file, "PNG"))
            return fail(QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(file)));
    }
    return 0;
}

// --from takes the next word as the data root. The first other word names the set by branch code
// or title, even one starting with '-', and any further word is an error.
int remove(QStringList args)
{
    QString which, into;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--from") && !args.isEmpty())
            into = args.takeFirst();
        else if (which.isEmpty())
            which = a;
        else
            return fail(QStringLiteral("unexpected argument %1").arg(a));
    }
    if (which.isEmpty() || into.isEmpty())
        return fail(QStringLiteral("expected: remove CODE|TITLE --from DIR"));
    try {
        const RemoveReport r = importer::remove(into, which);
        std::printf("orlune-lib: removed \"%s\" (branch %s): %d records\n", qPrintable(r.title), qPrintable(r.branch),
                    r.records);
        // Each note is printed in full with its page title, since the removal deletes it along
        // with its page.
        for (const auto& [title, note] : r.notes)
            std::printf("orlune-lib: your note on \"%s\" went with its page:\n%s\n", qPrintable(title),
                        qPrintable(note));
        // Favorites are kept but still hold the removed code, so each is printed so the reader can
        // delete it by hand.
        for (const auto& [name, code] : r.favorites)
            std::printf("orlune-lib: the favorite \"%s\" (%s) now leads nowhere; delete it in the favorites panel\n",
                        qPrintable(name), qPrintable(code));
    } catch (const LibraryError& e) {
        return fail(e.message());
    }
    return 0;
}

// The search view's first rows for a text, as the window lists them. (What goes wrong
// is told by main.)
int find(const QStringList& args)
{
    if (args.size() < 2)
        return fail(QStringLiteral("expected: find DIR TEXT [ROWS]"));
    // The root is made absolute before the keys and the connection are opened from it.
    const QString root = QDir(args.at(0)).absolutePath();
    SharedConnection conn(root, keys::load(root));
    // A ROWS that is not a number becomes 0 through toInt. The same count limits both the name
    // rows and the page rows.
    const int rows = args.size() > 2 ? args.at(2).toInt() : 10;
    const std::optional<ResultRecords> found = typeahead::firstRows(conn, args.at(1), rows);
    // No value means the title indexes are missing; an empty result is different and just prints
    // no rows.
    if (!found)
        return fail(QStringLiteral("the library has no title indexes"));
    for (const ResultRecord& row : *found)
        std::printf("%s\t%s\t%s\n", qPrintable(row.code), qPrintable(row.anchor), qPrintable(row.title));
    // Then the pages whose text holds it, ranked, as the list goes on below the names.
    const std::vector<pagesearch::PageRow> pages = pagesearch::find(conn, args.at(1), rows);
    // The heading line is printed only when at least one page matched, and it shows the search
    // text with its blanks trimmed.
    if (!pages.empty())
        std::printf("%s\n", qPrintable(QStringLiteral("页面中出现“%1”").arg(searchtext::trimBlanks(args.at(1)))));
    for (const pagesearch::PageRow& page : pages)
        std::printf("%s\t\t%s%s\t%s\n", qPrintable(page.record.code), qPrintable(page.record.title),
                    page.record.set.isEmpty() ? "" : qPrintable(namesearch::setSeparator + page.record.set),
                    qPrintable(page.passage));
    return 0;
}

// The shape of every imported set, a line each, for checking sets nobody tuned.
int sets(const QStringList& args)
{
    if (args.size() != 1)
        return fail(QStringLiteral("expected: sets DIR"));
    // The header columns follow the order of the fields in the printf below. The widest node is
    // printed as a count with its title in parentheses, and " (generic)" is appended to a title
    // flagged as generic.
    std::printf("branch\ttitle\tpages\trecords\tnames\twidest node\tempty headings\trepeated titles\t"
                "pages without text\tredirects\tsource\n");
    for (const SetShape& s : importer::shapes(args.front()))
        std::printf("%s\t%s%s\t%d\t%d\t%d\t%d (%s)\t%d\t%d\t%d\t%d\t%s\n", qPrintable(s.branch), qPrintable(s.title),
                    s.genericTitle ? " (generic)" : "", s.pages, s.records, s.names, s.widestNode,
                    qPrintable(s.widestTitle), s.emptyHeadings, s.repeatedTitles, s.pagesWithoutText, s.redirects,
                    qPrintable(s.source));
    return 0;
}

int run(QStringList args);

}  // namespace

int main(int argc, char** argv)
{
    // Pictures are drawn with fonts; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QStringList args = QCoreApplication::arguments().mid(1);
    // -h or --help anywhere in the arguments wins, even after a verb.
    if (args.isEmpty() || args.contains(QStringLiteral("-h")) || args.contains(QStringLiteral("--help"))) {
        std::fputs(usage, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    // Every verb says what went wrong; none ends in an abort.
    try {
        // KeysError, DatabaseError and LibraryError are caught by their types first, then anything
        // else derived from std::exception.
        return run(args);
    } catch (const KeysError& e) {
        return fail(e.message());
    } catch (const DatabaseError& e) {
        return fail(e.message());
    } catch (const LibraryError& e) {
        return fail(e.message());
    } catch (const std::exception& e) {
        // what() is taken to be in the local 8-bit encoding.
        return fail(QString::fromLocal8Bit(e.what()));
    }
}

namespace {

// Takes the verb off the front of the list, and each verb receives only the words after it. Any
// word other than the named verbs ends up in the make branch below.
int run(QStringList args)
{
    const QString command = args.takeFirst();
    if (command == QLatin1String("import"))
        return import(args);
    if (command == QLatin1String("icons"))
        return icons(args);
    if (command == QLatin1String("find"))
        return find(args);
    if (command == QLatin1String("remove"))
        return remove(args);
    if (command == QLatin1String("sets"))
        return sets(args);
    if (command != QLatin1String("make") || args.isEmpty())
        return fail(QStringLiteral("expected: make DIR, import SOURCE --into DIR or icons DIR (see --help)"));

    BuildOptions options;
    // The default source folder comes from the ORLUNE_LIBRARY_SOURCE macro, and --source replaces
    // it.
    options.sourceFolder = QStringLiteral(ORLUNE_LIBRARY_SOURCE);
    // The video program is expected beside this executable, under the name orlune-video.
    options.videoProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/orlune-video");
    QString target;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--synthetic") && !args.isEmpty()) {
            bool ok = false;
            // Both "--synthetic abc" and "--synthetic -5" fail here, while 0 is accepted.
            options.synthetic = args.takeFirst().toInt(&ok);
            if (!ok || options.synthetic < 0)
                return fail(QStringLiteral("--synthetic needs a number"));
        } else if (a == QLatin1String("--source") && !args.isEmpty()) {
            options.sourceFolder = args.takeFirst();
        } else if (a == QLatin1String("--force")) {
            options.force = true;
        } else if (a == QLatin1String("--replace-personal")) {
            options.replacePersonal = true;
        } else if (!a.startsWith(QLatin1Char('-')) && target.isEmpty()) {
            // Only the first bare word becomes the target; a second one falls to the
            // unknown-argument error.
            target = a;
        } else {
            return fail(QStringLiteral("unknown argument %1").arg(a));
        }
    }
    if (target.isEmpty())
        return fail(QStringLiteral("no target folder given"));

    try {
        // The report's path is printed absolute, so a relative DIR shows where the data actually
        // went.
        const BuildReport report = librarybuilder::make(target, options);
        std::printf("orlune-lib: wrote %s: %d records, %d pages, %d files\n",
                    qPrintable(QDir::toNativeSeparators(QDir(target).absolutePath())), report.records, report.pages,
                    report.files);
    } catch (const LibraryError& e) {
        return fail(e.message());
    }
    return 0;
}

}  // namespace
