// The keyword maintenance panel, driven through the window on a private copy of the
// sample library; the link files and the center table are read back afterwards.

#include "common/RowList.h"
#include "data/Program.h"
#include "links/LinkStore.h"
#include "shell/MainWindow.h"
#include "shell/TabActions.h"
#include "shell/WidgetControlBoard.h"
#include "support/ReaderFixture.h"
#include "support/PrivateLibraryWindow.h"
#include "support/TestLibraries.h"
#include "support/UserInput.h"
#include "support/WindowDriver.h"
#include "tree/TreeView1.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class KeywordPanelTest : public PrivateLibraryWindow {
protected:
    void SetUp() override
    {
        PrivateLibraryWindow::SetUp();
        open("1012101000020001");  // 数组与 std::string, technology keyword Array
    }

    ControlBoard& b() { return window->board(); }
    // Types into a text box as the reader does, replacing what it held.
    void typeInto(const QString& name, const QString& text)
    {
        QWidget* w = child(name);
        if (auto* combo = qobject_cast<QComboBox*>(w))
            w = combo->lineEdit();
        userinput::click(w);
        userinput::key(window.get(), Qt::Key_A, Qt::ControlModifier);
        userinput::key(window.get(), Qt::Key_Backspace);
        userinput::type(window.get(), text);
        windowdriver::settle();
    }
    QStringList rowsOf(LinkFamily family, const QString& table)
    {
        QStringList out;
        auto db = Database::open(root + linkstore::fileOf(family).path, program->keys().link);
        for (const QVariantList& r : db->query("select link, name, setx, xxbh from " + table + " order by rowid").rows)
            out << QStringList{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString()}.join('|');
        return out;
    }
    QString recordField(const QString& code, const QString& column)
    {
        auto db = Database::open(root + datafiles::content().path, program->keys().main);
        const QueryResult r = db->query("select " + column + " from jszx where xxbh = ?", {code});
        return r.rows.empty() ? QString("<none>") : r.rows.front().value(0).toString();
    }
    QStringList list7() { return child<RowList>("List7")->texts(); }
    // Pastes into a text box as the reader does, replacing what it held.
    void pasteInto(const QString& name, const QString& text)
    {
        QWidget* w = child(name);
        if (auto* combo = qobject_cast<QComboBox*>(w))
            w = combo->lineEdit();
        QGuiApplication::clipboard()->setText(text);
        userinput::click(w);
        userinput::key(window.get(), Qt::Key_A, Qt::ControlModifier);
        userinput::key(window.get(), Qt::Key_V, Qt::ControlModifier);
        windowdriver::settle();
    }

};

TEST_F(KeywordPanelTest, LinkingTheOpenRecordUnderANewMainKeyword)
{
    ASSERT_TRUE(b().isVisible("Command56"));  // offered in a center view
    click("Command56");
    ASSERT_TRUE(b().isVisible("Frame11"));
    EXPECT_EQ(b().caption("Frame11"), "技术关键字参数设置说明");
    EXPECT_EQ(b().caption("Label43"), "关联技术名称");
    EXPECT_FALSE(b().isEnabled("Command56"));
    EXPECT_FALSE(b().isEnabled("Command57"));
    auto* combo8 = child<QComboBox>("Combo8");
    EXPECT_TRUE(combo8->findText("select") >= 0 && combo8->findText("Array") >= 0 && combo8->findText("事务") >= 0);
    EXPECT_EQ(b().caption("Text16"), "1012101000020001");
    EXPECT_EQ(b().caption("Text22"), "数组与 std::string");  // the title, as the display name

    click("Check5");  // the title becomes the locked keyword
    EXPECT_EQ(b().caption("Text19"), "数组与 std::string");
    typeInto("Text19", "Container\"50%");
    click("Command17");
    EXPECT_TRUE(b().isVisible("Label36"));
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "cqv").filter("Container").value(0),
              "Container\"50%|数组与 std::string|数组与 std::string|1012101000020001");
    EXPECT_EQ(recordField("1012101000020001", "jbmc"), "Container\"50%");
    EXPECT_EQ(b().caption("Text16"), "");
    EXPECT_FALSE(b().isChecked("Check5"));
    EXPECT_EQ(list7(), QStringList{"数组与 std::string"});  // the keyword's links, found again

    // Nothing to save without a record: told, nothing written.
    dialogs.clearShown();
    click("Command17");
    EXPECT_EQ(dialogs.lastShown(), "weikong ");
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "cqv").filter("Container").size(), 1);

    // The keyword with more than ten links warns and still lists them all.
    dialogs.clearShown();
    click("Check5");
    typeInto("Text19", "select");
    EXPECT_TRUE(dialogs.shown().contains("关键词关联已足够！！"));
    EXPECT_EQ(list7().size(), 11);
    EXPECT_FALSE(b().isVisible("Label36"));  // the word of the last save went with the next edit
}

TEST_F(KeywordPanelTest, RenameMoveDeleteAndUnlinkThroughThePanel)
{
    click("Command56");
    typeInto("Combo8", "vector");
    EXPECT_EQ(list7().size(), 5);
    EXPECT_EQ(child<QComboBox>("Combo10")->currentText(), "vector");

    dialogs.queueInput("  Vectors ");  // same initial: renamed in place, trimmed
    click("Command60");
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "vqv").filter("|").size(), 5);
    EXPECT_TRUE(rowsOf(LinkFamily::Technology, "vqv").first().startsWith("Vectors|"));
    EXPECT_EQ(recordField("1012101500010002", "jbmc"), "Vectors");

    typeInto("Combo8", "Vectors");
    dialogs.queueInput("9x");  // another table
    click("Command60");
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "vqv"), QStringList{});
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "otherqv").filter("9x|").size(), 5);
    EXPECT_EQ(recordField("1012101500010002", "jbmc"), "9x");

    typeInto("Combo8", "9x");
    dialogs.queueInput("SELECT");  // exists: nothing changes
    click("Command60");
    EXPECT_EQ(dialogs.lastShown(), "关键词已存在,请先删除在修改!!");
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "otherqv").filter("9x|").size(), 5);

    // One link removed: the entry chosen in the list.
    typeInto("Combo8", "9x");
    auto* list = child<RowList>("List7");
    ASSERT_EQ(list->count(), 5);
    const QString first = list->text(0);
    userinput::click(list->viewport(), list->rowRect(0).center());
    click("Command59");
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "otherqv").filter("9x|").size(), 4);
    EXPECT_FALSE(list7().contains(first));

    // The keyword deleted: its links go, its records keep a single blank.
    typeInto("Combo8", "9x");
    click("Command61");
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "otherqv").filter("9x|").size(), 0);
    EXPECT_EQ(recordField("1012101500010002", "jbmc"), " ");
    EXPECT_EQ(child<QComboBox>("Combo8")->findText("9x"), -1);
}

// A keyword or display name is saved with at most 200 characters; one stored longer
// before is still found, renamed and deleted (its lookups compare, they match no pattern).
TEST_F(KeywordPanelTest, KeywordsAreSavedShortAndLongOnesStillGo)
{
    const QString huge(20000, QChar(0x5B57));  // 字
    const QString longest(linkstore::longest, QChar(0x5B57));
    click("Command56");
    EXPECT_EQ(child<QLineEdit>("Text22")->maxLength(), linkstore::longest);
    click("Check5");
    pasteInto("Text19", huge);
    EXPECT_EQ(b().caption("Text19"), longest);
    click("Command17");
    EXPECT_TRUE(b().isVisible("Label36"));
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "otherqv").filter(longest + "|").size(), 1);

    dialogs.clearShown();
    pasteInto("Combo8", longest);
    EXPECT_EQ(list7(), QStringList{"数组与 std::string"});
    dialogs.queueInput(huge);
    click("Command60");
    EXPECT_EQ(dialogs.lastShown(), "关键字不能超过200个字符!!");
    dialogs.queueInput("Strings");
    click("Command60");
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "otherqv").filter(longest + "|"), QStringList{});
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "sqv").filter("Strings|").size(), 1);

    // Stored before there was a limit.
    auto links = Database::open(root + linkstore::fileOf(LinkFamily::Technology).path, program->keys().link);
    links->execute("insert into otherqv (link, name, setx, xxbh) values (?, '旧的', '旧的', '1012101000020002')", {huge});
    links.reset();
    pasteInto("Combo8", huge);
    EXPECT_EQ(list7(), QStringList{"旧的"});
    click("Command61");
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "otherqv").filter("|旧的|"), QStringList{});
    EXPECT_EQ(dialogs.shown().filter("未能"), QStringList{});
}

TEST_F(KeywordPanelTest, TitleRenameFoldAndImport)
{
    click("Command16");  // mode 3: only the display name, save and hide
    EXPECT_FALSE(b().isEnabled("Combo8"));
    EXPECT_FALSE(b().isEnabled("Command16"));
    EXPECT_TRUE(b().isEnabled("Text22"));
    typeInto("Text22", "数组与字符串 ");
    click("Command17");
    EXPECT_EQ(recordField("1012101000020001", "name"), "数组与字符串");
    click("Command54");
    EXPECT_FALSE(b().isVisible("Frame11"));
    EXPECT_TRUE(b().isEnabled("Combo8"));
    EXPECT_TRUE(b().isEnabled("Command16"));

    click("Command57");  // example keywords
    click("Command55");
    EXPECT_EQ(b().height("Frame11"), 2760);
    EXPECT_EQ(b().caption("Command55"), "展开");
    click("Command55");
    EXPECT_EQ(b().height("Frame11"), 6585);
    EXPECT_EQ(b().caption("Command55"), "关闭");

    typeInto("Text18", "S");  // the filter: example keywords beginning with s
    auto* combo10 = child<QComboBox>("Combo10");
    QStringList offered;
    for (int i = 0; i < combo10->count(); ++i)
        offered << combo10->itemText(i);
    EXPECT_EQ(offered, (QStringList{"sort", "string"}));
    EXPECT_FALSE(b().isEnabled("Command58"));
    typeInto("Combo10", "sort");
    ASSERT_TRUE(b().isEnabled("Command58"));
    open("1012101000020002");  // 指针与引用: no example keyword yet
    click("Command58");
    EXPECT_EQ(recordField("1012101000020002", "jbnr"), "sort");
    EXPECT_EQ(b().caption("Text21"), "sort");
    EXPECT_EQ(list7().size(), 4);  // sort's links
}

// The panel edits the record shown: a followed link gives it that record's code and
// title; a view switch closes it with the page and the page's strips and companion
// buttons; the query center's commands leave its "保存" alone.
TEST_F(KeywordPanelTest, ThePanelFollowsTheRecordShown)
{
    click("Command56");
    ASSERT_TRUE(b().isVisible("Picture14"));
    userinput::click(child("Label32(1)"));  // 练习：反转字符串, a record of another center
    windowdriver::settle();
    EXPECT_EQ(b().caption("Text16"), "20610111000200020001");
    EXPECT_EQ(b().caption("Text17"), "练习：反转字符串");
    EXPECT_EQ(b().caption("Text22"), "练习：反转字符串");

    open("1012101000020001");
    ASSERT_TRUE(b().isEnabled("Command6(2)"));  // its source folder
    ASSERT_TRUE(b().isVisible("Picture12"));
    userinput::click(child("Label1(2)"));  // another tab: the page is gone
    windowdriver::settle();
    EXPECT_FALSE(b().isVisible("Frame11"));
    EXPECT_FALSE(b().isVisible("Picture14"));
    EXPECT_FALSE(b().isVisible("Picture12"));
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(b().isEnabled(QString("Command6(%1)").arg(i))) << i;

    // 工具 → 查询 → 自动批量数据检索, then back to a center: the panel has its 保存.
    window->tabs().selectGroup("2");
    userinput::click(child("Label1(1)"));
    userinput::click(child("Command14"));
    window->tabs().selectGroup("0");
    windowdriver::settle();
    open("1012101000020001");
    click("Command56");
    EXPECT_TRUE(b().isVisible("Frame11"));
    EXPECT_TRUE(b().isVisible("Command17"));

    // A title search puts the start picture up: the strip of the page goes with it.
    ASSERT_TRUE(b().isVisible("Picture12"));
    click("Command8");
    userinput::typeInto(child("Combo2"), "select");
    userinput::key(window.get(), Qt::Key_Return);
    windowdriver::settle();
    EXPECT_FALSE(b().isVisible("Picture12"));
    EXPECT_FALSE(b().isVisible("Frame11"));
}

}  // namespace
