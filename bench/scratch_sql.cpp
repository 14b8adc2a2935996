// scratch: time SQL on a center's search file. not committed.
#include "data/DataFiles.h"
#include "data/Keys.h"
#include "data/SharedConnection.h"
#include "data/Database.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
// Takes a library root, a table name and then SQL statements; each statement runs twice, printing
// milliseconds, row count and the first column of up to three rows, cut to 60 characters.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString table = QString::fromLocal8Bit(argv[2]);
    SharedConnection conn(root, keys::load(root));
    for (int i = 3; i < argc; ++i) {
        const QString sql = QString::fromUtf8(argv[i]);
        for (int rep = 0; rep < 2; ++rep) {
            QElapsedTimer t; t.start();
            int n = 0; QString first;
            // The name content runs the SQL as given; any other name binds the statement to that
            // table's search file through datafiles::searchOf.
            conn.forEachRow(table == "content" ? Statement(sql) : Statement(sql).on(datafiles::searchOf(table)), [&](const RowView& r) { if (n < 3) first += r.text(0).left(60) + " | "; ++n; });
            std::printf("%8.1f ms %6d rows  %s   <- %s\n", t.nsecsElapsed() / 1e6, n, qPrintable(first), qPrintable(sql.left(150)));
        }
    }
}
