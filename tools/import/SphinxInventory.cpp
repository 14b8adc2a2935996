#include "import/SphinxInventory.h"

#include "import/SetFile.h"

#include <QList>
#include <QRegularExpression>
#include <QUrl>

namespace sphinxinventory {

std::vector<Object> objects(const QByteArray& inventory)
{
    constexpr qint64 largestUnpacked = 64 << 20;
    // The header: four lines, the last saying that zlib data follow.
    qsizetype at = 0;
    QList<QByteArray> header;
    for (int i = 0; i < 4 && at < inventory.size(); ++i) {
        const qsizetype end = inventory.indexOf('\n', at);
        if (end < 0)
            return {};
        header << inventory.mid(at, end - at);
        at = end + 1;
    }
    if (header.size() < 4 || !header.at(0).startsWith("# Sphinx inventory version 2") || !header.at(3).contains("zlib"))
        return {};
    const std::optional<QByteArray> lines = setfile::zlibContents(inventory.mid(at), largestUnpacked);
    if (!lines)
        return {};
    // "name domain:role priority uri display": a name may hold blanks, the rest not.
    static const QRegularExpression line(QStringLiteral("^(.+?)\\s+(\\S+):(\\S+)\\s+(-?\\d+)\\s+(\\S*)\\s+(.*)$"));
    std::vector<Object> out;
    for (const QByteArray& raw : lines->split('\n')) {
        const auto m = line.match(QString::fromUtf8(raw).trimmed());
        if (!m.hasMatch())
            continue;
        const QString name = m.captured(1), domain = m.captured(2), role = m.captured(3);
        if (m.captured(4).toInt() < 0)
            continue;  // hidden from the index by its author
        if (domain == QLatin1String("std") && (role == QLatin1String("label") || role == QLatin1String("doc")))
            continue;  // sections and pages: titles of records already
        QString uri = m.captured(5);
        if (uri.endsWith(QLatin1Char('$')))
            uri = uri.chopped(1) + name;
        const QString display = m.captured(6).trimmed();
        // A glossary term is written as it reads; code objects by their qualified names,
        // without the role a domain may write in them ("command:add_executable").
        QString shown = domain == QLatin1String("std") && display != QLatin1String("-") ? display : name;
        if (shown.startsWith(role + QLatin1Char(':')) && shown.size() > role.size() + 1)
            shown = shown.mid(role.size() + 1);
        const qsizetype hash = uri.indexOf(QLatin1Char('#'));
        Object o;
        o.name = shown;
        o.page = QUrl::fromPercentEncoding((hash < 0 ? uri : uri.left(hash)).toUtf8());
        o.anchor = hash < 0 ? QString() : QUrl::fromPercentEncoding(uri.mid(hash + 1).toUtf8());
        if (!o.name.isEmpty() && !o.page.isEmpty())
            out.push_back(std::move(o));
    }
    return out;
}

}  // namespace sphinxinventory
