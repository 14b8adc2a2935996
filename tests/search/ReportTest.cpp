// The intelligent search report in the main window: a run with the walk on the test
// clock, the report page, cancel, saved reports, the keyword panel, the progress
// overlay and its limits.

#include "common/EventHook.h"
#include "common/FoldText.h"
#include "common/RowList.h"
#include "common/TextCodec.h"
#include "common/Twips.h"
#include "data/DataFiles.h"
#include "data/Program.h"
#include "data/PageTextIndex.h"
#include "search/IntelligentReport.h"
#include "search/ProgressOverlay.h"
#include "search/ReportPage.h"
#include "search/ReportStore.h"
#include "shell/MainWindow.h"
#include "shell/ReportWiring.h"
#include "shell/TabActions.h"
#include "shell/WidgetControlBoard.h"
#include "support/ReaderFixture.h"
#include "support/TestLibraries.h"
#include "support/UserInput.h"
#include "support/WindowDriver.h"
#include "tree/DirectoryTree.h"
#include "viewer/DocumentView.h"
#include "viewer/RecordOpener.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTextBlock>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A library whose technology center has three records with "zebra" in their titles
// (their pages say it once more, under the title) and one whose content mentions
// "okapi" twice, 60 characters apart.
class Report : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<QVariantList> rows = {{"10121010", "动物专题", QVariant(), QVariant()},
                                                {"101210100001", "Zebra one", "1012100001", 1},
                                                {"101210100002", "zebra two", "1012100001", 1},
                                                {"101210100003", "The ZEBRA three", "1012100001", 1},
                                                {"101210100004", "Other", "1012100001", 1}};
        auto content = lib.create(datafiles::content());
        lib.addCenter(*content, "jszx", rows);
        for (const char* t : {"slzx", "xmzx", "fazx", "jmzx", "spzx", "study", "works", "ymzx", "gjzx"})
            lib.addCenter(*content, t, {});
        const QString okapi = "okapi " + QString(60, 'x') + " okapi";
        content->execute("update jszx set mark = ? where xxbh = '101210100004'", {okapi});
        for (const char* t : {"jszx", "slzx", "xmzx", "fazx", "jmzx", "spzx"}) {
            auto search = lib.create(datafiles::searchOf(t));
            lib.addCenter(*search, t, QString(t) == "jszx" ? rows : std::vector<QVariantList>{});
            if (QString(t) == "jszx") {
                // This file with its page-text index, as the library's are; the others without.
                search->execute("update jszx set mark = ? where xxbh = '101210100004'", {okapi});
                pagetextindex::create(*search, "jszx");
            }
        }
        for (int i = 1; i <= 3; ++i)
            write("1012100001/10121010000" + QString::number(i) + ".htm",
                  "<html><head><meta charset=\"gbk\"></head><body><h2>" + rows[size_t(i)][1].toString()
                      + "</h2><p>说明文字。</p></body></html>");
        write("1012100001/101210100004.htm",
              "<html><head><meta charset=\"gbk\"></head><body><p>" + okapi + "</p></body></html>");
        write("5617890123/453673655535.htm",
              "<html><head><meta "
              "charset=\"gbk\"></head><body><h2>智能检索报告</h2><p>Orlune科技</p><p>报告结束</p></body></html>");
        QImage picture(20, 20, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        QDir().mkpath(lib.root() + "/orlune/1999282828");
        picture.save(lib.root() + "/orlune/1999282828/001.jpg");
        picture.save(lib.root() + "/orlune/1999282828/0000001.jpg");

        program = std::make_unique<Program>(lib.root(), lib.keys());
        program->mainConnection().reopen(datafiles::content());
        window = windowdriver::openOnTechnologyCenter(*program, dialogs, launcher);
        window->tabs().selectGroup(2);
        userinput::click(child(ctl::tabs[1]));  // the query center
    }

    void write(const QString& below, const QString& html)
    {
        const QString path = lib.root() + "/orlune/" + below;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(textcodec::toGbk(html));
    }

    template <typename T = QWidget> T* child(ctl::Control c) const { return windowdriver::control<T>(window.get(), c); }

    IntelligentReport& report() { return window->reportWiring().report(); }
    ControlBoard& board() { return window->board(); }
    QTimer* reportTimer() { return child<QTimer>(ctl::reportTimer); }
    QString page() { return window->documentView()->document()->toPlainText(); }

    // Opens the report panel and runs the keyword, as the reader types it.
    void run(const QString& keyword)
    {
        if (!child(ctl::reportPanel)->isVisible())
            userinput::click(child(ctl::keyDataReportCommand));  // 自动提取关键数据
        auto* box = child<QLineEdit>(ctl::reportKeywordBox);
        userinput::click(box);
        box->selectAll();
        userinput::type(window.get(), keyword);
        userinput::key(window.get(), Qt::Key_Return);
    }

    void walkToTheEnd()
    {
        for (int i = 0; i < 100 && reportTimer()->isActive(); ++i)
            testclock::tick(reportTimer());
    }

    // Stretches of the page marked red whose text folds to hold `word`.
    int redMarks(const QString& word)
    {
        int red = 0;
        for (QTextBlock b = window->documentView()->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().background().color() == QColor(Qt::red)
                    && foldtext::fold(it.fragment().text()).contains(word))
                    ++red;
        return red;
    }

    QStringList treeTexts()
    {
        QStringList out;
        DirectoryTree* tree = window->tree();
        for (int n = 1; n <= tree->count(); ++n)
            out << tree->key(n) + " " + tree->text(n);
        return out;
    }

    testlib::MiniRoot lib;
    std::unique_ptr<Program> program;
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    std::unique_ptr<MainWindow> window;
};

TEST_F(Report, ARunBuildsTheTreeWalksItAndWritesThePage)
{
    userinput::click(child(ctl::keyDataReportCommand));
    EXPECT_TRUE(child(ctl::reportPanel)->isVisible());
    EXPECT_FALSE(child(ctl::searchPanel)->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), child(ctl::reportKeywordBox));

    run("zebra");
    EXPECT_EQ(treeTexts(),
              (QStringList{"a2621 技术中心标题中包含 zebra 条数：3", "n101210100001 Zebra one",
                           "n101210100002 zebra two", "n101210100003 The ZEBRA three"}));
    EXPECT_TRUE(window->tree()->isVisible());
    EXPECT_TRUE(child(ctl::progressOverlay)->isVisible());  // the overlay, while the walk collects
    EXPECT_TRUE(reportTimer()->isActive());
    EXPECT_EQ(report().progressStep(), (board().width(ctl::progressOverlay) - board().width(ctl::progressBar)) / 4);
    EXPECT_TRUE(page().contains("关于zebra,共找到 0处解释和应用"));
    EXPECT_FALSE(window->state().markingAllowed);

    const int bar = board().width(ctl::progressBar);
    testclock::tick(reportTimer());  // the group node
    EXPECT_EQ(board().width(ctl::progressBar), bar + report().progressStep());
    walkToTheEnd();
    EXPECT_FALSE(reportTimer()->isActive());
    EXPECT_FALSE(child(ctl::progressOverlay)->isVisible());
    EXPECT_EQ(report().report().hits, 3);
    const QString text = page();
    EXPECT_TRUE(text.contains("关于zebra,共找到 3处解释和应用")) << text.toStdString();
    const QStringList lines = {"应用类别:技术中心标题中包含 zebra 条数：3", "---------Zebra one------------",
                               "###### zebra one 说明文字。 ########",
                               "---------zebra two------------"};  // blanks run together, as HTML does
    qsizetype at = 0;
    for (const QString& line : lines) {
        const qsizetype found = text.indexOf(line, at);
        EXPECT_GE(found, at) << line.toStdString() << "\n" << text.toStdString();
        at = found;
    }
    EXPECT_TRUE(text.endsWith("报告结束"));
    EXPECT_EQ(report().store().current.keyword, "zebra");  // the finished run is the current report
    // The keyword is marked red wherever it stands.
    EXPECT_EQ(redMarks("zebra"), 8);  // heading, group line, three record lines, three passages

    // A second, shorter run shows none of the first run's lines.
    run("okapi");
    walkToTheEnd();
    EXPECT_EQ(treeTexts(), (QStringList{"a2622 技术中心内容中包含 okapi 条数：1", "m101210100004 Other"}));
    EXPECT_EQ(report().report().hits, 1);  // two occurrences 60 characters apart: one passage
    EXPECT_FALSE(page().contains("zebra", Qt::CaseInsensitive));
}

// A keyword typed full-width finds the passages and marks that its half-width form does.
TEST_F(Report, AFullWidthKeywordGathersItsPassages)
{
    run(QString::fromUtf8("ＺＥＢＲＡ"));
    walkToTheEnd();
    EXPECT_EQ(report().report().hits, 3);
    EXPECT_TRUE(page().contains(QString::fromUtf8("关于ＺＥＢＲＡ,共找到 3处解释和应用"))) << page().toStdString();
    EXPECT_EQ(redMarks("zebra"), 8);
}

TEST_F(Report, TheWalkOpensAVideoRecordWithoutStartingItsProgram)
{
    const QVariantList video = {"101216100001", "Zebra 录像", "1012160001", 1};
    program->mainConnection().execute(Statement("insert into spzx (xxbh, name, link, eee) values (?,?,?,?)", video));
    program->mainConnection().execute(
        Statement("insert into spzx (xxbh, name, link, eee) values (?,?,?,?)", video).on(datafiles::searchOf("spzx")));
    write("1012160001/101216100001.exe", "a program");
    run("zebra");
    walkToTheEnd();
    EXPECT_TRUE(treeTexts().contains("n101216100001 Zebra 录像")) << treeTexts().join('\n').toStdString();
    EXPECT_TRUE(page().contains("---------Zebra 录像------------"));
    EXPECT_EQ(launcher.started, QStringList{});
    // Opened for the reader, it starts.
    userinput::click(child(ctl::reportBack));
    window->opener().openRecord("101216100001");
    EXPECT_EQ(launcher.started.size(), 1);
}

TEST_F(Report, LeavingTheQueryCenterLeavesNoneOfItsPanelsOverTheNextView)
{
    run("zebra");
    walkToTheEnd();
    userinput::click(child(ctl::reportBack));  // back in the query center
    ASSERT_TRUE(child(ctl::scopeFrame)->isVisible());
    QWidget* areas = child(ctl::groupAreas);
    userinput::click(areas, QPoint(40, areas->height() - 3));  // the centers group
    userinput::click(child(ctl::tabs[1]));                     // the technology center
    userinput::click(child(ctl::listCommand));                 // 查询: the search box and its list
    EXPECT_TRUE(child(ctl::resultList)->isVisible());
    for (const ctl::Control panel : {ctl::scopeFrame, ctl::queryCenterRule, ctl::multiKeywordPanel, ctl::batchPanel,
                                     ctl::keywordReportPanel, ctl::reportPanel})
        EXPECT_FALSE(child(panel)->isVisible()) << panel;
}

TEST_F(Report, ShortKeywordsCancelAndTheKeywordPanel)
{
    run("zebra");
    walkToTheEnd();
    dialogs.clearShown();
    run("z");  // too short: told, and the previous report is built again
    EXPECT_EQ(dialogs.lastShown(), "输入的查询内容应大于两个字节！！！");
    EXPECT_TRUE(page().contains("关于zebra,共找到 3处解释和应用"));
    EXPECT_FALSE(reportTimer()->isActive());

    run("zebra two");
    ASSERT_TRUE(reportTimer()->isActive());
    testclock::tick(reportTimer());
    userinput::click(child(ctl::progressBar));  // a single click on the bar cancels
    EXPECT_FALSE(reportTimer()->isActive());
    EXPECT_FALSE(child(ctl::progressOverlay)->isVisible());
    EXPECT_TRUE(window->documentView()->isVisible());
    EXPECT_FALSE(child(ctl::sourceView)->isVisible());
    EXPECT_EQ(report().store().current.keyword, "zebra");  // a cancelled run is not kept

    userinput::click(child(ctl::reportBack));  // 返回查询中心
    EXPECT_TRUE(child(ctl::searchPanel)->isVisible());
    EXPECT_FALSE(child(ctl::reportPanel)->isVisible());
    EXPECT_FALSE(window->tree()->isVisible());

    userinput::click(child(ctl::intelligentReportCommand));  // 数据智能查询: the keyword panel
    EXPECT_TRUE(child(ctl::keywordReportPanel)->isVisible());
    userinput::click(child(ctl::keywordReportBox));
    userinput::type(window.get(), "okapi");
    userinput::key(window.get(), Qt::Key_Return);
    EXPECT_TRUE(reportTimer()->isActive());
    walkToTheEnd();
    EXPECT_TRUE(page().contains("关于okapi,共找到 1处解释和应用"));
    userinput::click(child(ctl::reportBack));
    userinput::click(child(ctl::intelligentReportCommand));
    userinput::click(child(ctl::keywordReportBack));  // back to the query form
    EXPECT_FALSE(child(ctl::keywordReportPanel)->isVisible());
    EXPECT_TRUE(child(ctl::multiKeywordPanel)->isVisible());
}

// A switch to another view ends a running report as the overlay's cancel does: the
// walk never steps through the next view's directory, and no report is written.
TEST_F(Report, ASwitchToAnotherViewCancelsARunningReport)
{
    QWidget* areas = child(ctl::groupAreas);
    const auto pressCenters = [&] {  // the logo's 中心 area
        const QPoint at(twips::toPx(600), areas->height() - 2);
        userinput::press(areas, at);
        userinput::release(areas, at);
        windowdriver::settle();
    };
    const auto expectTechnologyDirectory = [&] {
        EXPECT_FALSE(reportTimer()->isActive());
        EXPECT_FALSE(child(ctl::progressOverlay)->isVisible());
        EXPECT_FALSE(child(ctl::reportPanel)->isVisible());
        EXPECT_EQ(board().caption(ctl::searchPanelTitle), "技术中心");
        EXPECT_TRUE(child(ctl::keywordFolderOpen)->isVisible());  // 修改文件夹 stays on the top band
        EXPECT_TRUE(windowdriver::recordNode(window->tree(), "101210100001")) << treeTexts().join('\n').toStdString();
    };

    // While the walk collects.
    run("zebra");
    ASSERT_TRUE(reportTimer()->isActive());
    testclock::tick(reportTimer());
    pressCenters();
    expectTechnologyDirectory();
    const QStringList directory = treeTexts();
    testclock::tick(reportTimer(), 5);  // a tick already queued steps nothing
    EXPECT_EQ(treeTexts(), directory);
    EXPECT_TRUE(report().store().current.keyword.isEmpty());  // nothing was kept
    EXPECT_FALSE(page().contains("关于zebra"));

    // While the centers are queried: the click arrives when the run first lets events in
    // after its overlay has come up.
    window->tabs().selectGroup(2);
    userinput::click(child(ctl::tabs[1]));
    auto* clickOnShow = new EventHook(child(ctl::progressOverlay), QEvent::Show,
                                      [&](QEvent*) { QTimer::singleShot(0, window.get(), pressCenters); });
    run("okapi");
    delete clickOnShow;
    windowdriver::settle();
    expectTechnologyDirectory();
    EXPECT_FALSE(page().contains("关于okapi"));
}

TEST_F(Report, SavedReportsKeepTheirOwnLines)
{
    const QStringList keywords = {"zebra", "okapi", "zebra one", "zebra two", "ZEBRA three", "Other", "zeb"};
    auto* reportHistoryList = child<RowList>(ctl::reportHistoryList);
    for (const QString& k : keywords) {
        run(k);
        walkToTheEnd();
        userinput::click(child(ctl::reportSave));  // 保存当前数据
    }
    userinput::click(child(ctl::reportSave));  // the same keyword again: still one entry
    ASSERT_EQ(reportHistoryList->count(), 6);  // the oldest went
    EXPECT_EQ(reportHistoryList->text(0), "okapi");
    EXPECT_FALSE(child(ctl::reportHelp)->isVisible());

    // Every entry shows its own report.
    for (int i = 0; i < 6; ++i) {
        dialogs.queueAccept();
        reportHistoryList->scrollTo(reportHistoryList->model()->index(i, 0));  // the reader scrolls to the entry
        userinput::click(reportHistoryList->viewport(), reportHistoryList->rowRect(i).center());
        EXPECT_EQ(dialogs.lastShown(), "查看该记录内容吗?");
        EXPECT_TRUE(page().contains("关于" + keywords[i + 1] + ",共找到")) << i;
    }
    dialogs.queueReject();  // "no": the current report (the last run)
    reportHistoryList->scrollTo(reportHistoryList->model()->index(0, 0));
    userinput::click(reportHistoryList->viewport(), reportHistoryList->rowRect(0).center());
    EXPECT_TRUE(page().contains("关于zeb,共找到"));

    // A saved keyword typed again is shown without running.
    run("okapi");
    EXPECT_FALSE(reportTimer()->isActive());
    EXPECT_TRUE(page().contains("关于okapi,共找到 1处解释和应用"));
    // "当前查询" then shows that saved report again, with its question.
    dialogs.queueAccept();
    dialogs.queueAccept();
    userinput::click(child(ctl::reportCurrentOption));
    EXPECT_EQ(dialogs.shown().value(dialogs.shown().size() - 2), "返回当前查询内容吗?");
    EXPECT_EQ(dialogs.lastShown(), "查看该记录内容吗?");
    EXPECT_TRUE(page().contains("关于okapi,共找到 1处解释和应用"));
}

TEST_F(Report, AnUnreadableSearchDatabaseStopsTheRunWithAWord)
{
    auto search = Database::open(lib.root() + datafiles::searchOf("slzx").path, lib.keys().main);
    search->execute("drop table slzx");
    run("zebra");
    EXPECT_TRUE(dialogs.lastShown().startsWith("实例中心的检索数据库无法读取")) << dialogs.lastShown().toStdString();
    EXPECT_FALSE(child(ctl::progressOverlay)->isVisible());
    EXPECT_FALSE(reportTimer()->isActive());
    EXPECT_TRUE(board().isEnabled(ctl::workArea));
}

TEST(ReportParts, PassagesLinesAndTheStore)
{
    // Passages: 100 characters each side of the keyword's end; the keyword as typed.
    const QString text = QString(150, 'a') + "KeyWord" + QString(30, 'b') + "keyword" + QString(300, 'c') + "KEYWORD";
    const QStringList found = reportpage::passages(text, "keyword");
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0], QString(93, 'a') + "keyword" + QString(30, 'b') + "keyword" + QString(63, 'c'));
    EXPECT_EQ(found[1], QString(93, 'c') + "keyword");  // near the end: shorter
    EXPECT_EQ(reportpage::passages("keyword", "keyword"), QStringList{"keyword"});
    // A keyword in any width and case finds its passages, as the searches found the page.
    EXPECT_EQ(reportpage::passages("group by x HAVING count(*) > 1", QString::fromUtf8("ＨＡＶＩＮＧ")),
              QStringList{QString::fromUtf8("group by x ＨＡＶＩＮＧ count(*) > 1")});
    EXPECT_EQ(reportpage::passages(QString::fromUtf8("Die Straße"), "strasse"), QStringList{"Die strasse"});
    EXPECT_EQ(reportpage::passageLine("x"), "######     x     ########");
    EXPECT_EQ(reportpage::recordLine("t"), "---------t------------");

    ReportStore store;
    ReportData r;
    r.keyword = "a";
    r.lines[1] = "one";
    r.lines[3001] = "beyond what is saved";
    EXPECT_TRUE(store.save(r));
    EXPECT_FALSE(store.save(r));
    EXPECT_EQ(store.at(0).lines[1], "one");
    EXPECT_TRUE(store.at(0).lines[3001].isEmpty());
}

TEST(ProgressOverlay, StepsBarLimitAndFormenable)
{
    EXPECT_EQ(IntelligentReport::progressStepFor(9700, 400, 40), 232);  // 232.5, rounded down
    EXPECT_EQ(IntelligentReport::progressStepFor(400, 400, 40), 1);
    QWidget root;
    root.setObjectName(ctl::mainWindow.name());
    auto* overlay = new ProgressOverlay(&root);
    Q_UNUSED(overlay);
    QWidget workArea(&root);
    workArea.setObjectName(ctl::workArea.name());
    for (int i = 0; i < 8; ++i)
        (new QWidget(&root))->setObjectName(ctl::tabs[i].name());
    WidgetControlBoard b(&root);
    b.setWidth(ctl::progressBar, 19990);
    progress::advance(b, 50, [] {});
    EXPECT_EQ(b.width(ctl::progressBar), 20040);  // a step that starts below the limit may end above it
    progress::advance(b, 50, [] {});
    EXPECT_EQ(b.width(ctl::progressBar), 20040);
    progress::setWorkAreaLocked(b, true);
    EXPECT_FALSE(b.isEnabled(ctl::workArea));
    EXPECT_FALSE(b.isEnabled(ctl::tabs[7]));
    progress::setWorkAreaLocked(b, false);
    EXPECT_TRUE(b.isEnabled(ctl::workArea));
    EXPECT_TRUE(b.isEnabled(ctl::tabs[0]));
}

}  // namespace
