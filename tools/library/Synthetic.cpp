/*
 * Generates synthetic center records for a table from a seeded xorshift generator and hands each
 * one to a callback. The records form a tree: ten root codes under the prefix, groups under each
 * root and documents under each group, and every tenth document gets a child. The count is split
 * evenly among the roots, and generation stops at the requested total. Documents of page centers
 * get generated page HTML, one of them large.
 */
#include "library/Synthetic.h"

#include "data/Catalogue.h"

namespace synthetic {

namespace {

// A small deterministic generator (xorshift), so the same count gives the same library.
struct Rng {
    quint64 s;
    quint32 next()
    {
        // Three shift-and-xor steps on the 64-bit state, returning 32 of its upper bits.
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return quint32(s >> 16);
    }
    // Every caller passes a nonzero bound: a list size or 100, 1000 or 100000.
    int below(int n) { return int(next() % quint32(n)); }
};

const char* const words[] = {"vector",  "string", "select",   "where",    "join",       "index",
                             "pointer", "class",  "template", "iterator", "lambda",     "exception",
                             "stream",  "map",    "sort",     "group by", "transaction"};
const char* const phrases[] = {"容器", "算法", "查询", "索引",   "指针",   "引用",   "函数", "对象",
                               "模板", "异常", "事务", "数据表", "迭代器", "字符串", "数组", "排序"};

QString sentence(Rng& r)
{
    // Six phrase and word pairs, joined alternately by a connective and a comma.
    QString s = QStringLiteral("本节说明");
    for (int i = 0; i < 6; ++i) {
        s += QString::fromUtf8(phrases[r.below(int(std::size(phrases)))]);
        s += QLatin1Char(' ');
        s += QString::fromLatin1(words[r.below(int(std::size(words)))]);
        s += i % 2 ? QStringLiteral("，") : QStringLiteral(" 与 ");
    }
    return s + QStringLiteral("的用法和注意事项。");
}

QString page(Rng& r, const QString& code, int minimumBytes = 0)
{
    QString html;
    // A large page for the benchmarks: many explanation paragraphs before the example.
    while (html.size() * 3 / 2 < minimumBytes)
        html += QStringLiteral("<p>") + sentence(r) + sentence(r) + sentence(r) + QStringLiteral("</p>\n");
    for (int p = 0; p < 4; ++p)
        html += QStringLiteral("<p>") + sentence(r) + sentence(r) + QStringLiteral("</p>\n");
    // Each page carries a2 paragraphs with a sample program and ends with an a3 paragraph,
    // matching the source checks.
    html += QStringLiteral("<p class=a2>// 示例 ") + code + QStringLiteral("</p>\n");
    html += QStringLiteral("<p class=a2>#include &lt;vector&gt;<br>\n");
    html += QStringLiteral("int main() {<br>\n");
    for (int i = 0; i < 8; ++i)
        html += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;std::vector&lt;int&gt; v%1(%2, %3);<br>\n")
                    .arg(i)
                    .arg(r.below(100))
                    .arg(r.below(1000));
    html += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;return 0;<br>\n}</p>\n");
    for (int p = 0; p < 4; ++p)
        html += QStringLiteral("<p>") + sentence(r) + QStringLiteral("</p>\n");
    html += QStringLiteral("<p class=a3>结果: ") + QString::number(r.below(100000)) + QStringLiteral("</p>\n");
    return html;
}

}  // namespace

void generate(const QString& table, const QString& prefix, int count, const std::function<void(SourceRecord&&)>& take)
{
    if (count <= 0)
        return;
    int made = 0;
    // The seed depends on the table name, so different tables get different sequences.
    Rng rng{0x9E3779B97F4A7C15ull ^ quint64(qHash(table))};
    const Center* center = catalogue::centerOfTable(table);
    const bool pages = center && center->kind == DocumentKind::Page;
    const int roots = 10;
    // Ceiling division: a count of 25 gives 3 records per root, and the last roots get none once
    // 25 exist.
    const int perRoot = (count + roots - 1) / roots;

    auto add = [&](const QString& code, const QString& name, const QString& link, bool document) {
        // Once count records exist, every later add is refused; a refused group ends that root's
        // loop.
        if (made >= count)
            return false;
        SourceRecord rec;
        rec.xxbh = code;
        rec.name = name;
        rec.link = link.isEmpty() ? QVariant() : QVariant(link);
        rec.eee = document;
        // The first document of the generated records has a page of about 100 KB.
        if (document && pages)
            rec.pageHtml = page(rng, code, made == 2 ? 100 * 1024 : 0);
        ++made;
        take(std::move(rec));
        return true;
    };

    for (int root = 0; root < roots && made < count; ++root) {
        // Root codes are the prefix followed by 70 to 79.
        const QString rootCode = prefix + QString::number(70 + root);
        // end caps this root's share; with count 25, root 0 makes its root, one group and one
        // document (made 1 to 3) and its loops then stop.
        const int end = made + perRoot;
        const QString folder = QStringLiteral("syn") + rootCode;
        add(rootCode, QStringLiteral("合成目录 %1").arg(root + 1), {}, false);
        for (int g = 1; g <= 9999 && made < end; ++g) {
            // Group and document numbers are zero-padded to four digits, so each level adds four
            // characters to its parent's code.
            const QString group = rootCode + QStringLiteral("%1").arg(g, 4, 10, QLatin1Char('0'));
            if (!add(group, QStringLiteral("合成专题 %1-%2").arg(root + 1).arg(g), {}, false))
                break;
            for (int d = 1; d <= 99 && made < end; ++d) {
                const QString doc = group + QStringLiteral("%1").arg(d, 4, 10, QLatin1Char('0'));
                const QString word = QString::fromLatin1(words[rng.below(int(std::size(words)))]);
                add(doc, QStringLiteral("%1 合成文档 %2-%3-%4").arg(word).arg(root + 1).arg(g).arg(d), folder, true);
                // Every tenth document gets a child coded with 0001 appended, but only while the
                // root's share is not used up.
                if (d % 10 == 0 && made < end)
                    add(doc + QStringLiteral("0001"),
                        QStringLiteral("%1 补充说明 %2-%3-%4").arg(word).arg(root + 1).arg(g).arg(d), folder, true);
            }
        }
    }
}

}  // namespace synthetic
