/*
 * Writes each report as one line on standard error and flushes it at once.
 */
#include "common/ErrorLog.h"

#include <cstdio>

namespace errorlog {

void report(const QString& where, const QString& what)
{
    std::fprintf(stderr, "orlune: %s: %s\n", where.toUtf8().constData(), what.toUtf8().constData());
    std::fflush(stderr);
}

}  // namespace errorlog
