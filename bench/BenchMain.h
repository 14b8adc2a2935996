#pragma once

#include <QString>

// What every benchmark program shares: the library it reads and its main.
namespace benchmain {

// The library made with `orlune-lib make DIR --synthetic 20000`, from ORLUNE_BENCH_ROOT.
QString root();

// Runs the registered benchmarks inside an application object (offscreen); with
// `needsRoot`, refuses to run without ORLUNE_BENCH_ROOT.
int run(int argc, char** argv, bool needsRoot);

}  // namespace benchmain
