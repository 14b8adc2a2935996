#pragma once

#include <QByteArray>
#include <QString>

class ReaderSurface;
struct WindowState;

namespace sourceview {

// The source page's path below the data root.
inline QString path()
{
    return QStringLiteral("/orlune/5617890123/100378901021.htm");
}
inline QString fallbackPicture()
{
    return QStringLiteral("/orlune/1999282828/001.jpg");
}

// The source-code paragraphs of a page file, collected line by line: a paragraph
// starts with a line beginning "<p class=a2" or "<p class=a3" and ends with the
// first line ending "/p>". Each collected line is preceded by CR LF; a line that
// both continues a paragraph and starts a new one is collected twice. Bytes are
// copied unchanged (the pages are GBK).
struct Collected {
    QByteArray text;
    bool hasSource = false;
};
Collected collect(const QByteArray& page);

// `prepareSourcePage`: prepares the source page from the document shown last.
void prepareSourcePage(WindowState& state, ReaderSurface& surface, const QString& dataRoot);

}  // namespace sourceview
