// The window from the keyboard: every key goes to the window as the window system
// delivers it, so the shortcuts, the focus widget's own keys and every filter on the
// way take part.

#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/Program.h"
#include "links/RelatedReferences.h"
#include "search/ProgressOverlay.h"
#include "shell/KeyboardWiring.h"
#include "shell/MainWindow.h"
#include "shell/TabActions.h"
#include "shell/WidgetControlBoard.h"
#include "support/ReaderFixture.h"
#include "support/UserInput.h"
#include "support/WindowDriver.h"
#include "tree/DirectoryTree.h"
#include "viewer/DocumentView.h"
#include "viewer/TextSize.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include "common/RowList.h"
#include <gtest/gtest.h>

namespace {

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(textsize::defaultPath());
        window = windowdriver::openOnTechnologyCenter(*fx.program, dialogs, launcher);
        QApplication::setActiveWindow(window.get());
        settle();
    }

    void settle() { windowdriver::settle(); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { userinput::key(window.get(), k, m); }
    template <typename T = QWidget> T* child(ctl::Control c) const { return windowdriver::control<T>(window.get(), c); }
    QWidget* focus() const { return QApplication::focusWidget(); }
    // The control that has the focus, or holds the widget that has it.
    bool focusIn(ctl::Control name) const
    {
        const QWidget* w = child(name);
        return w && focus() && (focus() == w || w->isAncestorOf(focus()));
    }
    QString shown() { return window->state().shownRecordCode; }
    void waitForPage()
    {
        QSignalSpy loaded(window->documentView(), &DocumentView::documentComplete);
        loaded.wait(300);
        settle();
    }
    void openNode(const QString& code)
    {
        ASSERT_TRUE(windowdriver::clickRecord(window->tree(), code)) << code.toStdString();
        waitForPage();
    }
    // Tab from control to control until `name` has the focus.
    void tabTo(ctl::Control name)
    {
        for (int i = 0; i < 120 && !focusIn(name); ++i)
            key(Qt::Key_Tab);
        ASSERT_TRUE(focusIn(name)) << name;
    }
    // The size of the page's first text that has one of its own or the document's.
    double pageTextSize()
    {
        DocumentView* page = window->documentView();
        const QTextCharFormat f = page->document()->begin().begin().fragment().charFormat();
        return f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize()
                                                         : page->document()->defaultFont().pointSizeF();
    }

    ReaderFixture fx;
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    std::unique_ptr<MainWindow> window;
};

TEST_F(Keyboard, SearchFromTheKeyboardAlone)
{
    key(Qt::Key_L, Qt::ControlModifier);
    auto* box = child<QComboBox>(ctl::searchBox);
    ASSERT_TRUE(focusIn(ctl::searchBox));
    userinput::type(window.get(), "zz");
    key(Qt::Key_F3);  // back to the box: what was typed is selected, so typing replaces it
    EXPECT_TRUE(focusIn(ctl::searchBox));
    EXPECT_EQ(box->lineEdit()->selectedText(), "zz");
    box->setEditText(QString::fromUtf8("指针"));  // a Chinese input method commits whole words

    key(Qt::Key_Return);
    auto* results = child<RowList>(ctl::resultList);
    ASSERT_TRUE(results->isVisible());
    ASSERT_GE(results->count(), 1);

    key(Qt::Key_Down);
    EXPECT_TRUE(focusIn(ctl::resultList));
    EXPECT_EQ(results->currentRow(), 0);
    const QString expected = resultrecords::at(window->state().results, 0).code;
    key(Qt::Key_Return);
    waitForPage();
    EXPECT_EQ(shown(), expected);
}

TEST_F(Keyboard, FromTheStudyTracksTheSearchKeysBringTheTechnologyCentersBox)
{
    window->tabs().selectGroup(1);
    window->tabs().clickTab(0);
    ASSERT_FALSE(child(ctl::searchBox)->isVisible());
    key(Qt::Key_F3);
    EXPECT_TRUE(focusIn(ctl::searchBox));
    EXPECT_EQ(window->state().currentTable, "[@content].jszx");
}

TEST_F(Keyboard, TheTreeMovesWithArrowsAndOpensWithEnterOrSpace)
{
    openNode("10121010");  // a heading: the reader is in the tree
    DirectoryTree* tree = window->tree();
    ASSERT_TRUE(focusIn(ctl::tree));
    tree->setExpanded(tree->byKey("m10121010"), true);
    key(Qt::Key_Down);
    EXPECT_EQ(tree->key(tree->selected()).mid(1), "101210100001");
    EXPECT_NE(shown(), "101210100001") << "moving opens nothing";
    key(Qt::Key_Return);
    waitForPage();
    EXPECT_EQ(shown(), "101210100001");
    key(Qt::Key_Down);
    key(Qt::Key_Space);
    waitForPage();
    EXPECT_EQ(shown(), "101210100002");
}

TEST_F(Keyboard, BackAndForwardWithAlt)
{
    openNode("101210100001");
    openNode("101210100002");
    key(Qt::Key_Left, Qt::AltModifier);
    waitForPage();
    EXPECT_EQ(shown(), "101210100001");
    key(Qt::Key_Right, Qt::AltModifier);
    waitForPage();
    EXPECT_EQ(shown(), "101210100002");
}

TEST_F(Keyboard, EscapeClosesWhatIsOpenOneAtATime)
{
    openNode("101210100001");
    // The keyword panel closes, as its 隐藏 does (its 关闭 only folds it).
    userinput::click(child(ctl::technologyKeywordsOpen));
    ASSERT_TRUE(window->board().isVisible(ctl::keywordPanel));
    key(Qt::Key_Escape);
    EXPECT_FALSE(window->board().isVisible(ctl::keywordPanel));
    EXPECT_TRUE(window->board().isEnabled(ctl::technologyKeywordsOpen));  // and can be opened again

    key(Qt::Key_L, Qt::ControlModifier);  // the search view, with its advanced menu
    userinput::click(child(ctl::advancedCommand));
    userinput::click(child(ctl::toolbarButtons[3]));  // 收藏: the favorites panel
    ASSERT_TRUE(window->board().isVisible(ctl::favoritesPanel));
    ASSERT_TRUE(window->board().isVisible(ctl::advancedMenuFrames[0]));
    key(Qt::Key_Escape);
    EXPECT_FALSE(window->board().isVisible(ctl::favoritesPanel));
    EXPECT_TRUE(window->board().isVisible(ctl::advancedMenuFrames[0]));
    key(Qt::Key_Escape);
    EXPECT_FALSE(window->board().isVisible(ctl::advancedMenuFrames[0]));
    key(Qt::Key_Escape);  // nothing left: nothing happens
    EXPECT_EQ(shown(), "101210100001");

    // A running report's overlay: Escape is its cancel.
    auto* overlay = child<ProgressOverlay>(ctl::progressOverlay);
    QSignalSpy cancelled(overlay, &ProgressOverlay::cancelRequested);
    progress::show(window->board());
    key(Qt::Key_Escape);
    EXPECT_EQ(cancelled.count(), 1);
}

TEST_F(Keyboard, FavoriteBookmarkFindAndHelp)
{
    fx.lib.create(datafiles::favorites())->execute("create table cellection (cellname text, name text, xxbh text)");
    openNode("101210100001");
    dialogs.queueInput(QString::fromUtf8("键盘收藏"));
    key(Qt::Key_D, Qt::ControlModifier);
    const QueryResult kept = fx.program->mainConnection().query(
        Statement("select cellname from cellection where xxbh = ?", {"101210100001"}).on(datafiles::favorites()));
    ASSERT_EQ(kept.rows.size(), 1u);
    EXPECT_EQ(kept.rows.front().value(0).toString(), QString::fromUtf8("键盘收藏"));

    dialogs.clearShown();
    dialogs.queueInput(QString::fromUtf8("ｓｅｌｅｃｔ"));  // as a Chinese input method types it
    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(dialogs.shown().value(0), QString::fromUtf8("请输入要查询的内容"));
    int marked = 0;
    for (QTextBlock b = window->documentView()->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            marked += it.fragment().charFormat().background().style() != Qt::NoBrush ? 1 : 0;
    EXPECT_EQ(marked, 3);  // "SELECT", "select" in "selected", "select"

    dialogs.clearShown();
    key(Qt::Key_F1);
    EXPECT_TRUE(dialogs.lastShown().contains("Ctrl+B")) << dialogs.lastShown().toStdString();
    // The list is a table of two columns, a row for each shortcut: its columns line up.
    QTextDocument help;
    help.setHtml(dialogs.lastShown());
    QTextTable* table = nullptr;
    for (QTextFrame* f : help.rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable*>(f);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), int(KeyboardWiring::shortcuts().size()));
    EXPECT_EQ(table->columns(), 2);
}

TEST_F(Keyboard, ATextBoxKeepsTheKeysItNeeds)
{
    openNode("101210100001");
    DocumentView* page = window->documentView();
    page->setHtml("<p>" + QString("行<br>").repeated(400) + "</p>");
    key(Qt::Key_L, Qt::ControlModifier);
    auto* box = child<QComboBox>(ctl::searchBox);
    box->setEditText("abc");
    box->lineEdit()->setCursorPosition(0);
    key(Qt::Key_End);
    EXPECT_EQ(box->lineEdit()->cursorPosition(), 3) << "End stays in the box";
    EXPECT_EQ(page->verticalScrollBar()->value(), 0);
    userinput::type(window.get(), "d");  // letters are text, never a shortcut
    EXPECT_EQ(box->currentText(), "abcd");
}

TEST_F(Keyboard, PageKeysScrollThePageAndTheTextSizeIsKept)
{
    openNode("101210100001");
    userinput::click(child(ctl::tabs[1]));  // a tab: the focus is on no box or list
    DocumentView* page = window->documentView();
    page->setHtml("<p>" + QString("行<br>").repeated(400) + "</p>");
    settle();
    ASSERT_TRUE(focus() == nullptr || !focus()->inherits("QAbstractItemView")) << focus()->objectName().toStdString();
    QScrollBar* bar = page->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    key(Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    key(Qt::Key_PageUp);
    EXPECT_LT(bar->value(), bar->maximum());
    key(Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);

    openNode("101210100001");
    const double own = pageTextSize();
    key(Qt::Key_Equal, Qt::ControlModifier);
    key(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);  // "+" as Shift and "=" give it
    EXPECT_NEAR(pageTextSize(), own * 1.21, 0.05);
    EXPECT_EQ(textsize::load(textsize::defaultPath()), 2);

    // The next start shows pages at the size chosen.
    window.reset();
    window = windowdriver::openOnTechnologyCenter(*fx.program, dialogs, launcher);
    QApplication::setActiveWindow(window.get());
    openNode("101210100001");
    EXPECT_NEAR(pageTextSize(), own * 1.21, 0.05);
    key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_NEAR(pageTextSize(), own, 0.01);
    EXPECT_EQ(textsize::load(textsize::defaultPath()), 0);
}

TEST_F(Keyboard, TabGoesThroughTheLeftPaneThenThePage)
{
    openNode("101210100001");  // the reader is in the tree
    QWidget* left = child(ctl::leftPane);
    QWidget* right = child(ctl::documentPane);
    QWidget* first = focus();
    ASSERT_NE(first, nullptr);
    // Once round the window: the left pane, the document pane, then the top edge.
    QStringList order;
    std::vector<int> regions;
    for (int i = 0; i < 60; ++i) {
        QWidget* f = focus();
        ASSERT_NE(f, nullptr);
        order << f->objectName();
        regions.push_back(left->isAncestorOf(f) ? 1 : right->isAncestorOf(f) ? 2 : 3);
        key(Qt::Key_Tab);
        if (focus() == first)
            break;
    }
    ASSERT_EQ(focus(), first) << order.join(' ').toStdString();
    int turns = 0;  // the order steps back once, from the top edge to the left pane
    for (size_t i = 0; i < regions.size(); ++i)
        turns += regions[i] > regions[(i + 1) % regions.size()];
    EXPECT_EQ(turns, 1) << order.join(' ').toStdString();
    // Every control a reader clicks: the tabs, the logo's group areas, the toolbar's
    // buttons, the companion buttons and the strip's links among them.
    std::vector<ctl::Control> stops = {ctl::treeCommand, ctl::tree, ctl::pageView, ctl::groupAreas,
                                       ctl::auxiliaryBarToggle};
    for (int i = 0; i < 8; ++i)
        stops.push_back(ctl::tabs[i]);
    for (int i = 0; i < 9; ++i)
        stops.push_back(ctl::toolbarButtons[i]);
    for (int i = 0; i < 6; ++i)
        if (child(ctl::companionButtons[i])->isEnabled())
            stops.push_back(ctl::companionButtons[i]);
    for (int i = 0; i < window->related().linkCount(); ++i)
        if (child(ctl::referenceLinks[i])->isVisible())
            stops.push_back(ctl::referenceLinks[i]);
    for (const ctl::Control name : stops)
        EXPECT_TRUE(order.contains(name.name())) << name << ": " << order.join(' ').toStdString();
    // Shift+Tab retraces the way.
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focus()->objectName(), order.value(1));
}

// Controls drawn as pictures are pressed from the keyboard as with the mouse: a tab,
// an area of the logo (the arrow keys choose it), a toolbar button, a companion button.
TEST_F(Keyboard, PictureControlsArePressedFromTheKeyboard)
{
    openNode("101210100001");
    tabTo(ctl::tabs[3]);  // 实例中心
    key(Qt::Key_Space);
    settle();
    EXPECT_EQ(window->board().caption(ctl::searchPanelTitle), "实例中心");

    tabTo(ctl::groupAreas);  // the first area: 课堂
    key(Qt::Key_Right);
    key(Qt::Key_Right);  // the third: 工具
    key(Qt::Key_Return);
    settle();
    EXPECT_EQ(window->state().tabGroup, 2);

    window->tabs().selectGroup(0);
    openNode("101210100001");
    tabTo(ctl::toolbarButtons[3]);  // 收藏
    key(Qt::Key_Space);
    settle();
    EXPECT_TRUE(window->board().isVisible(ctl::favoritesPanel));
    key(Qt::Key_Escape);

    tabTo(ctl::companionButtons[1]);  // the page's source code
    key(Qt::Key_Space);
    settle();
    EXPECT_TRUE(child(ctl::sourceText)->isVisible());
}

}  // namespace
