// Data-layer benchmarks on a library made with `orlune-lib make DIR --synthetic 20000`;
// DIR is given in ORLUNE_BENCH_ROOT.

#include "data/DataFiles.h"
#include "data/Keys.h"
#include "data/Recordset.h"
#include "data/SharedConnection.h"
#include "search/TypeAhead.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

QString benchRoot()
{
    return benchmain::root();
}

// Start-up's share: open `mainConnection` on the main content database (key derivation
// included) and read the technology directory.
void BM_OpenMainconnAndTechnologyDirectory(benchmark::State& state)
{
    const QString root = benchRoot();
    const Keys k = keys::load(root);
    const Statement directory{"select  name  ,xxbh,link  from " + datafiles::ref(datafiles::content(), "jszx")
                              + "  order by xxbh "};
    for (auto _ : state) {
        SharedConnection conn(root, k);
        conn.reopen(datafiles::content());
        Recordset rs;
        rs.open(conn, directory);
        benchmark::DoNotOptimize(rs.recordCount());
    }
}
BENCHMARK(BM_OpenMainconnAndTechnologyDirectory)->Unit(benchmark::kMillisecond);

// The type-ahead search: titles beginning with "vector", in six centers at once, every
// row in title order. /0: as the program reads them (the title indexes of each center,
// merged here; the search view reads them aside from the keystroke); /1: as one
// " union " statement read into a recordset.
void BM_TitleSearchAllCenters(benchmark::State& state)
{
    const QString root = benchRoot();
    SharedConnection conn(root, keys::load(root));
    conn.reopen(datafiles::content());
    if (state.range(0) == 0) {
        size_t rows = 0;
        for (auto _ : state) {
            rows = typeahead::allRows(conn, QStringLiteral("vector")).size();
            benchmark::DoNotOptimize(rows);
        }
        state.counters["rows"] = double(rows);
        return;
    }
    QStringList members;
    for (const char* t : {"jszx", "slzx", "xmzx", "fazx", "spzx", "jmzx"})
        members << QString("select name,xxbh from %1 where name like ? order by name").arg(t);
    const QString sql = members.join(" union ");
    const QString text = "vector%";
    const Statement st{sql, {text, text, text, text, text, text}};
    int rows = 0;
    for (auto _ : state) {
        Recordset rs;
        rs.open(conn, st);
        rows = rs.recordCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_TitleSearchAllCenters)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, true);
}
