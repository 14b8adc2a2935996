#include "import/InstalledSets.h"

#include "import/DocumentationSet.h"
#include "import/ManPages.h"
#include "import/SetFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace installedsets {

namespace {

bool holdsBook(const QDir& dir)
{
    return !dir.entryList(DocumentationSet::bookForms(), QDir::Files).isEmpty();
}

int pagesIn(const QDir& dir)
{
    return int(dir.entryList({"*.html", "*.htm"}, QDir::Files).size());
}

}  // namespace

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
        const QString real = setfile::realFolder(path);
        if (!real.isEmpty() && !seen.contains(real)) {
            seen.insert(real);
            found << real;
        }
    };
    for (const QString& root : roots) {
        if (QFileInfo(root).fileName() == QLatin1String("man") && manpages::isRoot(root)) {
            add(root);  // its sections 2 and 3 are one set
            continue;
        }
        const bool packages = QFileInfo(root).fileName() == QLatin1String("doc")
            && !QFileInfo(root).path().endsWith(QLatin1String("/qt5"))
            && !QFileInfo(root).path().endsWith(QLatin1String("/qt6"));
        const QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : folders) {
            const QDir folder(root + QLatin1Char('/') + name);
            if (holdsBook(folder)) {
                add(folder.path());
            } else if (packages) {
                for (const QString& sub : {QStringLiteral("html"), QStringLiteral("doc/html")}) {
                    const QDir html(folder.path() + QLatin1Char('/') + sub);
                    if (html.exists() && (holdsBook(html) || html.exists(QStringLiteral("index.html")))) {
                        add(html.path());
                        break;
                    }
                }
                if (folder.exists(QStringLiteral("index.html")) && pagesIn(folder) >= 20)
                    add(folder.path());
                // Manuals a few folders down (a Javadoc tree in "api", libstdc++'s
                // "libstdc++/user"): a folder with a start page and twenty pages.
                QDirIterator below(folder.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
                while (below.hasNext()) {
                    const QDir sub(below.next());
                    if (QDir(folder).relativeFilePath(sub.path()).count(QLatin1Char('/')) < 3
                        && sub.exists(QStringLiteral("index.html")) && pagesIn(sub) >= 20)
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
    for (const QString& folder : found) {
        const bool inside = std::any_of(found.begin(), found.end(), [&](const QString& other) {
            return other != folder && folder.startsWith(other + QLatin1Char('/'));
        });
        if (!inside)
            outer << folder;
    }
    return outer;
}

QString fingerprint(const QStringList& folders)
{
    QStringList lines;
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo f = it.fileInfo();
            lines << folder + QLatin1Char('\t') + QDir(folder).relativeFilePath(f.filePath()) + QLatin1Char('\t')
                    + QString::number(f.size()) + QLatin1Char('\t')
                    + QString::number(f.lastModified().toMSecsSinceEpoch());
        }
    }
    std::sort(lines.begin(), lines.end());
    return QString::fromLatin1(
        QCryptographicHash::hash(lines.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256).toHex());
}

}  // namespace installedsets
