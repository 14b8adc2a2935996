// Reader benchmarks on a library made with `orlune-lib make DIR --synthetic 20000`;
// DIR is given in ORLUNE_BENCH_ROOT.

#include "common/Dialogs.h"
#include "common/ProgramLauncher.h"
#include "common/TextCodec.h"
#include "data/Catalogue.h"
#include "data/DataFiles.h"
#include "data/Keys.h"
#include "data/Program.h"
#include "data/SharedConnection.h"
#include "shell/MainWindow.h"
#include "state/WindowState.h"
#include "tree/DirectoryTree.h"
#include "tree/TreeBuilders.h"
#include "viewer/CopyGuards.h"
#include "viewer/DocumentView.h"
#include "viewer/MarkPass.h"
#include "viewer/MarkWord.h"
#include "viewer/ReaderSurface.h"
#include "viewer/RecordOpener.h"
#include "viewer/SourcePage.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QAbstractTextDocumentLayout>
#include <QTextBrowser>
#include <QTimer>
#include <QTextDocument>
#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

QString benchRoot()
{
    return benchmain::root();
}

Program& program()
{
    static Program p(benchRoot(), keys::load(benchRoot()));
    if (!p.mainConnection().isOpen())
        p.mainConnection().reopen(datafiles::content());
    return p;
}

// The technology directory read and built into the tree, as a tab switch does.
void BM_BuildDirectoryTechnologyDirectory(benchmark::State& state)
{
    DirectoryTree tree;
    const Statement directory{"select  name  ,xxbh,link  from " + datafiles::ref(datafiles::content(), "jszx")
                              + "  order by xxbh "};
    for (auto _ : state) {
        treebuilders::buildDirectory(tree, program().mainConnection(), directory);
        tree.select(1);  // the view has taken the new nodes
        benchmark::DoNotOptimize(tree.count());
    }
    state.counters["nodes"] = tree.count();
}
BENCHMARK(BM_BuildDirectoryTechnologyDirectory)->Unit(benchmark::kMillisecond);

// The same with none of the file's pages in memory, as at the first visit to a center.
void BM_BuildDirectoryTechnologyDirectoryCold(benchmark::State& state)
{
    DirectoryTree tree;
    const Statement directory{"select  name  ,xxbh,link  from " + datafiles::ref(datafiles::content(), "jszx")
                              + "  order by xxbh "};
    for (auto _ : state) {
        state.PauseTiming();
        program().mainConnection().database()->releaseCache();
        state.ResumeTiming();
        treebuilders::buildDirectory(tree, program().mainConnection(), directory);
        tree.select(1);
        benchmark::DoNotOptimize(tree.count());
    }
    state.counters["nodes"] = tree.count();
}
BENCHMARK(BM_BuildDirectoryTechnologyDirectoryCold)->Unit(benchmark::kMillisecond);

// The directory statement alone, for comparison.
void BM_TechnologyDirectoryStatement(benchmark::State& state)
{
    Recordset rs;
    const Statement directory{"select  name  ,xxbh,link  from " + datafiles::ref(datafiles::content(), "jszx")
                              + "  order by xxbh "};
    for (auto _ : state) {
        rs.open(program().mainConnection(), directory);
        benchmark::DoNotOptimize(rs.recordCount());
    }
}
BENCHMARK(BM_TechnologyDirectoryStatement)->Unit(benchmark::kMillisecond);

// Rounds of opening `code` as a click on its node does, each after `other`: the time
// until the page shows, the time `openRecord` holds the window and the longest the
// window is held at once until the page shows (a 5 ms timer's longest gap).
void openRounds(benchmark::State& state, const QString& code, const QString& other)
{
    // A record the library lacks never completes: said, not waited for.
    for (const QString& c : {code, other}) {
        const QString table = catalogue::tableOf(c);
        const QueryResult found = table.isEmpty()
            ? QueryResult{}
            : program().mainConnection().query(
                Statement(QStringLiteral("select count(*) from %1 where xxbh = ?").arg(table), {c}));
        if (found.rows.empty() || found.rows.front().value(0).toInt() == 0) {
            state.SkipWithError(
                QStringLiteral("the library has no record %1 (made with --synthetic?)").arg(c).toStdString().c_str());
            return;
        }
    }
    ScriptedDialogs dialogs;
    SystemProgramLauncher launcher;
    MainWindow window(program(), dialogs, launcher);
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    double held = 0, longest = 0;
    QElapsedTimer sinceTick;
    QTimer ticks;
    ticks.setInterval(5);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    for (auto _ : state) {
        state.PauseTiming();
        window.opener().openRecord(other);  // start each round from another page
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QEventLoop loop;
        QObject::connect(window.documentView(), &DocumentView::documentComplete, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        sinceTick.start();
        ticks.start();
        window.opener().openRecord(code);
        held += double(clock.nsecsElapsed()) / 1e6;
        bool late = false;
        QTimer::singleShot(60000, &loop, [&] {
            late = true;
            loop.quit();
        });
        loop.exec();
        ticks.stop();
        if (late) {
            state.SkipWithError("the page did not complete within a minute");
            break;
        }
    }
    state.counters["held_ms"] = benchmark::Counter(held, benchmark::Counter::kAvgIterations);
    state.counters["longest_held_ms"] = longest;
    state.counters["page_bytes"] = double(QFileInfo(window.state().shownDocumentPath).size());
}

// Opening the record with the 100 KB page, up to "document complete".
void BM_OpenRecordLargePage(benchmark::State& state)
{
    openRounds(state, QStringLiteral("1012107000010001"), QStringLiteral("1012107000010002"));  // a small page before
}
BENCHMARK(BM_OpenRecordLargePage)->Unit(benchmark::kMillisecond);

// The imported pages of the library, largest first (their record codes): the pages of
// real documentation sets when the library has them imported.
QStringList largestImportedPages()
{
    std::vector<std::pair<qint64, QString>> pages;
    QDirIterator folders(benchRoot() + QStringLiteral("/orlune"), {QStringLiteral("im*")},
                         QDir::Dirs | QDir::NoDotAndDotDot);
    while (folders.hasNext()) {
        QDirIterator it(folders.next(), {QStringLiteral("*.htm")}, QDir::Files);
        while (it.hasNext()) {
            const QFileInfo page(it.next());
            if (!page.isSymLink())
                pages.emplace_back(page.size(), page.completeBaseName());
        }
    }
    std::sort(pages.begin(), pages.end(), std::greater<>());
    QStringList codes;
    for (const auto& [size, code] : pages)
        codes << code;
    return codes;
}

// The n-th largest imported page (of a real documentation set when the library has
// one imported).
void BM_OpenRecordImportedPage(benchmark::State& state)
{
    static const QStringList largest = largestImportedPages();
    if (largest.size() <= state.range(0)) {
        state.SkipWithError("the library has no imported page that large: import a documentation set first");
        return;
    }
    openRounds(state, largest.at(int(state.range(0))), largest.last());
}
BENCHMARK(BM_OpenRecordImportedPage)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// Writes go nowhere, except the source page, which loads into a hidden view as in
// the window.
class SourceOnlySurface : public ReaderSurface {
public:
    DocumentView sourceView{"WebBrowser3"};
    SourceOnlySurface() { sourceView.setLoadWhenShown(true); }
    void loadDocument(const QString&) override { }
    void showPlace(const QString&) override { }
    void loadSourceView(const QString& path) override { sourceView.navigate(path); }
    void setCompanionTag(int, const QString&) override { }
    void setShowSourceEnabled(bool) override { }
    void hideSourceText() override { }
    void setRecordCode(const QString&) override { }
    void setExampleKeyword(const QString&) override { }
    bool notesPanelVisible() const override { return false; }
    void setNote(const QString&, const QString&) override { }
    void showRelated(const QString&, const QString&) override { }
    void startStepTimer() override { }
    void startMarkTimer() override { }
};

// The source page of a 2 MB page with many code paragraphs.
void BM_PrepareSourcePageTwoMegabytePage(benchmark::State& state)
{
    QTemporaryDir dir;
    QByteArray page;
    for (int i = 0; page.size() < 2 * 1024 * 1024; ++i) {
        page += "<p>" + QByteArray(120, 'a') + "</p>\r\n";
        if (i % 4 == 0)
            page +=
                "<p class=a2>int x" + QByteArray::number(i) + " = 0;<br>\r\nx" + QByteArray::number(i) + "++;</p>\r\n";
    }
    const QString file = dir.path() + "/big.htm";
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(page);
    f.close();
    QDir().mkpath(dir.path() + "/orlune/5617890123");
    WindowState ws;
    ws.shownDocumentPath = file;
    SourceOnlySurface surface;
    for (auto _ : state)
        sourceview::prepareSourcePage(ws, surface, dir.path());
    state.counters["page_bytes"] = double(page.size());
}
BENCHMARK(BM_PrepareSourcePageTwoMegabytePage)->Unit(benchmark::kMillisecond);

// Marking a two-letter word with 500 hits in a 100 KB page.
void BM_MarkwordFiveHundredHits(benchmark::State& state)
{
    QString html;
    for (int i = 0; i < 500; ++i)
        html += "<p>" + QString(90, QChar(0x6587)) + " xy " + QString(15, 'z') + "</p>";
    for (auto _ : state) {
        state.PauseTiming();
        QTextDocument doc;
        doc.setHtml(html);
        state.ResumeTiming();
        benchmark::DoNotOptimize(viewer::markOccurrences(&doc, "XY", "<span style='background:RED'>"));
    }
    state.counters["gbk_bytes"] = double(textcodec::toGbk(html).size());
}
BENCHMARK(BM_MarkwordFiveHundredHits)->Unit(benchmark::kMillisecond);

// The mark pass in the quick style over a 100 KB page with 500 hits, in a shown view:
// the view hidden, the word marked, the view shown again.
void BM_MarkPassQuickFiveHundredHits(benchmark::State& state)
{
    QString html;
    for (int i = 0; i < 500; ++i)
        html += "<p>" + QString(90, QChar(0x6587)) + " xy " + QString(15, 'z') + "</p>";
    WindowState window;
    window.markingAllowed = true;
    window.lastKeyword = "XY";
    QTextBrowser view;
    view.resize(900, 700);
    view.show();
    MarkPass pass(
        window, [] { return MarkMode::Quick; }, [&view](bool visible) { view.setVisible(visible); });
    for (auto _ : state) {
        state.PauseTiming();
        view.setHtml(html);
        QCoreApplication::processEvents();
        pass.setCurrentDocument(view.document());
        state.ResumeTiming();
        benchmark::DoNotOptimize(pass.tick());
        QCoreApplication::processEvents();  // the repaint of the marked page
    }
}
BENCHMARK(BM_MarkPassQuickFiveHundredHits)->Unit(benchmark::kMillisecond);

// One tick of each copy guard on a 1 MB page: the selection guard with nothing
// selected, the clipboard guard with two lines that are not in the page (the first
// tick searches the page, the next ones see the same text and page again).
void BM_GuardTicksOneMegabytePage(benchmark::State& state)
{
    const QString paragraph =
        "<p>" + QString(60, QChar(0x6587)) + " some text of the page " + QString(20, 'z') + "</p>";
    const qsizetype bytes = textcodec::toGbk(paragraph).size();
    QString html;
    for (qsizetype size = 0; size < 1024 * 1024; size += bytes)
        html += paragraph;
    QTemporaryDir dir;
    QFile f(dir.path() + "/page.htm");
    f.open(QIODevice::WriteOnly);
    f.write(("<html><head><meta charset=\"utf-8\"></head><body>" + html + "</body></html>").toUtf8());
    f.close();
    DocumentView view("WebBrowser1");
    view.navigate(f.fileName());
    view.plainText();  // as the page's load does
    ScriptedDialogs dialogs;
    copyguards::ClipboardGuard guard;
    const bool first = state.range(0) == 0;
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            guard = copyguards::ClipboardGuard();
            state.ResumeTiming();
        }
        copyguards::selectionTick(
            view.selectionText(), dialogs, [] {}, [] {});
        guard.tick("not in the page\nat all", view.plainText(), view.textSerial(), QString(), [] {});
    }
    state.counters["gbk_bytes"] = double(textcodec::toGbk(html).size());
}
BENCHMARK(BM_GuardTicksOneMegabytePage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, true);
}
