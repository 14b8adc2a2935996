#include "import/DocumentationSet.h"

#include "import/IndexTerms.h"

#include "common/Html.h"

#include <libxml/tree.h>
#include "import/SetFile.h"
#include "import/DoxygenSet.h"
#include "import/JavadocSet.h"
#include "import/ManPages.h"
#include "import/QtIndex.h"
#include "import/RustdocIndex.h"
#include "import/SetPage.h"
#include "import/SphinxInventory.h"
#include "library/LibrarySource.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <cstring>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <deque>
#include <vector>

namespace {

using html::Node;
using setpage::Target;

constexpr qint64 largestPage = 32 << 20;
constexpr qint64 largestBook = 64 << 20;
// A page that links this many pages the contents do not name has them grouped by
// the sections they stand in.
constexpr int manyFound = 40;

// Titles that name no set: what a start page calls itself on every site.
bool isGenericTitle(const QString& title)
{
    static const QSet<QString> generic = {
        "index", "main page",     "contents",       "table of contents", "home",       "overview",
        "start", "documentation", "developer menu", "welcome",           "(untitled)", "html",
        "doc",   "docs",          "manual",         "introduction"};
    return title.trimmed().isEmpty() || generic.contains(title.trimmed().toLower());
}

// The package a set's folder belongs to (".../share/doc/libsdl2-doc/html" is
// libsdl2-doc, ".../gtk-doc/html/glib" glib), else the folder's own name.
QString packageName(const QString& folder)
{
    static const QRegularExpression package(QStringLiteral("/share/(?:doc|gtk-doc/html|devhelp/books)/([^/]+)"));
    if (const auto m = package.match(folder); m.hasMatch())
        return m.captured(1);
    return QFileInfo(folder).fileName();
}

Target pageAt(const QString& path, const QString& fragment = {})
{
    Target t;
    t.kind = Target::Kind::Page;
    t.path = path;
    t.fragment = fragment;
    return t;
}

QString native(const QString& p)
{
    return QDir::toNativeSeparators(p);
}

class SetReader {
public:
    SetReader(DocumentationSet& set, int pageLimit) : set_(set), pageLimit_(pageLimit) { }

    void doxygen(const QString& folder);
    // The terms of an index page, as keywords.
    void indexTermsOf(const QString& page);
    // The names of one of a Javadoc set's index pages.
    void javadocNamesOf(const QString& page);
    // Names a generator's own list gives: the set's, and the generator named.
    void namedBy(const QString& generator, const std::vector<SetKeyword>& names);
    void manualPages(const QString& root);
    // The generator's own list of names (a Sphinx build's objects.inv, a Qt manual's
    // .index, rustdoc's search index), as the set's first names.
    void inventory();
    void devhelp(const QString& bookFile);
    void folder(const QString& folder);

private:
    int add(int parent, const QString& title, const Target& t)
    {
        SetEntry e;
        e.title = title.simplified();
        // Marks drawn before a title (a disclosure triangle, a bullet) are no part of it.
        while (!e.title.isEmpty() && (e.title.at(0).category() == QChar::Symbol_Other || e.title.at(0).isSpace()))
            e.title.remove(0, 1);
        // ... and the anchor mark some generators put after a heading.
        while (e.title.endsWith(QChar(0xb6)) || e.title.endsWith(QLatin1Char(' ')))
            e.title.chop(1);
        if (t.kind == Target::Kind::Page) {
            e.page = t.path;
            e.fragment = t.fragment;
        }
        e.parent = parent;
        set_.entries.push_back(e);
        const int index = int(set_.entries.size()) - 1;
        if (parent >= 0)
            set_.entries[size_t(parent)].children.push_back(index);
        return index;
    }
    // `leftOut`: the file is not imported (else: a note on one that is).
    void problem(const QString& file, const QString& reason, bool leftOut = true)
    {
        // A page is read more than once (its outline, its index terms): it is told once.
        if (!told_.contains(file + QLatin1Char('\n') + reason)) {
            told_.insert(file + QLatin1Char('\n') + reason);
            set_.problems.push_back({file, reason, leftOut});
        }
    }
    std::optional<QString> readPage(const QString& page);
    void contentsOfList(Node* list, int parent, const QString& pagePath);
    int contentsOfPage(const QString& page, int root);
    void crawl();
    void hangUnderFolderPages(const QHash<QString, int>& entryOf, const std::vector<int>& crawled);
    void moveUnder(int entry, int owner);
    void prune();
    void finishTitles();
    void tellSiblingsApart();
    void groupLongLists();
    bool withinReach(const QString& page) const;
    void structureOfFolder();

    DocumentationSet& set_;
    int pageLimit_;
    QHash<QString, QString> pageTitles_;
    QStringList reach_;  // folders (two levels deep) a book's crawl stays in; empty: anywhere
    int listed_ = 0;
    std::vector<SetKeyword> headingNames_;  // names the pages' headings give
    QSet<QString> told_;                    // problems told: file, reason
};

std::optional<QString> SetReader::readPage(const QString& page)
{
    const setfile::Read file = setfile::read(set_.folder, page, largestPage);
    if (!file.ok()) {
        problem(page, file.problem(QStringLiteral("page")));
        return std::nullopt;
    }
    if (const auto tooMany = setpage::tooManyTags(file.bytes)) {
        problem(page, *tooMany);
        return std::nullopt;
    }
    set_.pageBytes += file.bytes.size();
    auto text = setpage::decode(file.bytes);
    if (!text)
        problem(page, QStringLiteral("not a text page (binary content)"));
    return text;
}

void SetReader::inventory()
{
    // Qt's manuals: "<module>.index" beside the pages.
    if (const setfile::Read qt =
            setfile::read(set_.folder, QFileInfo(set_.folder).fileName() + QStringLiteral(".index"), largestBook);
        qt.ok())
        namedBy(QStringLiteral("QDoc"), qtindex::names(qt.bytes));
    // rustdoc: "search-index<version>.js" at the top of the crates' folders.
    for (const QString& name : QDir(set_.folder).entryList({QStringLiteral("search-index*.js")}, QDir::Files))
        if (rustdocindex::isIndexFile(name))
            if (const setfile::Read rust = setfile::read(set_.folder, name, largestBook); rust.ok())
                namedBy(QStringLiteral("rustdoc"), rustdocindex::names(rust.bytes));
    const setfile::Read file = setfile::read(set_.folder, QStringLiteral("objects.inv"), largestBook);
    if (!file.ok())
        return;
    const std::vector<sphinxinventory::Object> objects = sphinxinventory::objects(file.bytes);
    if (objects.empty())
        return;
    set_.generator = QStringLiteral("Sphinx");
    for (const sphinxinventory::Object& o : objects) {
        const Target t = setpage::resolve(QStringLiteral("index.html"), o.page);
        if (t.kind == Target::Kind::Page)
            set_.keywords.push_back({o.name, t.path, o.anchor});
    }
}

void SetReader::devhelp(const QString& bookFile)
{
    setfile::Read book = setfile::read(set_.folder, QFileInfo(bookFile).fileName(), largestBook);
    if (!book.ok())
        throw LibraryError(
            QStringLiteral("cannot read %1: %2").arg(native(bookFile), book.problem(QStringLiteral("book"))));
    if (bookFile.endsWith(QLatin1String(".gz"))) {
        std::optional<QByteArray> whole = setfile::gunzip(book.bytes, largestBook);
        if (!whole)
            throw LibraryError(QStringLiteral("cannot read %1: not gzip data, or more than %2 MB unpacked")
                                   .arg(native(bookFile))
                                   .arg(largestBook >> 20));
        book.bytes = std::move(*whole);
    }
    QXmlStreamReader xml(book.bytes);
    std::vector<int> open;  // entries of the <sub> elements open
    bool inChapters = false;
    auto target = [](const QString& link) { return setpage::resolve(QStringLiteral("index.html"), link); };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            const auto a = xml.attributes();
            if (name == QLatin1String("book")) {
                set_.identity = QStringLiteral("devhelp:") + a.value(QLatin1String("name")).toString();
                // A book installed apart from its pages names their folder (Devhelp's "base").
                const QString base = a.value(QLatin1String("base")).toString();
                if (!base.isEmpty()) {
                    const QFileInfo pages(QDir(set_.folder).absoluteFilePath(base));
                    if (pages.isDir())
                        set_.folder = pages.canonicalFilePath();
                    else
                        problem(native(bookFile),
                                QStringLiteral("the folder of its pages is missing: ") + native(base));
                }
                add(-1, a.value(QLatin1String("title")).toString(), target(a.value(QLatin1String("link")).toString()));
            } else if (set_.entries.empty()) {
                break;
            } else if (name == QLatin1String("chapters")) {
                inChapters = true;
            } else if (name == QLatin1String("sub") && inChapters) {
                const int parent = open.empty() ? 0 : open.back();
                const QString link = a.value(QLatin1String("link")).toString();
                const Target t = target(link);
                if (t.kind != Target::Kind::Page && !link.isEmpty())
                    problem(native(bookFile), QStringLiteral("contents entry leaves the book: ") + link, false);
                open.push_back(add(parent, a.value(QLatin1String("name")).toString(), t));
            } else if (name == QLatin1String("keyword") || name == QLatin1String("function")) {
                const Target t = target(a.value(QLatin1String("link")).toString());
                const QString keyword = indexterms::devhelpName(a.value(QLatin1String("name")).toString(), t.fragment);
                if (!keyword.isEmpty() && t.kind == Target::Kind::Page)
                    set_.keywords.push_back({keyword, t.path, t.fragment});
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("sub") && !open.empty())
                open.pop_back();
            else if (xml.name() == QLatin1String("chapters"))
                inChapters = false;
        }
    }
    if (xml.hasError() && set_.entries.empty())
        throw LibraryError(QStringLiteral("%1 is not a Devhelp book: %2").arg(native(bookFile), xml.errorString()));
    if (set_.entries.empty())
        throw LibraryError(QStringLiteral("%1 is not a Devhelp book: no <book> element").arg(native(bookFile)));
    if (xml.hasError())
        problem(native(bookFile),
                QStringLiteral("the book's XML is broken after line %1: %2 (read up to there)")
                    .arg(xml.lineNumber())
                    .arg(xml.errorString()));
    // A book whose pages share a folder with other books' (cppreference's C and C++
    // books) reaches pages beyond its contents only in the folders its contents use.
    QHash<QString, int> folders;
    int pages = 0;
    for (const SetEntry& e : set_.entries)
        if (!e.page.isEmpty()) {
            const QStringList parts = e.page.split(QLatin1Char('/'));
            ++folders[parts.mid(0, std::min<qsizetype>(2, parts.size() - 1)).join(QLatin1Char('/'))];
            ++pages;
        }
    for (auto it = folders.begin(); it != folders.end(); ++it)
        if (it.value() * 20 >= pages)
            reach_ << it.key();
    crawl();
    finishTitles();
}

bool SetReader::withinReach(const QString& page) const
{
    if (reach_.isEmpty() || reach_.contains(QString()))
        return true;
    for (const QString& folder : reach_)
        if (page.startsWith(folder + QLatin1Char('/')))
            return true;
    return false;
}

// A list of links (ul, ol, dl): each item's first link to a page of the set is an
// entry; lists inside the item are its children. Lists nest as deep as a page has
// them: they are walked without recursion, each in order before the next item.
void SetReader::contentsOfList(Node* list, int parent, const QString& pagePath)
{
    struct Open {
        Node* item;  // the next item of the list
        int parent;
        int last;  // the entry a <dd> belongs to
    };
    std::vector<Open> open{{list->children, parent, parent}};
    while (!open.empty()) {
        Node* item = open.back().item;
        if (!item) {
            open.pop_back();
            continue;
        }
        open.back().item = item->next;
        const int under = open.back().parent;
        const bool dd = html::is(item, "dd");
        if (!html::is(item, "li") && !html::is(item, "dt") && !dd)
            continue;
        int entry = dd ? open.back().last : -1;
        std::vector<Node*> nested;
        QString headingText;
        for (Node* n = html::next(item, item); n;
             n = html::next(n, item, !(html::is(n, "ul") || html::is(n, "ol") || html::is(n, "dl")))) {
            if (html::is(n, "ul") || html::is(n, "ol") || html::is(n, "dl")) {
                nested.push_back(n);
                continue;
            }
            if (entry < 0 && !dd && html::is(n, "a")) {
                const Target t = setpage::resolve(pagePath, html::attribute(n, "href"));
                if (t.kind == Target::Kind::Page) {
                    entry = add(under, html::textContent(n), t);
                    ++listed_;
                }
            } else if (html::isText(n) && entry < 0) {
                headingText += html::text(n);
            }
        }
        if (entry < 0 && !nested.empty() && !headingText.simplified().isEmpty())
            entry = add(under, headingText, {});
        if (entry >= 0 && !dd)
            open.back().last = entry;
        for (auto n = nested.rbegin(); n != nested.rend(); ++n)
            open.push_back({(*n)->children, entry >= 0 ? entry : under, entry >= 0 ? entry : under});
    }
}

// The contents lists of a start page under `root`; the number of entries they gave.
int SetReader::contentsOfPage(const QString& page, int root)
{
    const auto text = readPage(page);
    if (!text)
        return 0;
    const html::Document doc = html::parse(*text);
    Node* top = html::body(doc) ? html::body(doc) : html::root(doc);
    const int before = listed_;
    QString heading;
    int headingEntry = -1;
    const QSet<const Node*> navigation = setpage::navigationBlocks(top);
    for (Node* n = html::next(top, top); n;) {
        if (html::isElement(n) && (setpage::isChrome(n) || navigation.contains(n))) {
            n = html::next(n, top, false);
            continue;
        }
        if (html::is(n, "h1") || html::is(n, "h2") || html::is(n, "h3")) {
            // Its own text: a heading left open by the page holds what follows. The
            // page's title heading (h1) heads no list: the page itself does.
            heading.clear();
            for (Node* c = html::is(n, "h1") ? nullptr : n->children; c; c = c->next)
                heading += html::isText(c)                    ? html::text(c)
                    : html::is(c, "a") || html::is(c, "span") ? html::textContent(c)
                                                              : QString();
            heading = heading.simplified();
            headingEntry = -1;
            n = html::next(n, top);
            continue;
        }
        if (html::is(n, "ul") || html::is(n, "ol") || html::is(n, "dl")) {
            const size_t size = set_.entries.size();
            const int listedBefore = listed_;
            if (!heading.isEmpty() && headingEntry < 0)
                headingEntry = add(root, heading, {});
            contentsOfList(n, headingEntry >= 0 ? headingEntry : root, page);
            if (listed_ == listedBefore && headingEntry >= 0 && size_t(headingEntry) + 1 == size) {
                // A list without links: no heading for it.
                set_.entries.pop_back();
                set_.entries[size_t(root)].children.pop_back();
                headingEntry = -1;
            }
            n = html::next(n, top, false);
            continue;
        }
        n = html::next(n, top);
    }
    return listed_ - before;
}

void SetReader::folder(const QString& folder)
{
    set_.identity = QStringLiteral("folder:") + set_.folder;
    if (doxygenset::recognises(folder) && QFileInfo(folder + QStringLiteral("/index.html")).isFile()) {
        doxygen(folder);
        return;
    }
    // The start page: of the usual names, the one whose lists name the most pages.
    static const QStringList usual = {"index.html", "index.htm",    "contents.html", "toc.html",   "docs.html",
                                      "start.html", "default.html", "default.htm",   "index.xhtml"};
    // (Qt names a manual's start page after its folder: qtcore/qtcore-index.html.)
    const QStringList starts = usual + QStringList{QFileInfo(folder).fileName() + QStringLiteral("-index.html")};
    QString best;
    int bestCount = -1;
    for (const QString& name : starts) {
        if (!QFileInfo(folder + QLatin1Char('/') + name).isFile())
            continue;
        DocumentationSet trial;
        trial.folder = set_.folder;
        SetReader reader(trial, pageLimit_);
        reader.add(-1, {}, {});
        const int count = reader.contentsOfPage(name, 0);
        if (count > bestCount) {
            best = name;
            bestCount = count;
        }
    }
    if (best.isEmpty()) {
        add(-1, QFileInfo(set_.folder).fileName(), Target());
        structureOfFolder();
    } else {
        add(-1, {}, pageAt(best));
        if (contentsOfPage(best, 0) == 0)
            structureOfFolder();
    }
    crawl();
    // Keywords from the set's index pages.
    for (const QString& page : set_.pages()) {
        if (javadocset::isIndexPage(page))
            javadocNamesOf(page);
        else if (setpage::isIndexPage(page))
            indexTermsOf(page);
    }
    // A set with no index of its own is named by its headings that name APIs.
    if (set_.keywords.empty())
        set_.keywords = std::move(headingNames_);
    finishTitles();
}

void SetReader::indexTermsOf(const QString& page)
{
    set_.indexPages.insert(page);
    if (const auto text = readPage(page))
        for (const setpage::IndexTerm& t : setpage::indexTerms(*text, page))
            set_.keywords.push_back({t.term, t.target.path, t.target.fragment});
}

// Manual pages, rendered into a folder of pages that lives as long as the set.
void SetReader::manualPages(const QString& root)
{
    auto rendered = std::make_shared<QTemporaryDir>();
    if (!rendered->isValid())
        throw LibraryError(
            QStringLiteral("cannot make a folder for the rendered manual pages: %1").arg(rendered->errorString()));
    manpages::Rendered r = manpages::render(root, rendered->path());
    set_.rendered = rendered;
    set_.kind = QStringLiteral("manual pages");
    set_.generator = QStringLiteral("mandoc");
    set_.keywords = std::move(r.names);
    set_.problems = std::move(r.problems);
    set_.folder = QFileInfo(rendered->path()).canonicalFilePath();
    folder(set_.folder);
    set_.identity = QStringLiteral("man:") + root;
    set_.watched = manpages::sectionFolders(root);
}

void SetReader::javadocNamesOf(const QString& page)
{
    set_.generator = QStringLiteral("Javadoc");
    set_.indexPages.insert(page);
    if (const auto text = readPage(page))
        namedBy(set_.generator, javadocset::names(*text, page));
}

void SetReader::namedBy(const QString& generator, const std::vector<SetKeyword>& names)
{
    if (names.empty())
        return;
    set_.generator = generator;
    set_.keywords.insert(set_.keywords.end(), names.begin(), names.end());
}

// A Doxygen reference: its lists are its contents, its member indexes its names.
void SetReader::doxygen(const QString& folder)
{
    set_.generator = QStringLiteral("Doxygen");
    add(-1, {}, pageAt(QStringLiteral("index.html")));
    QSet<QString> placed{QStringLiteral("index.html")};
    for (const QString& list : doxygenset::lists()) {
        if (!QFileInfo(folder + QLatin1Char('/') + list).isFile())
            continue;
        const int entry = add(0, {}, pageAt(list));
        placed.insert(list);
        if (const auto text = readPage(list))
            for (const QString& page : doxygenset::listed(*text, list))
                if (!placed.contains(page) && withinReach(page)
                    && QFileInfo(folder + QLatin1Char('/') + page).isFile()) {
                    placed.insert(page);
                    add(entry, {}, pageAt(page));
                }
    }
    crawl();
    // A class's, a file's, a namespace's page is named by what it is the reference of.
    for (auto it = pageTitles_.begin(); it != pageTitles_.end(); ++it)
        if (const QString name = doxygenset::nameOfTitle(it.value()); !name.isEmpty())
            set_.keywords.push_back({name, it.key(), QString()});
    for (const QString& page : QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        if (!doxygenset::isMemberIndex(page))
            continue;
        set_.indexPages.insert(page);
        if (const auto text = readPage(page))
            namedBy(QStringLiteral("Doxygen"), doxygenset::members(*text, page));
    }
    finishTitles();
}

// Without a contents page: a heading per folder, an entry per page, in name order.
void SetReader::structureOfFolder()
{
    QMap<QString, int> folders;  // relative folder -> entry
    folders.insert(QString(), 0);
    QStringList pages;
    QDirIterator it(set_.folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = QDir(set_.folder).relativeFilePath(it.next());
        if (setpage::isPagePath(rel))
            pages << rel;
    }
    pages.sort();
    std::function<int(const QString&)> folderEntry = [&](const QString& dir) -> int {
        if (folders.contains(dir))
            return folders.value(dir);
        const int slash = int(dir.lastIndexOf(QLatin1Char('/')));
        const int parent = folderEntry(slash < 0 ? QString() : dir.left(slash));
        const int e = add(parent, dir.mid(slash + 1), {});
        folders.insert(dir, e);
        return e;
    };
    for (const QString& p : pages) {
        if (p == set_.entries.front().page)
            continue;
        const QString dir = QFileInfo(p).path();
        add(folderEntry(dir == QLatin1String(".") ? QString() : dir), {}, pageAt(p));
    }
}

// Every page the entries name is read for its title and links; a page they do not
// name but a read page links becomes an entry under that page's entry.
void SetReader::crawl()
{
    // A documentation package keeps its manual's pictures anywhere in its own folder
    // (Boost's note and warning signs beside the manual's folder).
    static const QString packages = QStringLiteral("/share/doc/");
    if (const qsizetype at = set_.folder.lastIndexOf(packages); at >= 0)
        set_.assetClimb = std::min<int>(3, int(set_.folder.mid(at + packages.size()).count(QLatin1Char('/'))));
    QHash<QString, int> entryOf;
    std::deque<QString> queue;
    for (size_t i = 0; i < set_.entries.size(); ++i) {
        const QString& p = set_.entries[i].page;
        if (!p.isEmpty() && !entryOf.contains(p)) {
            entryOf.insert(p, int(i));
            queue.push_back(p);
        }
    }
    QSet<QString> unreadable;
    QSet<QString> deferred;
    std::vector<int> crawled;           // entries the contents did not name
    std::vector<int> sections;          // entries made for the sections that hold them
    QHash<QString, int> sectionOf;      // page#anchor -> its section's entry
    std::vector<int> navigatedEntries;  // entries only a site's bars reached
    QHash<QString, Target> upOf;        // page -> the page its bar names as the one above
    QSet<QString> placedByLink;         // pages a link in prose placed, not a contents list
    // Index pages link nearly every page: a page hangs under a page of prose that
    // links it when there is one, so index pages are read last.
    std::deque<QString> indexes;
    // Pages only a site's navigation bars reach ("Next"), with the page whose bar links
    // them: placed last, so that a chain of "Next" links makes no chain of entries.
    std::deque<std::pair<QString, QString>> navigated;
    while (!queue.empty() || !indexes.empty() || !navigated.empty()) {
        if (queue.empty() && !indexes.empty()) {
            queue.push_back(indexes.front()), indexes.pop_front();
        } else if (queue.empty()) {
            const auto [linked, from] = navigated.front();
            navigated.pop_front();
            if (entryOf.contains(linked))
                continue;
            if (int(entryOf.size()) >= pageLimit_) {
                problem(linked, QStringLiteral("left out: the set has more than %1 pages").arg(pageLimit_));
                continue;
            }
            entryOf.insert(linked, add(entryOf.value(from), {}, pageAt(linked)));
            crawled.push_back(entryOf.value(linked));
            navigatedEntries.push_back(entryOf.value(linked));
            queue.push_back(linked);
        }
        const QString page = queue.front();
        queue.pop_front();
        if (setpage::isIndexPage(page) && !deferred.contains(page)) {
            deferred.insert(page);
            indexes.push_back(page);
            continue;
        }
        const auto text = readPage(page);
        if (!text) {
            unreadable.insert(page);
            continue;
        }
        const setpage::Outline o = setpage::outline(*text, page, set_.assetClimb);
        if (!o.redirect.path.isEmpty()) {
            // No record of its own: its target stands where it stood.
            set_.redirects.insert(page, o.redirect.path);
            unreadable.insert(page);
            const QString target = o.redirect.path;
            if (!entryOf.contains(target) && withinReach(target)
                && QFileInfo(set_.folder + QLatin1Char('/') + target).isFile()) {
                const int stood = entryOf.value(page);
                entryOf.insert(target, add(std::max(0, set_.entries[size_t(stood)].parent), {}, pageAt(target)));
                crawled.push_back(entryOf.value(target));
                queue.push_back(target);
            }
            continue;
        }
        pageTitles_.insert(page, o.title);
        for (const auto& [name, anchor] : o.names)
            headingNames_.push_back({name, page, anchor});
        if (!o.up.path.isEmpty())
            upOf.insert(page, o.up);
        if (!o.outside.isEmpty())
            problem(page,
                    QStringLiteral("%1 link(s) leave the set, kept as text: %2")
                        .arg(o.outside.size())
                        .arg(QStringList(o.outside.mid(0, 3)).join(QStringLiteral(", "))),
                    false);
        for (const QString& linked : o.navigation)
            if (!entryOf.contains(linked) && withinReach(linked)
                && QFileInfo(set_.folder + QLatin1Char('/') + linked).isFile())
                navigated.emplace_back(linked, page);
        QStringList found;
        QSet<QString> moved;  // of those, pages placed before by a link in prose
        for (const QString& linked : o.pages) {
            // Contents win over links: a page a link in prose placed goes where a later
            // page's contents list names it (CMake's commands under "Scripting Commands",
            // not under the first manual page that mentions them).
            if (entryOf.contains(linked) && o.places.value(linked).inList && placedByLink.contains(linked)
                && linked != page && !setpage::isIndexPage(page)) {
                placedByLink.remove(linked);
                moved.insert(linked);
                found << linked;  // placed with the others, in the order the page lists them
                continue;
            }
            if (entryOf.contains(linked) || !withinReach(linked))
                continue;
            const QFileInfo info(set_.folder + QLatin1Char('/') + linked);
            if (!info.isFile())
                continue;  // a broken link: its text stays
            if (int(entryOf.size() + found.size()) >= pageLimit_) {
                problem(linked, QStringLiteral("left out: the set has more than %1 pages").arg(pageLimit_));
                break;
            }
            found << linked;
        }
        // A page the set's contents do not name hangs where the page that links it
        // places it: under its list item's page, in the section of the page it stands
        // in (when the page links many), else under the page itself.
        QHash<QString, int> sectionEntries;
        const QStringList& placed = found;
        for (const QString& linked : placed) {
            const setpage::Outline::Place place = o.places.value(linked);
            int parent = entryOf.value(page);
            if (!place.listParent.isEmpty() && place.listParent != linked && entryOf.contains(place.listParent)) {
                parent = entryOf.value(place.listParent);
            } else if (placed.size() >= manyFound && !place.section.isEmpty()) {
                int& section = sectionEntries[place.section];
                if (section == 0) {
                    section = add(parent, place.sectionTitle, pageAt(page, place.section));
                    sections.push_back(section);
                    sectionOf.insert(page + QLatin1Char('#') + place.section, section);
                }
                parent = section;
            }
            if (moved.contains(linked)) {
                moveUnder(entryOf.value(linked), parent);
                continue;
            }
            entryOf.insert(linked, add(parent, {}, pageAt(linked)));
            crawled.push_back(entryOf.value(linked));
            if (!place.inList)
                placedByLink.insert(linked);
            queue.push_back(linked);
        }
    }
    // A page only the bars reach hangs under the page (or section) its bar calls "Up",
    // not at the end of a chain of "Next" links.
    for (int e : navigatedEntries) {
        const Target up = upOf.value(set_.entries[size_t(e)].page);
        const int owner = sectionOf.value(up.path + QLatin1Char('#') + up.fragment, entryOf.value(up.path, -1));
        if (!up.path.isEmpty() && owner >= 0)
            moveUnder(e, owner);
    }
    hangUnderFolderPages(entryOf, crawled);
    // Sections whose pages all went to their folders' pages hold nothing.
    for (int s : sections) {
        SetEntry& e = set_.entries[size_t(s)];
        if (e.children.empty()) {
            auto& siblings = set_.entries[size_t(e.parent)].children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), s), siblings.end());
        }
    }
    // Entries whose page could not be read: headings when they hold others, else gone.
    for (SetEntry& e : set_.entries)
        if (unreadable.contains(e.page)) {
            e.page.clear();
            e.fragment.clear();
        }
    prune();
}

// Pages a set keeps in a folder named as a page of it ("array/at.html" beside
// "array.html", or below "array/index.html") belong under that page, whichever page
// linked them first (cppreference's "Containers library" links every member page of
// every container).
void SetReader::hangUnderFolderPages(const QHash<QString, int>& entryOf, const std::vector<int>& crawled)
{
    auto folderOf = [](const QString& page) {
        const qsizetype slash = page.lastIndexOf(QLatin1Char('/'));
        return slash < 0 ? QString() : page.left(slash);
    };
    auto pageAbove = [&](int entry) {
        for (int p = set_.entries[size_t(entry)].parent; p >= 0; p = set_.entries[size_t(p)].parent)
            if (!set_.entries[size_t(p)].page.isEmpty())
                return set_.entries[size_t(p)].page;
        return QString();
    };
    for (int e : crawled) {
        const QString page = set_.entries[size_t(e)].page;
        QString folder = folderOf(page);
        if (QFileInfo(page).completeBaseName() == QLatin1String("index"))
            folder = folderOf(folder);
        if (folder.isEmpty() || folderOf(pageAbove(e)) == folderOf(page))
            continue;
        int owner = -1;
        for (const QString& candidate : {folder + QStringLiteral(".html"), folder + QStringLiteral(".htm"),
                                         folder + QStringLiteral("/index.html"), folder + QStringLiteral("/index.htm")})
            if (candidate != page && entryOf.contains(candidate)) {
                owner = entryOf.value(candidate);
                break;
            }
        if (owner >= 0)
            moveUnder(e, owner);
    }
}

// Moves an entry (with its own) under another, unless that one hangs under it.
void SetReader::moveUnder(int entry, int owner)
{
    if (owner == set_.entries[size_t(entry)].parent)
        return;
    for (int p = owner; p >= 0; p = set_.entries[size_t(p)].parent)
        if (p == entry)
            return;
    auto& siblings = set_.entries[size_t(set_.entries[size_t(entry)].parent)].children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), entry), siblings.end());
    set_.entries[size_t(owner)].children.push_back(entry);
    set_.entries[size_t(entry)].parent = owner;
}

// Headings that lead to no page at all (their pages missing) leave the contents.
void SetReader::prune()
{
    // Parents before their children; walked backwards, children before their parents.
    std::vector<int> order;
    std::vector<int> todo{0};
    while (!todo.empty()) {
        const int e = todo.back();
        todo.pop_back();
        order.push_back(e);
        for (int child : set_.entries[size_t(e)].children)
            todo.push_back(child);
    }
    std::vector<bool> kept(set_.entries.size(), false);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        SetEntry& e = set_.entries[size_t(*it)];
        std::vector<int> children;
        for (int child : e.children)
            if (kept[size_t(child)])
                children.push_back(child);
        e.children = std::move(children);
        kept[size_t(*it)] = *it == 0 || !e.page.isEmpty() || !e.children.empty();
    }
}

void SetReader::finishTitles()
{
    // A suffix or prefix most page titles share ("... - GLib Reference Manual",
    // "SDL: ...", "... | Qt Core 5.15.8", "... (Java SE 17 & JDK 17)") is the site's.
    QHash<QString, int> suffixCount, prefixCount;
    for (const QString& t : std::as_const(pageTitles_)) {
        for (const char* sep : {" - ", " — ", " – ", " | ", ": ", " ("}) {
            const QString separator = QString::fromUtf8(sep);
            const qsizetype at = t.lastIndexOf(separator);
            if (at > 0 && (separator != QLatin1String(" (") || t.endsWith(QLatin1Char(')'))))
                ++suffixCount[t.mid(at)];
        }
        for (const char* sep : {": ", " - ", " | ", " — "}) {
            const qsizetype at = t.indexOf(QString::fromUtf8(sep));
            if (at > 0 && at + qsizetype(strlen(sep)) < t.size())
                ++prefixCount[t.left(at + qsizetype(strlen(sep)))];
        }
    }
    const auto mostShared = [&](const QHash<QString, int>& counts) {
        QString best;
        for (auto it = counts.begin(); it != counts.end(); ++it)
            // Of two as shared, the longer ("— Flask Documentation (2.2.x)", not "(2.2.x)").
            if (it.value() >= 3 && it.value() * 2 >= pageTitles_.size()
                && (it.value() > counts.value(best)
                    || (it.value() == counts.value(best) && it.key().size() > best.size())))
                best = it.key();
        return best;
    };
    const QString siteSuffix = mostShared(suffixCount), sitePrefix = mostShared(prefixCount);
    bool manualNamed = false;  // by its first page, as Texinfo names it
    for (SetEntry& e : set_.entries) {
        if (!e.title.isEmpty())
            continue;
        QString t = pageTitles_.value(e.page);
        // A Texinfo manual's first page is "Top (manual: what it is)": the set is the manual.
        static const QRegularExpression texinfoTop(QStringLiteral("^Top \\(([^:()]+)(:[^()]*)?\\)$"));
        if (const auto m = texinfoTop.match(t); m.hasMatch() && &e == &set_.entries.front()) {
            e.title = m.captured(1).trimmed();
            manualNamed = true;
            continue;
        }
        if (!siteSuffix.isEmpty() && t.endsWith(siteSuffix) && t.size() > siteSuffix.size()) {
            t.chop(siteSuffix.size());
            // "Node (Manual: what it is)", as Texinfo titles its pages: the bracket the
            // suffix opened goes with it.
            const qsizetype open = t.lastIndexOf(QLatin1Char('('));
            if (open > 0 && t.indexOf(QLatin1Char(')'), open) < 0)
                t.truncate(open);
        }
        if (!sitePrefix.isEmpty() && t.startsWith(sitePrefix) && t.size() > sitePrefix.size())
            t = t.mid(sitePrefix.size());
        e.title = t.trimmed();
        if (e.title.isEmpty())
            e.title = e.page.isEmpty() ? QStringLiteral("(untitled)") : QFileInfo(e.page).completeBaseName();
    }
    // The set's own title says what it is: the name its pages give their site ("Django
    // 3.2.25 documentation", "Qt Core 5.15.8"), else its start page's, unless that is
    // "Index" or "Main Page": then the package's.
    SetEntry& top = set_.entries.front();
    if (!manualNamed && (!sitePrefix.isEmpty() || !siteSuffix.isEmpty() || isGenericTitle(top.title))) {
        static const QRegularExpression separators(QStringLiteral("^[\\s:|—–-]+|[\\s:|—–(-]+$"));
        QString site = !sitePrefix.isEmpty() ? sitePrefix : siteSuffix;
        site.remove(separators);
        if (site.startsWith(QLatin1Char('(')))
            site = site.mid(1).chopped(site.endsWith(QLatin1Char(')')) ? 1 : 0);
        top.title = !site.isEmpty() && !isGenericTitle(site) ? site : packageName(set_.folder);
    }
    tellSiblingsApart();
    groupLongLists();
}

// A list of more than a hundred entries in the order of their names (a set's 180 SQL
// commands; 180 classes titled "Struct template name"; headers all titled "Header
// <boost/units/...>") is grouped by the names' initials, as an index groups them; a
// list in another order (releases by date) keeps its order.
void SetReader::groupLongLists()
{
    constexpr size_t longList = 100, mostChildren = 300;
    QSet<int> cutGroups;
    // Groups still too long are grouped again ("H" holding 115 "Header <boost/units/...>").
    for (size_t parent = 0; parent < set_.entries.size(); ++parent) {
        const std::vector<int> children = set_.entries[parent].children;
        if (children.size() <= longList || (cutGroups.contains(int(parent)) && children.size() <= mostChildren))
            continue;
        // The name in a title: what follows the words all titles begin with (the whole
        // title when they share none), or its last word.
        QString shared = set_.entries[size_t(children.front())].title;
        for (int child : children) {
            const QString& t = set_.entries[size_t(child)].title;
            qsizetype n = 0;
            while (n < shared.size() && n < t.size() && shared.at(n) == t.at(n))
                ++n;
            shared.truncate(n);
        }
        const std::function<QString(const QString&)> names[] = {
            [&](const QString& t) { return t.mid(shared.size()); },
            [](const QString& t) { return t.section(QLatin1Char(' '), -1); },
        };
        std::function<QString(const QString&)> nameOf;
        QString label;  // what the groups' titles begin with
        for (const auto& name : names) {
            int inOrder = 0;
            for (size_t i = 1; i < children.size(); ++i)
                inOrder += QString::compare(name(set_.entries[size_t(children[i - 1])].title),
                                            name(set_.entries[size_t(children[i])].title), Qt::CaseInsensitive)
                    <= 0;
            if (inOrder * 10 >= int(children.size() - 1) * 9) {
                nameOf = name;
                label = &name == &names[0] ? shared : QString();
                break;
            }
        }
        // A list too long to read is grouped whatever its order (rustdoc's 4 496
        // intrinsics of one module), by the names after what all titles share.
        if (!nameOf && children.size() > mostChildren) {
            nameOf = names[0];
            label = shared;
        }
        if (!nameOf)
            continue;
        // By initial; a list too long to read in groups of one initial is cut into groups
        // of as many first letters as keep each readable, at one level ("_mm512_mask_a",
        // "_mm512_mask_c", ...), neighbours too small to stand alone taken together.
        std::map<QString, std::vector<int>> byInitial;
        for (int child : children) {
            const QString name = nameOf(set_.entries[size_t(child)].title);
            const QChar c = name.isEmpty() ? QChar() : label.isEmpty() ? name.at(0).toUpper() : name.at(0);
            // Names of a language's own ("__gnu_cxx::…", "_mm_add_ps") under "_", numbers
            // under "0–9": groups a reader finds; "#" holds only the rest.
            const QString initial = c.isLetter() ? QString(c)
                : c == QLatin1Char('_')          ? QStringLiteral("_")
                : c.isDigit()                    ? QStringLiteral("0–9")
                                                 : QStringLiteral("#");
            byInitial[initial].push_back(child);
        }
        std::vector<std::pair<QString, std::vector<int>>> groups;
        if (children.size() <= mostChildren) {
            if (byInitial.size() < 2)
                continue;  // a list of readable length is grouped by initial or not at all
            groups.assign(byInitial.begin(), byInitial.end());
        } else {
            std::function<void(const QString&, std::vector<int>, qsizetype)> cut =
                [&](const QString& key, std::vector<int> members, qsizetype letters) {
                    if (members.size() <= mostChildren || letters >= 40) {
                        groups.emplace_back(key, std::move(members));
                        return;
                    }
                    std::map<QString, std::vector<int>> longer;
                    for (int m : members)
                        longer[nameOf(set_.entries[size_t(m)].title).left(letters + 1)].push_back(m);
                    if (longer.size() < 2) {
                        cut(longer.begin()->first, std::move(longer.begin()->second), letters + 1);
                        return;
                    }
                    for (auto& [prefix, part] : longer)
                        cut(prefix, std::move(part), letters + 1);
                };
            for (auto& [initial, members] : byInitial)
                cut(initial, std::move(members), 1);
            std::vector<std::pair<QString, std::vector<int>>> merged;
            for (auto& [key, members] : groups) {
                if (!merged.empty() && merged.back().second.size() + members.size() <= longList) {
                    const QString first = merged.back().first.section(QStringLiteral(" – "), 0, 0);
                    merged.back().first = first + QStringLiteral(" – ") + label + key;
                    merged.back().second.insert(merged.back().second.end(), members.begin(), members.end());
                } else {
                    merged.emplace_back(key, std::move(members));
                }
            }
            groups = std::move(merged);
            if (groups.size() < 2)
                continue;
        }
        set_.entries[parent].children.clear();
        for (const auto& [letter, members] : groups) {
            const int group = add(int(parent), label + letter, Target());
            if (children.size() > mostChildren)
                cutGroups.insert(group);  // readable already; its letters are no list's initials
            for (int m : members) {
                set_.entries[size_t(m)].parent = group;
                set_.entries[size_t(group)].children.push_back(m);
            }
        }
    }
}

// Siblings of one title ("Index" 29 times, a library's "Struct template impl" 76 times)
// are told apart by as much of their page's path as makes each one's unique
// ("Index — genindex-A", "Struct template impl — make_expr/impl").
void SetReader::tellSiblingsApart()
{
    for (SetEntry& parent : set_.entries) {
        QHash<QString, std::vector<int>> byTitle;
        for (int child : parent.children)
            byTitle[set_.entries[size_t(child)].title].push_back(child);
        for (auto it = byTitle.begin(); it != byTitle.end(); ++it) {
            const std::vector<int>& alike = it.value();
            if (alike.size() < 2)
                continue;
            auto tail = [&](int entry, int parts) {
                const SetEntry& e = set_.entries[size_t(entry)];
                QStringList path =
                    QString(e.page).remove(QRegularExpression(QStringLiteral("\\.x?html?$"))).split(QLatin1Char('/'));
                QString t = path.mid(std::max<qsizetype>(0, path.size() - parts)).join(QLatin1Char('/'));
                if (!e.fragment.isEmpty())
                    t += QLatin1Char('#') + e.fragment;
                return t;
            };
            // A generator's own file names ("a00245", "dir_989b4b86…") say nothing to a
            // reader: such siblings are numbered instead.
            static const QRegularExpression generated(
                QStringLiteral("(^|/)([a-z]?\\d{3,}|[a-z]+_[0-9a-f]{8,}|[0-9a-f]{16,})(\\.\\w+)?(#|$)"));
            bool told = false;
            for (int parts = 1; parts <= 4 && !told; ++parts) {
                QSet<QString> tails;
                bool unique = true;
                for (int entry : alike) {
                    const QString t = tail(entry, parts);
                    if (set_.entries[size_t(entry)].page.isEmpty() || tails.contains(t)
                        || generated.match(t).hasMatch()) {
                        unique = false;
                        break;
                    }
                    tails.insert(t);
                }
                if (unique) {
                    for (int entry : alike)
                        set_.entries[size_t(entry)].title += QStringLiteral(" — ") + tail(entry, parts);
                    told = true;
                }
            }
            for (size_t i = 1; !told && i < alike.size(); ++i)
                set_.entries[size_t(alike[i])].title += QStringLiteral(" (%1)").arg(i + 1);
        }
    }
}

}  // namespace

void DocumentationSet::listUnreachedPages()
{
    QSet<QString> known(indexPages);
    for (const QString& p : pages())
        known.insert(p);
    for (auto it = redirects.begin(); it != redirects.end(); ++it)
        known.insert(it.key());
    for (const SetProblem& p : problems)
        known.insert(p.file);
    QStringList unreached;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString page = QDir(folder).relativeFilePath(it.next());
        if (setpage::isPagePath(page) && !known.contains(page))
            unreached << page;
    }
    unreached.sort();
    for (const QString& page : unreached)
        problems.push_back({page, QStringLiteral("left out: neither the set's contents nor any of its pages link it")});
}

void DocumentationSet::dropRepeatedKeywords()
{
    QSet<QString> seen;
    std::vector<SetKeyword> kept;
    kept.reserve(keywords.size());
    for (SetKeyword& k : keywords) {
        const QString id = k.name + QLatin1Char('\n') + k.page + QLatin1Char('#') + k.fragment;
        if (!seen.contains(id)) {
            seen.insert(id);
            kept.push_back(std::move(k));
        }
    }
    keywords = std::move(kept);
}

QStringList DocumentationSet::pages() const
{
    QStringList out;
    QSet<QString> seen;
    for (const SetEntry& e : entries)
        if (!e.page.isEmpty() && !seen.contains(e.page)) {
            seen.insert(e.page);
            out << e.page;
        }
    return out;
}

const QStringList& DocumentationSet::bookForms()
{
    static const QStringList forms = {"*.devhelp2", "*.devhelp2.gz", "*.devhelp", "*.devhelp.gz"};
    return forms;
}

DocumentationSet DocumentationSet::read(const QString& source, int pageLimit)
{
    const QFileInfo info(source);
    if (!info.exists())
        throw LibraryError(QStringLiteral("%1 does not exist").arg(native(source)));
    DocumentationSet set;
    SetReader reader(set, pageLimit);
    if (info.isDir() && manpages::isRoot(info.absoluteFilePath())
        && !QFileInfo::exists(source + QStringLiteral("/index.html"))) {
        reader.manualPages(info.canonicalFilePath());
        return finished(std::move(set));
    }
    QString book;
    const QStringList& bookForms = DocumentationSet::bookForms();
    if (info.isFile()) {
        if (!QDir::match(bookForms, info.fileName()))
            throw LibraryError(QStringLiteral("%1 is neither a folder of HTML pages nor a Devhelp book (.devhelp2)")
                                   .arg(native(source)));
        book = info.canonicalFilePath();
        set.folder = info.canonicalPath();
    } else if (info.isDir()) {
        set.folder = setfile::realFolder(info.absoluteFilePath());
        for (const QString& form : bookForms) {
            const QStringList books = QDir(set.folder).entryList({form}, QDir::Files, QDir::Name);
            if (!books.isEmpty()) {
                book = set.folder + QLatin1Char('/') + books.first();
                break;
            }
        }
    } else {
        throw LibraryError(
            QStringLiteral("%1 is neither a folder of HTML pages nor a Devhelp book").arg(native(source)));
    }
    // A generator's own list of names comes first (the index pages and a book's
    // keywords name what they name again).
    reader.inventory();
    if (!book.isEmpty()) {
        set.kind = QStringLiteral("Devhelp book");
        reader.devhelp(book);
    } else {
        bool anyPage = false;
        QDirIterator it(set.folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext() && !anyPage)
            anyPage = setpage::isPagePath(it.next());
        if (!anyPage)
            throw LibraryError(QStringLiteral("%1 holds no HTML pages").arg(native(source)));
        set.kind = QStringLiteral("HTML folder");
        reader.folder(set.folder);
    }
    if (set.entries.front().title.isEmpty())
        set.entries.front().title = QFileInfo(set.folder).fileName();
    return finished(std::move(set));
}

DocumentationSet DocumentationSet::finished(DocumentationSet set)
{
    // A name of a page that only sends the reader on names its target.
    for (SetKeyword& k : set.keywords) {
        for (int hops = 0; hops < 8 && set.redirects.contains(k.page); ++hops)
            k.page = set.redirects.value(k.page);
    }
    set.dropRepeatedKeywords();
    set.listUnreachedPages();
    for (const QString& name : setfile::undecodablePages(set.folder))
        set.problems.push_back({name,
                                QStringLiteral("its name is not UTF-8 text, so it cannot be read by name; "
                                               "rename it to import it")});
    return set;
}
