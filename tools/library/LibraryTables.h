#pragma once

#include <QString>
#include <QVariantList>

#include "data/DataFiles.h"
#include "data/TitleIndex.h"

class Database;

// Tables the library writers (make and import) both write.

// The rows of a center table.
namespace centerrows {

// The columns in the order written; the long page text comes last, so that a row's
// other columns lie on its first page and reading titles never decrypts page text.
const QString& columns();
// "insert into <table> (...) values (...)" for the folded row.
QString insert(const QString& table);

// A row of xxbh, name, link, eee, jbnr, jbmc, bz, bb, nycd, cc, mark, made ready
// for the searches: the folded title added, the page text folded.
QVariantList folded(QVariantList row);

}  // namespace centerrows
