/*
 * Reads the sample library's sources from a folder into a LibrarySource and checks them. readTable
 * parses each tab-separated file and throws at once on a bad header or row, while
 * LibrarySource::read gathers every content problem (code format, order, parents, notes, missing
 * or unused pages, companion values) into one list. It throws a single LibraryError at the end, so
 * one run reports all of these problems. The center tables are required; the links, history,
 * favorites and companion files are read only when present.
 */
#include "library/LibrarySource.h"

#include "data/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace librarysource {

const QStringList& tables()
{
    static const QStringList t = {"jszx", "slzx", "xmzx", "fazx", "jmzx", "spzx", "study", "works", "ymzx", "gjzx"};
    return t;
}

QVariant cell(const QString& text)
{
    // A blank cell becomes a null QVariant and a cell holding just two double quotes becomes an
    // empty string, so the sources can tell NULL from empty text; any other text is kept
    // untrimmed.
    if (text.isEmpty())
        return QVariant();
    if (text == QLatin1String("\"\""))
        return QString(QLatin1String(""));
    return text;
}

std::vector<QStringList> readTable(const QString& path, const QStringList& header)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LibraryError(QStringLiteral("cannot read %1").arg(path));
    // The whole file is decoded as UTF-8 and split on line feeds; a trailing CR is chopped per
    // line, so CR LF files read the same.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    std::vector<QStringList> rows;
    bool sawHeader = false;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Blank and '#' lines are skipped both before and after the header, but the line number in
        // messages (i + 1) still counts them.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (!sawHeader) {
            // The first kept line must match the header cell for cell, exactly and with the same
            // case.
            if (cells != header)
                throw LibraryError(QStringLiteral("%1:%2: the header must be: %3")
                                       .arg(path)
                                       .arg(i + 1)
                                       .arg(header.join(QStringLiteral(" TAB "))));
            sawHeader = true;
            continue;
        }
        // Cells are not trimmed or unquoted, so a row with a stray tab fails this count.
        if (cells.size() != header.size())
            throw LibraryError(QStringLiteral("%1:%2: %3 cells, expected %4")
                                   .arg(path)
                                   .arg(i + 1)
                                   .arg(cells.size())
                                   .arg(header.size()));
        rows.push_back(cells);
    }
    // A file with only blank or comment lines throws here instead of returning no rows.
    if (!sawHeader)
        throw LibraryError(QStringLiteral("%1: no header").arg(path));
    return rows;
}

}  // namespace librarysource

namespace {

using librarysource::cell;
using librarysource::readTable;

const QStringList centerHeader = {"xxbh", "name", "link", "eee", "jbmc", "jbnr", "bb", "nycd", "cc", "note"};

bool allDigits(const QString& s)
{
    // isDigit accepts any Unicode decimal digit, not only ASCII; an empty string is rejected.
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return !s.isEmpty();
}

QString readUtf8(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty string, which callers treat as absent.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Checks the source-code paragraph rules of one page; returns the problems.
QStringList checkPage(const QString& path, const QString& html)
{
    QStringList problems;
    const QStringList lines = html.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        // Only a line that begins with a quoted a2 class attribute is flagged; the required
        // unquoted form may appear anywhere in the page.
        if (line.startsWith(QLatin1String("<p class=\"a2")) || line.startsWith(QLatin1String("<p class='a2")))
            problems << QStringLiteral("%1:%2: write the code paragraph as <p class=a2>").arg(path).arg(i + 1);
    }
    if (!html.contains(QLatin1String("<p class=a2")) && !html.contains(QLatin1String("<p class=a3")))
        problems << QStringLiteral("%1: no source-code paragraph").arg(path);
    return problems;
}

std::vector<SourceLink> readLinks(const QString& path)
{
    std::vector<SourceLink> out;
    // Without the file the list is empty.
    if (!QFileInfo::exists(path))
        return out;
    for (const QStringList& r : readTable(path, {"link", "name", "setx", "xxbh"}))
        out.push_back({r[0], r[1], r[2], r[3]});
    return out;
}

}  // namespace

LibrarySource LibrarySource::read(const QString& folder)
{
    LibrarySource src;
    src.folder = folder;
    QStringList problems;
    // Holds the codes of records that expect a page, so pages that no record refers to can be
    // reported afterwards.
    QSet<QString> pagesUsed;

    for (const QString& table : librarysource::tables()) {
        const QString path = folder + QStringLiteral("/centers/") + table + QStringLiteral(".tsv");
        const Center* center = catalogue::centerOfTable(table);
        std::vector<SourceRecord> records;
        QSet<QString> codes;
        QString previous;
        // A missing or malformed table throws right away from readTable instead of joining the
        // problem list.
        const auto rows = readTable(path, centerHeader);
        for (size_t i = 0; i < rows.size(); ++i) {
            const QStringList& r = rows[i];
            // Messages name the code as written, before trimming.
            const QString where = QStringLiteral("%1 (%2)").arg(path, r[0]);
            SourceRecord rec;
            rec.xxbh = r[0].trimmed();
            rec.name = r[1];
            rec.link = cell(r[2]);
            // Only "1" or an empty cell is accepted; any other value is reported and read as
            // false.
            if (r[3] != QLatin1String("") && r[3] != QLatin1String("1"))
                problems << where + QStringLiteral(": eee must be 1 or empty");
            rec.eee = r[3] == QLatin1String("1");
            rec.jbmc = cell(r[4]);
            rec.jbnr = cell(r[5]);
            rec.bb = cell(r[6]);
            rec.nycd = cell(r[7]);
            rec.cc = cell(r[8]);
            rec.note = r[9];

            if (!allDigits(rec.xxbh))
                problems << where + QStringLiteral(": the code must be digits");
            // A code is placeable when the catalogue gives it a level and it has at most 20
            // characters; a 10-character code passes the length check without being placeable, and
            // so skips the parent check.
            const bool placeable = catalogue::levelOf(rec.xxbh).has_value() && rec.xxbh.size() <= 20;
            if (!placeable && rec.xxbh.size() != 10)
                problems << where + QStringLiteral(": code length must be 8, 12, 16 or 20");
            if (center && !rec.xxbh.startsWith(center->prefix))
                problems << where + QStringLiteral(": the code must begin with %1").arg(center->prefix);
            if (codes.contains(rec.xxbh))
                problems << where + QStringLiteral(": repeated code");
            // The order check compares strings, not numbers, so "2" must come after "12".
            if (!previous.isEmpty() && rec.xxbh < previous)
                problems << where + QStringLiteral(": rows must be in code order");
            // codes holds only the rows read so far, so a parent must appear earlier in the same
            // table.
            if (placeable && rec.xxbh.size() >= 12 && !codes.contains(catalogue::parentOf(rec.xxbh)))
                problems << where + QStringLiteral(": parent %1 is missing above").arg(catalogue::parentOf(rec.xxbh));
            // An empty note is allowed; any other note must be 9 to 220 UTF-16 units long.
            if (!rec.note.isEmpty() && (rec.note.size() < 9 || rec.note.size() > 220))
                problems << where + QStringLiteral(": a note has 9 to 220 characters");
            codes.insert(rec.xxbh);
            previous = rec.xxbh;

            // Only records of a page center whose link has more than four characters need a page,
            // found by the trimmed code under pages/.
            if (center && center->kind == DocumentKind::Page && rec.hasDocument()) {
                const QString page = folder + QStringLiteral("/pages/") + rec.xxbh + QStringLiteral(".htm");
                rec.pageHtml = readUtf8(page);
                if (rec.pageHtml.isEmpty())
                    problems << where + QStringLiteral(": page %1 is missing").arg(page);
                else
                    problems << checkPage(page, rec.pageHtml);
                // The code counts as used even when its page is missing, so that page is reported
                // once as missing and not also as unused.
                pagesUsed.insert(rec.xxbh);
            }
            records.push_back(std::move(rec));
        }
        src.centers.insert(table, std::move(records));
    }

    const QDir pages(folder + QStringLiteral("/pages"));
    // completeBaseName drops the .htm extension, so "x.htm" is matched against the code x.
    for (const QString& f : pages.entryList({QStringLiteral("*.htm")}, QDir::Files))
        if (!pagesUsed.contains(QFileInfo(f).completeBaseName()))
            problems << QStringLiteral("%1: no document record uses this page").arg(pages.filePath(f));

    src.technologyLinks = readLinks(folder + QStringLiteral("/links/technology.tsv"));
    src.exampleLinks = readLinks(folder + QStringLiteral("/links/example.tsv"));

    for (const QString& line : readUtf8(folder + QStringLiteral("/index.txt")).split(QLatin1Char('\n'))) {
        const QString entry = line.trimmed();
        if (!entry.isEmpty() && !entry.startsWith(QLatin1Char('#')))
            src.extraIndex << entry;
    }

    const QString historyPath = folder + QStringLiteral("/history.tsv");
    if (QFileInfo::exists(historyPath))
        for (const QStringList& r : readTable(historyPath, {"name", "datehow", "readhow", "timehow"}))
            src.history.push_back({r[0], r[1], r[3], r[2].toInt()});

    const QString favoritesPath = folder + QStringLiteral("/favorites.tsv");
    if (QFileInfo::exists(favoritesPath))
        for (const QStringList& r : readTable(favoritesPath, {"cellname", "name", "xxbh"}))
            src.favorites.push_back({r[0], r[1], r[2]});

    const QString companionPath = folder + QStringLiteral("/companion.tsv");
    if (QFileInfo::exists(companionPath))
        for (const QStringList& r : readTable(companionPath, {"table", "xxbh", "bz", "kind", "title"})) {
            // Rows with bad values are still kept; the recorded problem makes read throw before
            // they can be used.
            if (r[0] != QLatin1String("fzcd") && r[0] != QLatin1String("rescode") && r[0] != QLatin1String("tools"))
                problems << QStringLiteral("%1 (%2): table must be fzcd, rescode or tools").arg(companionPath, r[1]);
            if (r[3] != QLatin1String("page") && r[3] != QLatin1String("program"))
                problems << QStringLiteral("%1 (%2): kind must be page or program").arg(companionPath, r[1]);
            src.companion.push_back({r[0], r[1], r[2], r[3], r[4]});
        }

    // Each problem goes on its own indented line under one heading.
    if (!problems.isEmpty())
        throw LibraryError(QStringLiteral("the library sources have problems:\n  ")
                           + problems.join(QStringLiteral("\n  ")));
    return src;
}
