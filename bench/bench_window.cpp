// Window benchmarks: start-up work after the splash ticks, and a tab switch.
// The sample library is built into a temporary folder; the synthetic one is read
// from ORLUNE_BENCH_ROOT (made with `orlune-lib make DIR --synthetic 20000`).

#include "common/Dialogs.h"
#include "common/ProgramLauncher.h"
#include "data/DataFiles.h"
#include "data/Program.h"
#include "library/LibraryBuilder.h"
#include "shell/MainWindow.h"
#include "shell/TabActions.h"
#include "startup/OrluneApp.h"
#include "startup/ProgramStart.h"
#include "tree/DirectoryTree.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

QString sampleRoot()
{
    static QTemporaryDir dir;
    static bool built = false;
    if (!built) {
        BuildOptions o;
        o.sourceFolder = QStringLiteral(ORLUNE_LIBRARY_SOURCE);
        o.videoProgram = QStringLiteral(ORLUNE_BUILD_DIR "/orlune-video");
        librarybuilder::make(dir.path(), o);
        built = true;
    }
    return dir.path();
}

QString syntheticRoot()
{
    return benchmain::root();
}

// What start-up does besides waiting for the two 200 ms ticks: open the keys and
// `mainConnection`, create the main window with its first view (the study directory),
// show it and let it settle.
void startup(benchmark::State& state, const QString& root)
{
    ScriptedDialogs dialogs;
    SystemProgramLauncher launcher;
    for (auto _ : state) {
        ProgramStart start = ProgramStart::open(root);
        if (!start.ok()) {
            state.SkipWithError("cannot open the library");
            return;
        }
        MainWindow window(*start.program, dialogs, launcher);
        QEventLoop loop;
        QObject::connect(&window, &MainWindow::ready, &loop, &QEventLoop::quit);
        window.showMaximized();
        loop.exec();
        benchmark::DoNotOptimize(window.tree()->count());
        state.PauseTiming();
        window.close();
        state.ResumeTiming();
    }
}

void BM_StartupSampleLibrary(benchmark::State& state)
{
    startup(state, sampleRoot());
}
BENCHMARK(BM_StartupSampleLibrary)->Unit(benchmark::kMillisecond);

// The whole start as the program runs it: the splash, its two 200 ms ticks, the main
// window shown with its first view. The target is the ticks (400 ms) + 150 ms.
void BM_SplashToMainWindowShown(benchmark::State& state)
{
    const QString root = state.range(0) ? syntheticRoot() : sampleRoot();
    if (root.isEmpty()) {
        state.SkipWithError("ORLUNE_BENCH_ROOT is not set");
        return;
    }
    for (auto _ : state) {
        Options options;
        options.screenshot = QStringLiteral("unused");  // scripted dialogs, no boxes
        OrluneApp app(options, root);
        QEventLoop loop;
        QObject::connect(&app, &OrluneApp::mainWindowReady, &loop, &QEventLoop::quit);
        QTimer::singleShot(0, &app, &OrluneApp::start);
        loop.exec();
    }
}
BENCHMARK(BM_SplashToMainWindowShown)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartupSynthetic20000(benchmark::State& state)
{
    if (syntheticRoot().isEmpty()) {
        state.SkipWithError("ORLUNE_BENCH_ROOT is not set");
        return;
    }
    startup(state, syntheticRoot());
}
BENCHMARK(BM_StartupSynthetic20000)->Unit(benchmark::kMillisecond);

// A click on the technology tab (20 037 records) from another center, until the
// tree shows the new directory.
void BM_TabSwitchToTechnologyCenter(benchmark::State& state)
{
    if (syntheticRoot().isEmpty()) {
        state.SkipWithError("ORLUNE_BENCH_ROOT is not set");
        return;
    }
    ProgramStart start = ProgramStart::open(syntheticRoot());
    ScriptedDialogs dialogs;
    SystemProgramLauncher launcher;
    MainWindow window(*start.program, dialogs, launcher);
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    window.tabs().selectGroup(0);
    for (auto _ : state) {
        state.PauseTiming();
        window.tabs().clickTab(3);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window.tabs().clickTab(1);
        QCoreApplication::processEvents();  // the view takes the new nodes and paints
        benchmark::DoNotOptimize(window.tree()->count());
    }
    state.counters["nodes"] = window.tree()->count();
}
BENCHMARK(BM_TabSwitchToTechnologyCenter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, false);
}
