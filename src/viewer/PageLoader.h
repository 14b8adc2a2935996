#pragma once

#include <QByteArray>
#include <QString>

// What the document view shows for a location: a page decoded by its declared
// charset, a picture, or a note that the file could not be read.
struct LoadedPage {
    QString html;
    QString baseFile;   // the file the page's relative links resolve against
    bool found = false;
    int elementCount = 0;
};

namespace pageloader {

bool isPicture(const QString& path);

// Decodes by the page's declared charset (a <meta ... charset=...> in its head, or a
// byte-order mark); without one, UTF-8 when the bytes are valid UTF-8, else GBK.
QString decode(const QByteArray& bytes);

// Number of elements (start tags) of an HTML text.
int countElements(const QString& html);

LoadedPage load(const QString& path);

}  // namespace pageloader
