#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Text files of the program's world (pages, settings, bookmark, source page) are in
// code page 936 (GBK); inside the program all text is Unicode.
namespace textcodec {

QByteArray toGbk(const QString& text);
QString fromGbk(const QByteArray& bytes);

// Encodes to GBK; characters GBK cannot hold become numeric character references
// (&#NNNN;), so an HTML page keeps every character.
QByteArray toGbkHtml(const QString& html);

// Width of a text in bytes of code page 936: a Chinese character counts 2, a Latin
// letter 1.
int gbkWidth(const QString& text);

// Lines joined with CR LF, each line ended by CR LF, encoded in GBK.
QByteArray gbkLines(const QStringList& lines);

// An HTML page decoded by what it says of itself: a byte-order mark, else the charset
// it declares near its start (gb2312 read as GBK, its superset); nothing when it says
// nothing or names an encoding the program does not know.
std::optional<QString> decodeDeclared(const QByteArray& bytes);

}  // namespace textcodec
