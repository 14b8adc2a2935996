// Clicks in the directory tree and the automatic run, on the reader fixture.

#include "data/Program.h"
#include "shell/MainWindow.h"
#include "shell/TabActions.h"
#include "shell/WidgetControlBoard.h"
#include "support/ReaderFixture.h"
#include "support/UserInput.h"
#include "support/WindowDriver.h"
#include "tree/AutoRun.h"
#include "tree/DirectoryTree.h"
#include "viewer/DocumentView.h"
#include "viewer/RecordOpener.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each test gets its own fixture and a window opened on the technology center; the window is
// declared last, so it is destroyed first, before the dialogs, launcher and fixture it was given.
class TreeRun : public ::testing::Test {
protected:
    void SetUp() override { window = windowdriver::openOnTechnologyCenter(*fx.program, dialogs, launcher); }

    DirectoryTree* tree() { return window->tree(); }
    // The key keeps its leading letter (m, l, a), and the tests compare it that way.
    QString selectedKey() { return tree()->key(tree()->selected()); }
    // The tests read this as the count of records opened so far: 0 at the start, 1 after the first
    // open, 4 after four opening steps.
    int opened() { return window->opener().history().newestRow(); }

    // An ASSERT in a void helper ends only this helper, not the test; the streamed key names the
    // node that could not be clicked.
    void click(const QString& key) { ASSERT_TRUE(windowdriver::clickNode(tree(), key)) << key.toStdString(); }

    ReaderFixture fx;
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    std::unique_ptr<MainWindow> window;
};

TEST_F(TreeRun, ClicksOpenAndToggle)
{
    click("m10121010");  // a heading with key m: opened and unfolded
    EXPECT_TRUE(tree()->isExpanded(1));
    EXPECT_EQ(window->state().singleClickOpens, true);
    EXPECT_EQ(window->state().treeRecordCode, "10121010");
    EXPECT_EQ(opened(), 1);
    EXPECT_EQ(window->state().selectedRecordCode, "m10121010");

    window->state().singleClickOpens = false;  // only toggles
    click("m10121010");
    EXPECT_FALSE(tree()->isExpanded(1));
    EXPECT_EQ(opened(), 1);
}

TEST_F(TreeRun, SearchTreeNodesNeverOpen)
{
    // The tree is replaced by one root with the search prefix "a"; nodes are numbered from 1, so
    // index 1 is that root.
    tree()->clear();
    tree()->addRoot("a101210100001", "hit", 1);
    tree()->select(1);
    click("a101210100001");
    EXPECT_EQ(opened(), 0);
    EXPECT_EQ(window->state().selectedRecordCode, "a101210100001");
}

TEST_F(TreeRun, TheRunWalksDepthFirstClimbsAndKeepsTryingAtTheEnd)
{
    AutoRun& run = window->autoRun();
    auto* stepTimer = window->findChild<QTimer*>(ctl::stepTimer.name());
    // The walk starts from the selected node, so the first step goes to its first child.
    tree()->select(1);
    run.autoRunCommandClick();
    EXPECT_TRUE(stepTimer->isActive());
    EXPECT_EQ(window->board().caption(ctl::autoRunCommand), "停止运行");
    EXPECT_TRUE(window->state().stepWalksTree);

    // These are the children of m10121010 in order; the l-prefixed child also opens a record,
    // which is why the count reaches 4.
    const QStringList walk = {"m101210100001", "m101210100002", "l101210100003", "m101210100004"};
    for (const QString& key : walk) {
        // The step is called directly instead of waiting for stepTimer, so each move is checked on
        // its own.
        run.step();
        EXPECT_EQ(selectedKey(), key);
    }
    EXPECT_EQ(opened(), 4);
    run.step();  // after the last child: the parent's next sibling, nothing opened
    EXPECT_EQ(selectedKey(), "l10121015");
    EXPECT_EQ(opened(), 4);
    run.step();
    EXPECT_EQ(selectedKey(), "l101210150001");
    EXPECT_EQ(opened(), 5);
    // Two steps past the end show that the selection stays and the timer keeps running: the run
    // does not stop itself.
    run.step();  // the end of the tree: the selection stays
    run.step();
    EXPECT_EQ(selectedKey(), "l101210150001");
    EXPECT_EQ(opened(), 5);
    EXPECT_TRUE(stepTimer->isActive());

    run.autoRunCommandClick();
    EXPECT_FALSE(stepTimer->isActive());
    EXPECT_EQ(window->board().caption(ctl::autoRunCommand), "自动执行");
}

TEST_F(TreeRun, ATabClickOrATreeClickStopsTheRunAndAnEmptyTreeDoesNotStartIt)
{
    AutoRun& run = window->autoRun();
    auto* stepTimer = window->findChild<QTimer*>(ctl::stepTimer.name());
    run.autoRunCommandClick();
    ASSERT_TRUE(stepTimer->isActive());
    click("l10121015");
    EXPECT_FALSE(stepTimer->isActive());
    EXPECT_EQ(window->board().caption(ctl::autoRunCommand), "自动执行");

    window->tabs().clickTab(3);  // the examples center has no rows here: the tree is emptied
    // Processing events lets the queued tab work finish before the tree is counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(tree()->count(), 0);
    // With an empty tree the command leaves the timer stopped and the window enabled.
    run.autoRunCommandClick();
    EXPECT_FALSE(stepTimer->isActive());
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(TreeRun, AFailingTabStatementLeavesTheWindowUsableAndIsTold)
{
    // The table the tab's statement reads is dropped, so the click must fail without disabling the
    // window.
    auto content = Database::open(fx.root() + datafiles::content().path, fx.lib.keys().main);
    content->execute("drop table ymzx");
    window->tabs().selectGroup(2);
    // Capture starts before the click and ends after it, so only this click's output is searched
    // for the table name.
    testing::internal::CaptureStderr();
    window->tabs().clickTab(3);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(window->isEnabled());
    EXPECT_NE(told.find("ymzx"), std::string::npos) << told;  // the statement's error, on standard error
}

TEST_F(TreeRun, AFailingStepOfTheRunClimbs)
{
    AutoRun& run = window->autoRun();
    tree()->select(tree()->byKey("m101210100001"));
    // The records can no longer be read: opening the next node fails.
    auto content = Database::open(fx.root() + datafiles::content().path, fx.lib.keys().main);
    // Renaming the table makes every read of jszx fail, so the step cannot open its next node.
    content->execute("alter table jszx rename to jszx_gone");
    testing::internal::CaptureStderr();
    run.step();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(selectedKey(), "l10121015");  // the parent's next sibling, as after a last child
    EXPECT_NE(told.find("jszx"), std::string::npos) << told;
}

TEST_F(TreeRun, APressInTheTreeRemovesTheRelatedLinks)
{
    QWidget* strip = window->findChild<QWidget*>(ctl::referenceStrip.name());
    // Extra labels are named as elements 1 to 3; the press must delete these while only hiding
    // element 0.
    for (int i = 1; i <= 3; ++i)
        (new QLabel(QString("link %1").arg(i), strip))->setObjectName(ctl::referenceLinks[i].name());
    QWidget* first = window->findChild<QWidget*>(ctl::referenceLinks[0].name());
    first->show();
    click("l10121015");
    // Deferred deletions run only here; without this, findChild would still find the labels.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first->isHidden());
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(window->findChild<QWidget*>(ctl::referenceLinks[i].name()), nullptr) << i;
}

}  // namespace
