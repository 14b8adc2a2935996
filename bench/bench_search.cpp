// Search benchmarks on a library made with `orlune-lib make DIR --synthetic 20000`
// (DIR in ORLUNE_BENCH_ROOT). The benchmark adds to that scratch library a title
// index of 100 000 entries for the letter q and 10 000 history rows.

#include "common/Dialogs.h"
#include "common/ProgramLauncher.h"
#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/Keys.h"
#include "data/SharedConnection.h"
#include "data/Program.h"
#include "links/KeywordMaintenance.h"
#include "links/LinkStore.h"
#include "links/RelatedReferences.h"
#include "search/BatchRetrieval.h"
#include "search/IntelligentReport.h"
#include "search/PageSearch.h"
#include "search/ReportPage.h"
#include "search/ReportStore.h"
#include "search/SearchController.h"
#include "search/SearchHistory.h"
#include "search/TitleSearch.h"
#include "shell/MainWindow.h"
#include "shell/ReportWiring.h"
#include "shell/TabActions.h"
#include "startup/ProgramStart.h"
#include "state/WindowState.h"
#include "tree/DirectoryTree.h"
#include "viewer/PageLoader.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextDocument>
#include "BenchMain.h"
#include "common/RowList.h"

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

QString root()
{
    return benchmain::root();
}

void prepareLibrary()
{
    const Keys k = keys::load(root());
    const QString qIndex = root() + datafiles::titleIndex('q').path;
    if (!QFileInfo::exists(qIndex)) {
        auto db = Database::create(qIndex, k.index);
        db->execute("begin");
        db->execute("create table suoyin (sy text)");
        std::vector<QVariantList> rows;
        for (int i = 0; i < 100000; ++i)
            rows.push_back({QString("q%1 题目").arg(i, 6, 10, QLatin1Char('0'))});
        db->executeMany("insert into suoyin (sy) values (?)", rows);
        db->execute("create index suoyin_sy on suoyin (sy collate nocase)");
        db->execute("commit");
    }
    auto history = Database::open(root() + datafiles::history().path, k.index);
    if (history->query("select count(*) from howsearch").rows[0][0].toInt() < 10000) {
        history->execute("begin");
        std::vector<QVariantList> rows;
        for (int i = 0; i < 10000; ++i)
            rows.push_back({QString("搜索词 %1").arg(i),
                            QString("2026-%1-%2")
                                .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                .arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                            i % 50, "12:00:00"});
        history->executeMany("insert into howsearch (name, datehow, readhow, timehow) values (?,?,?,?)", rows);
        history->execute("commit");
    }
}

// 50 000 link rows per family: 2 500 keywords over the 27 tables, 20 records each.
void prepareLinks()
{
    const Keys k = keys::load(root());
    for (LinkFamily family : {LinkFamily::Technology, LinkFamily::Example}) {
        auto db = Database::open(root() + linkstore::fileOf(family).path, k.link);
        int rows = 0;
        for (const QString& t : linkstore::tables())
            rows += db->query("select count(*) from " + t).rows[0][0].toInt();
        if (rows >= 50000)
            continue;
        db->execute("begin");
        std::vector<std::vector<QVariantList>> byTable(linkstore::tables().size());
        for (int kw = 0; kw < 2500; ++kw) {
            const QString keyword =
                kw % 27 == 26 ? QString("词%1").arg(kw) : QString(QChar('a' + kw % 27)) + QString("kw%1").arg(kw);
            const int table = int(linkstore::tables().indexOf(linkstore::tableFor(keyword)));
            for (int r = 0; r < 20; ++r) {
                const QString code = QString("1012101000%1").arg((kw * 20 + r) % 9000 + 1000, 6, 10, QLatin1Char('0'));
                byTable[size_t(table)].push_back({keyword, QString("技术：合成文档 %1-%2").arg(kw).arg(r),
                                                  QString("合成文档 %1-%2").arg(kw).arg(r), code});
            }
        }
        for (size_t t = 0; t < byTable.size(); ++t)
            db->executeMany("insert into " + linkstore::tables()[int(t)] + " (link, name, setx, xxbh) values (?,?,?,?)",
                            byTable[t]);
        db->execute("commit");
    }
}

// One window on the synthetic library for all the benchmarks.
struct Fixture {
    ProgramStart start = ProgramStart::open(root());
    ScriptedDialogs dialogs;
    SystemProgramLauncher launcher;
    MainWindow window{*start.program, dialogs, launcher};
    Fixture()
    {
        window.resize(1280, 800);
        window.show();
        QCoreApplication::processEvents();
    }
};

Fixture& fixture()
{
    static Fixture* f = [] {
        prepareLibrary();
        prepareLinks();
        return new Fixture;
    }();
    return *f;
}

// The search view of the query center (工具 → 查询) with its result list, where the
// type-ahead runs.
struct SearchView {
    SearchContext& context;
    RowList* list;
};
SearchView searchView()
{
    Fixture& f = fixture();
    f.window.tabs().selectGroup(2);
    f.window.tabs().clickTab(2);
    return {f.window.search().context(), f.window.findChild<RowList*>("datalist2")};
}

// The search view: each keystroke lists the titles of six centers beginning with
// the text (here two letters, "ve"). The keystroke's own work ends with the first
// screenful shown; the whole list follows from the reader's thread.
void BM_TypeAheadFirstScreenful(benchmark::State& state)
{
    const SearchView view = searchView();
    SearchContext& c = view.context;
    int rows = 0;
    for (auto _ : state) {
        titlesearch::typeAhead(c, "ve");
        rows = view.list->count();
        state.PauseTiming();
        titlesearch::finishTypeAhead(c);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_TypeAheadFirstScreenful)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// On the library of bench/make-name-library (ten sets, 160 000 index terms): the first
// screenful of the ranked list of titles and names, for a first letter, a name's
// beginning, a qualified part and a beginning thousands of names share.
void BM_NameTypeAhead(benchmark::State& state)
{
    static const char* texts[] = {"b", "bench_function_1", "push_back", "lib3.Class1", "write_1", "class7"};
    const QString text = QString::fromLatin1(texts[state.range(0)]);
    const SearchView view = searchView();
    SearchContext& c = view.context;
    int rows = 0;
    for (auto _ : state) {
        titlesearch::typeAhead(c, text);
        QCoreApplication::processEvents();  // the list repaints
        rows = view.list->count();
        state.PauseTiming();
        titlesearch::finishTypeAhead(c);
        titlesearch::typeAhead(c, "");
        titlesearch::finishTypeAhead(c);
        state.ResumeTiming();
    }
    state.SetLabel(text.toStdString());
    state.counters["rows"] = rows;
}
BENCHMARK(BM_NameTypeAhead)
    ->DenseRange(0, 7)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The pages whose text holds what was typed (read aside from the keystroke, on the
// reader's thread): a rare name, two words, a phrase, a word most pages hold. On the
// library in ORLUNE_BENCH_ROOT; with every installed set imported into it (bench/
// real-sets), the library a programmer searches.
void BM_PageSearch(benchmark::State& state)
{
    // The last two are words of the synthetic library's pages.
    static const char* texts[] = {"jsonb_set", "connection pool", "\"for example\"", "the",
                                  "function",  "reapply commits", "iterator",        "template lambda"};
    const QString text = QString::fromLatin1(texts[state.range(0)]);
    SharedConnection conn(root(), keys::load(root()));
    conn.setCacheSize(PageSearchReader::cacheKiB);  // as the search view's reader has it
    size_t rows = 0, firstRows = 0;
    double firstMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // The first answer: the rows the list shows first (the whole answer where there is no early one).
        firstMs = -1;
        rows = pagesearch::find(conn, text, 30, {}, [&](const std::vector<pagesearch::PageRow>& first) {
                   firstMs = double(clock.nsecsElapsed()) / 1e6;
                   firstRows = first.size();
               }).size();
        if (firstMs < 0) {
            firstMs = double(clock.nsecsElapsed()) / 1e6;
            firstRows = rows;
        }
    }
    state.SetLabel(text.toStdString());
    state.counters["rows"] = double(rows);
    state.counters["first_ms"] = firstMs;
    state.counters["first_rows"] = double(firstRows);
}
BENCHMARK(BM_PageSearch)
    ->DenseRange(0, 7)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// From the keystroke until the whole list is in the result list: the titles of six
// centers beginning with "ve" (/0) or "vector" (/1).
void BM_TypeAheadWholeList(benchmark::State& state)
{
    const SearchView view = searchView();
    SearchContext& c = view.context;
    RowList* list = view.list;
    const QString text = state.range(0) ? QStringLiteral("vector") : QStringLiteral("ve");
    int rows = 0;
    for (auto _ : state) {
        titlesearch::typeAhead(c, text);
        titlesearch::finishTypeAhead(c);
        rows = list->count();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_TypeAheadWholeList)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The first letter typed into the emptied box: the list held every title of six
// centers and shows the titles beginning with "v" (the keystroke's own work: up to
// the first screenful in the list).
void BM_TypeAheadFirstLetter(benchmark::State& state)
{
    const SearchView view = searchView();
    SearchContext& c = view.context;
    RowList* list = view.list;
    int before = 0, rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        titlesearch::typeAhead(c, "");
        titlesearch::finishTypeAhead(c);
        before = list->count();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        titlesearch::typeAhead(c, "v");
        QCoreApplication::processEvents();  // the list repaints
        rows = list->count();
    }
    state.counters["rows_before"] = before;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_TypeAheadFirstLetter)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// BackSpace to the empty box: from the titles beginning with "v" back to every title.
// Arg 0: the keystroke's own work (up to the first screenful); arg 1: until the
// whole list is in the list.
void BM_TypeAheadEmptiedBox(benchmark::State& state)
{
    const SearchView view = searchView();
    SearchContext& c = view.context;
    RowList* list = view.list;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        titlesearch::typeAhead(c, "v");
        titlesearch::finishTypeAhead(c);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        titlesearch::typeAhead(c, "");
        if (state.range(0) == 1)
            titlesearch::finishTypeAhead(c);
        QCoreApplication::processEvents();
        rows = list->count();
        state.PauseTiming();
        titlesearch::finishTypeAhead(c);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_TypeAheadEmptiedBox)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// "搜索" in the technology center (20 037 records): titles containing "vector".
void BM_TitleSearchTechnologyCenter(benchmark::State& state)
{
    Fixture& f = fixture();
    f.window.tabs().selectGroup(0);
    SearchContext& c = f.window.search().context();
    f.window.findChild<QComboBox*>("Combo2")->setEditText("vector");
    for (auto _ : state)
        titlesearch::search(c);
    state.counters["rows"] = double(f.window.state().results.size());
}
BENCHMARK(BM_TitleSearchTechnologyCenter)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Suggestions from the title index of the letter q (100 000 entries).
void BM_SuggestionsLargeIndex(benchmark::State& state)
{
    Fixture& f = fixture();
    SearchContext& c = f.window.search().context();
    f.window.state().titleIndexSuggestions = true;
    f.window.state().leftPane = LeftPane::List;
    for (auto _ : state)
        titlesearch::suggestions(c, "q01");
    state.counters["rows"] = f.window.findChild<RowList*>("List5")->count();
}
BENCHMARK(BM_SuggestionsLargeIndex)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The history list of 10 000 rows, in date order.
void BM_HistoryFill(benchmark::State& state)
{
    Fixture& f = fixture();
    SearchContext& c = f.window.search().context();
    for (auto _ : state)
        searchhistory::fill(c, "", false);
    state.counters["rows"] = f.window.findChild<RowList*>("dataList6")->count();
}
BENCHMARK(BM_HistoryFill)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The center queries of a report over the five report centers, titles and contents:
// a title of every center that its page text repeats (about 11 records per center, each
// found in both), and a word of the code lines of a few technology pages only.
void BM_ReportCenterQueries(benchmark::State& state)
{
    Fixture& f = fixture();
    IntelligentReport& report = f.window.reportWiring().report();
    const QString keyword =
        state.range(0) == 0 ? QStringLiteral("合成文档 3-12-5") : QStringLiteral("示例 101210710001");
    for (auto _ : state)
        report.queryCenters(keyword, {});
    state.counters["nodes"] = f.window.tree()->count();
}
BENCHMARK(BM_ReportCenterQueries)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The report page of 3 000 lines written into the template and marked.
void BM_ReportPageThreeThousandLines(benchmark::State& state)
{
    ReportData report;
    report.keyword = "vector";
    report.hits = 1000;
    for (int i = 1; i <= 3000; ++i)
        report.lines[size_t(i)] = i % 3 == 1
            ? reportpage::recordLine(QString("vector 合成文档 %1").arg(i))
            : reportpage::passageLine(QString(80, QChar(0x6587)) + " vector " + QString(60, 'x'));
    const QString page = pageloader::load(root() + "/orlune/5617890123/453673655535.htm").html;
    if (!page.contains(QStringLiteral("Orlune科技"))) {
        state.SkipWithError("the template page has no marker");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTextDocument doc;
        doc.setHtml(page);
        state.ResumeTiming();
        reportpage::build(&doc, report);
        benchmark::DoNotOptimize(doc.characterCount());
    }
}
BENCHMARK(BM_ReportPageThreeThousandLines)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The passages of one 100 KB page (the synthetic library's large page) for a word
// it holds many times.
void BM_PassagesHundredKilobytePage(benchmark::State& state)
{
    QString text;
    for (int i = 0; text.size() < 100 * 1024 / 2; ++i)
        text += QString::fromUtf8("本节说明容器 vector 与 算法 select，索引 where 与 指针 join 的用法和注意事项。\n");
    int found = 0;
    for (auto _ : state)
        found = int(reportpage::passages(text, "vector").size());
    state.counters["passages"] = found;
}
BENCHMARK(BM_PassagesHundredKilobytePage)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The related-reference panels after an open: two lookups of a keyword with 20 links
// in its table of about 1 850 rows, and the strip laid out.
void BM_GoLinkNear(benchmark::State& state)
{
    Fixture& f = fixture();
    f.window.tabs().selectGroup(0);
    f.window.tabs().clickTab(1);
    QCoreApplication::processEvents();
    for (auto _ : state)
        f.window.related().showReferences("vkw21", "mkw12");
    state.counters["links"] = f.window.related().linkCount();
}
BENCHMARK(BM_GoLinkNear)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Every keyword of a family into the keyword list (2 500 keywords over 27 tables).
void BM_ViewMainDec(benchmark::State& state)
{
    Fixture& f = fixture();
    f.window.state().keywordPanelMode = KeywordPanelMode::TechnologyKeywords;
    for (auto _ : state)
        f.window.keywords().listFamilyKeywords();
    state.counters["keywords"] = f.window.findChild<QComboBox*>("Combo8")->count();
}
BENCHMARK(BM_ViewMainDec)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A batch of five keywords over the six centers' titles, with their places.
void BM_BatchFiveKeywords(benchmark::State& state)
{
    Fixture& f = fixture();
    f.window.state().scopeSetting = "a";
    f.window.state().fieldSetting = "m";
    f.window.state().locationSetting = "v";
    for (auto _ : state)
        f.window.batch().searchKeywordsInBatch({"合成", "文档", "vector", "3", "1"});
    state.counters["rows"] = double(f.window.state().results.size());
}
BENCHMARK(BM_BatchFiveKeywords)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, true);
}
