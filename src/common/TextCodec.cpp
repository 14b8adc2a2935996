#include "common/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QHash>

namespace textcodec {

QByteArray toGbk(const QString& text)
{
    QStringEncoder enc("GBK");
    return enc.encode(text);
}

QString fromGbk(const QByteArray& bytes)
{
    QStringDecoder dec("GBK");
    return dec.decode(bytes);
}

QByteArray toGbkHtml(const QString& html)
{
    QStringEncoder whole("GBK");
    QByteArray direct = whole.encode(html);
    if (!whole.hasError())
        return direct;

    // Some character is outside GBK: go character by character.
    QByteArray out;
    out.reserve(html.size() * 2);
    QHash<uint, QByteArray> cache;
    const QList<uint> points = html.toUcs4();
    for (uint cp : points) {
        if (cp < 0x80) {
            out.append(char(cp));
            continue;
        }
        auto it = cache.find(cp);
        if (it == cache.end()) {
            const char32_t c = cp;
            QStringEncoder one("GBK");
            QByteArray bytes = one.encode(QString::fromUcs4(&c, 1));
            if (one.hasError() || bytes.isEmpty())
                bytes = "&#" + QByteArray::number(cp) + ';';
            it = cache.insert(cp, bytes);
        }
        out.append(*it);
    }
    return out;
}

int gbkWidth(const QString& text)
{
    return int(toGbk(text).size());
}

QByteArray gbkLines(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        out.append(toGbk(line));
        out.append("\r\n");
    }
    return out;
}

}  // namespace textcodec
