#pragma once

#include <QString>

// The place of a record in the content catalogue ("技术\函数参考手册"), looked up by
// the first 8 characters of its code, else by the first 12; empty for neither.
namespace categorypaths {

QString of(const QString& code);

// A result row with its place: the title padded to 28 CP936 bytes, or cut to at most
// 25 bytes + ".." + 3 blanks, then the place.
QString rowWithPlace(const QString& title, const QString& place);

}  // namespace categorypaths
