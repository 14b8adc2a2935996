/*
 * Converts between the program's Unicode text and GBK bytes using Qt's string encoders and
 * decoders, and decodes pages by their own byte-order mark or charset declaration. toGbkHtml first
 * tries to encode the whole page at once and falls back to encoding character by character only
 * when that fails. gbkWidth and gbkLines both build on toGbk.
 */
#include "common/TextCodec.h"

#include <QRegularExpression>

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
    // This is the fast path: a page wholly inside GBK comes back from one encode, and hasError
    // tells whether any character was lost.
    QByteArray direct = whole.encode(html);
    if (!whole.hasError())
        return direct;

    // Some character is outside GBK: go character by character.
    QByteArray out;
    out.reserve(html.size() * 2);
    QHash<uint, QByteArray> cache;
    const QList<uint> points = html.toUcs4();
    // toUcs4 yields whole code points, so a character beyond U+FFFF is encoded or referenced once
    // rather than as two surrogate halves.
    for (uint cp : points) {
        // ASCII bytes are the same in GBK, so they skip both the encoder and the cache.
        if (cp < 0x80) {
            out.append(char(cp));
            continue;
        }
        auto it = cache.find(cp);
        if (it == cache.end()) {
            const char32_t c = cp;
            // A fresh encoder for each character makes hasError speak for that character alone,
            // not for an earlier failure.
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

std::optional<QString> decodeDeclared(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Only the first 2048 bytes are searched. They are read as Latin-1, so every byte maps to one
    // character whatever the real encoding is.
    const auto m = charset.match(QString::fromLatin1(bytes.left(2048)));
    if (!m.hasMatch())
        return std::nullopt;
    QString name = m.captured(1).toLower();
    // gb2312 pages are GBK in practice (the same bytes, more characters).
    if (name == QLatin1String("gb2312") || name == QLatin1String("x-gbk") || name == QLatin1String("cp936"))
        name = QStringLiteral("GBK");
    // An unknown name gives an invalid decoder, so the caller gets nothing rather than a wrongly
    // decoded page.
    QStringDecoder dec(name.toLatin1().constData());
    if (!dec.isValid())
        return std::nullopt;
    return dec.decode(bytes);
}

}  // namespace textcodec
