#include "tree/TreeBuilders.h"

#include "common/SearchText.h"
#include "data/Recordset.h"
#include "data/SharedConnection.h"

#include <array>

namespace treebuilders {

namespace {

bool hasDocument(const QVariant& link)
{
    return !link.isNull() && !link.toString().isEmpty();
}

// Walks directory rows; `picture(level, withDocument)` and `letter(level, link)`
// differ between the directory and the prefix builder.
template <typename Picture, typename Letter>
void placeRows(TreeNodes& tree, Recordset& rs, Picture picture, Letter letter)
{
    std::array<TreeNodes::Node, 4> last{};  // node added last on levels 1 to 3
    const int cCode = rs.column(QStringLiteral("xxbh"));
    const int cName = rs.column(QStringLiteral("name"));
    const int cLink = rs.column(QStringLiteral("link"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString code = searchtext::trimBlanks(rs.value(cCode).toString());
        const QString text = searchtext::trimBlanks(rs.value(cName).toString());
        const QVariant link = rs.value(cLink);
        int level = 0;
        switch (code.size()) {
        case 8: level = 1; break;
        case 12: level = 2; break;
        case 16: level = 3; break;
        case 20: level = 4; break;
        default: continue;  // not placed in a directory
        }
        const QString key = letter(level, link) + code;
        const int image = picture(level, hasDocument(link));
        const TreeNodes::Node n = level == 1 ? tree.addRoot(key, text, image)
                                             : tree.addChild(last[size_t(level - 1)], key, text, image);
        if (level < 4)
            last[size_t(level)] = n;
    }
}

void selectFirst(TreeNodes& tree)
{
    if (tree.count() < 1)
        throw TreeError("the directory has no node to select");
    tree.select(1);
}

}  // namespace

void tree_changeres(TreeNodes& tree, Recordset& rs)
{
    tree.clear();
    if (rs.recordCount() >= 1) {
        placeRows(
            tree, rs, [](int level, bool doc) { return doc ? 5 + level : 10 + level; },
            [](int, const QVariant& link) {
                // A NULL link counts as long: "m".
                return !link.isNull() && link.toString().size() < 7 ? QStringLiteral("l") : QStringLiteral("m");
            });
    }
    rs.close();
    selectFirst(tree);
}

void tree_changenew(TreeNodes& tree, SharedConnection& conn, Recordset& rs, const QString& curtable,
                    const QString& myseltype)
{
    tree.clear();
    rs.close();
    // Parents must come before their children: the rows are read in code order.
    rs.open(conn, {QStringLiteral(" select  name  ,xxbh,link  from ") + curtable +
                       QStringLiteral(" where xxbh like ? order by xxbh"),
                   {myseltype + QLatin1Char('%')}});
    placeRows(
        tree, rs, [](int level, bool doc) { return doc ? 5 + level : std::min(10 + level, 13); },
        [](int level, const QVariant&) { return level <= 2 ? QStringLiteral("l") : QStringLiteral("m"); });
    rs.close();
    tree.expandEverything();
    selectFirst(tree);
}

void tree_change(TreeNodes& tree, Recordset& rs, const QString& bargroup, SearchRows& rows)
{
    tree.clear();
    if (rs.isOpen() && rs.recordCount() >= 1) {
        int base = bargroup == QLatin1String("2") ? 10 : 1;
        std::array<TreeNodes::Node, 7> last{};  // node added last on levels 1 to 6
        int n = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            ++n;
            if (n >= SearchRows::size)
                break;  // the row table is full; the nodes added so far stay
            const QString code = rs.text(QStringLiteral("xxbh"));
            const QString name = rs.text(QStringLiteral("name"));
            if (!code.isEmpty())
                rows.keys[size_t(n)] = QStringLiteral("a") + searchtext::trimBlanks(code);
            if (!name.isEmpty())
                rows.texts[size_t(n)] = searchtext::trimBlanks(name);
            const QVariant link = rs.field(QStringLiteral("link"));
            if (!link.isNull() && link.toString().size() > 1) {
                if (base == 9)
                    base = 1;
            } else {
                base = 9;
            }
            const QString& key = rows.keys[size_t(n)];
            const QString& text = rows.texts[size_t(n)];
            int level = 0;
            switch (key.size()) {
            case 9: level = 1; break;
            case 13: level = 2; break;
            case 17: level = 3; break;
            case 21: level = 4; break;
            case 25: level = 5; break;
            case 29: level = 6; break;
            case 33: level = 7; break;
            default: continue;
            }
            const int image = base + std::min(level - 1, 5);
            const TreeNodes::Node node = level == 1 ? tree.addRoot(key, text, image)
                                                    : tree.addChild(last[size_t(level - 1)], key, text, image);
            if (level < 7)
                last[size_t(level)] = node;
        }
    }
    rs.close();
}

}  // namespace treebuilders
