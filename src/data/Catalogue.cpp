/*
 * Holds the library's fixed list of centers and listing tables and answers lookups on it by code
 * prefix, label, table name or tab position. Each lookup is a linear scan that returns a pointer
 * into a function-local static list, or null. The lists are built once, so the pointers stay valid
 * for the program's life. The file also derives a code's level and parent from its length in
 * four-character steps, and the document extension of a center's kind.
 */
#include "data/Catalogue.h"

#include "common/SearchText.h"
#include "data/DataFiles.h"

#include <algorithm>

namespace catalogue {

namespace {
// Welcome pictures shared by several centers, given as paths below the data root.
const QString welcome = QStringLiteral("/orlune/1999282828/001.jpg");
const QString mediaWelcome = QStringLiteral("/orlune/1999282828/0000001.jpg");
}  // namespace

const std::vector<Center>& centers()
{
    // Fields follow Center's order: label, prefix, table, group, tab, table expression, kind,
    // search file, title key, content key, scope box, caption, welcome. Only jszx's table
    // expression is an external reference into the content file (datafiles::ref); the others give
    // the table name, most with a leading space. The group 1 centers have scope box -1 and are
    // left out of scopeCenters.
    static const std::vector<Center> list = {
        {"技术中心", "101210", "jszx", 0, 1, datafiles::ref(datafiles::content(), "jszx"), DocumentKind::Page,
         "109089090981.htm", "a2621", "a2622", 0, "技术词典", welcome},
        {"视频中心", "101216", "spzx", 0, 2, " spzx", DocumentKind::Program, "109089090985.htm", "a2631", "a2632", 5,
         "视频词典", mediaWelcome},
        {"实例中心", "101221", "slzx", 0, 3, " slzx", DocumentKind::Page, "109089090982.htm", "a2623", "a2624", 1,
         "实例词典"},
        {"项目中心", "101231", "xmzx", 0, 4, " xmzx", DocumentKind::Page, "109089090983.htm", "a2625", "a2626", 2,
         "项目词典"},
        {"方案中心", "101251", "fazx", 0, 5, " fazx", DocumentKind::Page, {}, {}, {}, 3, "方案词典"},
        {"界面中心", "220121", "jmzx", 0, 6, " jmzx", DocumentKind::Picture, "109089090986.htm", "a2629", "a2630", 4,
         "界面词典", mediaWelcome},
        {"编程课堂", "205101", "study", 1, 0, "study", DocumentKind::Page, {}, {}, {}, -1, {}, mediaWelcome},
        {"实践训练", "206101", "works", 1, 1, "works", DocumentKind::Page, {}, {}, {}, -1, {}, welcome},
    };
    return list;
}

const std::vector<ListingTable>& listings()
{
    static const std::vector<ListingTable> list = {
        {"源码管理", "ymzx", 2, 3, " ymzx"},
        {"工具管理", "gjzx", 2, 6, " gjzx"},
    };
    return list;
}

const Center* centerOf(const QString& code)
{
    // left(6) returns a shorter code whole, so the size check rejects codes under six characters;
    // for example "10121" gives null.
    const QString prefix = code.left(6);
    if (prefix.size() < 6)
        return nullptr;
    // The prefixes in the list are all distinct, so the scan order does not change the result.
    for (const Center& c : centers())
        if (c.prefix == prefix)
            return &c;
    return nullptr;
}

QString tableOf(const QString& code)
{
    const Center* c = centerOf(code);
    // Gives an empty QString rather than a null pointer when no center matches.
    return c ? c->table : QString();
}

const Center* centerOfLabel(const QString& label)
{
    for (const Center& c : centers())
        if (c.label == label)
            return &c;
    return nullptr;
}

const Center* centerOfTable(const QString& table)
{
    for (const Center& c : centers())
        if (c.table == table)
            return &c;
    return nullptr;
}

// Group 2 holds no center, so its tabs (3 and 6 for the listings) are answered only by
// listingOfTab.
const Center* centerOfTab(int group, int tab)
{
    for (const Center& c : centers())
        if (c.group == group && c.tab == tab)
            return &c;
    return nullptr;
}

const ListingTable* listingOfTab(int group, int tab)
{
    for (const ListingTable& l : listings())
        if (l.group == group && l.tab == tab)
            return &l;
    return nullptr;
}

QString tableExprOf(const QString& table)
{
    // Centers are checked before listings, and a name found in neither comes back unchanged, so
    // any table name may be passed.
    if (const Center* c = centerOfTable(table))
        return c->tableExpr;
    for (const ListingTable& l : listings())
        if (l.table == table)
            return l.tableExpr;
    return table;
}

const std::vector<const Center*>& scopeCenters()
{
    // Built once, on the first call, from the centers whose box is >= 0. Sorting by box gives
    // jszx(0), slzx(1), xmzx(2), fazx(3), jmzx(4), spzx(5), while the list itself has spzx second.
    static const std::vector<const Center*> list = [] {
        std::vector<const Center*> out;
        for (const Center& c : centers())
            if (c.scopeBox >= 0)
                out.push_back(&c);
        std::sort(out.begin(), out.end(), [](const Center* a, const Center* b) { return a->scopeBox < b->scopeBox; });
        return out;
    }();
    return list;
}

const QStringList& noteListTables()
{
    static const QStringList names = {"jmzx", "jszx", "slzx", "xmzx", "fazx", "spzx", "study", "works"};
    return names;
}

const QStringList& titleSearchTables()
{
    static const QStringList names = {"jszx", "slzx", "xmzx", "fazx", "spzx", "jmzx"};
    return names;
}

std::optional<int> levelOf(const QString& code)
{
    // Blanks are trimmed before measuring, and the length must be a multiple of four from 8 to 32.
    // For example, 12 characters give (12 - 4) / 4 = 2, while 10 or 36 characters give none.
    const int n = int(searchtext::trimBlanks(code).size());
    if (n < 8 || n > 32 || n % 4 != 0)
        return std::nullopt;
    return (n - 4) / 4;
}

// Blanks are not trimmed here, unlike levelOf; for example "101210000001" gives "10121000".
QString parentOf(const QString& code)
{
    // A code of four characters or fewer has no parent.
    return code.size() > 4 ? code.left(code.size() - 4) : QString();
}

QString documentExtension(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Picture:
        return QStringLiteral(".jpg");
    case DocumentKind::Program:
        return QStringLiteral(".exe");
    case DocumentKind::Page:
        return QStringLiteral(".htm");
    }
    // Reached only for a value outside the three enumerators, which then falls back to the page
    // extension.
    return QStringLiteral(".htm");
}

}  // namespace catalogue
