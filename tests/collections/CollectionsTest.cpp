// Favorites and notes through the window on a private copy of the sample library; the
// data files are read back afterwards.

#include "common/RowList.h"
#include "data/CenterRecords.h"
#include "data/Program.h"
#include "shell/MainWindow.h"
#include "shell/WidgetControlBoard.h"
#include "support/ReaderFixture.h"
#include "support/PrivateLibraryWindow.h"
#include "support/TestLibraries.h"
#include "support/UserInput.h"
#include "support/WindowDriver.h"
#include "viewer/DocumentView.h"
#include "viewer/RecordOpener.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FavoritesTest : public PrivateLibraryWindow {
protected:
    RowList* favoritesList() { return window->findChild<RowList*>(ctl::favoritesList.name()); }
    void clickEntry(int row)
    {
        userinput::click(favoritesList()->viewport(), favoritesList()->rowRect(row).center());
        windowdriver::settle();
    }
    QStringList stored()
    {
        auto db = Database::open(root + datafiles::favorites().path, program->keys().main);
        QStringList out;
        for (const QVariantList& r : db->query("select cellname, name, xxbh from cellection order by rowid").rows)
            out << r[0].toString() + "|" + r[1].toString() + "|" + r[2].toString();
        return out;
    }
};

TEST_F(FavoritesTest, AddRefuseOpenAndDelete)
{
    // The welcome picture is no page to keep.
    click(ctl::toolbarButtons[3]);  // 收藏
    ASSERT_TRUE(window->board().isVisible(ctl::favoritesPanel));
    const QStringList sample = {"vector 与 map 速记", "JOIN 复习", "练习求和", "单词计数", "登录窗口"};
    EXPECT_EQ(favoritesList()->texts(), sample);
    click(ctl::favoritesAdd);
    EXPECT_EQ(dialogs.lastShown(), "请选择要收藏的文件!!");

    open("1012101000020001");  // 数组与 std::string
    click(ctl::toolbarButtons[3]);
    dialogs.queueInput("it's \"数组\"");
    click(ctl::favoritesAdd);
    EXPECT_EQ(stored().last(), "it's \"数组\"|数组与 std::string|1012101000020001");
    EXPECT_EQ(favoritesList()->texts().last(), "it's \"数组\"");

    dialogs.queueInput("another name");  // the same record again
    click(ctl::favoritesAdd);
    EXPECT_EQ(dialogs.lastShown(), "收藏文件已存在,请重新选择要收藏的文件!!");
    open("1012101000020002");  // 指针与引用
    click(ctl::toolbarButtons[3]);
    dialogs.queueInput("JOIN 复习");  // a name in use
    click(ctl::favoritesAdd);
    EXPECT_EQ(dialogs.lastShown(), "收藏名称已存在,请重新输入要收藏内容的名称!!");
    dialogs.queueReject();
    click(ctl::favoritesAdd);
    EXPECT_EQ(dialogs.lastShown(), "数据不能为空!!");
    EXPECT_EQ(stored().size(), 6);

    // Deleting the second: the new second opens the former third's record.
    clickEntry(1);
    EXPECT_TRUE(window->board().isEnabled(ctl::favoritesDelete));
    click(ctl::favoritesDelete);
    EXPECT_EQ(favoritesList()->texts(),
              (QStringList{"vector 与 map 速记", "练习求和", "单词计数", "登录窗口", "it's \"数组\""}));
    EXPECT_EQ(stored().size(), 5);
    EXPECT_FALSE(stored().join(",").contains("JOIN 复习"));
    clickEntry(1);
    EXPECT_TRUE(window->documentView()->location().endsWith("2061011100010001.htm"))
        << window->documentView()->location().toStdString();

    // The view's commands stay as the view has them.
    const bool searchEnabled = window->board().isEnabled(ctl::searchCommand);
    click(ctl::favoritesClose);
    EXPECT_FALSE(window->board().isVisible(ctl::favoritesPanel));
    EXPECT_EQ(window->board().isEnabled(ctl::searchCommand), searchEnabled);
}

// A favorites file damaged behind its first page opens, and the damage shows when
// the list is read: it is told as a damaged file is, naming it, once.
TEST_F(FavoritesTest, AFileDamagedFurtherInIsToldOnce)
{
    const QString path = root + datafiles::favorites().path;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(1024));
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    file.write(noise);
    file.close();

    click(ctl::toolbarButtons[3]);
    EXPECT_EQ(favoritesList()->count(), 0);
    const QStringList told = dialogs.shown().filter("收藏数据库无法使用");
    ASSERT_EQ(told.size(), 1) << dialogs.shown().join(" | ").toStdString();
    EXPECT_TRUE(told[0].contains("已损坏")) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QDir::toNativeSeparators(path))) << told[0].toStdString();
    click(ctl::favoritesClose);
    click(ctl::toolbarButtons[3]);
    EXPECT_EQ(dialogs.shown().filter("收藏数据库无法使用").size(), 1);
}

}  // namespace

namespace {

// Notes, on the same private library.
class NotesTest : public FavoritesTest {
protected:
    QComboBox* notesBox() { return window->findChild<QComboBox*>(ctl::notesBox.name()); }
    QStringList entries()
    {
        QStringList out;
        for (int i = 0; i < notesBox()->count(); ++i)
            out << notesBox()->itemText(i);
        return out;
    }
    void typeNote(const QString& text)
    {
        auto* note = window->findChild<QPlainTextEdit*>(ctl::noteText.name());
        note->clear();
        userinput::typeInto(note, text);
    }
    QString storedNote(const QString& table, const QString& code)
    {
        auto db = Database::open(root + datafiles::content().path, program->keys().main);
        return db->query("select bz from " + table + " where xxbh = ?", {code}).rows.at(0).at(0).toString();
    }
};

TEST(StoredNote, ReadsBackWhatWasStoredAndNothingFromDamagedRows)
{
    const QString stored = centerrecords::encodeNote("it's 100%", "101210100002");
    EXPECT_EQ(stored, "it's 100%10121010000212");
    EXPECT_EQ(centerrecords::decodeNote(stored).text, "it's 100%");
    EXPECT_EQ(centerrecords::decodeNote(stored).code, "101210100002");
    // Deleted ("e"), empty, no length at the end, a length longer than the row.
    for (const QString damaged : {"e", "", "a note without its code", "short note 9999"}) {
        EXPECT_EQ(centerrecords::decodeNote(damaged).text, "") << damaged.toStdString();
        EXPECT_EQ(centerrecords::decodeNote(damaged).code, "") << damaged.toStdString();
    }
}

TEST_F(NotesTest, ListAddViewAndDelete)
{
    open("1012101000020001");       // 数组与 std::string, without a note
    click(ctl::toolbarButtons[5]);  // 心得
    ASSERT_TRUE(window->board().isVisible(ctl::notesPanel));
    // Every center's notes, the interface center first and the works last.
    ASSERT_GE(notesBox()->count(), 6);
    EXPECT_EQ(entries().first(), "登录窗口设计");
    EXPECT_EQ(entries().last(), "练习：求 1 到 n 的和");
    const int before = notesBox()->count();

    dialogs.clearShown();
    typeNote("八个字的心得呀!");  // 8 characters
    click(ctl::noteAdd);
    EXPECT_EQ(dialogs.lastShown(), "请输入心得,心得至少要8个字符以上,220个字符以内!!");
    typeNote(QString(221, QChar(0x5B57)));
    click(ctl::noteAdd);
    EXPECT_EQ(dialogs.lastShown(), "输入心得不能超过220个字符!!");
    typeNote("it's \"九个字\"!!");  // 9 characters, quotes kept
    click(ctl::noteAdd);
    EXPECT_EQ(dialogs.lastShown(), "已添加成功!!");
    EXPECT_EQ(storedNote("jszx", "1012101000020001"), "it's \"九个字\"!!101210100002000116");
    EXPECT_EQ(entries().last(), "数组与 std::string");
    EXPECT_EQ(notesBox()->count(), before + 1);

    // Another record opened for the reader (from the result list, a favorite, the
    // strip) while the tree still selects this one: the note goes to the record shown.
    window->opener().openRecord("1012101000020002");
    windowdriver::settle();
    dialogs.clearShown();
    typeNote("另一个记录的心得内容");
    click(ctl::noteAdd);
    EXPECT_EQ(dialogs.lastShown(), "已添加成功!!");
    EXPECT_TRUE(storedNote("jszx", "1012101000020002").startsWith("另一个记录的心得内容"));
    EXPECT_EQ(notesBox()->count(), before + 2);

    // Choosing the first entry shows its note and opens its record.
    notesBox()->setFocus();
    notesBox()->setCurrentIndex(-1);
    userinput::key(window.get(), Qt::Key_Down);
    windowdriver::settle();
    EXPECT_EQ(window->board().caption(ctl::noteTitle), "登录窗口设计");
    EXPECT_TRUE(window->board().caption(ctl::noteText).startsWith("登录窗口要让回车键"));
    EXPECT_TRUE(window->documentView()->location().contains("2201211100010001"));

    // Deleting it, after the question.
    dialogs.queueAccept();
    click(ctl::noteDelete);
    EXPECT_EQ(storedNote("jmzx", "2201211100010001"), "e");
    EXPECT_FALSE(entries().contains("登录窗口设计"));
    EXPECT_EQ(window->board().caption(ctl::noteTitle), "");

    // Enter in the list: an empty note box, ready.
    notesBox()->setFocus();
    typeNote("something");
    notesBox()->setFocus();
    userinput::key(window.get(), Qt::Key_Return);
    EXPECT_EQ(window->board().caption(ctl::noteText), "");
    EXPECT_EQ(QApplication::focusWidget(), child(ctl::noteText));

    // The option file keeps the box's last state.
    click(ctl::noteButtonOption);
    click(ctl::noteButtonOption);
    QFile option(root + "/orlune/1997258251/779809876576.htm");
    ASSERT_TRUE(option.open(QIODevice::ReadOnly));
    EXPECT_EQ(option.readAll().trimmed(), "0");
}

}  // namespace
