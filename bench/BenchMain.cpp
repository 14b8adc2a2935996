/*
 * Shared start for the benchmark programs: reads the library folder from ORLUNE_BENCH_ROOT and
 * runs the registered benchmarks inside an offscreen application, optionally beside a busy shell
 * loop.
 */
#include "BenchMain.h"

#include "startup/Application.h"

#include <QProcess>

#include <benchmark/benchmark.h>
#include <cstdio>

namespace benchmain {

QString root()
{
    return qEnvironmentVariable("ORLUNE_BENCH_ROOT");
}

int run(int argc, char** argv, bool needsRoot)
{
    if (needsRoot && root().isEmpty()) {
        std::fprintf(stderr, "Set ORLUNE_BENCH_ROOT to a library made with: orlune-lib make DIR --synthetic 20000\n");
        // Exits with 2 before any application object exists, so no benchmark runs.
        return 2;
    }
    // Set before the application is made, since Qt picks its platform plugin at construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // ORLUNE_BENCH_BUSY=1: a busy loop runs on another core throughout, as a compiler does
    // while a programmer reads.
    QProcess busy;
    if (qEnvironmentVariable("ORLUNE_BENCH_BUSY") == QLatin1String("1")) {
        busy.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
        busy.waitForStarted();
        std::fprintf(stderr, "a busy loop runs beside the benchmarks\n");
    }
    benchmark::RunSpecifiedBenchmarks();
    // Only a started loop is killed; waiting reaps it before returning.
    if (busy.state() != QProcess::NotRunning) {
        busy.kill();
        busy.waitForFinished();
    }
    return 0;
}

}  // namespace benchmain
