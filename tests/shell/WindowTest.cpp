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
#include "support/WindowDriver.h"
#include "tree/DirectoryTree.h"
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
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QLabel>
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
        program->mainConnection().reopen(datafiles::content());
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
    DirectoryTree* tree() { return window->tree(); }

    QStringList rootKeys()
    {
        QStringList keys;
        for (int n = 1; n <= tree()->count(); ++n)
            if (tree()->parent(n) == 0)
                keys << tree()->key(n);
        return keys;
    }

    void clickTab(int group, int tab)
    {
        if (state().tabGroup != group)
            window->tabs().selectGroup(group);
        window->tabs().clickTab(tab);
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
    EXPECT_EQ(window->objectName(), ctl::mainWindow.name());
    EXPECT_EQ(tree()->key(1), "l20510111");
    EXPECT_TRUE(tree()->isExpanded(1));  // the prefix builder unfolds everything
    EXPECT_EQ(board().picture(ctl::banner), 802);
    EXPECT_EQ(board().picture(ctl::logo), 811);  // the classroom's area, whose tabs show
    EXPECT_FALSE(board().isVisible(ctl::tabHighlight));
    EXPECT_EQ(state().tabGroup, 1);
    EXPECT_EQ(state().highlightedTab, 0);
    EXPECT_EQ(state().currentTab, 0);
    EXPECT_EQ(state().currentTable, "study");
    EXPECT_TRUE(state().viewStatement.sql.contains("from study"));
    EXPECT_EQ(state().companionCaptions, 0);
    EXPECT_EQ(board().caption(ctl::searchPanelTitle), "从零开始");
    EXPECT_EQ(window->documentView()->location(), testlib::sampleLibrary() + "/orlune/1999282828/001.jpg");
    EXPECT_EQ(window->findChild<DocumentView*>(ctl::auxiliaryView.name())->location(),
              testlib::sampleLibrary() + "/orlune/1999282828/0000001.jpg");
    EXPECT_FALSE(window->findChild<QTimer*>(ctl::selectionTimer.name())->isActive());  // nothing to look at yet
    EXPECT_TRUE(window->findChild<QTimer*>(ctl::markTimer.name())->isActive());
    EXPECT_EQ(board().backColor(ctl::treeCommand), SearchPanel::selectedColour());
    EXPECT_TRUE(board().isVisible(ctl::workArea));
    EXPECT_FALSE(board().isEnabled(ctl::listCommand));  // the study group disables 查询 and 历史
    EXPECT_TRUE(board().isVisible(ctl::ticker));

    // The first tab click runs a tab of the group in the bar: 实践训练 and its directory.
    userinput::click(window->findChild<QWidget*>(ctl::tabs[1].name()));
    settle();
    EXPECT_EQ(board().caption(ctl::searchPanelTitle), "实践训练");
    EXPECT_EQ(board().picture(ctl::banner), 802);
    EXPECT_EQ(state().currentTable, "works");
    EXPECT_EQ(tree()->key(1), "l20610111");
}

TEST_F(Window, EveryCenterTabOfGroupZero)
{
    struct Case {
        int tab;
        const char* label;
        const char* table;
        const char* firstRoot;
        int companionCaptions;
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
        clickTab(0, c.tab);
        EXPECT_EQ(board().caption(ctl::searchPanelTitle), c.label);
        EXPECT_EQ(state().currentTab, c.tab);
        EXPECT_TRUE(state().currentTable.endsWith(c.table));
        EXPECT_EQ(state().thumbnailTable, state().currentTable);
        EXPECT_TRUE(state().viewStatement.sql.contains("from " + state().currentTable));
        EXPECT_TRUE(state().viewStatement.sql.contains("order by xxbh"));
        EXPECT_EQ(rootKeys().first().mid(1), QString(c.firstRoot).mid(1));
        EXPECT_EQ(tree()->selected(), 1);
        EXPECT_FALSE(tree()->isExpanded(1));
        EXPECT_EQ(state().companionCaptions, c.companionCaptions);
        EXPECT_EQ(board().caption(ctl::companionButtons[1]), c.companion1);
        EXPECT_EQ(board().caption(ctl::scopeTechnologyOption), c.label);
        EXPECT_TRUE(window->isEnabled());
        EXPECT_TRUE(board().isVisible(ctl::tree));
        EXPECT_FALSE(board().isVisible(ctl::resultList));
        EXPECT_EQ(state().leftPane, LeftPane::Tree);
        EXPECT_EQ(board().isVisible(ctl::thumbnailsCommand), c.tab == 6);
    }
    // After tab 1 the list statement has no condition.
    clickTab(0, 1);
    EXPECT_EQ(state().listStatement.sql, "select name,xxbh,link  from " + datafiles::ref(datafiles::content(), "jszx"));
    EXPECT_EQ(state().sortedListStatement.sql, state().listStatement.sql + " order by name");
    EXPECT_EQ(state().startPagePicture, testlib::sampleLibrary() + "/9098787891/main.htm");

    // Tabs 0 and 7 change only what the common stages change.
    const QString table = state().currentTable;
    clickTab(0, 7);
    EXPECT_EQ(state().currentTable, table);
    EXPECT_EQ(board().caption(ctl::searchPanelTitle), "技术中心");
    clickTab(0, 0);
    EXPECT_EQ(board().caption(ctl::searchPanelTitle), "个人资源管理");
    EXPECT_EQ(state().currentTable, table);
}

TEST_F(Window, StudyTabsOfGroupOne)
{
    clickTab(1, 1);
    EXPECT_EQ(board().caption(ctl::searchPanelTitle), "实践训练");
    EXPECT_EQ(state().currentTable, "works");
    EXPECT_EQ(state().viewStatement.params, QVariantList{"20610111"});
    EXPECT_EQ(tree()->key(1), "l20610111");
    for (int n = 1; n <= tree()->count(); ++n) {
        if (tree()->childCount(n) > 0) {
            EXPECT_TRUE(tree()->isExpanded(n)) << n;
        }
    }
    EXPECT_EQ(board().picture(ctl::banner), 802);
    EXPECT_FALSE(board().isEnabled(ctl::historyCommand));

    const QString table = state().currentTable;
    const int nodes = tree()->count();
    clickTab(1, 4);
    EXPECT_EQ(board().caption(ctl::searchPanelTitle), "项目实战");
    EXPECT_EQ(state().currentTable, table);
    EXPECT_EQ(tree()->count(), nodes);
}

TEST_F(Window, ToolTabsOfGroupTwo)
{
    clickTab(2, 0);
    EXPECT_EQ(board().picture(ctl::banner), 803);
    EXPECT_EQ(board().caption(ctl::searchPanelTitle), " 目录 ");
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
    EXPECT_FALSE(board().isEnabled(ctl::treeCommand));
    EXPECT_TRUE(board().isVisible(ctl::leftSearchChecks[1]));

    clickTab(2, 2);
    EXPECT_EQ(board().caption(ctl::searchPanelTitle), " 检索 ");
    EXPECT_FALSE(board().isVisible(ctl::tree));
    EXPECT_TRUE(board().isVisible(ctl::resultList));
    auto* list = window->findChild<RowList*>(ctl::resultList.name());
    auto db =
        Database::open(testlib::sampleLibrary() + datafiles::content().path, keys::load(testlib::sampleLibrary()).main);
    int titles = 0;
    for (const char* t : {"jszx", "slzx", "xmzx", "fazx", "spzx", "jmzx"})
        titles +=
            db->query(QString("select count(*) from (select distinct name, xxbh from %1)").arg(t)).rows[0][0].toInt();
    EXPECT_EQ(list->count(), titles);
    EXPECT_EQ(int(state().results.size()), titles);
    EXPECT_LE(list->text(0), list->text(1));  // in title order
    for (const ctl::Control c :
         {ctl::leftSearchChecks[0], ctl::leftSearchChecks[1], ctl::rightSearchChecks[0], ctl::rightSearchChecks[1]})
        EXPECT_FALSE(board().isVisible(c)) << c;

    clickTab(2, 1);
    EXPECT_EQ(board().caption(ctl::searchPanelTitle), "查询中心");
    EXPECT_TRUE(board().isVisible(ctl::multiKeywordPanel));
    EXPECT_TRUE(board().isVisible(ctl::scopeFrame));
    EXPECT_EQ(board().top(ctl::scopeFrame),
              board().top(ctl::multiKeywordPanel) + board().height(ctl::multiKeywordPanel));
    EXPECT_TRUE(board().isVisible(ctl::intelligentReportCommand));
    EXPECT_FALSE(board().isVisible(ctl::tree));
    EXPECT_FALSE(board().isEnabled(ctl::toolbarButtons[7]));

    clickTab(2, 3);
    EXPECT_EQ(board().caption(ctl::searchPanelTitle), "源码管理");
    EXPECT_EQ(state().currentTable, " ymzx");
    EXPECT_TRUE(tree()->key(1).mid(1).startsWith("301010"));
    clickTab(2, 6);
    EXPECT_EQ(board().caption(ctl::searchPanelTitle), "工具管理");
    EXPECT_TRUE(tree()->key(1).mid(1).startsWith("302010"));
}

// A command's state follows the view shown, not the path that led there: the search
// view of the tools disables the automatic run, a center has it again; closing the
// favorites leaves the search command as the view has it.
TEST_F(Window, CommandsFollowTheViewShownNotThePathThatLedThere)
{
    for (int tab = 1; tab <= 6; ++tab) {
        clickTab(2, 2);
        EXPECT_FALSE(board().isEnabled(ctl::autoRunCommand));
        clickTab(0, tab);
        EXPECT_TRUE(board().isEnabled(ctl::autoRunCommand)) << tab;
    }
    EXPECT_TRUE(board().isEnabled(ctl::searchCommand));
    userinput::click(windowdriver::control(window.get(), ctl::toolbarButtons[3]));  // favorites
    userinput::click(windowdriver::control(window.get(), ctl::favoritesClose));
    EXPECT_TRUE(board().isEnabled(ctl::searchCommand));
}

// The reference strip lies over the page's foot: the page ends above it, and a screen
// down keeps a line of the screen before in sight.
TEST_F(Window, ThePageEndsAboveTheStripAndAScreenDownKeepsALine)
{
    clickTab(0, 1);
    ASSERT_TRUE(windowdriver::clickRecord(tree(), "1012102100010001"));  // a page with references
    settle();
    QWidget* strip = windowdriver::control(window.get(), ctl::referenceStrip);
    ASSERT_TRUE(strip->isVisible());
    DocumentView* page = window->documentView();
    const int pageBottom = page->viewport()->mapTo(window.get(), QPoint(0, page->viewport()->height())).y();
    EXPECT_LE(pageBottom, strip->mapTo(window.get(), QPoint(0, 0)).y());

    page->verticalScrollBar()->setValue(0);
    userinput::click(page->viewport());
    userinput::key(window.get(), Qt::Key_PageDown);
    const int line = page->fontMetrics().lineSpacing();
    EXPECT_EQ(page->verticalScrollBar()->value(),
              std::min(page->verticalScrollBar()->maximum(), page->viewport()->height() - line));
}

// The advanced menu left open does not push the search view's list down; the window
// keeps its least size, and the page a width to read in.
TEST_F(Window, TheAdvancedMenuLeftOpenAndTheLeastSize)
{
    clickTab(0, 1);
    userinput::click(windowdriver::control(window.get(), ctl::listCommand));  // the search row, with 高级
    userinput::click(windowdriver::control(window.get(), ctl::advancedCommand));
    ASSERT_TRUE(state().advancedMenuOpen);
    clickTab(2, 2);
    EXPECT_EQ(board().top(ctl::resultList), board().top(ctl::searchBox) + board().height(ctl::searchBox) + 20);

    window->resize(200, 150);
    settle();
    EXPECT_GE(board().height(ctl::mainWindow), 3200 - 15);
    EXPECT_GT(windowdriver::control(window.get(), ctl::documentPane)->width(), 100);
}

TEST_F(Window, CoolsysIsWrittenAtClose)
{
    const QString file = testlib::sampleLibrary() + coolsys::path();
    QFile::remove(file);
    auto* combo = window->findChild<QComboBox*>(ctl::searchBox.name());
    combo->addItems({"vector", "", "指针"});
    window->close();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "\r\n" + textcodec::toGbk("vector\r\n指针\r\n"));
    EXPECT_EQ(coolsys::content({}), "\r\n");
}

// Timers tick only while they have something to do: `ctl::selectionTimer` while the splitter is
// held or the page has a selection, the ticker while the window can be seen.
TEST_F(Window, TimersRestWithNothingToDo)
{
    auto* selectionTimer = window->findChild<QTimer*>(ctl::selectionTimer.name());
    auto* tickerTimer = window->findChild<QTimer*>(ctl::tickerTimer.name());
    QWidget* splitter = window->findChild<QWidget*>(ctl::splitter.name());
    ASSERT_TRUE(splitter);
    userinput::press(splitter);
    EXPECT_TRUE(selectionTimer->isActive());
    userinput::release(splitter);
    EXPECT_FALSE(selectionTimer->isActive());

    // A selection dragged in the page, then a click that drops it.
    DocumentView* page = window->documentView();
    page->setHtml("<p>one line of the page to select</p>");
    const QRect line = page->cursorRect(QTextCursor(page->document()));
    userinput::drag(page->viewport(), line.center() + QPoint(2, 0), line.center() + QPoint(120, 0));
    ASSERT_TRUE(page->textCursor().hasSelection());
    EXPECT_TRUE(selectionTimer->isActive());
    userinput::click(page->viewport(), line.center() + QPoint(200, 0));
    ASSERT_FALSE(page->textCursor().hasSelection());
    EXPECT_FALSE(selectionTimer->isActive());

    QTest::qWait(400);  // the first page has started the ticker
    ASSERT_TRUE(tickerTimer->isActive());
    auto* ticker = window->findChild<TickerLine*>(ctl::ticker.name());
    const QString before = ticker->text();
    testclock::tick(tickerTimer);
    EXPECT_EQ(ticker->text(), Ticker::tick(before));
    window->showMinimized();
    QTest::qWait(50);
    EXPECT_FALSE(tickerTimer->isActive());
    window->showNormal();
    QTest::qWait(50);
    EXPECT_TRUE(tickerTimer->isActive());
    window->hide();
    EXPECT_FALSE(tickerTimer->isActive());
    window->show();
    EXPECT_TRUE(tickerTimer->isActive());
}

TEST_F(Window, GroupAreasHoverAndTheTicker)
{
    // The slanted bands of the logo.
    const int h = 975;
    EXPECT_EQ(tabgroups::areaAt(100, h, h), 1);
    EXPECT_EQ(tabgroups::areaAt(600, h, h), 2);
    EXPECT_EQ(tabgroups::areaAt(600, 0, h), 1);  // higher up the bands lie further right
    EXPECT_EQ(tabgroups::areaAt(1500, h, h), 3);
    EXPECT_EQ(tabgroups::areaAt(2400, h, h), 0);

    // A press on area 3 of the logo, then a click on the banner's fourth tab.
    QWidget* areas = window->findChild<QWidget*>(ctl::groupAreas.name());
    QTest::mousePress(areas, Qt::LeftButton, {}, QPoint(twips::toPx(1500), areas->height() - 2));
    EXPECT_EQ(board().picture(ctl::banner), 803);
    EXPECT_EQ(state().tabGroup, 2);
    QTest::mouseClick(window->findChild<QWidget*>(ctl::tabs[3].name()), Qt::LeftButton);
    EXPECT_EQ(board().caption(ctl::searchPanelTitle), "源码管理");

    window->tabs().selectGroup(tabgroups::groupOfArea(2));
    EXPECT_EQ(board().picture(ctl::banner), 801);
    EXPECT_EQ(state().currentTab, 1);
    EXPECT_FALSE(board().isVisible(ctl::tabHighlight));

    window->tabs().selectGroup(2);
    tabgroups::tabHover(state(), board(), 3);
    EXPECT_EQ(board().picture(ctl::tabHighlight), 953);
    EXPECT_EQ(board().left(ctl::tabHighlight), 6660 - 10);
    EXPECT_TRUE(board().isVisible(ctl::tabHighlight));
    tabgroups::resetHover(state(), board());  // the pointer moves into the tree
    EXPECT_EQ(board().picture(ctl::tabHighlight), 950);
    EXPECT_EQ(board().left(ctl::tabHighlight), 2580);
    EXPECT_EQ(board().picture(ctl::logo), 813);
    board().setPicture(ctl::tabHighlight, 0);
    tabgroups::tabHover(state(), board(), 3);  // the same tab again: nothing redrawn
    EXPECT_FALSE(state().hoverRedraw);
    EXPECT_EQ(board().picture(ctl::tabHighlight), 0);

    tabgroups::buttonHover(state(), board(), ctl::intelligentReportCommand);
    tabgroups::buttonHover(state(), board(), ctl::batchCommand);
    EXPECT_EQ(board().picture(ctl::intelligentReportCommand), 102);
    EXPECT_EQ(board().picture(ctl::batchCommand), 101);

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
    window->tabs().selectGroup(2);
    userinput::click(window->findChild<QWidget*>(ctl::tabs[1].name()));  // the query center
    ASSERT_EQ(board().caption(ctl::searchPanelTitle), "查询中心");
    auto* c14 = window->findChild<QWidget*>(ctl::batchCommand.name());
    auto* c27 = window->findChild<QWidget*>(ctl::intelligentReportCommand.name());
    userinput::moveTo(c14);
    EXPECT_EQ(board().picture(ctl::batchCommand), 101);
    userinput::moveTo(c14, c14->rect().center() + QPoint(5, 2));  // moving on over the button
    EXPECT_EQ(board().picture(ctl::batchCommand), 101);
    userinput::moveTo(c27);
    EXPECT_EQ(board().picture(ctl::batchCommand), 102);
    EXPECT_EQ(board().picture(ctl::intelligentReportCommand), 101);
    userinput::moveTo(window->documentView());  // the document pane puts it back
    EXPECT_EQ(board().picture(ctl::intelligentReportCommand), 102);

    userinput::moveTo(window->findChild<QWidget*>(ctl::tabs[3].name()));
    EXPECT_EQ(board().picture(ctl::tabHighlight), 953);
    userinput::moveTo(window->documentView());
    EXPECT_EQ(board().picture(ctl::tabHighlight), 951);  // back on the tab shown, the query center
}

TEST_F(Window, ControlsShowWhole)
{
    // The mirror boxes under the tree of group 2 show their whole captions.
    clickTab(2, 0);
    for (const ctl::Control name : {ctl::leftSearchChecks[1], ctl::rightSearchChecks[1]}) {
        auto* box = window->findChild<QCheckBox*>(name.name());
        ASSERT_TRUE(box->isVisible()) << name;
        EXPECT_LE(box->sizeHint().width(), box->width()) << name;
        EXPECT_LE(box->geometry().right(), box->parentWidget()->width()) << name;
    }
    // They share the row under the tree with the run button, side by side.
    auto right = [&](ctl::Control name) { return window->findChild<QWidget*>(name.name())->geometry().right(); };
    auto left = [&](ctl::Control name) { return window->findChild<QWidget*>(name.name())->geometry().left(); };
    ASSERT_TRUE(window->findChild<QWidget*>(ctl::autoRunCommand.name())->isVisible());
    EXPECT_LT(right(ctl::leftSearchChecks[1]), left(ctl::rightSearchChecks[1]));
    EXPECT_LT(right(ctl::rightSearchChecks[1]), left(ctl::autoRunCommand));
    auto* run = window->findChild<QPushButton*>(ctl::autoRunCommand.name());
    EXPECT_LE(right(ctl::autoRunCommand), run->parentWidget()->width());
    for (const char* caption : {"自动执行", "停止运行"})
        EXPECT_LE(run->fontMetrics().horizontalAdvance(QString::fromUtf8(caption)) + 4, run->width()) << caption;
    // The marking options of the reading toolbar take clicks, though the click areas
    // of their captions overlap them.
    auto* gradual = window->findChild<QAbstractButton*>(ctl::markOptions[1].name());
    userinput::click(gradual);
    EXPECT_TRUE(gradual->isChecked());
    EXPECT_FALSE(window->findChild<QAbstractButton*>(ctl::markOptions[0].name())->isChecked());

    // The suggestion list has its design colour &H00FFC0C0&.
    QWidget* suggestionList = window->findChild<QWidget*>(ctl::suggestionList.name());
    suggestionList->resize(200, 100);
    const QImage drawn = suggestionList->grab().toImage();
    EXPECT_EQ(QColor(drawn.pixel(100, 90)), QColor(0xC0, 0xC0, 0xFF));
}

// Panels that lie over other controls leave them whole, and their own captions too.
TEST_F(Window, PanelsLeaveTheirNeighboursAndCaptionsWhole)
{
    // The keyword panel over a page: its caption on its own background, its fields
    // clear of their captions, a name shown from its beginning.
    clickTab(0, 1);
    ASSERT_TRUE(windowdriver::clickRecord(tree(), "1012102100010001"));  // SELECT 查询与 ORDER BY 排序
    settle();
    userinput::click(window->findChild<QWidget*>(ctl::technologyKeywordsOpen.name()));
    settle();
    auto* panel = window->findChild<QGroupBox*>(ctl::keywordPanel.name());
    ASSERT_TRUE(panel->isVisible());
    QStyleOptionGroupBox option;
    option.initFrom(panel);
    option.text = panel->title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    const QRect caption = panel->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, panel);
    EXPECT_GE(caption.top(), 0);
    // The panel's edge is its top row: no band above it is left for the page to show through.
    const QImage drawn = panel->grab().toImage();
    EXPECT_EQ(QColor(drawn.pixel(panel->width() - 20, 0)), QColor(0x8a, 0x98, 0xb0));
    EXPECT_EQ(QColor(drawn.pixel(caption.right() + 6, caption.center().y() + 6)), QColor(0xf4, 0xf6, 0xfa));
    auto* nameCaption = window->findChild<QLabel*>(ctl::keywordDisplayNameCaption.name());
    auto* name = window->findChild<QLineEdit*>(ctl::keywordDisplayName.name());
    for (const char* text : {"关联技术名称：", "关联显示名称："})
        EXPECT_LE(nameCaption->fontMetrics().horizontalAdvance(QString::fromUtf8(text)), nameCaption->width()) << text;
    EXPECT_GE(name->geometry().left() - nameCaption->geometry().right(), 4);
    EXPECT_FALSE(name->text().isEmpty());
    EXPECT_EQ(name->cursorPosition(), 0);

    // The batch panel under the search panel's title.
    clickTab(2, 1);
    userinput::click(window->findChild<QWidget*>(ctl::batchCommand.name()));
    settle();
    QWidget* title = window->findChild<QWidget*>(ctl::searchPanelTitle.name());
    QWidget* batch = window->findChild<QWidget*>(ctl::batchPanel.name());
    ASSERT_TRUE(batch->isVisible());
    ASSERT_TRUE(title->isVisible());
    EXPECT_GE(batch->mapTo(window.get(), QPoint()).y(), title->mapTo(window.get(), QPoint(0, title->height())).y());

    // The report's help is one paragraph that wraps where the panel ends.
    auto* help = window->findChild<QPlainTextEdit*>(ctl::reportHelp.name());
    EXPECT_FALSE(help->toPlainText().contains('\n'));
}

TEST_F(Window, LayoutFollowsTheWindowAndTheSplitter)
{
    ControlBoard& b = board();
    // The window goes no smaller than the layout allows (to the pixel).
    b.setHeight(ctl::mainWindow, 2900);
    windowlayout::relayout(b);
    EXPECT_NEAR(b.height(ctl::mainWindow), 3200, 14);
    b.setWidth(ctl::mainWindow, 4000);
    windowlayout::relayout(b);
    EXPECT_NEAR(b.width(ctl::mainWindow), 5200, 14);

    window->resize(1280, 800);
    settle();
    const int w = b.width(ctl::mainWindow), h = b.height(ctl::mainWindow);
    EXPECT_EQ(b.width(ctl::workArea), w - 140);
    EXPECT_EQ(b.height(ctl::workArea), h - b.top(ctl::workArea) - 850);
    EXPECT_EQ(b.top(ctl::ticker), h - 800);
    EXPECT_EQ(b.width(ctl::pageView), b.width(ctl::documentPane) - 20);
    EXPECT_EQ(b.height(ctl::pageView), b.height(ctl::documentPane) - 950);
    EXPECT_EQ(b.top(ctl::companionBar), 590 + b.height(ctl::pageView));
    EXPECT_EQ(b.height(ctl::tree), b.height(ctl::leftPane) - 950);
    EXPECT_EQ(b.left(ctl::documentPane), b.left(ctl::splitter) + b.width(ctl::splitter) + 30);

    // The splitter follows the cursor and keeps 2000 twips from both edges.
    WindowState& s = state();
    const int start = b.left(ctl::splitter);
    windowlayout::splitterPressed(s, start);
    windowlayout::splitterStep(s, b, start + 1500);
    EXPECT_EQ(b.left(ctl::splitter), start + 1500);
    EXPECT_EQ(b.width(ctl::leftPane), start + 1500 - 50);
    EXPECT_EQ(b.left(ctl::documentPane), start + 1500 + b.width(ctl::splitter) + 30);
    windowlayout::splitterStep(s, b, 1000);  // far to the left: it stops 2000 from the edge
    EXPECT_EQ(b.left(ctl::splitter), 2000);
    EXPECT_EQ(b.width(ctl::leftPane), 2000 - 50);
    const int atLeft = b.left(ctl::splitter);
    windowlayout::splitterStep(s, b, 500);  // closer than 2000 to the edge: no move
    EXPECT_EQ(b.left(ctl::splitter), atLeft);
    windowlayout::splitterReleased(s);
    windowlayout::splitterStep(s, b, 5000);
    EXPECT_EQ(b.left(ctl::splitter), atLeft);

    // Dragged by the mouse to the window's left edge in one step, and to its right edge.
    for (const bool toLeft : {true, false}) {
        QWidget* splitter = window->findChild<QWidget*>(ctl::splitter.name());
        window->cursorX = [&] { return b.left(ctl::splitter); };
        userinput::press(splitter);
        window->cursorX = [&] { return toLeft ? -b.left(ctl::workArea) : b.width(ctl::mainWindow); };
        testclock::tick(window->findChild<QTimer*>(ctl::selectionTimer.name()));
        userinput::release(splitter);
        EXPECT_EQ(b.left(ctl::splitter), toLeft ? 2000 : b.width(ctl::workArea) - 2000);
        EXPECT_EQ(b.left(ctl::documentPane), b.left(ctl::splitter) + b.width(ctl::splitter) + 30);
    }

    // A left pane of 1600 twips or less keeps its inner widths; heights still follow.
    b.setWidth(ctl::leftPane, 3000);
    windowlayout::leftPaneResized(b);
    const int treeWidth = b.width(ctl::tree);
    b.setWidth(ctl::leftPane, 1500);
    b.setHeight(ctl::leftPane, 6000);
    windowlayout::leftPaneResized(b);
    EXPECT_EQ(b.width(ctl::tree), treeWidth);
    EXPECT_EQ(b.height(ctl::tree), 6000 - 950);

    // The scroller slides the result list.
    const int scroller = b.width(ctl::resultScroller);
    windowlayout::scrollerMoved(b, 300);
    EXPECT_EQ(b.left(ctl::resultList), -300);
    EXPECT_EQ(b.width(ctl::resultList), scroller + 330);
}

}  // namespace
