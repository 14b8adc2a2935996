#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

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

}  // namespace textcodec
