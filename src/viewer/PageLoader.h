#pragma once

#include <QByteArray>
#include <QString>

// What the document view shows for a location: a page decoded by its declared
// charset and prepared for the view (viewer/PagePreparation), a picture, or a note
// that the file could not be shown.
struct LoadedPage {
    QString html;
    QString baseFile;  // the file the page's relative links resolve against
    bool found = false;
    int elementCount = 0;
    // Small and plain (no tables, pictures or style): it lays out at once in any view,
    // and needs no measuring first.
    bool cheap = false;
    // The simpler form of a page too costly to lay out.
    bool simplified = false;
};

namespace pageloader {

bool isPicture(const QString& path);

// Decodes by a byte-order mark (UTF-8, UTF-16 LE or BE), else by the page's declared
// charset (a <meta ... charset=...> in its head), else as the program's code page,
// GBK: the source page, for one, is written so without a declaration.
QString decode(const QByteArray& bytes);

// A page or a page's resource is read only when it is a regular file below `root`
// (any regular file when `root` is empty) of at most `limit` bytes: a link to a
// device, a pipe or a huge file must not make the reader read without end. What is
// refused is told on standard error.
enum class Access { Served, Missing, NotServed, TooLarge };
constexpr qint64 pageLimit = 16 * 1024 * 1024;
constexpr qint64 resourceLimit = 16 * 1024 * 1024;
Access access(const QString& path, const QString& root, qint64 limit);
// The file's bytes when it is served (empty otherwise).
QByteArray read(const QString& path, const QString& root, qint64 limit, Access* result = nullptr);

LoadedPage load(const QString& path, const QString& root = {});
// The page in its simpler form (viewer/SimplePage), under a note that says so.
LoadedPage loadSimplified(const QString& path, const QString& root = {});

}  // namespace pageloader
