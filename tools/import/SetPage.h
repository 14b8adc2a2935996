#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

struct _xmlNode;

// One page of a documentation set, read through the HTML parser the document view
// uses: its charset found, its outline (title, the set's pages it links), and the page
// reduced to what the document view shows well.
namespace setpage {

// The page's text: a byte-order mark, else the charset it declares, else UTF-8 when the
// bytes are valid UTF-8, else Windows-1252. Nothing for bytes that are not text.
std::optional<QString> decode(const QByteArray& bytes);
// Why a page holds too many tags to be parsed (each would take memory and time out of
// all proportion; real reference pages hold a tenth of the bound); nothing when it may.
std::optional<QString> tooManyTags(const QByteArray& bytes);

// Where a link of a page leads, by paths relative to the set's folder.
struct Target {
    enum class Kind { Outside, Fragment, Page, File };
    Kind kind = Kind::Outside;
    QString path;  // cleaned, relative to the set's folder (Page, File)
    QString fragment;
};
bool isPagePath(const QString& path);
// `href` as written in the page at `pagePath`. Absolute paths, other schemes and
// paths that climb out of the set's folder lead outside, except files (pictures, style
// sheets) at most `climb` folders above it: a package keeps its manual's pictures
// beside the manual's folder ("../../doc/src/images/note.png").
Target resolve(const QString& pagePath, const QString& href, int climb = 0);
// Where a file of the set is kept below the record pages' asset folder: a file above
// the set's folder in "_parent_" folders, one for each level it climbs.
QString assetName(const QString& path);

// The site's own furniture: navigation bars, side bars, headers and footers, edit
// links, search boxes, line-number columns of listings; scripts and styles.
bool isChrome(const _xmlNode* element);
// Blocks of links that come before the page's main heading, outside what holds it (Node's
// sidebar of every page of the set, ahead of each page): the site's navigation, whatever
// they are called.
QSet<const _xmlNode*> navigationBlocks(_xmlNode* top);

struct Outline {
    QString title;           // the <title>, else the first heading, trimmed, blanks folded
    QStringList pages;       // the set's pages it links, in order, each once
    QStringList outside;     // links and pictures whose path leaves the set
    QStringList navigation;  // the set's pages only its navigation bars link, in order
    Target up;               // the page (and place) its bar names as the one above it
    // The page of the set a page that only sends the reader on ("Redirecting to …", a
    // refresh to another page: rustdoc writes thousands) sends to; empty for a page.
    Target redirect;
    // Where the page places each page it links (by its first link), as its own
    // contents would nest it: under the page an enclosing list item links (a
    // contents list), and in the section of this page the link stands in.
    struct Place {
        QString listParent;  // a page of the set; empty outside nested lists
        QString section;     // the anchor of the heading above the link; empty at the top
        QString sectionTitle;
        bool inList = false;  // the link stands in a list: the page's contents name it
    };
    QHash<QString, Place> places;
    // Headings and definition terms with an id that read as an API's name
    // ("fs.readFile(path[, options], callback)", "Class: fs.Dir"): the names of a set
    // with no index of its own, with their anchors.
    std::vector<std::pair<QString, QString>> names;
};
// The API a heading names, or nothing for prose ("Usage", "Overview").
QString apiNameOf(const QString& heading);
Outline outline(const QString& text, const QString& pagePath, int climb = 0);

struct Converted {
    QString body;        // HTML fragment for the record's page
    QString text;        // the page's text for the search database
    QStringList assets;  // pictures and style sheets it uses, relative to the set's folder
    QStringList styles;  // those of them that are style sheets
    QStringList pages;   // the pages of the set it links as records
    // Files the page's own markup makes (its inline drawings): names relative to the
    // asset folder, and their bytes.
    std::vector<std::pair<QString, QByteArray>> drawings;
};
// `codeOf` gives the record code of a page of the set (empty: not a record).
// `assetFolder` is the folder, relative to the written page, that holds the copied
// assets under their `assetName`s; `climb` as for `resolve`.
Converted convert(const QString& text, const QString& pagePath, const QString& title,
                  const std::function<QString(const QString&)>& codeOf, const QString& assetFolder, int climb = 0);

// A link inside a listing: the characters [start, end) of its code lead to `href`.
struct CodeLink {
    qsizetype start = 0;
    qsizetype end = 0;
    QString href;
};
// The lines of a code listing as a source-code paragraph: one line per source line,
// leading and repeated blanks kept as non-breaking spaces, tabs to the next of every
// eighth column (as a browser shows them), its links kept.
QString codeParagraph(const QString& code, const std::vector<CodeLink>& links = {});

}  // namespace setpage

namespace setpage {

// The terms of an index page ("genindex", "bookindex", a keyword index): each link's
// text, without a trailing explanation in brackets, and where it leads.
struct IndexTerm {
    QString term;
    Target target;
};
std::vector<IndexTerm> indexTerms(const QString& text, const QString& pagePath);
bool isIndexPage(const QString& pagePath);

}  // namespace setpage
