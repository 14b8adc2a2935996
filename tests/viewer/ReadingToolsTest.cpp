// The reading tools in the main window, driven as a reader drives them: the toolbar's
// buttons and hover, the marking styles, auto-scroll, the copy guards, the bookmark
// and the companion bar's first two buttons. Timers tick on the test's clock.

#include "common/TextCodec.h"
#include "companion/CompanionBar.h"
#include "data/Program.h"
#include "shell/MainWindow.h"
#include "shell/TabActions.h"
#include "shell/WidgetControlBoard.h"
#include "support/ReaderFixture.h"
#include "support/UserInput.h"
#include "support/WindowDriver.h"
#include "tree/DirectoryTree.h"
#include "viewer/Bookmark.h"
#include "viewer/CopyGuards.h"
#include "viewer/DocumentView.h"
#include "viewer/MarkPass.h"
#include "viewer/ReadingTools.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class ReadingToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QGuiApplication::clipboard()->clear();
        window = windowdriver::openOnTechnologyCenter(*fx.program, dialogs, launcher);
    }

    void settle() { windowdriver::settle(); }

    template <typename T = QWidget> T* child(ctl::Control c) const { return windowdriver::control<T>(window.get(), c); }

    ControlBoard& board() { return window->board(); }
    WindowState& state() { return window->state(); }
    DocumentView* page() { return window->documentView(); }
    QTimer* timer(ctl::Control name) { return child<QTimer>(name); }

    // The reader unfolds the way to the node and clicks it; the page loads.
    void clickNode(const QString& key)
    {
        QSignalSpy loaded(page(), &DocumentView::documentComplete);
        ASSERT_TRUE(windowdriver::clickNode(window->tree(), key)) << key.toStdString();
        if (loaded.isEmpty())
            loaded.wait(1000);
        settle();
    }

    void toolbar(int button) { userinput::click(child(ctl::toolbarButtons[button])); }

    // The page's text runs with the given background colour.
    QStringList marked(const QColor& colour)
    {
        QStringList runs;
        for (QTextBlock b = page()->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().background().color() == colour
                    && it.fragment().charFormat().background().style() != Qt::NoBrush)
                    runs << it.fragment().text();
        return runs;
    }

    // A long page for record 101210150001 (folder cpp101).
    void writeLongPage(int paragraphs)
    {
        QByteArray html = "<html><head><meta charset=\"gbk\"></head><body>\r\n";
        for (int i = 0; i < paragraphs; ++i)
            html += "<p>line " + QByteArray::number(i) + " of a long page</p>\r\n";
        html += "</body></html>\r\n";
        QFile f(fx.contentPath("cpp101/101210150001.htm"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(html);
    }

    ReaderFixture fx;
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    std::unique_ptr<MainWindow> window;
};

TEST_F(ReadingToolsTest, BackForwardPageTopSwitchAndNotesFromTheToolbar)
{
    clickNode("m101210100001");
    clickNode("m101210100002");
    toolbar(0);  // 后退
    EXPECT_TRUE(page()->location().endsWith("101210100001.htm"));
    toolbar(1);  // 前进
    EXPECT_TRUE(page()->location().endsWith("101210100002.htm"));

    writeLongPage(300);
    clickNode("l101210150001");
    page()->verticalScrollBar()->setValue(400);
    toolbar(6);  // 页首
    EXPECT_EQ(page()->verticalScrollBar()->value(), 0);

    ControlBoard& b = board();
    toolbar(7);  // 切换: the document takes the whole content frame
    EXPECT_EQ(b.left(ctl::documentPane), 0);
    EXPECT_EQ(b.width(ctl::documentPane), b.width(ctl::workArea));
    EXPECT_FALSE(b.isVisible(ctl::leftPane));
    EXPECT_FALSE(b.isVisible(ctl::splitter));
    toolbar(7);  // and back right of the splitter
    EXPECT_EQ(b.left(ctl::documentPane), b.left(ctl::splitter) + b.width(ctl::splitter) + 30);
    EXPECT_EQ(b.width(ctl::documentPane), b.width(ctl::mainWindow) - 175 - b.left(ctl::documentPane) - 30);
    EXPECT_TRUE(b.isVisible(ctl::leftPane));

    toolbar(5);  // 心得: the notes panel under its button, twice at the same place
    ASSERT_TRUE(child(ctl::notesPanel)->isVisible());
    const int top = b.top(ctl::workArea) + b.top(ctl::toolbarButtons[5]) + b.height(ctl::toolbarButtons[5]);
    const int left = b.left(ctl::workArea) + b.left(ctl::documentPane) + b.left(ctl::toolbarButtons[5])
        - b.width(ctl::notesPanel) / 2 + 400;
    EXPECT_EQ(b.top(ctl::notesPanel), top);
    EXPECT_EQ(b.left(ctl::notesPanel), left);
    toolbar(5);
    EXPECT_TRUE(child(ctl::notesPanel)->isVisible());
    EXPECT_EQ(b.top(ctl::notesPanel), top);
    toolbar(0);  // every button first closes the panels
    EXPECT_FALSE(child(ctl::notesPanel)->isVisible());
}

TEST_F(ReadingToolsTest, FindMarksInTheColoursOfTheCycle)
{
    const QStringList expected = {"green", "blue", "Yellow", "Magenta", "Cyan", "lightskyblue", "coral", "plum",
                                  "peru",  "Gray", "lime",   "lime",    "lime", "lime",         "lime"};
    for (int step = 1; step <= 15; ++step)
        EXPECT_EQ(ReadingTools::findColour(step), "<span style='background:" + expected[step - 1] + "'>") << step;

    clickNode("m101210100001");
    dialogs.queueInput("Select");
    toolbar(4);  // 搜索
    EXPECT_EQ(state().findColourIndex, 1);
    // The page's own "SELECT", the "select" of "selected" and the last "select", in green.
    EXPECT_EQ(marked(QColor("green")), (QStringList{"SELECT", "select", "select"}));

    dialogs.queueReject();  // cancelled: nothing happens
    toolbar(4);
    EXPECT_EQ(state().findColourIndex, 1);
    for (int i = 2; i <= 16; ++i) {
        dialogs.queueInput("zzz");  // not in the page: the step advances all the same
        toolbar(4);
    }
    EXPECT_EQ(state().findColourIndex, 1);  // the sixteenth find is green again
}

TEST_F(ReadingToolsTest, HoverAndPressFeedback)
{
    ControlBoard& b = board();
    QWidget* area = child(ctl::toolbarButtons[3]);
    userinput::moveTo(area);
    EXPECT_TRUE(b.isVisible(ctl::toolbarHoverBox));
    EXPECT_EQ(b.left(ctl::toolbarHoverBox), b.left(ctl::toolbarButtons[3]));
    EXPECT_EQ(b.foreColor(ctl::toolbarCaptions[3]), QColor(0x1A, 0x10, 0x4E));
    EXPECT_TRUE(b.isVisible(ctl::toolbarHoverIcons[3]));
    userinput::moveTo(child(ctl::toolbarButtons[6]));
    EXPECT_EQ(b.foreColor(ctl::toolbarCaptions[3]), QColor(Qt::white));
    EXPECT_FALSE(b.isVisible(ctl::toolbarHoverIcons[3]));
    EXPECT_TRUE(b.isVisible(ctl::toolbarHoverIcons[6]));

    userinput::press(area);
    EXPECT_EQ(b.backColor(ctl::toolbarHoverBox), QColor(0x40, 0x40, 0x40));
    userinput::release(area);
    EXPECT_NE(b.backColor(ctl::toolbarHoverBox), QColor(0x40, 0x40, 0x40));

    QWidget* strip = child(ctl::readingToolbar);
    userinput::moveTo(strip, QPoint(strip->width() - 5, 5));  // the strip's bare background
    EXPECT_FALSE(b.isVisible(ctl::toolbarHoverBox));
    EXPECT_FALSE(b.isVisible(ctl::toolbarHoverIcons[6]));
    EXPECT_EQ(b.foreColor(ctl::toolbarCaptions[6]), QColor(Qt::white));
}

TEST_F(ReadingToolsTest, TheMarkPassInEachStyle)
{
    // The keyword of a search, then the directory again and a page with it.
    userinput::click(child(ctl::listCommand));
    userinput::click(child(ctl::searchBox));
    userinput::type(window.get(), "select");
    userinput::key(window.get(), Qt::Key_Return);
    userinput::click(child(ctl::treeCommand));
    clickNode("m101210100001");
    testclock::tick(timer(ctl::markTimer));
    EXPECT_EQ(marked(Qt::red), (QStringList{"SELECT", "select", "select"}));  // as the page writes them
    EXPECT_FALSE(timer(ctl::markTimer)->isActive());
    EXPECT_TRUE(page()->isVisible());

    // No style: the pass waits, armed; a style chosen later marks at the next tick.
    userinput::click(child(ctl::markOptionAreas[0]));  // the quick style's caption clears it
    EXPECT_EQ(markstyle::current(board()), MarkMode::None);
    clickNode("m101210100001");
    testclock::tick(timer(ctl::markTimer), 3);
    EXPECT_EQ(marked(Qt::red), QStringList{});
    EXPECT_TRUE(timer(ctl::markTimer)->isActive());
    userinput::click(child(ctl::markOptions[1]));  // gradual
    EXPECT_EQ(markstyle::current(board()), MarkMode::Gradual);
    testclock::tick(timer(ctl::markTimer));
    EXPECT_EQ(marked(Qt::red).size(), 3);
    userinput::click(child(ctl::markOptionAreas[0]));  // the caption of the other style selects it
    EXPECT_EQ(markstyle::current(board()), MarkMode::Quick);
    userinput::click(child(ctl::markOptions[0]));  // a click on the selected option keeps it
    EXPECT_EQ(markstyle::current(board()), MarkMode::Quick);

    // A tab switch clears the keyword: nothing more is marked.
    userinput::click(child(ctl::tabs[1]));
    clickNode("m101210100001");
    testclock::tick(timer(ctl::markTimer));
    EXPECT_EQ(marked(Qt::red), QStringList{});
}

TEST_F(ReadingToolsTest, AutoScrollGrowsItsStepAndStopsByThePagesSize)
{
    writeLongPage(300);
    QTimer* stepTimer = timer(ctl::stepTimer);
    userinput::click(child(ctl::autoScrollCheck));
    EXPECT_FALSE(state().stepWalksTree);
    EXPECT_TRUE(stepTimer->isActive());

    clickNode("l101210150001");  // the page opened by the tree scrolls from the start
    EXPECT_EQ(state().autoScrollStep, 0);
    EXPECT_TRUE(stepTimer->isActive());
    const int elements = page()->elementCount();
    ASSERT_GT(elements, 100);
    testclock::tick(stepTimer);
    EXPECT_EQ(state().autoScrollStep, 30);
    EXPECT_EQ(page()->verticalScrollBar()->value(), std::min(30, page()->verticalScrollBar()->maximum()));
    testclock::tick(stepTimer);
    EXPECT_EQ(state().autoScrollStep, 60);
    int ticks = 2;
    while (stepTimer->isActive() && ticks < 1000) {
        testclock::tick(stepTimer);
        ++ticks;
    }
    EXPECT_GT(state().autoScrollStep, 2 * elements);
    EXPECT_LE(state().autoScrollStep - 30, 2 * elements);  // it stopped at the first step past the end

    clickNode("m101210100002");  // a short page does not move
    const int position = page()->verticalScrollBar()->value();
    testclock::tick(stepTimer);
    EXPECT_FALSE(stepTimer->isActive());
    EXPECT_EQ(page()->verticalScrollBar()->value(), position);

    userinput::click(child(ctl::autoScrollCaption));  // the caption clears the box
    EXPECT_FALSE(board().isChecked(ctl::autoScrollCheck));
    EXPECT_TRUE(state().stepWalksTree);
    EXPECT_FALSE(stepTimer->isActive());
}

TEST_F(ReadingToolsTest, SourceViewAndCopy)
{
    clickNode("m101210100001");
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("before");
    dialogs.clearShown();
    toolbar(2);  // 复制 without the source view
    EXPECT_EQ(dialogs.lastShown(), ReadingTools::copyMessage());
    EXPECT_EQ(clipboard->text(), "before");

    userinput::click(child(ctl::companionButtons[1]));  // the source as plain text in the page's place
    auto* sourceText = child<QPlainTextEdit>(ctl::sourceText);
    EXPECT_TRUE(sourceText->isVisible());
    EXPECT_FALSE(page()->isVisible());
    EXPECT_EQ(sourceText->geometry(), page()->geometry());
    EXPECT_TRUE(sourceText->toPlainText().contains("int* p = &x;"));
    EXPECT_TRUE(sourceText->toPlainText().contains(QString::fromUtf8("*p = 2; // 修改 x")));

    userinput::click(sourceText);
    userinput::key(window.get(), Qt::Key_A, Qt::ControlModifier);
    toolbar(2);
    EXPECT_EQ(clipboard->text(), sourceText->toPlainText());
    // The clipboard guard spares what "复制" put there, though its lines are in the page.
    testclock::tick(timer(ctl::tickerTimer));
    EXPECT_EQ(clipboard->text(), sourceText->toPlainText());

    userinput::click(child(ctl::companionButtons[0]));  // the page again
    EXPECT_TRUE(page()->isVisible());
    EXPECT_FALSE(sourceText->isVisible());

    clickNode("m101210100002");  // a page without source: the button does nothing
    EXPECT_FALSE(child<QAbstractButton>(ctl::companionButtons[1])->isEnabled());
}

TEST_F(ReadingToolsTest, GuardsUndoMultiLineCopiesOutOfThePage)
{
    clickNode("m101210100001");
    QClipboard* clipboard = QGuiApplication::clipboard();
    QTextDocument* doc = page()->document();
    auto placeOf = [&](const QString& text, int offset) {
        QTextCursor c = doc->find(text);
        c.setPosition(c.selectionStart() + offset);
        return page()->cursorRect(c).center();
    };

    // One line selected with the mouse and copied stays.
    userinput::drag(page()->viewport(), placeOf(QString::fromUtf8("指针保存地址"), 0),
                    placeOf(QString::fromUtf8("指针保存地址"), 4));
    dialogs.clearShown();
    testclock::tick(timer(ctl::selectionTimer));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_FALSE(page()->selectionText().isEmpty());
    userinput::key(window.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QString::fromUtf8("指针保存"));
    testclock::tick(timer(ctl::tickerTimer));
    EXPECT_EQ(clipboard->text(), QString::fromUtf8("指针保存"));

    // Two lines: told, the selection emptied, the clipboard cleared. (A press inside
    // the selection would drag it: the reader clicks elsewhere first.)
    userinput::click(page()->viewport(), placeOf("SELECT", 2));
    userinput::drag(page()->viewport(), placeOf(QString::fromUtf8("指针保存地址"), 0), placeOf("x = 2", 3));
    ASSERT_TRUE(copyguards::multiline(page()->selectionText()));
    userinput::key(window.get(), Qt::Key_C, Qt::ControlModifier);
    testclock::tick(timer(ctl::selectionTimer));
    EXPECT_EQ(dialogs.lastShown(), copyguards::selectionMessage());
    EXPECT_TRUE(page()->selectionText().isEmpty());
    EXPECT_TRUE(clipboard->text().isEmpty());

    // Multi-line text on the clipboard: gone when its first line is in the page, kept
    // when it is not.
    clipboard->setText(QString::fromUtf8("\n指针保存地址\nsomething else\n"));
    testclock::tick(timer(ctl::tickerTimer));
    EXPECT_TRUE(clipboard->text().isEmpty());
    clipboard->setText("not on this page\nat all");
    testclock::tick(timer(ctl::tickerTimer), 2);
    EXPECT_EQ(clipboard->text(), "not on this page\nat all");
}

TEST_F(ReadingToolsTest, TheBookmarkRoundTrip)
{
    const QString file = fx.root() + Bookmark::path();
    QFile::remove(file);
    clickNode("m101210100002");
    dialogs.clearShown();
    toolbar(8);  // no bookmark file: nothing happens
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_FALSE(QFile::exists(file));

    auto write = [&](const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    auto content = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    write("no bookmark yet\r\n");  // as installed

    clickNode("l101210150001");  // a node whose key is not "m"
    toolbar(8);
    EXPECT_EQ(dialogs.lastShown(), QString::fromUtf8("无法建立书签，请选择指定内容"));
    EXPECT_EQ(content(), "no bookmark yet\r\n");

    clickNode("m101210100002");
    dialogs.queueAccept();
    toolbar(8);
    EXPECT_EQ(dialogs.lastShown(), QString::fromUtf8("您想创建书签，方便继续学习吗？"));
    EXPECT_EQ(content(), "0\r\n1\r\n10121010101210100002\r\n");

    // Elsewhere, the bookmark brings the reader back: group, tab, node and record.
    userinput::click(child(ctl::groupAreas), QPoint(5, child(ctl::groupAreas)->height() - 3));  // the study group
    ASSERT_EQ(state().tabGroup, 1);
    dialogs.queueAccept();  // "yes": read it
    toolbar(8);
    EXPECT_TRUE(dialogs.lastShown().startsWith(QString::fromUtf8("读取标签，请选择“yes”按钮\u3000\r\n\r\n")));
    EXPECT_EQ(state().tabGroup, 0);
    EXPECT_EQ(state().currentTab, 1);
    DirectoryTree* tree = window->tree();
    EXPECT_EQ(tree->key(tree->selected()), "m101210100002");
    EXPECT_TRUE(page()->location().endsWith("101210100002.htm"));

    // "no": a new bookmark replaces it.
    clickNode("m101210100001");
    dialogs.queueReject();
    toolbar(8);
    EXPECT_EQ(dialogs.lastShown(), QString::fromUtf8("书签已建立"));
    EXPECT_EQ(content(), "0\r\n1\r\n10121010101210100001\r\n");

    // A bookmark whose parent is not in the tree does nothing.
    write("0\r\n1\r\n99999999999999999999\r\n");
    clickNode("m101210100002");
    dialogs.queueAccept();
    dialogs.clearShown();
    toolbar(8);
    EXPECT_EQ(tree->key(tree->selected()), "m10121010");  // the tab was shown again; no node chosen
    EXPECT_EQ(dialogs.shown().size(), 1);                 // only the question

    const auto [parent, record] = Bookmark::split("101210151234567890123456");
    EXPECT_EQ(parent, "1012101512");
    EXPECT_EQ(record, "34567890123456");
}

// The start view is the study directory of group "1": a bookmark made there, before
// any tab was clicked, brings that directory and record back.
TEST_F(ReadingToolsTest, ABookmarkFromTheStartViewRecordsWhatIsShown)
{
    window.reset();
    window = std::make_unique<MainWindow>(*fx.program, dialogs, launcher);
    window->resize(1200, 800);
    window->show();
    settle();
    const QString file = fx.root() + Bookmark::path();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("no bookmark yet\r\n");
    }
    clickNode("m2051011100010001");
    dialogs.queueAccept();
    toolbar(8);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "1\r\n0\r\n2051011100012051011100010001\r\n");
    f.close();

    window->tabs().selectGroup(0);  // elsewhere: the technology center
    settle();
    dialogs.queueAccept();  // "yes": read it
    toolbar(8);
    EXPECT_EQ(state().tabGroup, 1);
    EXPECT_EQ(state().currentTab, 0);
    EXPECT_EQ(state().currentTable, "study");
    DirectoryTree* tree = window->tree();
    EXPECT_EQ(tree->key(tree->selected()), "m2051011100010001");
    EXPECT_TRUE(page()->location().endsWith("2051011100010001.htm"));
}

}  // namespace
