// Pages laid out within a budget of time and memory: a page whose layout would take
// too long (measured by the helper process, the orlune program built beside the tests)
// shows in its simpler form; large pages are read aside while the window goes on.

#include "shell/MainWindow.h"
#include "support/ReaderFixture.h"
#include "support/TestLibraries.h"
#include "support/WindowDriver.h"
#include "tree/DirectoryTree.h"
#include "viewer/DocumentView.h"
#include "viewer/LayoutBudget.h"
#include "viewer/SimplePage.h"

#include <QCoreApplication>
#include <QDir>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>
#include <csignal>

namespace {

// A grid whose cells span a hundred columns and rows: a few kilobytes that the view
// would lay out for many seconds.
QByteArray spannedGrid(int side)
{
    QByteArray body = "<table border=1>";
    for (int r = 0; r < side; ++r) {
        body += "<tr>";
        for (int c = 0; c < side; ++c)
            body += "<td colspan=100 rowspan=100>cell" + QByteArray::number(r * side + c) + "</td>";
        body += "</tr>";
    }
    return body + "</table>";
}

QByteArray page(const QByteArray& body, const QByteArray& head = {})
{
    return "<html><head><meta charset=\"utf-8\">" + head + "</head><body>" + body + "</body></html>";
}

class Budget : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.setServedRoot(dir.path());
        view.resize(800, 600);
        view.setLayoutBudget(&budget);
        view.show();
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        testlib::writeFile(dir.path() + "/" + name, bytes);
        return dir.path() + "/" + name;
    }

    // Opens the page and waits until the view has it.
    void open(const QString& path)
    {
        QSignalSpy complete(&view, &DocumentView::documentComplete);
        view.navigate(path);
        ASSERT_TRUE(complete.wait(20000)) << path.toStdString();
        EXPECT_EQ(complete.count(), 1);
        EXPECT_EQ(complete.first().first().toString(), path);
    }

    QString text() const { return view.document()->toPlainText(); }
    bool hasTable() const
    {
        for (QTextFrame* f : view.document()->rootFrame()->childFrames())
            if (qobject_cast<QTextTable*>(f))
                return true;
        return false;
    }

    QTemporaryDir dir;
    LayoutBudget budget{testlib::programPath("orlune")};
    DocumentView view{"WebBrowser1"};
};

TEST_F(Budget, APageTooCostlyToLayOutShowsSimplerAndAnOrdinaryOneWhole)
{
    const QString grid = write("grid.htm", page("<h2>Spanned grid</h2>" + spannedGrid(20) + "<pre>int x = 1;</pre>"));
    open(grid);
    EXPECT_TRUE(view.simplified());
    EXPECT_TRUE(text().startsWith(simplepage::simplifiedNote())) << text().left(200).toStdString();
    for (const char* kept : {"Spanned grid", "cell0", "cell399", "int x = 1;"})
        EXPECT_TRUE(text().contains(kept)) << kept;
    EXPECT_FALSE(hasTable());

    // A table with a spanned cell that lays out at once is shown as it is.
    const QString ordinary = write("ordinary.htm",
                                   page("<table border=1><tr><td colspan=2>both</td></tr>"
                                        "<tr><td>a</td><td>b</td></tr></table>",
                                        "<style>td { padding: 4px }</style>"));
    open(ordinary);
    EXPECT_FALSE(view.simplified());
    EXPECT_TRUE(hasTable());

    // The verdict is kept for the run: the grid comes back simplified at once.
    open(grid);
    EXPECT_TRUE(view.simplified());
}

TEST_F(Budget, ALargePageIsReadAsideWhileTheWindowGoesOn)
{
    QByteArray paragraphs;  // long ones: few elements
    for (int i = 0; paragraphs.size() < int(DocumentView::asideFrom) + 1000; ++i)
        paragraphs += "<p>paragraph " + QByteArray::number(i) + QByteArray(" of a long page").repeated(400) + "</p>";
    const QString large =
        write("large.htm", page(paragraphs + "<h3><a name=\"end\"></a>The end</h3><p>last words</p>"));
    QSignalSpy complete(&view, &DocumentView::documentComplete);
    view.navigate(large);
    EXPECT_TRUE(view.loadingAside());
    view.showPlace("end");  // a link's place, scrolled to once the page has come
    ASSERT_TRUE(complete.wait(20000));
    EXPECT_FALSE(view.loadingAside());
    EXPECT_FALSE(view.simplified());
    EXPECT_TRUE(text().contains("last words"));
    EXPECT_GT(view.verticalScrollBar()->value(), 0);

    // A large page that would freeze the view: its simpler form, and the page says
    // where it stops.
    const QString lines = write("lines.htm", page("<pre>" + QByteArray("ab\n").repeated(2000000) + "</pre>"));
    open(lines);
    EXPECT_TRUE(view.simplified());
    EXPECT_TRUE(text().contains(QString::fromUtf8("后面的内容没有显示")));

    // Known to be too costly now, it comes back in its simpler form, read aside again.
    open(write("between.htm", page("<p>between</p>")));
    QSignalSpy again(&view, &DocumentView::documentComplete);
    view.navigate(lines);
    EXPECT_TRUE(view.loadingAside());
    ASSERT_TRUE(again.wait(20000));
    EXPECT_TRUE(view.simplified());

    // Left before it has come, a large page completes nothing: the next page is shown.
    const QString small = write("small.htm", page("<p>small</p>"));
    view.navigate(large);
    open(small);
    QTest::qWait(1500);  // whatever the helper answers meanwhile
    EXPECT_EQ(text(), "small");
}

// In the window: a record whose page would freeze it opens in its simpler form, and the
// next record opens as usual.
TEST(LayoutBudgetInTheWindow, ARecordWhosePageWouldFreezeTheWindowOpensSimplified)
{
    qputenv("ORLUNE_PAGE_LAYOUT_HELPER", testlib::programPath("orlune").toLocal8Bit());
    ReaderFixture fx;
    testlib::writeFile(fx.contentPath("1012100001/101210100002.htm"), page("<h2>Grid</h2>" + spannedGrid(20)));
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    auto window = windowdriver::openOnTechnologyCenter(*fx.program, dialogs, launcher);
    qunsetenv("ORLUNE_PAGE_LAYOUT_HELPER");
    DocumentView* shown = window->documentView();
    for (const auto& [code, simplified] : {std::pair{"101210100002", true}, std::pair{"101210100001", false}}) {
        QSignalSpy complete(shown, &DocumentView::documentComplete);
        ASSERT_TRUE(windowdriver::clickRecord(window->tree(), code));
        if (complete.isEmpty()) {
            ASSERT_TRUE(complete.wait(10000)) << code;
        }
        EXPECT_EQ(shown->simplified(), simplified) << code;
    }
    EXPECT_TRUE(shown->document()->toPlainText().contains(QString::fromUtf8("指针保存地址")));
}

TEST(LayoutBudgetWithoutHelper, PagesLoadAsTheyAre)
{
    QTemporaryDir dir;
    testlib::writeFile(dir.path() + "/p.htm", page("<table><tr><td colspan=2>both</td></tr></table>"));
    LayoutBudget budget("/nonexistent/orlune");
    DocumentView view("WebBrowser1");
    view.setServedRoot(dir.path());
    view.setLayoutBudget(&budget);
    QSignalSpy complete(&view, &DocumentView::documentComplete);
    view.navigate(dir.path() + "/p.htm");
    ASSERT_TRUE(complete.wait(10000));
    EXPECT_FALSE(view.simplified());
    EXPECT_EQ(view.document()->toPlainText().trimmed(), "both");
}

// The simpler form keeps a page's headings, text and code, and stays within its bounds
// whatever the page holds.
TEST(SimplePage, HeadingsTextAndCodeWithinBounds)
{
    const QString simple = simplepage::of(
        "<h1>Title</h1><script>hidden()</script><style>p{}</style><table><tr><td>one</td><td>two</td></tr></table>"
        "<ul><li>item</li></ul><pre>a &lt; b\n  indented</pre><p>x<img src=a.png alt=\"a picture\">y</p>"
        "<p>see <a href=\"orlune:1012#x\">the <b>index</b></a> or <a href=\"javascript:go()\">this</a></p>",
        "NOTE");
    // Links stay links: an index page is its links.
    for (const char* kept : {"<p style=\"background:#fff4d6; color:#6b4a00\">NOTE</p>", "<h1>Title</h1>",
                             "<p>one two</p>", "<p>item</p>", "<pre>a &lt; b\n  indented</pre>", "<p>xa picturey</p>",
                             "<p>see <a href=\"orlune:1012#x\">the index</a> or this</p>"})
        EXPECT_TRUE(simple.contains(QString::fromUtf8(kept))) << kept << "\n" << simple.toStdString();
    for (const char* left : {"hidden", "p{}", "<table", "<img"})
        EXPECT_FALSE(simple.contains(left)) << left;

    const struct {
        QString page;
        int most;  // characters of the simple form
    } bounded[] = {
        {"<p>" + QString(15 * 1000 * 1000, 'w') + "</p>", 250000},         // a 15 MB word
        {"<p>a" + QString(1000000, QChar(0x0301)) + "</p>", 200},          // combining marks
        {QString("<p>p</p>").repeated(1000000), 100000},                   // a million paragraphs
        {"<pre>" + QString("ab\n").repeated(2000000) + "</pre>", 100000},  // a listing of 2 000 000 lines
        {QString("<div>").repeated(200000) + "deep" + QString("</div>").repeated(200000), 1000},  // nesting
    };
    for (const auto& b : bounded) {
        const QString s = simplepage::of(b.page, "NOTE");
        EXPECT_LE(s.size(), b.most) << b.page.left(40).toStdString();
        EXPECT_TRUE(s.contains("NOTE"));
    }
}

// The simpler form keeps the page's places (a search row or a link leads to one), never
// inside a link, and lays a long paragraph out as several.
TEST(SimplePage, PlacesAreKeptAndLongParagraphsGoOnInOthers)
{
    const QString simple = simplepage::of("<h2 id=\"intro\">Intro</h2><p>a<a name=\"mid\"></a>b</p>"
                                          "<p><a href=\"#x\">go <span id=\"inside\">there</span></a></p>"
                                          "<div id=\"empty\"></div><p id=\"q&quot;\">last</p>",
                                          "NOTE");
    for (const char* kept :
         {"<h2><a name=\"intro\"></a>Intro</h2>", "<a name=\"mid\"></a>",
          "<a name=\"inside\"></a><a href=\"#x\">go there</a>", "<a name=\"empty\"></a><a name=\"q&quot;\"></a>last"})
        EXPECT_TRUE(simple.contains(QString::fromUtf8(kept))) << kept << "\n" << simple.toStdString();

    const QString words = simplepage::of("<p>" + QString("word ").repeated(3000) + "</p>", "NOTE");
    EXPECT_GE(words.count("<p>"), 10);
    EXPECT_EQ(words.count("word"), 3000);
}

// A place in a page shown simplified is still where a link or a search row leads.
TEST_F(Budget, APlaceInAPageShownSimplifiedIsScrolledTo)
{
    const QString grid = write("far.htm",
                               page(spannedGrid(20) + QByteArray("<p>filler text</p>").repeated(400)
                                    + "<h3 id=\"g_main_context_iteration\">g_main_context_iteration</h3>"
                                      "<p>what it does</p>"));
    QSignalSpy complete(&view, &DocumentView::documentComplete);
    view.navigate(grid);
    view.showPlace("g_main_context_iteration");
    ASSERT_TRUE(complete.wait(20000));
    EXPECT_TRUE(view.simplified());
    EXPECT_GT(view.verticalScrollBar()->value(), 0);
}

// The verdict is the layout's processor time: a helper that gets no processor for
// longer than the deadline (a machine busy compiling) does not make an ordinary page
// simplified. Verdicts are kept for the next run.
TEST_F(Budget, AVerdictIsTheLayoutsProcessorTimeAndIsKeptForTheNextRun)
{
    QByteArray items;
    for (int i = 0; i < 3000; ++i)
        items += "<li>item <b>" + QByteArray::number(i) + "</b></li>";
    const QString ordinary = write("ordinary.htm", page("<ul>" + items + "</ul><img src=\"none.png\">"));
    const QString grid = write("grid.htm", page(spannedGrid(20)));
    const QString verdicts = dir.path() + "/cache/page-layouts.tsv";
    {
        LayoutBudget kept(testlib::programPath("orlune"), verdicts);
        kept.warmUp();
        view.setLayoutBudget(&kept);
        // The helper is the one child of this process running the program.
        qint64 helper = 0;
        for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
            QFile stat("/proc/" + pid + "/stat");
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && fields.at(1).toLongLong() == QCoreApplication::applicationPid()
                && line.contains("(orlune)"))
                helper = pid.toLongLong();
        }
        ASSERT_GT(helper, 0);
        QSignalSpy complete(&view, &DocumentView::documentComplete);
        ::kill(pid_t(helper), SIGSTOP);
        view.navigate(ordinary);
        QTest::qWait(LayoutBudget::deadlineMs + 700);
        ::kill(pid_t(helper), SIGCONT);
        ASSERT_TRUE(complete.wait(20000));
        EXPECT_FALSE(view.simplified());
        open(grid);
        EXPECT_TRUE(view.simplified());
        view.setLayoutBudget(&budget);
    }
    // The next run knows both pages without a helper to measure them.
    LayoutBudget next("/nonexistent/orlune", verdicts);
    EXPECT_EQ(next.known(ordinary), LayoutBudget::Verdict::Fits);
    EXPECT_EQ(next.known(grid), LayoutBudget::Verdict::TooCostly);
}

}  // namespace
