/*
 * Describes the library's data files as a fixed list built once, each with its id, path below the
 * data root, descriptions, key role and tables. Title-index files for single letters are made on
 * demand rather than kept in the list. The named accessors look fixed files up by id and throw
 * std::logic_error for an id the list lacks, while byId returns none instead. ref composes the
 * external reference that statements use to name a table of another file.
 */
#include "data/DataFiles.h"

#include <stdexcept>

namespace datafiles {

namespace {
QStringList makeLinkTables()
{
    QStringList t;
    // Twenty-six letter tables aqv ... zqv, then otherqv, 27 in all; both link databases get this
    // same list.
    for (char c = 'a'; c <= 'z'; ++c)
        t << QString(QChar(c)) + QStringLiteral("qv");
    t << QStringLiteral("otherqv");
    return t;
}

std::vector<DataFile> makeAll()
{
    // Every center and listing table is listed as living in the content database.
    const QStringList centers = {"jszx", "slzx", "xmzx", "fazx", "jmzx", "spzx", "study", "works", "ymzx", "gjzx"};
    return {
        {"content", "/orlune/9800990069/qvjs.mdb", "main content database", "主数据库", KeyRole::Main, centers},
        {"search-jszx",
         "/orlune/5678909090/109089090981.htm",
         "search database of the technology center",
         "技术中心的检索数据库",
         KeyRole::Main,
         {"jszx"}},
        {"search-slzx",
         "/orlune/5678909090/109089090982.htm",
         "search database of the examples center",
         "实例中心的检索数据库",
         KeyRole::Main,
         {"slzx"}},
        {"search-xmzx",
         "/orlune/5678909090/109089090983.htm",
         "search database of the projects center",
         "项目中心的检索数据库",
         KeyRole::Main,
         {"xmzx"}},
        {"search-fazx",
         "/orlune/5678909090/109089090984.htm",
         "search database of the solutions center",
         "方案中心的检索数据库",
         KeyRole::Main,
         {"fazx"}},
        {"search-spzx",
         "/orlune/5678909090/109089090985.htm",
         "search database of the video center",
         "视频中心的检索数据库",
         KeyRole::Main,
         {"spzx"}},
        {"search-jmzx",
         "/orlune/5678909090/109089090986.htm",
         "search database of the interface center",
         "界面中心的检索数据库",
         KeyRole::Main,
         {"jmzx"}},
        {"favorites",
         "/orlune/5678909090/109089090991.htm",
         "favorites database",
         "收藏数据库",
         KeyRole::Main,
         {"cellection"}},
        {"links-technology", "/orlune/2167167235/97208978563.mdb", "first keyword-link database (technology keywords)",
         "技术关键字关联数据库", KeyRole::Link, makeLinkTables()},
        {"links-example", "/orlune/2687091153/936532879876.mdb", "second keyword-link database (example keywords)",
         "实例关键字关联数据库", KeyRole::Link, makeLinkTables()},
        {"index-other",
         "/orlune/1999989987/23567891235.htm",
         "title index for texts not beginning with a letter",
         "标题索引",
         KeyRole::Index,
         {"suoyin"}},
        {"history",
         "/orlune/6809854763/slinkmore.htm",
         "search-history database",
         "查询历史数据库",
         KeyRole::Index,
         {"howsearch"}},
        {"companion",
         "/orlune/7573241925/qvjs.mdb",
         "companion database",
         "配套资料数据库",
         KeyRole::Personal,
         {"fzcd", "rescode", "tools"}},
    };
}

const DataFile& fixed(const QString& id)
{
    for (const DataFile& f : all())
        if (f.id == id)
            return f;
    // Reached when the list lacks the id. searchOf with a table that has no search file, such as
    // "study", ends here.
    throw std::logic_error("unknown data file id");
}
}  // namespace

const std::vector<DataFile>& all()
{
    // Built on first use; the references handed out by fixed and the accessors point into this
    // vector and stay valid.
    static const std::vector<DataFile> files = makeAll();
    return files;
}

std::optional<DataFile> byId(const QString& id)
{
    // Fixed files are searched first. "index-other" matches here, so only seven-character ids
    // reach the letter check.
    for (const DataFile& f : all())
        if (f.id == id)
            return f;
    // Accepts only lower-case a to z after "index-", for example "index-q"; "index-Q" gives none
    // even though titleIndex would lower it.
    if (id.size() == 7 && id.startsWith(QStringLiteral("index-"))) {
        const QChar c = id.at(6);
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            return titleIndex(c);
    }
    return std::nullopt;
}

const DataFile& content()
{
    return fixed(QStringLiteral("content"));
}
const DataFile& favorites()
{
    return fixed(QStringLiteral("favorites"));
}
const DataFile& history()
{
    return fixed(QStringLiteral("history"));
}
const DataFile& companion()
{
    return fixed(QStringLiteral("companion"));
}
const DataFile& linksTechnology()
{
    return fixed(QStringLiteral("links-technology"));
}
const DataFile& linksExample()
{
    return fixed(QStringLiteral("links-example"));
}
const DataFile& indexOther()
{
    return fixed(QStringLiteral("index-other"));
}
const DataFile& searchOf(const QString& table)
{
    // For example, "jszx" gives "search-jszx".
    return fixed(QStringLiteral("search-") + table);
}

DataFile titleIndex(QChar letter)
{
    // Lowered so that "A" and "a" name the same file. The title and tables match indexOther's;
    // only the id, path and role differ.
    const QChar c = letter.toLower();
    return {QStringLiteral("index-") + c,
            QStringLiteral("/orlune/5656666666/") + c + QStringLiteral(".mdb"),
            QStringLiteral("title index of the letter ") + c,
            QStringLiteral("标题索引"),
            KeyRole::Index,
            {QStringLiteral("suoyin")}};
}

const QStringList& linkTables()
{
    // A separate static from the copies makeAll puts in the link files, built once.
    static const QStringList t = makeLinkTables();
    return t;
}

QString ref(const DataFile& file, const QString& table)
{
    // For example, content and "jszx" give "[@content].jszx", the form the technology center uses
    // as its table expression.
    return QStringLiteral("[@") + file.id + QStringLiteral("].") + table;
}

}  // namespace datafiles
