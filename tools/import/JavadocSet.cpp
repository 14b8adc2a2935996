/*
 * Reads a Javadoc set's index pages into keywords: isIndexPage picks the pages to read, and names
 * turns each <dt> entry of one into a full name with the page and anchor it links to.
 */
#include "import/JavadocSet.h"

#include "common/Html.h"
#include "import/SetPage.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace javadocset {

bool isIndexPage(const QString& pagePath)
{
    static const QRegularExpression split(QStringLiteral("(^|/)index-files/index-\\d+\\.html$"));
    // Matches "index-files/index-N.html" at the path's start or after a slash, or a page named
    // index-all.html in any folder.
    return split.match(pagePath).hasMatch() || QFileInfo(pagePath).fileName() == QLatin1String("index-all.html");
}

std::vector<SetKeyword> names(const QString& text, const QString& pagePath)
{
    using html::Node;
    const html::Document doc = html::parse(text);
    // Without a body, the whole document is walked.
    Node* top = html::body(doc) ? html::body(doc) : html::root(doc);
    std::vector<SetKeyword> out;
    for (Node* item = html::next(top, top); item; item = html::next(item, top)) {
        if (!html::is(item, "dt"))
            continue;
        Node* named = nullptr;  // the entry's first link: what it names
        Node* owner = nullptr;  // its last link that says what it is ("class in java.lang")
        // The first link with an href is the name; of the later ones, the last whose title holds "
        // in " is the owner, and an entry with no such link is read as a type below.
        for (Node* n = html::next(item, item); n; n = html::next(n, item))
            if (html::is(n, "a") && !html::attribute(n, "href").isEmpty()) {
                if (!named)
                    named = n;
                else if (html::attribute(n, "title").contains(QLatin1String(" in ")))
                    owner = n;
            }
        if (!named)
            continue;
        const setpage::Target t = setpage::resolve(pagePath, html::attribute(named, "href"));
        const QString name = html::textContent(named).simplified();
        // Entries whose link does not resolve to a page of the set, or whose link text is empty,
        // are left out.
        if (t.kind != setpage::Target::Kind::Page || name.isEmpty())
            continue;
        const QString said = html::textContent(item).simplified();
        QString full = name;
        if (owner) {
            // An owner "String" and a name "valueOf(int)" give "String.valueOf(int)".
            full = html::textContent(owner).simplified() + QLatin1Char('.') + name;
        } else {
            // A type: "String - Class in java.lang" is java.lang.String.
            static const QRegularExpression in(QStringLiteral(" - [\\w ]+ in (?:package |module )?([\\w.]+)\\s*$"));
            if (const auto m = in.match(said); m.hasMatch())
                full = m.captured(1) + QLatin1Char('.') + name;
        }
        out.push_back({full, t.path, t.fragment});
    }
    return out;
}

}  // namespace javadocset
