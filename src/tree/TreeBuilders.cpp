#include "tree/TreeBuilders.h"

#include "common/SearchText.h"
#include "data/Recordset.h"
#include "data/SharedConnection.h"
#include "data/ViewStatements.h"

#include <algorithm>
#include <vector>

namespace treebuilders {

namespace {

// Places directory rows one by one; `picture(level, withDocument)` and
// `letter(level, linkIsNull, linkLength)` differ between the directory and the
// prefix builder.
template <typename Picture, typename Letter> class RowPlacer {
public:
    RowPlacer(TreeNodes& tree, Picture picture, Letter letter) : tree_(tree), picture_(picture), letter_(letter) { }

    void place(const QString& rawCode, const QString& rawText, bool linkIsNull, qsizetype linkLength)
    {
        const QString code = searchtext::trimBlanks(rawCode);
        // 8 characters make level 1, each further 4 a level; imported sets nest deeper
        // than the library's own four levels, and take the fourth level's pictures.
        if (code.size() < 8 || code.size() % 4 != 0)
            return;  // not placed in a directory
        const int level = int(code.size() - 4) / 4;
        const QString key = letter_(std::min(level, 4), linkIsNull, linkLength) + code;
        const int image = picture_(std::min(level, 4), !linkIsNull && linkLength > 0);
        const QString text = searchtext::trimBlanks(rawText);
        const TreeNodes::Node n = level == 1
            ? tree_.addRoot(key, text, image)
            : tree_.addChild(size_t(level - 1) < last_.size() ? last_[size_t(level - 1)] : 0, key, text, image);
        last_.resize(std::max(last_.size(), size_t(level) + 1));
        last_[size_t(level)] = n;
    }

private:
    TreeNodes& tree_;
    Picture picture_;
    Letter letter_;
    std::vector<TreeNodes::Node> last_;  // node added last on each level
};

// The directory's rows (name, xxbh, link) as the statement gives them.
template <typename Placer> int placeAll(Placer& placer, SharedConnection& conn, const Statement& st)
{
    int cCode = -1, cName = -1, cLink = -1;
    return conn.forEachRow(st, [&](const RowView& row) {
        if (cCode < 0) {
            cName = row.column(QStringLiteral("name"));
            cCode = row.column(QStringLiteral("xxbh"));
            cLink = row.column(QStringLiteral("link"));
            if (cName < 0 || cCode < 0 || cLink < 0)
                throw TreeError("the directory statement does not read name, xxbh and link");
        }
        const qsizetype linkLength = row.textLength(cLink);
        placer.place(row.text(cCode), row.text(cName), linkLength < 0, linkLength);
    });
}

// Pictures and key letters of the two builders.
const auto directoryPicture = [](int level, bool doc) { return doc ? 5 + level : 10 + level; };
const auto directoryLetter = [](int, bool linkIsNull, qsizetype linkLength) {
    // A NULL link counts as long: "m".
    return !linkIsNull && linkLength < 7 ? QStringLiteral("l") : QStringLiteral("m");
};
const auto prefixPicture = [](int level, bool doc) { return doc ? 5 + level : std::min(10 + level, 13); };
const auto prefixLetter = [](int level, bool, qsizetype) {
    return level <= 2 ? QStringLiteral("l") : QStringLiteral("m");
};

void selectFirst(TreeNodes& tree)
{
    if (tree.count() < 1)
        throw TreeError("the directory has no node to select");
    tree.select(1);
}

}  // namespace

int buildDirectory(TreeNodes& tree, SharedConnection& conn, const Statement& directory)
{
    tree.clear();
    RowPlacer placer(tree, directoryPicture, directoryLetter);
    const int rows = placeAll(placer, conn, directory);
    if (rows >= 1)
        selectFirst(tree);
    return rows;
}

void buildPrefixTree(TreeNodes& tree, SharedConnection& conn, Recordset& rs, const QString& currentTable,
                     const QString& codePrefix)
{
    tree.clear();
    rs.close();
    // Parents must come before their children: the rows are read in code order.
    RowPlacer placer(tree, prefixPicture, prefixLetter);
    placeAll(placer, conn, viewstatements::branch(currentTable, codePrefix));
    tree.expandEverything();
    selectFirst(tree);
}

void buildSearchTree(TreeNodes& tree, Recordset& rs, int tabGroup, SearchRows& rows)
{
    tree.clear();
    if (rs.isOpen() && rs.recordCount() >= 1) {
        int base = tabGroup == 2 ? 10 : 1;
        std::vector<TreeNodes::Node> last(8);  // node added last on each level
        int n = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            ++n;
            if (n >= SearchRows::size)
                break;  // the row table is full; the nodes added so far stay
            if (size_t(n) >= rows.keys.size()) {
                rows.keys.resize(size_t(n) + 1);
                rows.texts.resize(size_t(n) + 1);
            }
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
            // "a" and 8 characters make level 1, each further 4 a level (imported sets
            // nest deeper than seven).
            if (key.size() < 9 || (key.size() - 1) % 4 != 0)
                continue;
            const int level = int(key.size() - 5) / 4;
            if (size_t(level) >= last.size())
                last.resize(size_t(level) + 1);
            const int image = base + std::min(level - 1, 5);
            // A row whose parent is not among the rows hangs under its nearest
            // ancestor that is, else at the top: the search's rows stay visible.
            TreeNodes::Node parent = 0;
            for (int up = level - 1; up >= 1 && parent == 0; --up) {
                const TreeNodes::Node p = last[size_t(up)];
                if (p && QStringView(key).mid(1).startsWith(QStringView(tree.key(p)).mid(1)))
                    parent = p;
            }
            const TreeNodes::Node node =
                parent ? tree.addChild(parent, key, text, image) : tree.addRoot(key, text, image);
            last[size_t(level)] = node;
        }
    }
    rs.close();
}

}  // namespace treebuilders
