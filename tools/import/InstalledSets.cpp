/*
 * Finds the documentation sets installed on the machine, says what each is called, and tells
 * whether one has changed. defaultRoots lists the existing folders below each data location where
 * packages put documentation. find walks those roots to pick the folders that hold a set, each by
 * its real path, and keeps only the outermost of nested ones. registeredTitles reads the doc-base
 * registry on its own and keys its titles by the same real folders that find gives, so the two can
 * be matched. fingerprint sums up a set's files so that a later run can tell whether anything
 * changed.
 */
#include "import/InstalledSets.h"

#include "import/DocumentationSet.h"
#include "import/ManPages.h"
#include "import/SetFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace installedsets {

namespace {

// True when the folder itself, not one below it, holds a file matching any of the name patterns
// DocumentationSet::bookForms gives.
bool holdsBook(const QDir& dir)
{
    return !dir.entryList(DocumentationSet::bookForms(), QDir::Files).isEmpty();
}

// Counts only the HTML pages directly in the folder; find takes 20 of them as the mark of a
// manual.
int pagesIn(const QDir& dir)
{
    return int(dir.entryList({"*.html", "*.htm"}, QDir::Files).size());
}

// A Javadoc tree keeps its pages in its packages' folders; its lists of packages mark it.
bool isJavadoc(const QDir& dir)
{
    // Either list in the folder itself is enough, so such a tree is taken whatever number of pages
    // its top folder holds.
    return dir.exists(QStringLiteral("element-list")) || dir.exists(QStringLiteral("package-list"));
}

}  // namespace

// Roots come grouped by data location, in the order QStandardPaths gives them (the reader's own
// first), and within one location in the order of the list below; only folders that exist are
// returned, and man only when mandoc is found.
QStringList defaultRoots()
{
    // Where Devhelp looks: the reader's own data folder, then the system's
    // ($XDG_DATA_HOME, $XDG_DATA_DIRS; /usr/local/share and /usr/share by default).
    QStringList roots;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        for (const char* below : {"/devhelp/books", "/gtk-doc/html", "/doc", "/qt5/doc", "/qt6/doc"})
            if (QFileInfo(data + QLatin1String(below)).isDir())
                roots << data + QLatin1String(below);
    // Manual pages, where mandoc is there to render them.
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        if (manpages::isRoot(data + QStringLiteral("/man")) && !manpages::renderer().isEmpty())
            roots << data + QStringLiteral("/man");
    return roots;
}

QStringList find(const QStringList& roots)
{
    QStringList found;
    QSet<QString> seen;
    // Each set once, wherever it is found: by the folder its pages really lie in.
    auto add = [&](const QString& path) {
        // setfile::realFolder is the key of `seen`, so two roots or links that lead to one folder
        // give it once; a path it turns into an empty string is dropped.
        const QString real = setfile::realFolder(path);
        if (!real.isEmpty() && !seen.contains(real)) {
            seen.insert(real);
            found << real;
        }
    };
    for (const QString& root : roots) {
        // A root named man that holds pages in man2 or man3 is taken whole and not walked for
        // subfolders.
        if (QFileInfo(root).fileName() == QLatin1String("man") && manpages::isRoot(root)) {
            add(root);  // its sections 2 and 3 are one set
            continue;
        }
        // Only a "doc" root that is not qt5/doc or qt6/doc is walked as package folders:
        // /usr/share/doc is, while /usr/share/qt6/doc goes to the last branch instead.
        const bool packages = QFileInfo(root).fileName() == QLatin1String("doc")
            && !QFileInfo(root).path().endsWith(QLatin1String("/qt5"))
            && !QFileInfo(root).path().endsWith(QLatin1String("/qt6"));
        // Only folders directly below the root, in name order, so `found` and the result keep that
        // order.
        const QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : folders) {
            const QDir folder(root + QLatin1Char('/') + name);
            // A folder with a book is taken as it is and not looked into.
            if (holdsBook(folder)) {
                add(folder.path());
            } else if (packages) {
                // html is tried before doc/html, and the break keeps at most one of them.
                for (const QString& sub : {QStringLiteral("html"), QStringLiteral("doc/html")}) {
                    const QDir html(folder.path() + QLatin1Char('/') + sub);
                    if (html.exists() && (holdsBook(html) || html.exists(QStringLiteral("index.html")))) {
                        add(html.path());
                        break;
                    }
                }
                // Checked apart from the html folder above; when both are taken, the pass at the
                // end keeps the package folder and drops the html folder inside it.
                if (folder.exists(QStringLiteral("index.html")) && pagesIn(folder) >= 20)
                    add(folder.path());
                // Manuals a few folders down (a Javadoc tree in "api", libstdc++'s
                // "libstdc++/user"): a folder with a start page and twenty pages.
                QDirIterator below(folder.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
                while (below.hasNext()) {
                    const QDir sub(below.next());
                    // Depth is counted by slashes in the path from the package folder: "a/b/c"
                    // (two) is looked at, "a/b/c/d" (three) is not. A Javadoc tree needs only its
                    // start page, not twenty pages.
                    if (QDir(folder).relativeFilePath(sub.path()).count(QLatin1Char('/')) < 3
                        && sub.exists(QStringLiteral("index.html")) && (pagesIn(sub) >= 20 || isJavadoc(sub)))
                        add(sub.path());
                }
            } else if (folder.exists(QStringLiteral("index.html"))
                       || folder.exists(name + QStringLiteral("-index.html"))
                       || folder.exists(name + QStringLiteral(".index"))) {
                add(folder.path());  // a book's folder, or one of Qt's manuals
            }
        }
    }
    // A manual inside another one found is a part of it (rustdoc's module folders, a
    // package's html/ and the html/html below it).
    QStringList outer;
    // A folder is dropped when another found folder plus a slash is its prefix, so "/x/foo-bar"
    // stays beside "/x/foo" while "/x/foo/html" goes.
    for (const QString& folder : found) {
        const bool inside = std::any_of(found.begin(), found.end(), [&](const QString& other) {
            return other != folder && folder.startsWith(other + QLatin1Char('/'));
        });
        if (!inside)
            outer << folder;
    }
    return outer;
}

QHash<QString, QString> registeredTitles()
{
    struct Document {
        QString title;
        QString index;  // its HTML start page
    };
    // Titles are gathered per real folder of the start page, since several registered documents
    // can start in one folder.
    QHash<QString, std::vector<Document>> byFolder;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QDir registry(data + QStringLiteral("/doc-base"));
        for (const QFileInfo& entry : registry.entryInfoList(QDir::Files, QDir::Name)) {
            QFile f(entry.filePath());
            // Files over 1 MiB, and files that cannot be opened, are skipped.
            if (entry.size() > (1 << 20) || !f.open(QIODevice::ReadOnly))
                continue;
            // Paragraphs of "Field: value" lines: the document's first, then one per format.
            Document d;
            QString format;
            for (const QString& raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
                const QString line = raw.trimmed();
                // Lines starting with a space or tab continue a field's value and are ignored; a
                // blank line ends a paragraph and so forgets its Format, which must be "html" for
                // an Index line to count.
                if (line.isEmpty() || raw.startsWith(QLatin1Char(' ')) || raw.startsWith(QLatin1Char('\t'))) {
                    if (line.isEmpty())
                        format.clear();
                    continue;
                }
                // The field is what comes before the first colon, lowercased; the value is
                // everything after it, later colons included.
                const QString field = line.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
                const QString value = line.section(QLatin1Char(':'), 1).trimmed();
                // The first Title wins, with one trailing full stop dropped; the first HTML Index
                // wins likewise.
                if (field == QLatin1String("title") && d.title.isEmpty())
                    d.title = value.endsWith(QLatin1Char('.')) ? value.chopped(1) : value;
                else if (field == QLatin1String("format"))
                    format = value.toLower();
                else if (field == QLatin1String("index") && format == QLatin1String("html") && d.index.isEmpty())
                    d.index = value;
            }
            const QFileInfo index(d.index);
            // A document without a title, or whose start page is not an existing file, names
            // nothing.
            if (d.title.isEmpty() || !index.isFile())
                continue;
            const QString folder = setfile::realFolder(index.absolutePath());
            if (!folder.isEmpty())
                byFolder[folder].push_back(d);
        }
    }
    QHash<QString, QString> out;
    for (auto it = byFolder.begin(); it != byFolder.end(); ++it) {
        const std::vector<Document>& documents = it.value();
        // The package is the folder's own name without a trailing "-doc": a folder git-doc gives
        // "git", so its start page git.html is the one taken.
        const QString package = QFileInfo(it.key()).fileName().remove(QRegularExpression(QStringLiteral("-doc$")));
        const auto named = std::find_if(documents.begin(), documents.end(), [&](const Document& d) {
            const QString start = QFileInfo(d.index).fileName();
            return start == QLatin1String("index.html") || start == package + QStringLiteral(".html");
        });
        // One document names its folder whatever its start page; of several, the first whose start
        // page is index.html or PACKAGE.html names it, and if there is none, the folder gets no
        // title.
        if (documents.size() == 1)
            out.insert(it.key(), documents.front().title);
        else if (named != documents.end())
            out.insert(it.key(), named->title);
    }
    return out;
}

QString fingerprint(const QStringList& folders)
{
    QStringList lines;
    for (const QString& folder : folders) {
        // Every file below each folder, hidden ones too, at any depth; folders themselves are not
        // listed, so a new empty folder leaves the print as it was.
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo f = it.fileInfo();
            // One line per file, tab-separated: its folder, its path inside that folder, its size,
            // and its modification time in milliseconds.
            lines << folder + QLatin1Char('\t') + QDir(folder).relativeFilePath(f.filePath()) + QLatin1Char('\t')
                    + QString::number(f.size()) + QLatin1Char('\t')
                    + QString::number(f.lastModified().toMSecsSinceEpoch());
        }
    }
    // Sorting makes the print independent of the order in which files are walked and of the order
    // of `folders`.
    std::sort(lines.begin(), lines.end());
    // The print is the SHA-256 of the sorted lines joined by newlines, in lowercase hex.
    return QString::fromLatin1(
        QCryptographicHash::hash(lines.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256).toHex());
}

}  // namespace installedsets
