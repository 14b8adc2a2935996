// Batch keyword retrieval in the query center, driven through the window on the
// sample library.

#include "common/RowList.h"
#include "data/Program.h"
#include "search/BatchRetrieval.h"
#include "search/CategoryPaths.h"
#include "search/ListSettings.h"
#include "shell/MainWindow.h"
#include "shell/TabActions.h"
#include "shell/WidgetControlBoard.h"
#include "state/WindowState.h"
#include "support/ReaderFixture.h"
#include "support/TestLibraries.h"
#include "support/UserInput.h"
#include "support/WindowDriver.h"
#include "tree/DirectoryTree.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Batch : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = std::make_unique<Program>(testlib::sampleLibrary(), keys::load(testlib::sampleLibrary()));
        window = windowdriver::openOnTechnologyCenter(*program, dialogs, launcher);
        window->tabs().selectGroup(2);
        userinput::click(child(ctl::tabs[1]));       // the query center
        userinput::click(child(ctl::batchCommand));  // 自动批量数据检索
    }

    QWidget* child(ctl::Control c) const { return windowdriver::control(window.get(), c); }
    ControlBoard& b() { return window->board(); }
    WindowState& state() { return window->state(); }
    void runBatch(const QString& keywords)
    {
        auto* box = static_cast<QLineEdit*>(child(ctl::batchKeywords));
        box->clear();
        userinput::typeInto(box, keywords);
        userinput::key(window.get(), Qt::Key_Return);
        windowdriver::settle();
    }
    QStringList rows() { return window->findChild<RowList*>(ctl::resultList.name())->texts(); }

    std::unique_ptr<Program> program;
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    std::unique_ptr<MainWindow> window;
};

TEST_F(Batch, EveryKeywordMustMatchAndEachGetsItsOwnTree)
{
    ASSERT_TRUE(b().isVisible(ctl::batchPanel));
    EXPECT_EQ(QApplication::focusWidget(), child(ctl::batchKeywords));
    b().setChecked(ctl::searchFieldOptions[0], true);  // titles only
    state().locationSetting = "n";
    runBatch("select，ORDER");
    EXPECT_EQ(rows(), QStringList{"SELECT 查询与 ORDER BY 排序"});
    ASSERT_EQ(state().results.size(), 1u);
    EXPECT_EQ(state().results[0].code, "1012102100010001");
    EXPECT_TRUE(b().isVisible(ctl::resultList));
    // One option per keyword; the panel grows with them.
    EXPECT_TRUE(b().isVisible(ctl::batchKeywordOptions[1]));
    EXPECT_EQ(b().height(ctl::batchPanel), 1100 + (2 / 2 + 1) * 400 + 200);
    EXPECT_EQ(b().top(ctl::batchBack), b().height(ctl::batchPanel) - 400);

    // With the place of each record.
    state().locationSetting = "v";
    runBatch("select order");
    // 27 bytes: cut to 23, "..", blanks to byte 28, the place.
    EXPECT_EQ(rows().value(0), "SELECT 查询与 ORDER BY ..   技术\\数据库系统开发入门");

    // Title or page text: more records hold both.
    b().setChecked(ctl::searchFieldOptions[1], true);
    runBatch("select order");
    ASSERT_GT(rows().size(), 1);
    // The places line up in a column, whatever the titles hold (Chinese, Latin, cut).
    auto* list = window->findChild<RowList*>(ctl::resultList.name());
    const QFontMetrics metrics(list->font());
    QSet<int> columns;
    int placed = 0;
    for (const QString& row : rows()) {
        if (row.contains("   ")) {  // (a record outside the catalogue has no place)
            columns << metrics.horizontalAdvance(row.left(row.lastIndexOf("   ") + 3));
            ++placed;
        }
    }
    EXPECT_GE(placed, 2);
    EXPECT_EQ(columns.size(), 1) << rows().join('\n').toStdString();

    // The second keyword's own hits, as a tree of centers and records.
    userinput::click(child(ctl::batchKeywordOptions[1]));
    windowdriver::settle();
    DirectoryTree* tree = window->tree();
    EXPECT_TRUE(tree->isVisible());
    EXPECT_FALSE(b().isVisible(ctl::resultList));
    ASSERT_GE(tree->count(), 2);
    EXPECT_TRUE(tree->text(1).contains("包含 order 条数：")) << tree->text(1).toStdString();
    EXPECT_TRUE(tree->key(2).startsWith("n"));
    for (int n = 1; n <= tree->count(); ++n) {  // every center's group opens unfolded, the first too
        if (tree->key(n).startsWith("a")) {
            EXPECT_TRUE(tree->isExpanded(n)) << tree->text(n).toStdString();
        }
    }

    // Rows without places flow in the list's own font again.
    state().locationSetting = "n";
    runBatch("select order");
    EXPECT_EQ(list->font(), child(ctl::searchBox)->font());

    // Back to the query center: its panels, none of the batch's.
    userinput::click(child(ctl::batchBack));
    EXPECT_FALSE(b().isVisible(ctl::batchPanel));
    EXPECT_FALSE(b().isVisible(ctl::resultList));
    EXPECT_FALSE(tree->isVisible());
    EXPECT_TRUE(b().isVisible(ctl::multiKeywordPanel));
    EXPECT_TRUE(b().isVisible(ctl::batchCommand));
}

// The field chosen in the settings holds in the query center, where the window has
// emptied its copy of the choice on the way (it once searched titles only there).
TEST(BatchSettings, AllFieldsChosenInTheSettingsSearchTitlesAndPageTexts)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/lib";
    testlib::copySampleLibrary(root);
    testlib::writeFile(ListSettings::defaultPath(), "1\r\n0\r\n1\r\n1\r\n");
    Program program(root, keys::load(root));
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    auto window = windowdriver::openOnTechnologyCenter(program, dialogs, launcher);
    window->tabs().selectGroup(2);
    userinput::click(windowdriver::control(window.get(), ctl::tabs[1]));
    userinput::click(windowdriver::control(window.get(), ctl::batchCommand));
    auto* box = windowdriver::control<QLineEdit>(window.get(), ctl::batchKeywords);
    userinput::typeInto(box, "select where");
    userinput::key(window.get(), Qt::Key_Return);
    windowdriver::settle();
    const QStringList rows = window->findChild<RowList*>(ctl::resultList.name())->texts();
    EXPECT_GE(rows.size(), 2) << rows.join('\n').toStdString();
    QFile::remove(ListSettings::defaultPath());
}

TEST(CategoryPaths, PlacesAndTheByteWidthCut)
{
    EXPECT_EQ(categorypaths::of("1012103000010001"), "技术\\函数参考手册");
    EXPECT_EQ(categorypaths::of("101210350049"), "技术\\控件\\TreeView");
    EXPECT_EQ(categorypaths::of("10121035001102"), "技术\\控件\\Data");
    EXPECT_EQ(categorypaths::of("101210350054"), "");
    EXPECT_EQ(categorypaths::of("99999999"), "");
    // Every place begins at byte 28: a longer title is cut to at most 23 bytes, "..",
    // then blanks (three, or four after a Chinese character that did not fit).
    const QString title = "数据库" + QString(24, 'x');  // 6 + 24 bytes
    EXPECT_EQ(categorypaths::rowWithPlace(title, "P"), "数据库" + QString(17, 'x') + "..   P");
    const QString wide = QString(15, QChar(0x6570));  // 30 bytes of Chinese: 11 characters fit
    EXPECT_EQ(categorypaths::rowWithPlace(wide, "P"), QString(11, QChar(0x6570)) + "..    P");
    EXPECT_EQ(categorypaths::rowWithPlace("ab", "P"), "ab" + QString(26, ' ') + "P");
    EXPECT_EQ(categorypaths::rowWithPlace(QString(25, 'y'), "P"), QString(25, 'y') + "   P");
}

TEST(BatchKeywords, SplitByBlanksAndCommas)
{
    EXPECT_EQ(BatchRetrieval::splitKeywords(" select, where，join、 group　by ;x"),
              (QStringList{"select", "where", "join", "group", "by", "x"}));
}

}  // namespace
