#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A file of a documentation set, judged by what was opened, not by what a look at its
// name found before: another program may have put a link to a file outside the set,
// a pipe or a device in its place since.
namespace setfile {

struct Read {
    enum class Result { Read, Missing, NotRegular, NotInside, TooLarge, Unreadable };
    Result result = Result::Missing;
    QByteArray bytes;  // the whole file when read
    QString error;     // what the system said, for Unreadable
    qint64 limit = 0;
    bool ok() const { return result == Result::Read; }
    // Why the file was not read, for the import's report; `missing` names what is missing.
    QString problem(const QString& missing) const;
};

// Reads `relative` below `folder` (absolute and canonical) when the file opened is a
// regular file whose real path lies below `folder` and which holds at most `limit`
// bytes. Links inside the set are followed. Opening never waits (a pipe has no writer).
Read read(const QString& folder, const QString& relative, qint64 limit);

// Pages below `folder` whose names are not text in the system's encoding (UTF-8): they
// cannot be named to be read. Their paths relative to `folder`, the bytes that are not
// text written as \xNN.
QStringList undecodablePages(const QString& folder);

// The folder a set's pages really lie in: a folder of links into another folder
// (Debian's libxml2-doc is links into ../libxml2/html) is that folder; else the folder
// itself. Absolute and canonical.
QString realFolder(const QString& folder);

// The contents of gzip-compressed bytes (a compressed Devhelp book), at most `limit`
// bytes of them; nothing when they are not gzip data or hold more.
std::optional<QByteArray> gunzip(const QByteArray& bytes, qint64 limit);
// The same for zlib-compressed bytes (a Sphinx inventory).
std::optional<QByteArray> zlibContents(const QByteArray& bytes, qint64 limit);

}  // namespace setfile
