/*
 * Turns a location into what the document view shows. `check` decides from the canonical path,
 * file type, library root and size whether a file may be read, and `access` reports any refusal
 * except a missing file. `read` then reads at most one byte past the limit and refuses again if
 * the file grew. `load` decodes pages and hands them to page preparation, wraps pictures in a
 * small page, or explains a refusal. `loadSimplified` builds the simpler form instead.
 */
#include "viewer/PageLoader.h"

#include <algorithm>

#include "common/ErrorLog.h"
#include "common/TextCodec.h"
#include "viewer/PagePreparation.h"
#include "viewer/SimplePage.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <sys/stat.h>

namespace pageloader {

bool isPicture(const QString& path)
{
    // The suffix is compared lower-cased, so "SCAN.JPG" counts as a picture.
    static const QStringList suffixes = {"jpg", "jpeg", "png", "gif", "bmp"};
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

QString decode(const QByteArray& bytes)
{
    if (auto text = textcodec::decodeDeclared(bytes))
        return *text;
    // No declaration: the program's code page. (Trying UTF-8 first would be wrong:
    // the GBK bytes of many common characters are valid UTF-8 as well.)
    return textcodec::fromGbk(bytes);
}

namespace {

// Checks run in order: existence, then a canonical path naming a regular file, then the root, then
// the size. A failed canonical path or stat refuses the file rather than calling it missing.
Access check(const QString& path, const QString& root, qint64 limit)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Access::Missing;
    const QString real = info.canonicalFilePath();
    struct stat st { };
    if (real.isEmpty() || ::stat(QFile::encodeName(real).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return Access::NotServed;
    if (!root.isEmpty()) {
        const QString realRoot = QFileInfo(root).canonicalFilePath();
        // The "/" keeps a sibling such as "/lib2" from passing as below "/lib". A root that does
        // not resolve refuses every file.
        if (realRoot.isEmpty() || !real.startsWith(realRoot + QLatin1Char('/')))
            return Access::NotServed;
    }
    return st.st_size > limit ? Access::TooLarge : Access::Served;
}

// Reads up to `most` bytes in pieces: asking for `most` at once would first take
// that much memory (16 MB) for every picture and page.
QByteArray readAtMost(QFile& file, qint64 most)
{
    QByteArray bytes;
    // The reservation is the file's reported size plus one, capped at `most`. A device reporting
    // size 0 reserves one byte and grows only as pieces arrive.
    bytes.reserve(qsizetype(std::min(file.size() + 1, most)));
    while (bytes.size() < most) {
        // Pieces are at most 1 MB, so a limit of 16 MB plus one takes at most 17 reads.
        const QByteArray piece = file.read(std::min<qint64>(1 << 20, most - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    return bytes;
}

}  // namespace

Access access(const QString& path, const QString& root, qint64 limit)
{
    const Access a = check(path, root, limit);
    // A missing file is not reported; only refusals are.
    if (a == Access::NotServed)
        errorlog::report(QStringLiteral("页面"), QStringLiteral("not a file of the library, not read: %1").arg(path));
    else if (a == Access::TooLarge)
        errorlog::report(QStringLiteral("页面"),
                         QStringLiteral("larger than %1 bytes, not read: %2").arg(limit).arg(path));
    return a;
}

QByteArray read(const QString& path, const QString& root, qint64 limit, Access* result)
{
    Access a = access(path, root, limit);
    QByteArray bytes;
    if (a == Access::Served) {
        QFile file(path);
        // The file can vanish between the check and the open; that counts as missing.
        if (!file.open(QIODevice::ReadOnly))
            a = Access::Missing;
        else
            bytes = readAtMost(file, limit + 1);  // a file that grew since is still cut
        if (bytes.size() > limit) {
            bytes.clear();
            a = Access::TooLarge;
        }
    }
    if (result)
        *result = a;
    return bytes;
}

LoadedPage load(const QString& path, const QString& root)
{
    LoadedPage page;
    page.baseFile = path;
    QByteArray bytes;
    Access a = Access::Served;
    // A picture is only checked, not read; the page written for it points at the file by URL.
    if (isPicture(path))
        a = access(path, root, pageLimit);
    else
        bytes = read(path, root, pageLimit, &a);
    if (a != Access::Served) {
        const QString why = a == Access::Missing ? QStringLiteral("找不到文件")
            : a == Access::TooLarge              ? QStringLiteral("文件太大")
                                                 : QStringLiteral("不是资料库中的文件");
        page.html = QStringLiteral("<html><body><h3>无法显示此页</h3><p>%1：%2</p></body></html>")
                        .arg(why, path.toHtmlEscaped());
        // Counts html, body, h3 and p.
        page.elementCount = 4;
        return page;
    }
    page.found = true;
    if (isPicture(path)) {
        page.html = QStringLiteral("<html><body style=\"margin:0\"><img src=\"%1\"></body></html>")
                        .arg(QUrl::fromLocalFile(path).toString().toHtmlEscaped());
        // Counts html, body and img.
        page.elementCount = 3;
        // A picture of common size is read at once; a huge one is measured first.
        const QSize size = QImageReader(path).size();
        // The product is taken in 64 bits so huge sizes cannot overflow. 4096 × 4096 is exactly
        // the limit and still cheap. An unreadable size is never cheap.
        page.cheap = size.isValid() && qint64(size.width()) * size.height() <= 16 * 1024 * 1024;
        return page;
    }
    QString text = decode(bytes);
    // A NUL byte ends the text of a page.
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    pageprep::Prepared prepared = pageprep::prepare(text);
    page.html = std::move(prepared.html);
    page.elementCount = prepared.elements;
    page.cheap = prepared.cheap;
    return page;
}

LoadedPage loadSimplified(const QString& path, const QString& root)
{
    LoadedPage page;
    page.baseFile = path;
    page.found = true;
    page.simplified = true;
    if (isPicture(path)) {
        page.html = QStringLiteral("<html><body><p>%1</p></body></html>")
                        .arg(QStringLiteral("这张图片太大，无法及时显示：%1").arg(path.toHtmlEscaped()));
    } else {
        // A refused or missing file gives empty bytes here, with no note of why.
        QString text = decode(read(path, root, pageLimit));
        const qsizetype nul = text.indexOf(QChar(0));
        if (nul >= 0)
            text.truncate(nul);
        page.html = simplepage::of(text, simplepage::simplifiedNote());
    }
    // Every "<" is counted, closing tags included; escaped text adds none.
    page.elementCount = int(page.html.count(QLatin1Char('<')));
    page.cheap = true;
    return page;
}

}  // namespace pageloader
