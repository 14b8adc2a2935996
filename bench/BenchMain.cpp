#include "BenchMain.h"

#include "startup/Application.h"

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
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

}  // namespace benchmain
