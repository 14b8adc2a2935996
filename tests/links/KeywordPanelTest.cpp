// The keyword maintenance panel, driven through the window on a private copy of the
// sample library; the link files and the center table are read back afterwards.

#include "common/RowList.h"
#include "data/Program.h"
#include "links/LinkStore.h"
#include "shell/MainWindow.h"
#include "shell/TabActions.h"
#include "shell/WidgetControlBoard.h"
#include "support/PrivateLibraryWindow.h"
#include "support/ReaderFixture.h"
#include "support/TestLibraries.h"
#include "support/UserInput.h"
#include "support/WindowDriver.h"
#include "tree/DirectoryTree.h"

#include <QClipboard>
#include <QAbstractItemView>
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
    void typeInto(ctl::Control name, const QString& text)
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
    QStringList keywordTitles() { return child<RowList>(ctl::keywordTitles)->texts(); }
    // Pastes into a text box as the reader does, replacing what it held.
    void pasteInto(ctl::Control name, const QString& text)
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
    ASSERT_TRUE(b().isVisible(ctl::technologyKeywordsOpen));  // offered in a center view
    click(ctl::technologyKeywordsOpen);
    ASSERT_TRUE(b().isVisible(ctl::keywordPanel));
    EXPECT_EQ(b().caption(ctl::keywordPanel), "技术关键字参数设置说明");
    EXPECT_EQ(b().caption(ctl::keywordDisplayNameCaption), "关联技术名称");
    EXPECT_FALSE(b().isEnabled(ctl::technologyKeywordsOpen));
    EXPECT_FALSE(b().isEnabled(ctl::exampleKeywordsOpen));
    auto* keywordList = child<QComboBox>(ctl::keywordList);
    EXPECT_TRUE(keywordList->findText("select") >= 0 && keywordList->findText("Array") >= 0
                && keywordList->findText("事务") >= 0);
    EXPECT_EQ(b().caption(ctl::keywordNumber), "1012101000020001");
    EXPECT_EQ(b().caption(ctl::keywordDisplayName), "数组与 std::string");  // the title, as the display name

    click(ctl::keywordMainCheck);  // the title becomes the locked keyword
    EXPECT_EQ(b().caption(ctl::keywordLocked), "数组与 std::string");
    typeInto(ctl::keywordLocked, "Container\"50%");
    click(ctl::keywordSave);
    EXPECT_TRUE(b().isVisible(ctl::keywordSaved));
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "cqv").filter("Container").value(0),
              "Container\"50%|数组与 std::string|数组与 std::string|1012101000020001");
    EXPECT_EQ(recordField("1012101000020001", "jbmc"), "Container\"50%");
    EXPECT_EQ(b().caption(ctl::keywordNumber), "");
    EXPECT_FALSE(b().isChecked(ctl::keywordMainCheck));
    EXPECT_EQ(keywordTitles(), QStringList{"数组与 std::string"});  // the keyword's links, found again

    // Nothing to save without a record: told, nothing written.
    dialogs.clearShown();
    click(ctl::keywordSave);
    EXPECT_EQ(dialogs.lastShown(), "weikong ");
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "cqv").filter("Container").size(), 1);

    // The keyword with more than ten links warns and still lists them all.
    dialogs.clearShown();
    click(ctl::keywordMainCheck);
    typeInto(ctl::keywordLocked, "select");
    EXPECT_TRUE(dialogs.shown().contains("关键词关联已足够！！"));
    EXPECT_EQ(keywordTitles().size(), 11);
    EXPECT_FALSE(b().isVisible(ctl::keywordSaved));  // the word of the last save went with the next edit
}

TEST_F(KeywordPanelTest, RenameMoveDeleteAndUnlinkThroughThePanel)
{
    click(ctl::technologyKeywordsOpen);
    typeInto(ctl::keywordList, "vector");
    EXPECT_EQ(keywordTitles().size(), 5);
    EXPECT_EQ(child<QComboBox>(ctl::keywordImportBox)->currentText(), "vector");

    dialogs.queueInput("  Vectors ");  // same initial: renamed in place, trimmed
    click(ctl::keywordRename);
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "vqv").filter("|").size(), 5);
    EXPECT_TRUE(rowsOf(LinkFamily::Technology, "vqv").first().startsWith("Vectors|"));
    EXPECT_EQ(recordField("1012101500010002", "jbmc"), "Vectors");

    typeInto(ctl::keywordList, "Vectors");
    dialogs.queueInput("9x");  // another table
    click(ctl::keywordRename);
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "vqv"), QStringList{});
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "otherqv").filter("9x|").size(), 5);
    EXPECT_EQ(recordField("1012101500010002", "jbmc"), "9x");

    typeInto(ctl::keywordList, "9x");
    dialogs.queueInput("SELECT");  // exists: nothing changes
    click(ctl::keywordRename);
    EXPECT_EQ(dialogs.lastShown(), "关键词已存在,请先删除在修改!!");
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "otherqv").filter("9x|").size(), 5);

    // One link removed: the entry chosen in the list.
    typeInto(ctl::keywordList, "9x");
    auto* list = child<RowList>(ctl::keywordTitles);
    ASSERT_EQ(list->count(), 5);
    const QString first = list->text(0);
    userinput::click(list->viewport(), list->rowRect(0).center());
    click(ctl::keywordDeleteLinks);
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "otherqv").filter("9x|").size(), 4);
    EXPECT_FALSE(keywordTitles().contains(first));

    // The keyword deleted: its links go, its records keep a single blank.
    typeInto(ctl::keywordList, "9x");
    click(ctl::keywordDelete);
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "otherqv").filter("9x|").size(), 0);
    EXPECT_EQ(recordField("1012101500010002", "jbmc"), " ");
    EXPECT_EQ(child<QComboBox>(ctl::keywordList)->findText("9x"), -1);
}

// A keyword or display name is saved with at most 200 characters; one stored longer
// before is still found, renamed and deleted (its lookups compare, they match no pattern).
TEST_F(KeywordPanelTest, KeywordsAreSavedShortAndLongOnesStillGo)
{
    const QString huge(20000, QChar(0x5B57));  // 字
    const QString longest(linkstore::longest, QChar(0x5B57));
    click(ctl::technologyKeywordsOpen);
    EXPECT_EQ(child<QLineEdit>(ctl::keywordDisplayName)->maxLength(), linkstore::longest);
    click(ctl::keywordMainCheck);
    pasteInto(ctl::keywordLocked, huge);
    EXPECT_EQ(b().caption(ctl::keywordLocked), longest);
    click(ctl::keywordSave);
    EXPECT_TRUE(b().isVisible(ctl::keywordSaved));
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "otherqv").filter(longest + "|").size(), 1);

    dialogs.clearShown();
    pasteInto(ctl::keywordList, longest);
    EXPECT_EQ(keywordTitles(), QStringList{"数组与 std::string"});
    dialogs.queueInput(huge);
    click(ctl::keywordRename);
    EXPECT_EQ(dialogs.lastShown(), "关键字不能超过200个字符!!");
    dialogs.queueInput("Strings");
    click(ctl::keywordRename);
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "otherqv").filter(longest + "|"), QStringList{});
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "sqv").filter("Strings|").size(), 1);

    // Stored before there was a limit.
    auto links = Database::open(root + linkstore::fileOf(LinkFamily::Technology).path, program->keys().link);
    links->execute("insert into otherqv (link, name, setx, xxbh) values (?, '旧的', '旧的', '1012101000020002')",
                   {huge});
    links.reset();
    pasteInto(ctl::keywordList, huge);
    EXPECT_EQ(keywordTitles(), QStringList{"旧的"});
    click(ctl::keywordDelete);
    EXPECT_EQ(rowsOf(LinkFamily::Technology, "otherqv").filter("|旧的|"), QStringList{});
    EXPECT_EQ(dialogs.shown().filter("未能"), QStringList{});
}

TEST_F(KeywordPanelTest, TitleRenameFoldAndImport)
{
    click(ctl::keywordFolderOpen);  // mode 3: only the display name, save and hide
    EXPECT_FALSE(b().isEnabled(ctl::keywordList));
    EXPECT_FALSE(b().isEnabled(ctl::keywordFolderOpen));
    EXPECT_TRUE(b().isEnabled(ctl::keywordDisplayName));
    typeInto(ctl::keywordDisplayName, "数组与字符串 ");
    click(ctl::keywordSave);
    EXPECT_EQ(recordField("1012101000020001", "name"), "数组与字符串");
    click(ctl::keywordHide);
    EXPECT_FALSE(b().isVisible(ctl::keywordPanel));
    EXPECT_TRUE(b().isEnabled(ctl::keywordList));
    EXPECT_TRUE(b().isEnabled(ctl::keywordFolderOpen));

    click(ctl::exampleKeywordsOpen);  // example keywords
    click(ctl::keywordFold);
    EXPECT_EQ(b().height(ctl::keywordPanel), 2760);
    EXPECT_EQ(b().caption(ctl::keywordFold), "展开");
    click(ctl::keywordFold);
    EXPECT_EQ(b().height(ctl::keywordPanel), 6585);
    EXPECT_EQ(b().caption(ctl::keywordFold), "关闭");

    typeInto(ctl::keywordFilter, "S");  // the filter: example keywords beginning with s
    auto* keywordImportBox = child<QComboBox>(ctl::keywordImportBox);
    QStringList offered;
    for (int i = 0; i < keywordImportBox->count(); ++i)
        offered << keywordImportBox->itemText(i);
    EXPECT_EQ(offered, (QStringList{"sort", "string"}));
    EXPECT_FALSE(b().isEnabled(ctl::keywordImport));
    // The reader picks the entry the box already shows from its list.
    ASSERT_EQ(keywordImportBox->currentText(), "sort");
    userinput::click(keywordImportBox, QPoint(keywordImportBox->width() - 6, keywordImportBox->height() / 2));
    QAbstractItemView* entries = keywordImportBox->view();
    ASSERT_TRUE(entries->isVisible());
    userinput::click(entries->viewport(), entries->visualRect(entries->model()->index(0, 0)).center());
    EXPECT_FALSE(entries->isVisible());
    EXPECT_EQ(keywordImportBox->currentText(), "sort");
    ASSERT_TRUE(b().isEnabled(ctl::keywordImport));
    open("1012101000020002");  // 指针与引用: no example keyword yet
    click(ctl::keywordImport);
    EXPECT_EQ(recordField("1012101000020002", "jbnr"), "sort");
    EXPECT_EQ(b().caption(ctl::keywordExample), "sort");
    EXPECT_EQ(keywordTitles().size(), 4);  // sort's links
}

// The panel edits the record shown: a followed link gives it that record's code and
// title; a view switch closes it with the page and the page's strips and companion
// buttons; the query center's commands leave its "保存" alone.
TEST_F(KeywordPanelTest, ThePanelFollowsTheRecordShown)
{
    click(ctl::technologyKeywordsOpen);
    ASSERT_TRUE(b().isVisible(ctl::referenceStrip));
    userinput::click(child(ctl::referenceLinks[0]));  // 练习：反转字符串, a record of another center
    windowdriver::settle();
    EXPECT_EQ(b().caption(ctl::keywordNumber), "20610111000200020001");
    EXPECT_EQ(b().caption(ctl::keywordFolderName), "练习：反转字符串");
    EXPECT_EQ(b().caption(ctl::keywordDisplayName), "练习：反转字符串");

    open("1012101000020001");
    ASSERT_TRUE(b().isEnabled(ctl::companionButtons[2]));  // its source folder
    ASSERT_TRUE(b().isVisible(ctl::examplesPanel));
    userinput::click(child(ctl::tabs[2]));  // another tab: the page is gone
    windowdriver::settle();
    EXPECT_FALSE(b().isVisible(ctl::keywordPanel));
    EXPECT_FALSE(b().isVisible(ctl::referenceStrip));
    EXPECT_FALSE(b().isVisible(ctl::examplesPanel));
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(b().isEnabled(ctl::companionButtons[i])) << i;

    // 工具 → 查询 → 自动批量数据检索, then back to a center: the panel has its 保存.
    window->tabs().selectGroup(2);
    userinput::click(child(ctl::tabs[1]));
    userinput::click(child(ctl::batchCommand));
    window->tabs().selectGroup(0);
    windowdriver::settle();
    open("1012101000020001");
    click(ctl::technologyKeywordsOpen);
    EXPECT_TRUE(b().isVisible(ctl::keywordPanel));
    EXPECT_TRUE(b().isVisible(ctl::keywordSave));

    // A title search puts the start picture up: the strip of the page goes with it.
    ASSERT_TRUE(b().isVisible(ctl::examplesPanel));
    click(ctl::listCommand);
    userinput::typeInto(child(ctl::searchBox), "select");
    userinput::key(window.get(), Qt::Key_Return);
    windowdriver::settle();
    EXPECT_FALSE(b().isVisible(ctl::examplesPanel));
    EXPECT_FALSE(b().isVisible(ctl::keywordPanel));
}

}  // namespace
