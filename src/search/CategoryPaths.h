#pragma once

#include <QString>

// The place of a record in the content catalogue ("技术\函数参考手册"), looked up by
// the first 8 characters of its code, else by the first 12; empty for neither.
namespace categorypaths {

QString of(const QString& code);

// A result row with its place, which begins at the 28th CP936 byte (a column in the
// list's font of columns): the title padded with blanks, or cut to at most 23 bytes and
// followed by ".." and blanks.
QString rowWithPlace(const QString& title, const QString& place);

}  // namespace categorypaths
