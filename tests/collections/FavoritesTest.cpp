// Favorites through the window on a private copy of the sample library; the favorites
// file is read back afterwards.

#include "common/RowList.h"
#include "data/Program.h"
#include "shell/MainWindow.h"
#include "shell/WidgetControlBoard.h"
#include "support/ReaderFixture.h"
#include "support/TestLibraries.h"
#include "support/UserInput.h"
#include "support/WindowDriver.h"
#include "viewer/DocumentView.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh copy of the sample library in its own temporary directory, so additions
// and deletions never touch the shared sample. The window opens on the technology center with
// scripted dialogs and a RecordingLauncher.
class FavoritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = dir.path() + "/lib";
        testlib::copySampleLibrary(root);
        program = std::make_unique<Program>(root, keys::load(root));
        window = windowdriver::openOnTechnologyCenter(*program, dialogs, launcher);
    }

    QWidget* child(const QString& name) const
    {
        QWidget* w = window->findChild<QWidget*>(name);
        // EXPECT is used because ASSERT cannot appear in a function that returns a value. A
        // missing widget is reported with its name, and null is returned.
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // An ASSERT inside this void helper ends only the helper, not the test.
    void open(const QString& code) { ASSERT_TRUE(windowdriver::clickRecord(window->tree(), code)) << code.toStdString(); }
    void click(const QString& name)
    {
        userinput::click(child(name));
        windowdriver::settle();
    }
    RowList* list3() { return window->findChild<RowList*>("List3"); }
    void clickEntry(int row)
    {
        userinput::click(list3()->viewport(), list3()->rowRect(row).center());
        windowdriver::settle();
    }
    QStringList stored()
    {
        // Reads the favorites file directly with the main key, one "cellname|name|xxbh" string per
        // row, in insertion order.
        auto db = Database::open(root + datafiles::favorites().path, program->keys().main);
        QStringList out;
        for (const QVariantList& r : db->query("select cellname, name, xxbh from cellection order by rowid").rows)
            out << r[0].toString() + "|" + r[1].toString() + "|" + r[2].toString();
        return out;
    }

    QTemporaryDir dir;
    QString root;
    std::unique_ptr<Program> program;
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    // Declared last, so the window, which was built from program, dialogs and launcher, is
    // destroyed before them.
    std::unique_ptr<MainWindow> window;
};

TEST_F(FavoritesTest, AddRefuseOpenAndDelete)
{
    // The welcome picture is no page to keep.
    click("Label2(3)");  // 收藏
    ASSERT_TRUE(window->board().isVisible("Frame22"));
    // The sample favorites file starts with these two entries.
    EXPECT_EQ(list3()->texts(), (QStringList{"vector 与 map 速记", "JOIN 复习"}));
    click("Command36");
    EXPECT_EQ(dialogs.lastShown(), "请选择要收藏的文件!!");

    open("1012101000020001");  // 数组与 std::string
    click("Label2(3)");
    dialogs.queueInput("it's \"数组\"");
    click("Command36");
    EXPECT_EQ(stored().last(), "it's \"数组\"|数组与 std::string|1012101000020001");
    EXPECT_EQ(list3()->texts().last(), "it's \"数组\"");

    dialogs.queueInput("another name");  // the same record again
    click("Command36");
    EXPECT_EQ(dialogs.lastShown(), "收藏文件已存在,请重新选择要收藏的文件!!");
    open("1012101000020002");  // 指针与引用
    click("Label2(3)");
    dialogs.queueInput("JOIN 复习");  // a name in use
    click("Command36");
    EXPECT_EQ(dialogs.lastShown(), "收藏名称已存在,请重新输入要收藏内容的名称!!");
    dialogs.queueReject();
    click("Command36");
    EXPECT_EQ(dialogs.lastShown(), "数据不能为空!!");
    // The two sample entries plus the one added; none of the refused attempts stored anything.
    EXPECT_EQ(stored().size(), 3);

    // Deleting the second of three: the new second opens the former third's record.
    clickEntry(1);
    EXPECT_TRUE(window->board().isEnabled("Command37"));
    // Deleting row 1 removes "JOIN 复习" from both the list and the file, leaving two entries.
    click("Command37");
    EXPECT_EQ(list3()->texts(), (QStringList{"vector 与 map 速记", "it's \"数组\""}));
    EXPECT_EQ(stored().size(), 2);
    EXPECT_FALSE(stored().join(",").contains("JOIN 复习"));
    clickEntry(1);
    // Row 1 is now the favorite added above, so the page location must end with its record code.
    EXPECT_TRUE(window->documentView()->location().endsWith("1012101000020001.htm"))
        << window->documentView()->location().toStdString();

    click("Command38");
    EXPECT_FALSE(window->board().isVisible("Frame22"));
    // Closing the panel hides it, and the search command is expected disabled afterwards.
    EXPECT_FALSE(window->board().isEnabled("Command3"));
}

}  // namespace
