/*
 * Builds statements from the program's SQL: `forEdit` makes the editable form, the like-pattern
 * makers turn user text into bound patterns with an escape only when needed, and `translate`
 * rewrites the program's dialect into what the engine accepts. `translate` works in a fixed order:
 * TOP becomes LIMIT, `right(` is renamed, and only then are " union " members split so that their
 * trailing orderings can be moved to the end.
 */
#include "data/Statement.h"

#include "common/FoldText.h"

#include "common/SearchText.h"

#include <QRegularExpression>

Statement Statement::forEdit(const QString& table, const QString& where, const QVariantList& params)
{
    Statement s;
    // The row identity is aliased so that it is not confused with a table's own columns. For
    // example, forEdit("notes", "id = ?", {5}) gives "select rowid as orlune_rowid, * from notes
    // where id = ?".
    s.sql = QStringLiteral("select rowid as orlune_rowid, * from ") + table;
    if (!where.isEmpty())
        s.sql += QStringLiteral(" where ") + where;
    s.params = params;
    s.editTable = table;
    return s;
}

namespace sqldialect {

namespace {

// Splits at " union " (any case, any blanks around it) outside quotes and brackets.
QStringList splitUnion(const QString& sql)
{
    QStringList parts;
    int depth = 0;
    QChar quote;
    int start = 0;
    // `\G` anchors the match at the offset passed to `match`, so only a "union" starting right
    // after the blank counts.
    static const QRegularExpression unionWord(QStringLiteral("\\Gunion\\b"), QRegularExpression::CaseInsensitiveOption);
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char(')') || c == QLatin1Char(']')) {
            --depth;
        } else if (depth == 0 && c.isSpace() && i + 1 < sql.size()) {
            const auto m = unionWord.match(sql, i + 1);
            // The character after the five letters must be a blank or the end, so that "unionx" is
            // not split. For "a union b": the blank is at 1, so the part is "a", and `start`
            // becomes 7, just past "union".
            if (m.hasMatch() && (i + 1 + 5 >= sql.size() || sql.at(i + 6).isSpace())) {
                parts << sql.mid(start, i - start);
                start = i + 6;
                // The loop's increment resumes the scan at `start`, the first character after the
                // word.
                i = start - 1;
            }
        }
    }
    parts << sql.mid(start);
    return parts;
}

}  // namespace

namespace {
LikePattern escaped(QString t, const QString& before, const QString& after)
{
    LikePattern p;
    p.literal = t;
    // The backslash is doubled first so that the escapes added for "%" and "_" are not escaped
    // again. For example, "50%_off" becomes "50\%\_off" and "%50\%\_off%".
    if (t.contains(QLatin1Char('%')) || t.contains(QLatin1Char('_')) || t.contains(QLatin1Char('\\'))) {
        t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
        t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
        p.escaped = true;
    }
    p.pattern = before + t + after;
    return p;
}
}  // namespace

LikePattern contains(const QString& text)
{
    return escaped(foldtext::fold(searchtext::clean(text)), QStringLiteral("%"), QStringLiteral("%"));
}

LikePattern containsAsTyped(const QString& text)
{
    return escaped(searchtext::clean(text), QStringLiteral("%"), QStringLiteral("%"));
}

LikePattern startsWith(const QString& text)
{
    return escaped(foldtext::fold(searchtext::clean(text)), QString(), QStringLiteral("%"));
}

QString translate(const QString& input)
{
    QString sql = input;

    // This only matches TOP at the very start of a select, after an optional DISTINCT. For
    // example, "select top 5 * from t where x" gives "select * from t where x limit 5".
    static const QRegularExpression top(QStringLiteral("^(\\s*select\\s+(?:distinct\\s+)?)top\\s+(\\d+)\\s+"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto m = top.match(sql);
    if (m.hasMatch()) {
        sql = m.captured(1) + sql.mid(m.capturedEnd());
        sql = sql.trimmed() + QStringLiteral(" limit ") + m.captured(2);
    }

    // RIGHT is a join word of the engine; the function goes by another name there.
    static const QRegularExpression right(QStringLiteral("\\bright\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    sql.replace(right, QStringLiteral("orlune_right("));

    // This cheap test avoids splitting a text that cannot hold a union.
    if (!sql.contains(QLatin1String("union"), Qt::CaseInsensitive))
        return sql;
    QStringList parts = splitUnion(sql);
    if (parts.size() < 2)
        return sql;
    // The ordering is only taken when it ends the part and has no brackets or quotes. Every part
    // loses its ordering, and the first one found is put behind the whole statement. For example,
    // "select a from t order by a union select a from u order by a" gives "select a from t union
    // select a from u order by a".
    static const QRegularExpression orderBy(QStringLiteral("\\s+order\\s+by\\s+([^()']*?)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString order;
    for (QString& part : parts) {
        const auto om = orderBy.match(part);
        if (om.hasMatch()) {
            if (order.isEmpty())
                order = om.captured(1);
            part = part.left(om.capturedStart());
        }
        part = part.trimmed();
    }
    QString out = parts.join(QStringLiteral(" union "));
    if (!order.isEmpty())
        out += QStringLiteral(" order by ") + order;
    return out;
}

}  // namespace sqldialect
