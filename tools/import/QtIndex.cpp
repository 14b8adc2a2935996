/*
 * Collects keywords from the bytes of a QDoc index file. Elements are read in document order, and
 * only those that follow the INDEX element count. Each page element sets the page that later
 * contents elements belong to. A contents entry becomes a name placed at an anchor of that page.
 * Any other element, unless its kind is listed in notNames, becomes a name at its own href. Each
 * target is resolved against "index.html", and only targets that resolve to a page are kept.
 */
#include "import/QtIndex.h"

#include "import/SetPage.h"

#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace qtindex {

std::vector<SetKeyword> names(const QByteArray& index)
{
    // Pages and groups are the manual's pages, titles already; the rest are names.
    static const QSet<QString> notNames = {"INDEX",    "page",      "group",   "module",   "qmlmodule",
                                           "jsmodule", "parameter", "keyword", "contents", "target"};
    std::vector<SetKeyword> out;
    QXmlStreamReader xml(index);
    // Stays false until the INDEX element is seen; everything before it is ignored, and bytes that
    // never contain it yield nothing.
    bool isIndex = false;
    QString page;  // the page whose sections are read
    static const QRegularExpression constant(QStringLiteral("^[A-Z][A-Z0-9_]+$"));
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement())
            continue;
        const QString element = xml.name().toString();
        if (element == QLatin1String("INDEX")) {
            isIndex = true;
            continue;
        }
        const QXmlStreamAttributes a = xml.attributes();
        // Tracked across elements, so a contents entry belongs to the page element read most
        // recently before it.
        if (element == QLatin1String("page"))
            page = a.value(QLatin1String("href")).toString();
        // A manual's section that documents a name (qmake's CONFIG, contains(variablename,
        // value)) names it at its place.
        if (isIndex && element == QLatin1String("contents") && !page.isEmpty()) {
            const QString title = a.value(QLatin1String("title")).toString().simplified();
            // An all-capitals title such as "CONFIG" is kept as it stands; any other title goes
            // through setpage::apiNameOf, and an empty result drops the entry.
            const QString name = constant.match(title).hasMatch() ? title : setpage::apiNameOf(title);
            // The page href is resolved as if linked from the set's "index.html"; the anchor is
            // the contents element's own name attribute.
            const setpage::Target t = setpage::resolve(QStringLiteral("index.html"), page);
            if (!name.isEmpty() && t.kind == setpage::Target::Kind::Page)
                out.push_back({name, t.path, a.value(QLatin1String("name")).toString()});
            continue;
        }
        if (!isIndex || notNames.contains(element))
            continue;
        const QString href = a.value(QLatin1String("href")).toString();
        // Elements without a link, private members and internal items are left out.
        if (href.isEmpty() || a.value(QLatin1String("access")) == QLatin1String("private")
            || a.value(QLatin1String("status")) == QLatin1String("internal"))
            continue;
        // The qualified fullname is preferred; the short name is used only when there is no
        // fullname.
        QString name = a.value(QLatin1String("fullname")).toString();
        if (name.isEmpty())
            name = a.value(QLatin1String("name")).toString();
        const setpage::Target t = setpage::resolve(QStringLiteral("index.html"), href);
        if (!name.isEmpty() && t.kind == setpage::Target::Kind::Page)
            out.push_back({name, t.path, t.fragment});
    }
    // A damaged end keeps the names read before it.
    return isIndex ? out : std::vector<SetKeyword>{};
}

}  // namespace qtindex
