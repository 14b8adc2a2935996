// The main window on the sample library: start-up, tabs of every group, the
// pictures and hover of the top band, the layout and the splitter.

#include "common/Dialogs.h"
#include "common/ProgramLauncher.h"
#include "common/TextCodec.h"
#include "common/Twips.h"
#include "data/Catalogue.h"
#include "data/DataFiles.h"
#include "data/Program.h"
#include "search/SearchPanel.h"
#include "shell/MainWindow.h"
#include "shell/Settings.h"
#include "shell/TabActions.h"
#include "shell/TabGroups.h"
#include "shell/Ticker.h"
#include "shell/TickerLine.h"
#include "shell/WidgetControlBoard.h"
#include "shell/WindowLayout.h"
#include "support/ReaderFixture.h"
#include "support/TestLibraries.h"
#include "support/UserInput.h"
#include "tree/TreeView1.h"
#include "viewer/DocumentView.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include "common/RowList.h"
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class NoLauncher : public ProgramLauncher {
public:
    bool start(const QString&, const QStringList& = {}) override { return true; }
};

class Window : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        program = new Program(testlib::sampleLibrary(), keys::load(testlib::sampleLibrary()));
    }
    static void TearDownTestSuite()
    {
        delete program;
        program = nullptr;
    }

    void SetUp() override
    {
        program->mainconn().reopen(datafiles::content());
        window = std::make_unique<MainWindow>(*program, dialogs, launcher);
        window->resize(1280, 800);
        window->show();
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    ControlBoard& board() { return window->board(); }
    WindowState& state() { return window->state(); }
    TreeView1* tree() { return window->tree(); }

    QStringList rootKeys()
    {
        QStringList keys;
        for (int n = 1; n <= tree()->count(); ++n)
            if (tree()->parent(n) == 0)
                keys << tree()->key(n);
        return keys;
    }

    void clickTab(const QString& group, int tab)
    {
        if (state().bargroup != group)
            window->tabs().selectGroup(group);
        window->tabs().label1Click(tab);
        settle();
    }

    static Program* program;
    ScriptedDialogs dialogs;
    NoLauncher launcher;
    std::unique_ptr<MainWindow> window;
};

Program* Window::program = nullptr;

TEST_F(Window, StartUpShowsTheStudyDirectoryAndTheVariablesNameIt)
{
    EXPECT_EQ(window->objectName(), "frmmain");
    EXPECT_EQ(tree()->key(1), "l20510111");
    EXPECT_TRUE(tree()->isExpanded(1));  // the prefix builder unfolds everything
    EXPECT_EQ(board().picture("Imagebar"), 802);
    EXPECT_EQ(board().picture("Picture13"), 812);
    EXPECT_FALSE(board().isVisible("Image3"));
    EXPECT_EQ(state().bargroup, "1");
    EXPECT_EQ(state().hottab, "0");
    EXPECT_EQ(state().curtab, 0);
    EXPECT_EQ(state().curtable, "study");
    EXPECT_TRUE(state().cursql.sql.contains("from study"));
    EXPECT_EQ(state().companionmode, 0);
    EXPECT_EQ(board().caption("Label5"), "从零开始");
    EXPECT_EQ(window->documentView()->location(), testlib::sampleLibrary() + "/orlune/1999282828/001.jpg");
    EXPECT_EQ(window->findChild<DocumentView*>("WebBrowser2")->location(),
              testlib::sampleLibrary() + "/orlune/1999282828/0000001.jpg");
    EXPECT_FALSE(window->findChild<QTimer*>("Timer1")->isActive());  // nothing to look at yet
    EXPECT_TRUE(window->findChild<QTimer*>("Timer3")->isActive());
    EXPECT_EQ(board().backColor("Command4"), SearchPanel::selectedColour());
    EXPECT_TRUE(board().isVisible("usekz"));
    EXPECT_FALSE(board().isEnabled("Command8"));  // the study group disables 查询 and 历史
    EXPECT_TRUE(board().isVisible("Text2"));

    // The first tab click runs a tab of the group in the bar: 实践训练 and its directory.
    userinput::click(window->findChild<QWidget*>("Label1(1)"));
    settle();
    EXPECT_EQ(board().caption("Label5"), "实践训练");
    EXPECT_EQ(board().picture("Imagebar"), 802);
    EXPECT_EQ(state().curtable, "works");
    EXPECT_EQ(tree()->key(1), "l20610111");
}

TEST_F(Window, EveryCenterTabOfGroupZero)
{
    struct Case {
        int tab;
        const char* label;
        const char* table;
        const char* firstRoot;
        int companionmode;
        const char* companion1;
    } cases[] = {
        {1, "技术中心", "jszx", "m10121010", 1, "显现文档中的源程序"},
        {2, "视频中心", "spzx", "m10121615", 2, "观看视频对应文档"},
        {3, "实例中心", "slzx", "m10122111", 1, "显现文档中的源程序"},
        {4, "项目中心", "xmzx", "m10123111", 1, "显现文档中的源程序"},
        {5, "方案中心", "fazx", "m10125111", 1, "显现文档中的源程序"},
        {6, "界面中心", "jmzx", "m22012111", 3, "查看对应PSD文件"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        clickTab("0", c.tab);
        EXPECT_EQ(board().caption("Label5"), c.label);
        EXPECT_EQ(state().curtab, c.tab);
        EXPECT_TRUE(state().curtable.endsWith(c.table));
        EXPECT_EQ(state().thumbtable, state().curtable);
        EXPECT_TRUE(state().cursql.sql.contains("from " + state().curtable));
        EXPECT_TRUE(state().cursql.sql.contains("order by xxbh"));
        EXPECT_EQ(rootKeys().first().mid(1), QString(c.firstRoot).mid(1));
        EXPECT_EQ(tree()->selected(), 1);
        EXPECT_FALSE(tree()->isExpanded(1));
        EXPECT_EQ(state().companionmode, c.companionmode);
        EXPECT_EQ(board().caption("Command6(1)"), c.companion1);
        EXPECT_EQ(board().caption("Option8"), c.label);
        EXPECT_TRUE(window->isEnabled());
        EXPECT_TRUE(board().isVisible("TreeView1"));
        EXPECT_FALSE(board().isVisible("datalist2"));
        EXPECT_EQ(state().panelmode, 1);
        EXPECT_EQ(board().isVisible("Command48"), c.tab == 6);
    }
    // After tab 1 the list statement has no condition.
    clickTab("0", 1);
    EXPECT_EQ(state().listsql.sql, "select name,xxbh,link  from " + datafiles::ref(datafiles::content(), "jszx"));
    EXPECT_EQ(state().listsqlsorted.sql, state().listsql.sql + " order by name");
    EXPECT_EQ(state().startpage, testlib::sampleLibrary() + "/9098787891/main.htm");

    // Tabs 0 and 7 change only what the common stages change.
    const QString table = state().curtable;
    clickTab("0", 7);
    EXPECT_EQ(state().curtable, table);
    EXPECT_EQ(board().caption("Label5"), "技术中心");
    clickTab("0", 0);
    EXPECT_EQ(board().caption("Label5"), "个人资源管理");
    EXPECT_EQ(state().curtable, table);
}

TEST_F(Window, StudyTabsOfGroupOne)
{
    clickTab("1", 1);
    EXPECT_EQ(board().caption("Label5"), "实践训练");
    EXPECT_EQ(state().curtable, "works");
    EXPECT_EQ(state().cursql.params, QVariantList{"20610111"});
    EXPECT_EQ(tree()->key(1), "l20610111");
    for (int n = 1; n <= tree()->count(); ++n) {
        if (tree()->childCount(n) > 0) {
            EXPECT_TRUE(tree()->isExpanded(n)) << n;
        }
    }
    EXPECT_EQ(board().picture("Imagebar"), 802);
    EXPECT_FALSE(board().isEnabled("Command9"));

    const QString table = state().curtable;
    const int nodes = tree()->count();
    clickTab("1", 4);
    EXPECT_EQ(board().caption("Label5"), "项目实战");
    EXPECT_EQ(state().curtable, table);
    EXPECT_EQ(tree()->count(), nodes);
}

TEST_F(Window, ToolTabsOfGroupTwo)
{
    clickTab("2", 0);
    EXPECT_EQ(board().picture("Imagebar"), 803);
    EXPECT_EQ(board().caption("Label5"), " 目录 ");
    // Technology, examples, projects and solutions, in code order.
    EXPECT_EQ(rootKeys().size(), 4 + 4 + 3 + 3);
    QStringList codes;
    for (const QString& k : rootKeys())
        codes << k.mid(1);
    QStringList sorted = codes;
    sorted.sort();
    EXPECT_EQ(codes, sorted);
    EXPECT_TRUE(codes.first().startsWith("101210"));
    EXPECT_TRUE(codes.last().startsWith("101251"));
    EXPECT_FALSE(board().isEnabled("Command4"));
    EXPECT_TRUE(board().isVisible("Check2(1)"));

    clickTab("2", 2);
    EXPECT_EQ(board().caption("Label5"), " 检索 ");
    EXPECT_FALSE(board().isVisible("TreeView1"));
    EXPECT_TRUE(board().isVisible("datalist2"));
    auto* list = window->findChild<RowList*>("datalist2");
    auto db = Database::open(testlib::sampleLibrary() + datafiles::content().path, keys::load(testlib::sampleLibrary()).main);
    int titles = 0;
    for (const char* t : {"jszx", "slzx", "xmzx", "fazx", "spzx", "jmzx"})
        titles += db->query(QString("select count(*) from (select distinct name, xxbh from %1)").arg(t)).rows[0][0].toInt();
    EXPECT_EQ(list->count(), titles);
    EXPECT_EQ(state().resultcount, titles);
    EXPECT_LE(list->text(0), list->text(1));  // in title order
    for (const char* c : {"Check2(0)", "Check2(1)", "Check3(0)", "Check3(1)"})
        EXPECT_FALSE(board().isVisible(c)) << c;

    clickTab("2", 1);
    EXPECT_EQ(board().caption("Label5"), "查询中心");
    EXPECT_TRUE(board().isVisible("Frame15"));
    EXPECT_TRUE(board().isVisible("Frame9"));
    EXPECT_EQ(board().top("Frame9"), board().top("Frame15") + board().height("Frame15"));
    EXPECT_TRUE(board().isVisible("Command27"));
    EXPECT_FALSE(board().isVisible("TreeView1"));
    EXPECT_FALSE(board().isEnabled("Label2(7)"));

    clickTab("2", 3);
    EXPECT_EQ(board().caption("Label5"), "源码管理");
    EXPECT_EQ(state().curtable, " ymzx");
    EXPECT_TRUE(tree()->key(1).mid(1).startsWith("301010"));
    clickTab("2", 6);
    EXPECT_EQ(board().caption("Label5"), "工具管理");
    EXPECT_TRUE(tree()->key(1).mid(1).startsWith("302010"));
}

TEST_F(Window, CoolsysIsWrittenAtClose)
{
    const QString file = testlib::sampleLibrary() + coolsys::path();
    QFile::remove(file);
    auto* combo = window->findChild<QComboBox*>("Combo2");
    combo->addItems({"vector", "", "指针"});
    window->close();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "\r\n" + textcodec::toGbk("vector\r\n指针\r\n"));
    EXPECT_EQ(coolsys::content({}), "\r\n");
}

// Timers tick only while they have something to do: Timer1 while the splitter is
// held or the page has a selection, the ticker while the window can be seen.
TEST_F(Window, TimersRestWithNothingToDo)
{
    auto* timer1 = window->findChild<QTimer*>("Timer1");
    auto* timer4 = window->findChild<QTimer*>("Timer4");
    QWidget* splitter = window->findChild<QWidget*>("image1");
    ASSERT_TRUE(splitter);
    userinput::press(splitter);
    EXPECT_TRUE(timer1->isActive());
    userinput::release(splitter);
    EXPECT_FALSE(timer1->isActive());

    // A selection dragged in the page, then a click that drops it.
    DocumentView* page = window->documentView();
    page->setHtml("<p>one line of the page to select</p>");
    const QRect line = page->cursorRect(QTextCursor(page->document()));
    userinput::drag(page->viewport(), line.center() + QPoint(2, 0), line.center() + QPoint(120, 0));
    ASSERT_TRUE(page->textCursor().hasSelection());
    EXPECT_TRUE(timer1->isActive());
    userinput::click(page->viewport(), line.center() + QPoint(200, 0));
    ASSERT_FALSE(page->textCursor().hasSelection());
    EXPECT_FALSE(timer1->isActive());

    QTest::qWait(400);  // the first page has started the ticker
    ASSERT_TRUE(timer4->isActive());
    auto* ticker = window->findChild<TickerLine*>("Text2");
    const QString before = ticker->text();
    testclock::tick(timer4);
    EXPECT_EQ(ticker->text(), Ticker::tick(before));
    window->showMinimized();
    QTest::qWait(50);
    EXPECT_FALSE(timer4->isActive());
    window->showNormal();
    QTest::qWait(50);
    EXPECT_TRUE(timer4->isActive());
    window->hide();
    EXPECT_FALSE(timer4->isActive());
    window->show();
    EXPECT_TRUE(timer4->isActive());
}

TEST_F(Window, GroupAreasHoverAndTheTicker)
{
    // The slanted bands of the logo.
    const int h = 975;
    EXPECT_EQ(tabgroups::areaAt(100, h, h), 1);
    EXPECT_EQ(tabgroups::areaAt(600, h, h), 2);
    EXPECT_EQ(tabgroups::areaAt(600, 0, h), 1);   // higher up the bands lie further right
    EXPECT_EQ(tabgroups::areaAt(1500, h, h), 3);
    EXPECT_EQ(tabgroups::areaAt(2400, h, h), 0);

    // A press on area 3 of the logo, then a click on the banner's fourth tab.
    QWidget* areas = window->findChild<QWidget*>("Label45");
    QTest::mousePress(areas, Qt::LeftButton, {}, QPoint(twips::toPx(1500), areas->height() - 2));
    EXPECT_EQ(board().picture("Imagebar"), 803);
    EXPECT_EQ(state().bargroup, "2");
    QTest::mouseClick(window->findChild<QWidget*>("Label1(3)"), Qt::LeftButton);
    EXPECT_EQ(board().caption("Label5"), "源码管理");

    window->tabs().selectGroup(tabgroups::groupOfArea(2));
    EXPECT_EQ(board().picture("Imagebar"), 801);
    EXPECT_EQ(state().curtab, 1);
    EXPECT_FALSE(board().isVisible("Image3"));

    window->tabs().selectGroup("2");
    tabgroups::tabHover(state(), board(), 3);
    EXPECT_EQ(board().picture("Image3"), 953);
    EXPECT_EQ(board().left("Image3"), 6660 - 10);
    EXPECT_TRUE(board().isVisible("Image3"));
    tabgroups::resetHover(state(), board());  // the pointer moves into the tree
    EXPECT_EQ(board().picture("Image3"), 950);
    EXPECT_EQ(board().left("Image3"), 2580);
    EXPECT_EQ(board().picture("Picture13"), 813);
    board().setPicture("Image3", 0);
    tabgroups::tabHover(state(), board(), 3);  // the same tab again: nothing redrawn
    EXPECT_EQ(state().hoverchanged, "no");
    EXPECT_EQ(board().picture("Image3"), 0);

    tabgroups::buttonHover(state(), board(), 27);
    tabgroups::buttonHover(state(), board(), 14);
    EXPECT_EQ(board().picture("Command27"), 102);
    EXPECT_EQ(board().picture("Command14"), 101);

    EXPECT_EQ(Ticker::sentence().size(), 170);
    EXPECT_EQ(Ticker::firstText().size(), 121 + 170);
    QString t = Ticker::text();
    for (int i = 0; i < 118 + 170 - 4; ++i)
        t = Ticker::tick(t);
    EXPECT_EQ(t.size(), 4);
    EXPECT_EQ(Ticker::tick(t), Ticker::text());
}

TEST_F(Window, ThePointerOverTheTabsAndButtonsShowsTheirHoverPictures)
{
    // Through the running window: the pointer moves, the window's filters see it.
    window->tabs().selectGroup("2");
    userinput::click(window->findChild<QWidget*>("Label1(1)"));  // the query center
    ASSERT_EQ(board().caption("Label5"), "查询中心");
    auto* c14 = window->findChild<QWidget*>("Command14");
    auto* c27 = window->findChild<QWidget*>("Command27");
    userinput::moveTo(c14);
    EXPECT_EQ(board().picture("Command14"), 101);
    userinput::moveTo(c14, c14->rect().center() + QPoint(5, 2));  // moving on over the button
    EXPECT_EQ(board().picture("Command14"), 101);
    userinput::moveTo(c27);
    EXPECT_EQ(board().picture("Command14"), 102);
    EXPECT_EQ(board().picture("Command27"), 101);
    userinput::moveTo(window->documentView());  // the document pane puts it back
    EXPECT_EQ(board().picture("Command27"), 102);

    userinput::moveTo(window->findChild<QWidget*>("Label1(3)"));
    EXPECT_EQ(board().picture("Image3"), 953);
    userinput::moveTo(window->documentView());
    EXPECT_EQ(board().picture("Image3"), 951);  // back on the tab shown, the query center
}

TEST_F(Window, ControlsShowWhole)
{
    // The mirror boxes under the tree of group 2 show their whole captions.
    clickTab("2", 0);
    for (const char* name : {"Check2(1)", "Check3(1)"}) {
        auto* box = window->findChild<QCheckBox*>(name);
        ASSERT_TRUE(box->isVisible()) << name;
        EXPECT_LE(box->sizeHint().width(), box->width()) << name;
        EXPECT_LE(box->geometry().right(), box->parentWidget()->width()) << name;
    }
    // They share the row under the tree with the run button, side by side.
    auto right = [&](const char* name) { return window->findChild<QWidget*>(name)->geometry().right(); };
    auto left = [&](const char* name) { return window->findChild<QWidget*>(name)->geometry().left(); };
    ASSERT_TRUE(window->findChild<QWidget*>("Command91")->isVisible());
    EXPECT_LT(right("Check2(1)"), left("Check3(1)"));
    EXPECT_LT(right("Check3(1)"), left("Command91"));
    auto* run = window->findChild<QPushButton*>("Command91");
    EXPECT_LE(right("Command91"), run->parentWidget()->width());
    for (const char* caption : {"自动执行", "停止运行"})
        EXPECT_LE(run->fontMetrics().horizontalAdvance(QString::fromUtf8(caption)) + 4, run->width()) << caption;
    // The marking options of the reading toolbar take clicks, though the click areas
    // of their captions overlap them.
    auto* gradual = window->findChild<QAbstractButton*>("check1(1)");
    userinput::click(gradual);
    EXPECT_TRUE(gradual->isChecked());
    EXPECT_FALSE(window->findChild<QAbstractButton*>("check1(0)")->isChecked());

    // The suggestion list has its design colour &H00FFC0C0&.
    QWidget* list5 = window->findChild<QWidget*>("List5");
    list5->resize(200, 100);
    const QImage drawn = list5->grab().toImage();
    EXPECT_EQ(QColor(drawn.pixel(100, 90)), QColor(0xC0, 0xC0, 0xFF));
}

TEST_F(Window, LayoutFollowsTheWindowAndTheSplitter)
{
    ControlBoard& b = board();
    b.setHeight("frmmain", 2900);
    windowlayout::relayout(b);
    EXPECT_EQ(b.height("frmmain"), 3200);
    b.setWidth("frmmain", 4000);
    windowlayout::relayout(b);
    EXPECT_EQ(b.width("frmmain"), 5200);

    window->resize(1280, 800);
    settle();
    const int w = b.width("frmmain"), h = b.height("frmmain");
    EXPECT_EQ(b.width("usekz"), w - 140);
    EXPECT_EQ(b.height("usekz"), h - b.top("usekz") - 850);
    EXPECT_EQ(b.top("Text2"), h - 800);
    EXPECT_EQ(b.width("WebBrowser1"), b.width("Picture1") - 20);
    EXPECT_EQ(b.height("WebBrowser1"), b.height("Picture1") - 950);
    EXPECT_EQ(b.top("Picture11"), 590 + b.height("WebBrowser1"));
    EXPECT_EQ(b.height("TreeView1"), b.height("Picture2") - 950);
    EXPECT_EQ(b.left("Picture1"), b.left("image1") + b.width("image1") + 30);

    // The splitter follows the cursor and keeps 2000 twips from both edges.
    WindowState& s = state();
    const int start = b.left("image1");
    windowlayout::splitterPressed(s, start);
    windowlayout::splitterStep(s, b, start + 1500);
    EXPECT_EQ(b.left("image1"), start + 1500);
    EXPECT_EQ(b.width("Picture2"), start + 1500 - 50);
    EXPECT_EQ(b.left("Picture1"), start + 1500 + b.width("image1") + 30);
    windowlayout::splitterStep(s, b, 1000);  // far to the left: it stops 2000 from the edge
    EXPECT_EQ(b.left("image1"), 2000);
    EXPECT_EQ(b.width("Picture2"), 2000 - 50);
    const int atLeft = b.left("image1");
    windowlayout::splitterStep(s, b, 500);  // closer than 2000 to the edge: no move
    EXPECT_EQ(b.left("image1"), atLeft);
    windowlayout::splitterReleased(s);
    windowlayout::splitterStep(s, b, 5000);
    EXPECT_EQ(b.left("image1"), atLeft);

    // Dragged by the mouse to the window's left edge in one step, and to its right edge.
    for (const bool toLeft : {true, false}) {
        QWidget* splitter = window->findChild<QWidget*>("image1");
        window->cursorX = [&] { return b.left("image1"); };
        userinput::press(splitter);
        window->cursorX = [&] { return toLeft ? -b.left("usekz") : b.width("frmmain"); };
        testclock::tick(window->findChild<QTimer*>("Timer1"));
        userinput::release(splitter);
        EXPECT_EQ(b.left("image1"), toLeft ? 2000 : b.width("usekz") - 2000);
        EXPECT_EQ(b.left("Picture1"), b.left("image1") + b.width("image1") + 30);
    }

    // A left pane of 1600 twips or less keeps its inner widths; heights still follow.
    b.setWidth("Picture2", 3000);
    windowlayout::leftPaneResized(b);
    const int treeWidth = b.width("TreeView1");
    b.setWidth("Picture2", 1500);
    b.setHeight("Picture2", 6000);
    windowlayout::leftPaneResized(b);
    EXPECT_EQ(b.width("TreeView1"), treeWidth);
    EXPECT_EQ(b.height("TreeView1"), 6000 - 950);

    // The scroller slides the result list.
    const int scroller = b.width("HScroll1");
    windowlayout::scrollerMoved(b, 300);
    EXPECT_EQ(b.left("datalist2"), -300);
    EXPECT_EQ(b.width("datalist2"), scroller + 330);
}

}  // namespace
