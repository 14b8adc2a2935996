// The related-reference strip and the example list, filled when the reader opens a
// record, on the sample library.

#include "data/Program.h"
#include "links/LinkStore.h"
#include "links/RelatedReferences.h"
#include "shell/MainWindow.h"
#include "shell/WidgetControlBoard.h"
#include "support/ReaderFixture.h"
#include "support/TestLibraries.h"
#include "support/UserInput.h"
#include "support/WindowDriver.h"
#include "tree/DirectoryTree.h"
#include "viewer/DocumentView.h"

#include "common/RowList.h"
#include <QLabel>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

class Related : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = std::make_unique<Program>(testlib::sampleLibrary(), keys::load(testlib::sampleLibrary()));
        window = windowdriver::openOnTechnologyCenter(*program, dialogs, launcher);
    }

    ControlBoard& b() { return window->board(); }
    QWidget* child(ctl::Control c) const { return windowdriver::control(window.get(), c); }
    // Opens a record of the technology directory with a click on its node.
    void open(const QString& code)
    {
        ASSERT_TRUE(windowdriver::clickRecord(window->tree(), code)) << code.toStdString();
    }
    QString location() { return window->documentView()->location(); }
    int shown()
    {
        int n = 0;
        for (int i = 0; i < window->related().linkCount(); ++i)
            n += b().isVisible(ctl::referenceLinks[i]) ? 1 : 0;
        return n;
    }

    std::unique_ptr<Program> program;
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    std::unique_ptr<MainWindow> window;
};

TEST_F(Related, TheStripOffersTheRecordsOfThePagesKeywordAndAClickOpensOne)
{
    open("1012102100010001");  // SELECT 查询与 ORDER BY 排序: technology keyword "select", 11 links
    ASSERT_TRUE(b().isVisible(ctl::referenceStrip));
    // The page itself is not offered: the reader is on it.
    EXPECT_EQ(window->related().linkCount(), 10);
    EXPECT_EQ(shown(), 10);
    EXPECT_EQ(b().caption(ctl::referenceLinks[0]), "■技术：WHERE 与 LIKE 条件过滤");
    // Several lines: the title, the fold button and the strip's height and top by the
    // number of extra lines k.
    const int k = (b().height(ctl::referenceStrip) - 835) / 435;
    ASSERT_GE(k, 1);
    EXPECT_EQ(b().height(ctl::referenceStrip), k * 435 + 835);
    EXPECT_EQ(b().top(ctl::referenceStrip), b().top(ctl::companionBar) - k * 435 + k * 30 - 900);
    EXPECT_TRUE(b().isVisible(ctl::referenceCaption));
    EXPECT_TRUE(b().isVisible(ctl::referenceFold));
    EXPECT_EQ(b().top(ctl::referenceLinks[0]), 100 + 400);
    // No link reaches past the strip's edge.
    for (int i = 0; i < 10; ++i) {
        const ctl::Control n = ctl::referenceLinks[i];
        EXPECT_LE(b().left(n) + b().width(n), b().width(ctl::referenceStrip)) << n;
    }

    // The pointer over a link turns it red, the others back to the button text.
    userinput::moveTo(child(ctl::referenceLinks[1]));
    EXPECT_EQ(b().foreColor(ctl::referenceLinks[1]), QColor(255, 0, 0));
    userinput::moveTo(child(ctl::referenceLinks[0]));
    EXPECT_NE(b().foreColor(ctl::referenceLinks[1]), QColor(255, 0, 0));
    EXPECT_EQ(b().foreColor(ctl::referenceLinks[0]), QColor(255, 0, 0));

    // Folding and unfolding.
    userinput::click(child(ctl::referenceFold));
    EXPECT_EQ(b().height(ctl::referenceStrip), b().height(ctl::companionBar));
    EXPECT_EQ(b().top(ctl::referenceStrip),
              b().top(ctl::companionBar) - b().height(ctl::companionBar));  // on the bar, not over it
    EXPECT_FALSE(b().isVisible(ctl::referenceCaption));
    EXPECT_EQ(b().top(ctl::referenceLinks[0]), 100);
    userinput::click(child(ctl::referenceFold));
    EXPECT_EQ(b().height(ctl::referenceStrip), k * 435 + 835);
    EXPECT_EQ(b().top(ctl::referenceLinks[0]), 500);

    // A record with two links, one of them itself: one line, the later elements hidden.
    open("1012101000020001");  // 数组与 std::string: "Array" (2 links), example keyword "string" (4 rows)
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(b().height(ctl::referenceStrip), b().height(ctl::companionBar));
    EXPECT_EQ(b().top(ctl::referenceStrip), b().top(ctl::companionBar) - b().height(ctl::companionBar));
    // Clicks on the strip's background nudge it: 100 above the bar, then 200.
    userinput::click(child(ctl::referenceStrip), QPoint(child(ctl::referenceStrip)->width() - 30, 5));
    EXPECT_EQ(b().top(ctl::referenceStrip), b().top(ctl::companionBar) - 100);
    userinput::click(child(ctl::referenceStrip), QPoint(child(ctl::referenceStrip)->width() - 30, 5));
    EXPECT_EQ(b().top(ctl::referenceStrip), b().top(ctl::companionBar) - 200);
    EXPECT_FALSE(b().isVisible(ctl::referenceCaption));
    EXPECT_EQ(b().top(ctl::referenceLinks[0]), 100);

    // The example list: four rows, folded and unfolded by a click on the panel.
    ASSERT_TRUE(b().isVisible(ctl::examplesPanel));
    auto* examplesList = window->findChild<RowList*>(ctl::examplesList.name());
    const int unfolded = b().height(ctl::examplesPanel);
    EXPECT_GE(unfolded, 4 * 250 + 280);
    // The last row shows whole, in the list and in the panel that holds it.
    EXPECT_LE(examplesList->rowRect(3).bottom(), examplesList->viewport()->height());
    EXPECT_LE(b().top(ctl::examplesList) + b().height(ctl::examplesList), unfolded);
    userinput::click(child(ctl::examplesPanel), QPoint(5, 5));
    EXPECT_EQ(b().height(ctl::examplesPanel), 400);
    userinput::click(child(ctl::examplesPanel), QPoint(5, 5));
    EXPECT_EQ(b().height(ctl::examplesPanel), unfolded);

    // A click on a link opens its record.
    userinput::click(child(ctl::referenceLinks[0]));
    windowdriver::settle();
    EXPECT_TRUE(location().contains("20610111000200020001")) << location().toStdString();

    // An example opens its record.
    open("1012101000020001");
    ASSERT_EQ(examplesList->count(), 4);
    userinput::click(examplesList->viewport(), examplesList->rowRect(2).center());
    windowdriver::settle();
    EXPECT_TRUE(location().contains("20610111000200020002")) << location().toStdString();  // 统计单词个数
}

// Three examples with titles wider than the panel: every row shows, none behind a
// scroll bar.
TEST_F(Related, LongExampleTitlesLeaveEveryRowInSight)
{
    open("10121021000100010003");  // JOIN 多表连接: example keyword "join"
    auto* examplesList = window->findChild<RowList*>(ctl::examplesList.name());
    ASSERT_EQ(examplesList->count(), 3);
    ASSERT_TRUE(b().isVisible(ctl::examplesPanel));
    EXPECT_FALSE(examplesList->horizontalScrollBar()->isVisible());
    EXPECT_LE(examplesList->rowRect(2).bottom(), examplesList->viewport()->height());
}

TEST_F(Related, NarrowStripsAndPagesWithoutKeywords)
{
    open("1012102100010001");
    ASSERT_TRUE(b().isVisible(ctl::referenceStrip));
    // A page without a technology keyword shows no strip of another page.
    open("1012101000010001");  // 变量与基本类型: no keywords
    EXPECT_FALSE(b().isVisible(ctl::referenceStrip));
    EXPECT_FALSE(b().isVisible(ctl::examplesPanel));

    // 1500 twips or less: no links laid out, the strip stays hidden.
    b().setWidth(ctl::referenceStrip, 1500);
    window->related().showReferences("select", "");
    EXPECT_FALSE(b().isVisible(ctl::referenceStrip));
    b().setWidth(ctl::referenceStrip, 1501);
    window->related().showReferences("select", "");
    EXPECT_TRUE(b().isVisible(ctl::referenceStrip));
}

// The title label's search puts the start picture up: the strip, the example panel and
// the companion buttons of the page it replaces go with the page.
TEST_F(Related, TheTitleLabelsSearchTakesThePagesPanelsAlong)
{
    open("1012101000020001");  // links in the strip, examples, companion material
    ASSERT_TRUE(b().isVisible(ctl::referenceStrip));
    ASSERT_TRUE(b().isVisible(ctl::examplesPanel));
    ASSERT_TRUE(b().isEnabled(ctl::companionButtons[2]));  // 打开源代码文件夹
    userinput::click(child(ctl::searchPanelTitle));
    windowdriver::settle();
    EXPECT_TRUE(location().endsWith("0000001.jpg")) << location().toStdString();
    EXPECT_FALSE(b().isVisible(ctl::referenceStrip));
    EXPECT_FALSE(b().isVisible(ctl::examplesPanel));
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(b().isEnabled(ctl::companionButtons[i])) << i;
}

}  // namespace
