/*
 * Turns the manual pages of sections 2 and 3 below a root into an HTML set. render sorts the files
 * of man2 and man3 into pages and aliases (links and one-line ".so" files), and takes in the pages
 * outside those sections that aliases point to. It renders each page with mandoc in several
 * processes at once, rewrites their cross references to point at the pages taken in, and writes
 * them out together with a page per installing package and a start page. The names it returns are
 * each page's own, those of its NAME line and those of its aliases. isRoot, sectionFolders and
 * renderer let callers tell beforehand whether a folder can be read this way.
 */
#include "import/ManPages.h"

#include "library/LibrarySource.h"
#include "import/SetFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <deque>
#include <map>
#include <memory>

namespace manpages {

namespace {

// Only these two folders are scanned; pages of other sections come in only as targets of their
// aliases.
const QStringList sections = {QStringLiteral("man2"), QStringLiteral("man3")};
// The most bytes soTarget reads of a page file, and the most it unpacks of a compressed one: 16
// MiB.
constexpr qint64 largestPage = 16 << 20;
constexpr int renderMs = 20000;  // a page mandoc has not rendered by then is left out

// One page to render; `names` first collects the names of aliases sent to it and is later rebuilt
// with its own name and its NAME line's in front.
struct Page {
    QString file;     // relative to the root: "man3/printf.3.gz"
    QString name;     // "printf"
    QString section;  // "3", "3cxx"
    QString out;      // relative to the rendered folder: "man3/printf.3.html"
    QString summary;  // its NAME line's description
    // The dpkg package whose list holds the file, or "other".
    QString package;
    QStringList names;
};

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// The text of HTML: tags out, the entities mandoc writes read.
QString plainText(QString html)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    html.remove(tag);
    // &amp; is read last, so a written "&amp;lt;" becomes "&lt;" and not "<"; other entities are
    // left as they are.
    html.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&#x2014;"), QString(QChar(0x2014)))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return html.simplified();
}

// "printf, fprintf - formatted output conversion": the names and what they do.
std::pair<QStringList, QString> nameLine(const QString& fragment)
{
    const qsizetype heading = fragment.indexOf(QLatin1String("id=\"NAME\""));
    if (heading < 0)
        return {};
    // The NAME section's text runs from the end of its heading ("</h1>", five characters) to the
    // next </section>; without either, both halves come back empty.
    const qsizetype from = fragment.indexOf(QLatin1String("</h1>"), heading);
    const qsizetype to = fragment.indexOf(QLatin1String("</section>"), from);
    if (from < 0 || to < 0)
        return {};
    const QString line = plainText(fragment.mid(from + 5, to - from - 5));
    // A hyphen, an escaped hyphen, an em dash or an en dash between blanks splits the line at the
    // first one; without one, the whole line is names and the summary is empty.
    static const QRegularExpression dash(QStringLiteral("\\s(?:-|\\\\-|\u2014|\u2013)\\s"));
    const auto m = dash.match(line);
    const QString said = m.hasMatch() ? line.left(m.capturedStart()) : line;
    QStringList names;
    for (QString name : said.split(QLatin1Char(','))) {
        name = name.section(QLatin1Char('<'), 0, 0).trimmed();  // "std::vector< _Tp >" is std::vector
        // Names with a space in them, and repeats, are dropped: "printf, fprintf - formatted
        // output conversion" gives printf and fprintf.
        if (!name.isEmpty() && !name.contains(QLatin1Char(' ')) && !names.contains(name))
            names << name;
    }
    return {names, m.hasMatch() ? line.mid(m.capturedEnd()).trimmed() : QString()};
}

// The package that installed each page file, by its absolute path.
QHash<QString, QString> packagesOf(const QString& dpkgInfo, const QString& root)
{
    QHash<QString, QString> out;
    for (const QFileInfo& list : QDir(dpkgInfo).entryInfoList({QStringLiteral("*.list")}, QDir::Files)) {
        QFile f(list.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // A list's package is its base name before any colon: "libc6-dev:amd64.list" is libc6-dev.
        const QString package = list.completeBaseName().section(QLatin1Char(':'), 0, 0);
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            // Only paths below ROOT/man are kept; insert replaces, so a path in several lists gets
            // the package read last.
            if (line.startsWith(root + QStringLiteral("/man")))
                out.insert(line, package);
        }
    }
    return out;
}

// The page a ".so man3/printf.3" line sends to, relative to the root; empty for a page
// that is more than that line.
QString soTarget(const QString& root, const QString& file)
{
    // A file that cannot be read or unpacked within largestPage is treated as a page of its own.
    const setfile::Read r = setfile::read(root, file, largestPage);
    if (!r.ok())
        return {};
    QByteArray bytes = r.bytes;
    if (file.endsWith(QLatin1String(".gz"))) {
        const auto whole = setfile::gunzip(bytes, largestPage);
        if (!whole)
            return {};
        bytes = *whole;
    }
    // Only the first line that is neither blank nor a comment decides: ".so man3/printf.3" gives
    // man3/printf.3, and any other line gives empty.
    for (const QByteArray& raw : bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(".\\\"") || line.startsWith("'\\\""))
            continue;
        return line.startsWith(".so ") ? QString::fromUtf8(line.mid(4).trimmed()) : QString();
    }
    return {};
}

// A page's file without its compression: "man3/printf.3".
QString uncompressed(const QString& file)
{
    return file.endsWith(QLatin1String(".gz")) ? file.chopped(3) : file;
}

}  // namespace

bool isRoot(const QString& folder)
{
    // True when man2 or man3 exists below the folder and holds at least one file.
    for (const QString& s : sectionFolders(folder))
        if (!QDir(s).isEmpty(QDir::Files | QDir::System))
            return true;
    return false;
}

QStringList sectionFolders(const QString& root)
{
    QStringList out;
    for (const QString& s : sections)
        if (QFileInfo(root + QLatin1Char('/') + s).isDir())
            out << QDir::cleanPath(root + QLatin1Char('/') + s);
    return out;
}

QString renderer()
{
    // Empty when mandoc is not on the search path; render throws then, and defaultRoots leaves man
    // out.
    return QStandardPaths::findExecutable(QStringLiteral("mandoc"));
}

Rendered render(const QString& rootPath, const QString& into, const QString& dpkgInfo)
{
    const QString mandoc = renderer();
    if (mandoc.isEmpty())
        throw LibraryError(
            QStringLiteral("mandoc is not installed (Debian package mandoc), so manual pages cannot be read"));
    // Canonical, so that dpkg's paths and the canonical targets of links can be compared with it.
    const QString root = QFileInfo(rootPath).canonicalFilePath();
    Rendered out;
    out.title = QStringLiteral("Manual pages: system calls and library functions");
    const QHash<QString, QString> packages = packagesOf(dpkgInfo, root);

    // The pages, and the files that only name another page (a link, a ".so" line).
    std::vector<Page> pages;
    // Keyed without ".gz", so an alias naming "man3/printf.3" finds a page stored as
    // "man3/printf.3.gz".
    QHash<QString, int> pageOf;                        // uncompressed file -> page
    std::vector<std::pair<QString, QString>> aliases;  // file -> the file it sends to
    // "printf.3" gives printf and 3, and "vector.3cxx" gives vector and 3cxx; the name runs to the
    // last dot.
    static const QRegularExpression pageName(QStringLiteral("^(.+)\\.([1-9][\\w]*)$"));
    const auto addPage = [&](const QString& file, const QRegularExpressionMatch& m) {
        Page p;
        p.file = file;
        p.name = m.captured(1);
        p.section = m.captured(2);
        // The output folder follows the section, not the source folder: a 3cxx page goes to
        // man3cxx/NAME.3cxx.html, the form mandoc's links are told to take below.
        p.out = QStringLiteral("man%1/%2.%1.html").arg(p.section, p.name);
        p.package = packages.value(root + QLatin1Char('/') + file, QStringLiteral("other"));
        pageOf.insert(uncompressed(file), int(pages.size()));
        pages.push_back(p);
    };
    for (const QString& section : sections) {
        QDir folder(root + QLatin1Char('/') + section);
        if (!folder.exists())
            continue;
        for (const QFileInfo& f : folder.entryInfoList(QDir::Files | QDir::System, QDir::Name)) {
            const QString file = section + QLatin1Char('/') + f.fileName();
            const auto m = pageName.match(uncompressed(f.fileName()));
            if (!m.hasMatch()) {
                out.problems.push_back({file, QStringLiteral("not named as a manual page (NAME.SECTION)")});
                continue;
            }
            if (f.isSymLink()) {
                // A link's target, relative to the root; a target that does not exist or lies
                // outside the root is reported, and any other becomes an alias.
                const QString target = QDir(root).relativeFilePath(f.canonicalFilePath());
                if (f.canonicalFilePath().isEmpty() || target.startsWith(QLatin1String("..")))
                    out.problems.push_back({file, QStringLiteral("a link to a page that is not there")});
                else
                    aliases.emplace_back(file, target);
                continue;
            }
            // A file whose first line is ".so" is an alias too; only the remaining files are
            // pages.
            if (const QString so = soTarget(root, file); !so.isEmpty()) {
                aliases.emplace_back(file, so);
                continue;
            }
            addPage(file, m);
        }
    }

    // A page outside the sections that a page of theirs is only a name of ("sigevent(3type)"
    // is told in system_data_types(7)) is taken in.
    for (const auto& [alias, target] : aliases) {
        // A target that is already a page, or was taken in by an earlier alias, is skipped.
        if (pageOf.contains(uncompressed(target)))
            continue;
        QString file = uncompressed(target);
        // A target is looked for as written, then with ".gz"; it is taken in only when it names a
        // page, exists, lies inside the root and is not itself a link.
        if (!QFileInfo(root + QLatin1Char('/') + file).isFile())
            file += QStringLiteral(".gz");
        const auto m = pageName.match(QFileInfo(uncompressed(file)).fileName());
        if (!m.hasMatch() || !QFileInfo(root + QLatin1Char('/') + file).isFile() || file.startsWith(QLatin1String(".."))
            || QFileInfo(root + QLatin1Char('/') + file).isSymLink())
            continue;
        addPage(file, m);
    }

    // Each page rendered, a few at a time.
    std::vector<QString> fragments(pages.size());
    struct Running {
        size_t page;
        std::unique_ptr<QProcess> process;
    };
    std::deque<Running> running;
    // At least two processes at once, else as many as QThread::idealThreadCount gives.
    const size_t together = size_t(std::max(2, QThread::idealThreadCount()));
    // Waits for the oldest process, not whichever ends first; one still running after renderMs is
    // killed and reported, and one that prints nothing is reported with the first line of its
    // errors.
    const auto finish = [&] {
        Running r = std::move(running.front());
        running.pop_front();
        const Page& p = pages[r.page];
        if (!r.process->waitForFinished(renderMs)) {
            r.process->kill();
            r.process->waitForFinished(1000);
            out.problems.push_back({p.file, QStringLiteral("mandoc took longer than %1 s").arg(renderMs / 1000)});
            return;
        }
        fragments[r.page] = QString::fromUtf8(r.process->readAllStandardOutput());
        if (fragments[r.page].trimmed().isEmpty()) {
            const QString said = QString::fromUtf8(r.process->readAllStandardError()).section(QLatin1Char('\n'), 0, 0);
            out.problems.push_back({p.file, QStringLiteral("mandoc could not render it: %1").arg(said)});
        }
    };
    for (size_t i = 0; i < pages.size(); ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProgram(mandoc);
        // "fragment" makes mandoc print only the body's HTML, and the man option makes its cross
        // references links of the form "../man%S/%N.%S.html", which `reference` below reads back.
        process->setArguments({QStringLiteral("-T"), QStringLiteral("html"), QStringLiteral("-O"),
                               QStringLiteral("fragment,man=../man%S/%N.%S.html"),
                               root + QLatin1Char('/') + pages[i].file});
        // Standard input is the null device, so mandoc never waits for input.
        process->setStandardInputFile(QProcess::nullDevice());
        process->start();
        running.push_back({i, std::move(process)});
        // Once `together` processes run, the oldest is waited for before the next one starts, so
        // no more than that many run at once.
        if (running.size() >= together)
            finish();
    }
    while (!running.empty())
        finish();

    // A reference to another page leads to it, or to the page a name of it lies in; a
    // reference to a page not taken in is text.
    QHash<QString, QString> outOf;  // "man3/printf.3" -> its page
    for (const Page& p : pages)
        outOf.insert(QStringLiteral("man%1/%2.%1").arg(p.section, p.name), p.out);
    for (const auto& [alias, target] : aliases) {
        const auto page = pageOf.find(uncompressed(target));
        // An alias whose target never became a page is reported here, not when the files were
        // scanned.
        if (page == pageOf.end()) {
            out.problems.push_back({alias, QStringLiteral("a link to a page that is not there: %1").arg(target)});
            continue;
        }
        // Every alias matched pageName when it was found; "man3/fprintf.3" becomes a key for
        // printf's page, and fprintf one of its names.
        const auto m = pageName.match(QFileInfo(uncompressed(alias)).fileName());
        outOf.insert(QStringLiteral("man%1/%2.%1").arg(m.captured(2), m.captured(1)), pages[size_t(*page)].out);
        pages[size_t(*page)].names << m.captured(1);
    }
    // Captures a cross reference's path without "../" and ".html", and its link text, which may
    // span lines.
    static const QRegularExpression reference(
        QStringLiteral("<a class=\"Xr\" href=\"\\.\\./([^\"]*)\\.html\">(.*?)</a>"),
        QRegularExpression::DotMatchesEverythingOption);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (fragments[i].isEmpty())
            continue;
        Page& p = pages[i];
        QString& fragment = fragments[i];
        QString linked;
        qsizetype last = 0;
        // Copies the text between references and writes each one back as a link to the page taken
        // in, or as bold text when there is none: "../man3/fprintf.3.html" becomes
        // "../man3/printf.3.html" when fprintf is an alias of printf.
        for (auto it = reference.globalMatch(fragment); it.hasNext();) {
            const auto m = it.next();
            linked += QStringView(fragment).mid(last, m.capturedStart() - last);
            const QString target = outOf.value(m.captured(1));
            linked += target.isEmpty() ? QStringLiteral("<b>%1</b>").arg(m.captured(2))
                                       : QStringLiteral("<a href=\"../%1\">%2</a>").arg(target, m.captured(2));
            last = m.capturedEnd();
        }
        fragment = linked + fragment.mid(last);
        // A section's name is its heading, not a link to itself.
        static const QRegularExpression selfLink(QStringLiteral("<a class=\"permalink\" href=\"#[^\"]*\">(.*?)</a>"),
                                                 QRegularExpression::DotMatchesEverythingOption);
        fragment.replace(selfLink, QStringLiteral("\\1"));
        // Read after the links are rewritten; plainText drops the tags either way.
        const auto [names, summary] = nameLine(fragment);
        p.summary = summary;
        // The page's own name comes first, then those of its NAME line, then its aliases';
        // removeDuplicates keeps the first of each.
        p.names = QStringList{p.name} + names + p.names;
        p.names.removeDuplicates();
        // "printf" in section 3 is titled "printf(3)".
        const QString title = QStringLiteral("%1(%2)").arg(p.name, p.section);
        const QString page = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>"
                                            "</head><body>\n%2\n</body></html>\n")
                                 .arg(escaped(title), fragment);
        QDir().mkpath(QFileInfo(into + QLatin1Char('/') + p.out).path());
        QFile f(into + QLatin1Char('/') + p.out);
        if (!f.open(QIODevice::WriteOnly) || f.write(page.toUtf8()) < 0)
            throw LibraryError(QStringLiteral("cannot write %1: %2").arg(f.fileName(), f.errorString()));
        // Every name is a keyword leading to the top of the page, with no anchor.
        for (const QString& name : std::as_const(p.names))
            out.names.push_back({name, p.out, QString()});
    }

    // A page per package listing its pages, and the start page listing the packages.
    std::map<QString, std::vector<const Page*>> byPackage;
    // std::map keeps packages in name order; only pages that were rendered are listed.
    for (size_t i = 0; i < pages.size(); ++i)
        if (!fragments[i].isEmpty())
            byPackage[pages[i].package].push_back(&pages[i]);
    QString packageList;
    QDir().mkpath(into + QStringLiteral("/packages"));
    for (auto& [package, listed] : byPackage) {
        // By name, ignoring case.
        std::sort(listed.begin(), listed.end(), [](const Page* a, const Page* b) {
            return QString::compare(a->name, b->name, Qt::CaseInsensitive) < 0;
        });
        QString items;
        // Links start with "../" since these pages lie in packages/; a summary follows after a
        // dash when the NAME line gave one.
        for (const Page* p : listed)
            items += QStringLiteral("<li><a href=\"../%1\">%2(%3)</a>%4</li>\n")
                         .arg(p->out, escaped(p->name), p->section,
                              p->summary.isEmpty() ? QString() : QStringLiteral(" — ") + escaped(p->summary));
        const QString file = QStringLiteral("packages/%1.html").arg(package);
        QFile f(into + QLatin1Char('/') + file);
        const QString page = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>"
                                            "</head><body><h1>%1</h1>\n<p>The manual pages of sections 2 and 3 "
                                            "that the package %1 installed.</p>\n<ul>\n%2</ul></body></html>\n")
                                 .arg(escaped(package), items);
        if (!f.open(QIODevice::WriteOnly) || f.write(page.toUtf8()) < 0)
            throw LibraryError(QStringLiteral("cannot write %1: %2").arg(f.fileName(), f.errorString()));
        // The first arg fills %1 and %2, the second fills %3: a package with 12 pages shows as its
        // name followed by "(12 pages)".
        packageList += QStringLiteral("<li><a href=\"%1\">%2</a> (%3 pages)</li>\n")
                           .arg(file, escaped(package))
                           .arg(listed.size());
    }
    // The start page names the root and links each packages/PACKAGE.html.
    QFile start(into + QStringLiteral("/index.html"));
    const QString page = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                        "<body><h1>%1</h1>\n<p>The manual pages of %2: system calls (section 2) "
                                        "and library functions (section 3), by the package that installed "
                                        "them.</p>\n<ul>\n%3</ul></body></html>\n")
                             .arg(escaped(out.title), escaped(root), packageList);
    if (!start.open(QIODevice::WriteOnly) || start.write(page.toUtf8()) < 0)
        throw LibraryError(QStringLiteral("cannot write %1: %2").arg(start.fileName(), start.errorString()));
    // The pages are on disk in `into`; what is returned is the title, the problems met, and the
    // names with their pages.
    return out;
}

}  // namespace manpages
