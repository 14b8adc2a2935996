#include "viewer/PageLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace pageloader {

bool isPicture(const QString& path)
{
    static const QStringList suffixes = {"jpg", "jpeg", "png", "gif", "bmp"};
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

QString decode(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString head = QString::fromLatin1(bytes.left(2048));
    const auto m = charset.match(head);
    if (m.hasMatch()) {
        QString name = m.captured(1).toLower();
        // gb2312 pages are GBK in practice (the same bytes, more characters).
        if (name == QLatin1String("gb2312") || name == QLatin1String("x-gbk") || name == QLatin1String("cp936"))
            name = QStringLiteral("GBK");
        QStringDecoder dec(name.toLatin1().constData());
        if (dec.isValid())
            return dec.decode(bytes);
    }
    // No declared charset: UTF-8 when the bytes are valid UTF-8, else the program's
    // code page (the source page, for one, is written in GBK without a declaration).
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gbk("GBK");
    return gbk.decode(bytes);
}

int countElements(const QString& html)
{
    int n = 0;
    for (qsizetype i = 0; i + 1 < html.size(); ++i)
        if (html.at(i) == QLatin1Char('<') && html.at(i + 1).isLetter())
            ++n;
    return n;
}

LoadedPage load(const QString& path)
{
    LoadedPage page;
    page.baseFile = path;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        page.html = QStringLiteral("<html><body><h3>无法显示此页</h3><p>找不到文件：%1</p></body></html>")
                        .arg(path.toHtmlEscaped());
        page.elementCount = countElements(page.html);
        return page;
    }
    page.found = true;
    if (isPicture(path)) {
        page.html = QStringLiteral("<html><body style=\"margin:0\"><img src=\"%1\"></body></html>")
                        .arg(QUrl::fromLocalFile(path).toString().toHtmlEscaped());
    } else {
        page.html = decode(file.readAll());
        // A NUL byte ends the text of a page.
        const qsizetype nul = page.html.indexOf(QChar(0));
        if (nul >= 0)
            page.html.truncate(nul);
    }
    page.elementCount = countElements(page.html);
    return page;
}

}  // namespace pageloader
