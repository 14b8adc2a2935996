// Hostile pages in the document view: from the open to a laid-out document (the time
// the window waits) and the process's peak memory while it does. Each case is a few
// lines of HTML (or a generated page) that once froze or exhausted the reader; every
// one must open within a second and 500 MB.
//
//   bench/bench_pages [--benchmark_filter=...]   (ORLUNE_PAGE_LAYOUT_HELPER: the program
//   that measures layouts, default: the orlune built beside this benchmark)

#include "viewer/DocumentView.h"
#include "viewer/LayoutBudget.h"
#include "viewer/MarkWord.h"
#include "viewer/PageLoader.h"
#include "viewer/PagePreparation.h"
#include "viewer/SimplePage.h"
#include "BenchMain.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace {

struct Case {
    const char* name;
    // The page's body, or the whole page (written into `dir`, with what it needs).
    std::function<QByteArray(const QString& dir)> page;
};

QByteArray bodyPage(const QString& body)
{
    return ("<html><head><meta charset=\"utf-8\"></head><body>" + body + "</body></html>").toUtf8();
}

QString nested(const QString& open, const QString& close, int depth)
{
    return open.repeated(depth) + "deep" + close.repeated(depth);
}

QString grid(int rows, int columns, const QString& cellAttributes)
{
    QString body = "<table border=1>";
    for (int r = 0; r < rows; ++r) {
        body += "<tr>";
        for (int c = 0; c < columns; ++c)
            body += "<td" + cellAttributes + ">c</td>";
        body += "</tr>";
    }
    return body + "</table>";
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> all = {
        // Shapes a probe of the reader found earlier.
        {"tables nested 3000 deep",
         [](const QString&) { return bodyPage(nested("<table border=1><tr><td>", "</td></tr></table>", 3000)); }},
        {"lists nested 30000 deep", [](const QString&) { return bodyPage(nested("<ul><li>", "</li></ul>", 30000)); }},
        {"divisions nested 20000 deep",
         [](const QString&) { return bodyPage(nested("<div style='margin-left:2px'>", "</div>", 20000)); }},
        {"2000 tables nested 4 deep",
         [](const QString&) {
             QString body;
             for (int i = 0; i < 2000; ++i)
                 body += nested("<table border=1><tr><td>cell", "</td></tr></table>", 4);
             return bodyPage(body);
         }},
        {"30000 list items",
         [](const QString&) { return bodyPage("<ul>" + QString("<li>x</li>").repeated(30000) + "</ul>"); }},
        {"8000 tables side by side",
         [](const QString&) {
             return bodyPage(QString("<table border=1><tr><td>cell</td></tr></table>").repeated(8000));
         }},
        {"a word of a million letters",
         [](const QString&) { return bodyPage("<p>" + QString(1000000, 'w') + "</p>"); }},
        {"a list of 300000 items",
         [](const QString&) {
             QString body = "<ul>";
             for (int i = 0; i < 300000; ++i)
                 body += QString("<li>item %1").arg(i);
             return bodyPage(body);
         }},
        {"100000 links",
         [](const QString&) {
             QString body;
             for (int i = 0; i < 100000; ++i)
                 body += QString("<a href=\"p%1.htm\">link %1</a> ").arg(i);
             return bodyPage(body);
         }},
        // Shapes whose cost no count of elements bounds.
        {"100x100 cells spanning 100 columns and rows",
         [](const QString&) { return bodyPage(grid(100, 100, " colspan=100 rowspan=100")); }},
        {"20x20 cells spanning 100 columns and rows",
         [](const QString&) { return bodyPage(grid(20, 20, " colspan=100 rowspan=100")); }},
        {"100x100 cells spanning 100 rows", [](const QString&) { return bodyPage(grid(100, 100, " rowspan=100")); }},
        {"5000 paragraphs 999em apart",
         [](const QString&) { return bodyPage(QString("<p style=\"margin-bottom:999em\">p</p>").repeated(5000)); }},
        {"a 15 MB linked style sheet and 5000 spans",
         [](const QString& dir) {
             QByteArray sheet;
             for (int i = 0; sheet.size() < 15 * 1024 * 1024; ++i)
                 sheet += ".c" + QByteArray::number(i) + " { color: #123456; margin-left: 1px }\n";
             writeFile(dir + "/big.css", sheet);
             return ("<html><head><meta charset=\"utf-8\"><link rel=\"stylesheet\" href=\"big.css\"></head><body>"
                     + QString("<span class=\"c7\">s</span> ").repeated(5000) + "</body></html>")
                 .toUtf8();
         }},
        {"1000 descendant rules and 9990 spans",
         [](const QString&) {
             QString style = "<style>";
             for (int i = 0; i < 1000; ++i)
                 style += QString("div span.a%1 span span { color: red }\n").arg(i);
             QString body = "<div>";
             for (int i = 0; i < 3330; ++i)
                 body += "<span><span><span>x</span></span></span>";
             return ("<html><head><meta charset=\"utf-8\">" + style + "</style></head><body>" + body
                     + "</div></body></html>")
                 .toUtf8();
         }},
        {"a pre of 2000000 short lines",
         [](const QString&) {
             QByteArray page = "<html><head><meta charset=\"utf-8\"></head><body><pre>";
             page += QByteArray("ab\n").repeated(2000000);
             return page + "</pre></body></html>";
         }},
        {"60 pictures of 4000x4000 at 40x40",
         [](const QString& dir) {
             QString body;
             for (int i = 0; i < 60; ++i) {
                 QImage big(4000, 4000, QImage::Format_RGB32);
                 big.fill(QColor(i * 4, 90, 160));
                 big.save(dir + QString("/big%1.png").arg(i));
                 body += QString("<img src=\"big%1.png\" width=40 height=40>").arg(i);
             }
             return bodyPage(body);
         }},
        {"a 1990x1990 table of empty cells",
         [](const QString&) {
             QString body = "<table>";
             const QString row = "<tr>" + QString("<td>").repeated(1990);
             for (int r = 0; r < 1990; ++r)
                 body += row;
             return bodyPage(body + "</table>");
         }},
        {"a 15 MB word", [](const QString&) { return bodyPage("<p>" + QString(15 * 1000 * 1000, 'w') + "</p>"); }},
        {"200000 anchors",
         [](const QString&) {
             QString body;
             for (int i = 0; i < 200000; ++i)
                 body += QString("<a name=\"a%1\"></a>").arg(i);
             return bodyPage(body + "<p>end</p>");
         }},
        {"1000000 short paragraphs", [](const QString&) { return bodyPage(QString("<p>p</p>").repeated(1000000)); }},
        {"1000000 line breaks",
         [](const QString&) { return bodyPage("<p>" + QString("b<br>").repeated(1000000) + "</p>"); }},
        {"a letter with 300000 combining accents",
         [](const QString&) { return bodyPage("<p>a" + QString(300000, QChar(0x0301)) + "</p>"); }},
        {"a letter with 1000000 combining accents",
         [](const QString&) { return bodyPage("<p>a" + QString(1000000, QChar(0x0301)) + "</p>"); }},
        // Shapes whose cost lies in their text or pictures, not their elements.
        {"an SVG picture of 1000000 points",
         [](const QString& dir) {
             QByteArray points;
             for (int i = 0; i < 1000000; ++i)
                 points += QByteArray::number(i % 997) + ',' + QByteArray::number((i * 7) % 991) + ' ';
             writeFile(dir + "/big.svg",
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"600\">"
                       "<polyline fill=\"none\" stroke=\"black\" points=\""
                           + points + "\"/></svg>");
             return bodyPage("<p>A diagram:</p><img src=\"big.svg\"><p>after it</p>");
         }},
        {"a paragraph of 2000000 zero-width spaces",
         [](const QString&) { return bodyPage("<p>a" + QString(2000000, QChar(0x200B)) + "b</p>"); }},
        {"150000 alternating right-to-left runs",
         [](const QString&) {
             return bodyPage("<p>" + QString::fromUtf8("ab \xd7\x90\xd7\x91 ").repeated(150000) + "</p>");
         }},
        {"200000 emoji",
         [](const QString&) {
             return bodyPage("<p>" + QString::fromUtf8("\xf0\x9f\x98\x80").repeated(200000) + "</p>");
         }},
        // An ordinary page, to see what the budget costs a page that needs none.
        {"an ordinary 100 KB page",
         [](const QString&) {
             QString body;
             for (int i = 0; body.size() < 100 * 1024; ++i)
                 body +=
                     QString("<h2>Section %1</h2><p>Some prose about <code>vector</code> and <b>maps</b>, "
                             "a sentence long enough to wrap once or twice in the view.</p>"
                             "<pre>for (int i = 0; i &lt; n; ++i)\n    total += v[i];</pre>"
                             "<table "
                             "border=1><tr><th>name</th><th>meaning</th></tr><tr><td>n</td><td>count</td></tr></table>")
                         .arg(i);
             return bodyPage(body);
         }},
    };
    return all;
}

// Forgets the process's peak resident set, so that each case reads its own.
void resetPeakMemory()
{
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double peakMemoryMiB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// The longest the event loop went without turning while it ran: how long the window
// was frozen (a timer meant to fire every 5 ms notes each gap).
class FreezeWatch {
public:
    FreezeWatch()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        longest_ = 0;
        since_.start();
        timer_.start();
    }
    // Includes the stretch since the last turn.
    double longestMs()
    {
        tick();
        return double(longest_);
    }

private:
    void tick() { longest_ = std::max(longest_, since_.restart()); }

    QTimer timer_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
};

QString helperProgram()
{
    const QString given = qEnvironmentVariable("ORLUNE_PAGE_LAYOUT_HELPER");
    return given.isEmpty() ? QString(ORLUNE_BUILD_DIR "/orlune") : given;
}

// Opens the page as a reader does and waits until the view has it.
void openAndWait(DocumentView& view, const QString& page)
{
    QEventLoop loop;
    QObject::connect(&view, &DocumentView::documentComplete, &loop, &QEventLoop::quit);
    view.navigate(page);
    loop.exec();
}

// A view as the window's page view is, reading below `root`.
void prepareView(DocumentView& view, const QString& root)
{
    view.setServedRoot(root);
    view.resize(900, 700);
}

// From the open to the laid-out document: what the window waits for. With the budget
// (argument 1) pages that would take too long show in their simpler form.
void BM_HostilePage(benchmark::State& state)
{
    const Case& c = cases().at(size_t(state.range(0)));
    state.SetLabel(c.name);
    QTemporaryDir dir;
    const QString page = dir.path() + "/page.htm";
    writeFile(page, c.page(dir.path()));
    LayoutBudget budget(helperProgram());
    if (state.range(1))
        budget.warmUp();
    DocumentView view("WebBrowser1");
    prepareView(view, dir.path());
    if (state.range(1))
        view.setLayoutBudget(&budget);
    QImage screen(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    FreezeWatch watch;
    double frozen = 0;
    resetPeakMemory();
    for (auto _ : state) {
        budget.forget();  // every run measures the page anew
        watch.start();
        openAndWait(view, page);
        benchmark::DoNotOptimize(view.document()->documentLayout()->documentSize());
        // The first screen painted, then the last: what the reader sees and scrolls to.
        view.viewport()->render(&screen);
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        view.viewport()->render(&screen);
        frozen = std::max(frozen, watch.longestMs());
    }
    state.counters["frozen_ms"] = frozen;
    state.counters["peak_MiB"] = peakMemoryMiB();
    state.counters["simplified"] = view.simplified() ? 1 : 0;
    state.counters["page_MB"] = double(QFileInfo(page).size()) / 1e6;
}

// A page's simpler form opened as the view shows it (the simpler form is shown as it
// is, unmeasured): what the window waits for a page found too costly.
void BM_SimplifiedPage(benchmark::State& state)
{
    const Case& c = cases().at(size_t(state.range(0)));
    state.SetLabel(c.name);
    QTemporaryDir dir;
    const QString page = dir.path() + "/page.htm";
    writeFile(page, simplepage::of(pageloader::decode(c.page(dir.path())), simplepage::simplifiedNote()).toUtf8());
    DocumentView view("WebBrowser1");
    prepareView(view, dir.path());
    QImage screen(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    FreezeWatch watch;
    double frozen = 0;
    for (auto _ : state) {
        watch.start();
        openAndWait(view, page);
        view.viewport()->render(&screen);
        frozen = std::max(frozen, watch.longestMs());
    }
    state.counters["frozen_ms"] = frozen;
    state.counters["page_MB"] = double(QFileInfo(page).size()) / 1e6;
}

// The toolbar's find of a letter on a page once shown (with the budget): every match
// marked, then the view scrolled to the end and back as the find does.
void BM_HostilePageFind(benchmark::State& state)
{
    const Case& c = cases().at(size_t(state.range(0)));
    state.SetLabel(c.name);
    QTemporaryDir dir;
    const QString page = dir.path() + "/page.htm";
    writeFile(page, c.page(dir.path()));
    LayoutBudget budget(helperProgram());
    budget.warmUp();
    DocumentView view("WebBrowser1");
    prepareView(view, dir.path());
    view.setLayoutBudget(&budget);
    openAndWait(view, page);
    FreezeWatch watch;
    double frozen = 0;
    int marks = 0;
    resetPeakMemory();
    for (auto _ : state) {
        watch.start();
        marks = viewer::markOccurrences(view.document(), "e", "<span style='background:Yellow'>");
        view.scrollBy(0, 2000000);
        view.scrollBy(0, -2000000);
        QCoreApplication::processEvents();
        frozen = std::max(frozen, watch.longestMs());
    }
    state.counters["frozen_ms"] = frozen;
    state.counters["peak_MiB"] = peakMemoryMiB();
    state.counters["marks"] = marks;
    state.counters["simplified"] = view.simplified() ? 1 : 0;
}

// The page's preparation alone (parse, repair, bounded writing), and its simpler form.
void BM_HostilePagePreparation(benchmark::State& state)
{
    const Case& c = cases().at(size_t(state.range(0)));
    state.SetLabel(c.name);
    QTemporaryDir dir;
    const QString text = pageloader::decode(c.page(dir.path()));
    for (auto _ : state) {
        if (state.range(1))
            benchmark::DoNotOptimize(simplepage::of(text, "note"));
        else
            benchmark::DoNotOptimize(pageprep::prepare(text));
    }
}

// Every page of a folder of real pages (ORLUNE_BENCH_PAGES, e.g. an imported set's
// folder below a library), each opened once as a reader opens it: what the budget costs
// real documentation. Counters: the slowest page, and how many came simplified.
void BM_RealPages(benchmark::State& state)
{
    const QString folder = qEnvironmentVariable("ORLUNE_BENCH_PAGES");
    if (folder.isEmpty()) {
        state.SkipWithError("ORLUNE_BENCH_PAGES names no folder of pages");
        return;
    }
    QStringList pages;
    for (const QString& name : QDir(folder).entryList({"*.htm", "*.html"}, QDir::Files, QDir::Name))
        pages << folder + "/" + name;
    LayoutBudget budget(helperProgram());
    if (state.range(0))
        budget.warmUp();
    DocumentView view("WebBrowser1");
    view.setServedRoot(QFileInfo(folder).absolutePath());
    view.resize(900, 700);
    if (state.range(0))
        view.setLayoutBudget(&budget);
    QImage screen(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    double slowest = 0, frozen = 0;
    int simplified = 0;
    QString slowestPage;
    FreezeWatch watch;
    for (auto _ : state) {
        for (const QString& page : pages) {
            QElapsedTimer took;
            took.start();
            watch.start();
            openAndWait(view, page);
            view.viewport()->render(&screen);
            frozen = std::max(frozen, watch.longestMs());
            if (took.elapsed() > slowest) {
                slowest = double(took.elapsed());
                slowestPage = QFileInfo(page).fileName();
            }
            simplified += view.simplified() ? 1 : 0;
        }
    }
    state.counters["pages"] = double(pages.size());
    state.counters["slowest_ms"] = slowest;
    state.counters["frozen_ms"] = frozen;
    state.counters["simplified"] = simplified;
    state.SetLabel(slowestPage.toStdString());
}
BENCHMARK(BM_RealPages)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

void hostileCases(benchmark::internal::Benchmark* b)
{
    for (int budget : {1, 0})
        for (int i = 0; i < int(cases().size()); ++i)
            b->Args({i, budget});
}
BENCHMARK(BM_HostilePage)->Apply(hostileCases)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SimplifiedPage)->DenseRange(0, int(cases().size()) - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HostilePageFind)->DenseRange(0, int(cases().size()) - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HostilePagePreparation)->Apply(hostileCases)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, false);
}
