// The search panel in the main window: title search, type-ahead, suggestions, the
// result list and its settings, the search history.

#include "common/SearchText.h"
#include "common/TextCodec.h"
#include "data/DataFiles.h"
#include "data/FoldedColumns.h"
#include "data/NameIndex.h"
#include "data/Keys.h"
#include "data/Program.h"
#include "search/ListSettings.h"
#include "search/MultiKeyword.h"
#include "search/ResultList.h"
#include "search/SearchController.h"
#include "search/SearchHistory.h"
#include "search/SearchPanel.h"
#include "search/TitleSearch.h"
#include "search/TypeAhead.h"
#include "shell/MainWindow.h"
#include "shell/TabActions.h"
#include "shell/WidgetControlBoard.h"
#include "support/ReaderFixture.h"
#include "support/UserInput.h"
#include "support/WindowDriver.h"
#include "tree/DirectoryTree.h"
#include "viewer/RecordOpener.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include "common/RowList.h"
#include "import/Importer.h"
#include "support/TestLibraries.h"
#include "viewer/DocumentView.h"
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The reader fixture with titles to search for, title-index files and a history.
class Search : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(ListSettings::defaultPath());
        auto content = Database::open(fx.root() + datafiles::content().path, fx.lib.keys().main);
        content->executeMany("insert into jszx (xxbh, name, link, eee) values (?,?,?,1)",
                             {{"101210100005", "it's a pointer", "1012100001"},
                              {"101210100006", "50% off", "1012100001"},
                              {"101210100007", "a_b name", "1012100001"},
                              {"101210100008", "SQL Group 分组", "1012100001"},
                              {"101210100009", "sql and group", "1012100001"},
                              // Below a record, not a heading: levels 3 and 4.
                              {"1012101000010001", "联结概览", "1012100001"},
                              {"10121010000100010002", "分组后筛选 HAVING", "1012100001"}});
        content->executeMany(
            "insert into slzx (xxbh, name, link, eee) values (?,?,?,?)",
            {{"10122111", "Vector 范例", QVariant(), QVariant()}, {"101221110001", "vector sort", "1012210001", 1}});
        auto letterV = fx.lib.create(datafiles::titleIndex('v'));
        letterV->execute("create table suoyin (sy text)");
        letterV->executeMany("insert into suoyin values (?)", {{"vector"}, {"Vector 范例"}, {"vectorize"}, {"view"}});
        auto letterI = fx.lib.create(datafiles::titleIndex('i'));
        letterI->execute("create table suoyin (sy text)");
        letterI->executeMany("insert into suoyin values (?)", {{"it''s odd"}, {"it's"}});
        auto other = fx.lib.create(datafiles::indexOther());
        other->execute("create table suoyin (sy text)");
        other->executeMany("insert into suoyin values (?)", {{"指针与引用"}, {"3NF"}, {"Ｖｅｃｔｏｒ 全角"}});
        auto history = fx.lib.create(datafiles::history());
        history->execute("create table howsearch (name text, datehow text, readhow integer, timehow text)");
        history->executeMany("insert into howsearch values (?,?,?,?)",
                             {{"select", "2026-12-01", 5, "10:00:00"},
                              {"sort", "2026-12-03", 2, "09:00:00"},
                              {"string", "2026-12-03", 0, "11:00:00"},
                              {"指针与引用的区别在哪里呢", "2026-11-01", 9, "08:00:00"},
                              {"group by", "2026-10-01", 3, "08:00:00"}});
        openWindow();
    }

    void openWindow() { window = windowdriver::openOnTechnologyCenter(*fx.program, dialogs, launcher); }

    template <typename T = QWidget> T* child(ctl::Control c) const { return windowdriver::control<T>(window.get(), c); }

    void click(ctl::Control control) { userinput::click(child<QWidget>(control)); }
    QComboBox* box() const { return child<QComboBox>(ctl::searchBox); }
    RowList* list() const { return child<RowList>(ctl::resultList); }

    // The reader clicks into the box, selects what is there and types over it.
    void type(const QString& text, bool enter = false)
    {
        userinput::click(box());
        userinput::key(window.get(), Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            userinput::key(window.get(), Qt::Key_Backspace);
        else
            userinput::type(window.get(), text);
        if (enter)
            userinput::key(window.get(), Qt::Key_Return);
        // A list read aside comes in as the window's events are handled.
        for (int i = 0; i < 500 && window->search().context().pendingTypeAhead.request != 0; ++i)
            QTest::qWait(5);
    }

    // Where a reader clicks a row: on its text within the visible list (a long row runs
    // on past the list's edge).
    static QPoint rowPoint(RowList* l, int row)
    {
        const QRect r = l->rowRect(row);
        return {std::min(r.center().x(), l->viewport()->width() / 2), r.center().y()};
    }
    void clickRow(RowList* l, int row) { userinput::click(l->viewport(), rowPoint(l, row)); }
    void doubleClickRow(RowList* l, int row) { userinput::doubleClick(l->viewport(), rowPoint(l, row)); }

    QStringList rows(RowList* l) const
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->text(i);
        return out;
    }
    // The rows above the pages found by their text (which follow when they are read).
    QStringList nameRows(RowList* l) const
    {
        QStringList out = rows(l);
        const qsizetype line = out.indexOf(QRegularExpression("—— 页面中出现.*"));  // a whole row
        return line < 0 ? out : out.mid(0, line);
    }

    QList<QVariantList> historyRows()
    {
        auto db = Database::open(fx.root() + datafiles::history().path, fx.lib.keys().index);
        const QueryResult r = db->query("select name, readhow, datehow from howsearch order by name");
        return QList<QVariantList>(r.rows.begin(), r.rows.end());
    }

    ReaderFixture fx;
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    std::unique_ptr<Program> sampleProgram;  // a window on a copy of the sample library reads it
    std::unique_ptr<MainWindow> window;
};

TEST_F(Search, TitleSearchFindsTheViewsTitlesContainingTheText)
{
    click(ctl::listCommand);  // the list
    EXPECT_EQ(window->state().leftPane, LeftPane::List);
    type("POINTER", true);
    EXPECT_EQ(rows(list()), QStringList{"it's a pointer"});
    EXPECT_EQ(window->state().lastKeyword, "POINTER");
    EXPECT_EQ(window->state().results.at(0).code, "101210100005");

    type("sql group", true);  // one phrase, blank included
    EXPECT_EQ(rows(list()), QStringList{"SQL Group 分组"});

    // Quotes, percent signs and underscores are the text itself.
    for (const auto& [text, found] :
         {std::pair<QString, QString>{"it's", "it's a pointer"}, {"%", "50% off"}, {"_", "a_b name"}}) {
        type(text, true);
        EXPECT_EQ(rows(list()), QStringList{found}) << text.toStdString();
    }

    type("", true);  // an empty box finds every record of the view
    auto content = Database::open(fx.root() + datafiles::content().path, fx.lib.keys().main);
    EXPECT_EQ(list()->count(), content->query("select count(*) from jszx").rows[0][0].toInt());

    dialogs.clearShown();
    type("nothing like this", true);
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(dialogs.lastShown(), "标题中没有检索到您需要的数据!!");

    // Every search by the box was recorded, the empty one excepted.
    bool sawPointer = false;
    for (const QVariantList& r : historyRows())
        if (r[0].toString() == "POINTER") {
            sawPointer = true;
            EXPECT_EQ(r[1].toInt(), 1);
            EXPECT_EQ(r[2].toString(), QDate::currentDate().toString(Qt::ISODate));
        }
    EXPECT_TRUE(sawPointer);
    type("POINTER", true);
    for (const QVariantList& r : historyRows()) {
        if (r[0].toString() == "POINTER") {
            EXPECT_EQ(r[1].toInt(), 2);
        }
    }
}

TEST_F(Search, SearchTextsHoldOnlyWhatTitlesCanHold)
{
    auto content = Database::open(fx.root() + datafiles::content().path, fx.lib.keys().main);
    content->executeMany("insert into jszx (xxbh, name, link, eee) values (?,?,?,1)",
                         {{"101210100010", "x?y", "1012100001"}, {"101210100011", "xy", "1012100001"}});
    click(ctl::listCommand);
    auto paste = [&](const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        userinput::click(box());
        userinput::key(window.get(), Qt::Key_A, Qt::ControlModifier);
        userinput::key(window.get(), Qt::Key_V, Qt::ControlModifier);
        userinput::key(window.get(), Qt::Key_Return);
    };
    // A NUL would end the engine's pattern there and match every title.
    paste(QString("poin") + QChar(0) + "ter");
    EXPECT_EQ(rows(list()), QStringList{"it's a pointer"});
    // A lone surrogate half is no question mark.
    paste(QString("x") + QChar(0xD800) + "y");
    EXPECT_EQ(rows(list()), QStringList{"xy"});
    // A text of 50 000 bytes and more is cut, with a word, instead of failing as
    // "nothing found".
    dialogs.clearShown();
    paste(QString(20000, QChar(0x6307)));
    EXPECT_EQ(dialogs.shown().value(0), searchtext::tooLongMessage());
    EXPECT_EQ(window->state().lastKeyword.size(), searchtext::maxLength);
}

TEST_F(Search, AfterTheHistoryTheViewsStatementsReadTheContentFile)
{
    userinput::click(child<QWidget>(ctl::tabs[3]));  // the examples center
    ASSERT_EQ(window->board().caption(ctl::searchPanelTitle), QString::fromUtf8("实例中心"));
    ASSERT_EQ(window->tree()->count(), 2);

    click(ctl::historyCommand);
    EXPECT_EQ(fx.program->mainConnection().currentFileId(), "history");
    click(ctl::listCommand);  // the view's list
    EXPECT_EQ(rows(list()), (QStringList{"Vector 范例", "vector sort"}));
    EXPECT_FALSE(child<QWidget>(ctl::historyList)->isVisible());

    click(ctl::historyCommand);
    userinput::click(child<QWidget>(ctl::tabs[3]));  // a tab switch builds its tree
    EXPECT_EQ(window->tree()->count(), 2);
    EXPECT_TRUE(window->tree()->isVisible());
    EXPECT_FALSE(child<QWidget>(ctl::historyList)->isVisible());  // nothing of the history is left over it
    EXPECT_FALSE(child<QWidget>(ctl::historyFilterBar)->isVisible());
}

TEST_F(Search, ADamagedDataFileIsToldOnceByItsName)
{
    QFile damaged(fx.root() + datafiles::history().path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write(QByteArray(8192, 'x'));
    damaged.close();
    dialogs.clearShown();
    click(ctl::historyCommand);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].contains("slinkmore.htm")) << dialogs.shown()[0].toStdString();
    EXPECT_FALSE(dialogs.shown()[0].contains(fx.lib.keys().index));
    click(ctl::listCommand);
    type("pointer", true);  // the search goes on; only its record in the history is lost
    EXPECT_EQ(rows(list()), QStringList{"it's a pointer"});
    click(ctl::historyCommand);
    EXPECT_EQ(dialogs.shown().size(), 1);  // once per run
}

TEST_F(Search, TheSearchViewListsTitlesBeginningWithTheTextWhileTyping)
{
    window->tabs().selectGroup(2);
    window->tabs().clickTab(2);
    const int all = list()->count();
    EXPECT_GT(all, 5);
    type("v");
    EXPECT_EQ(rows(list()), (QStringList{"Vector 范例", "vector sort"}));
    // The rows are those of the view's union statement, in its order.
    for (const QString& text : {QString(), QString("v"), QString("指")}) {
        type(text);
        Recordset rs;
        rs.open(fx.program->mainConnection(), window->state().viewStatement);
        QStringList expected;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            expected << rs.text("name");
        EXPECT_EQ(rows(list()), expected) << text.toStdString();
    }
    type("v");
    type("vz");  // nothing: no rows of an earlier beginning, and a line saying so
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(list()->emptyLine(), "没有以“vz”开头的标题或名称");
    type("");
    EXPECT_TRUE(list()->emptyLine().isEmpty());
    EXPECT_EQ(list()->count(), all);
    EXPECT_TRUE(historyRows().size() == 5);  // typing records nothing
}

TEST_F(Search, NamesOfImportedSetsAreFoundRankedAndOpenAtTheirPlace)
{
    QTemporaryDir sets;
    const QString root = sets.path() + "/lib";
    testlib::copySampleLibrary(root);
    for (const QString& title : {QString("Py Reference"), QString("Other Reference")}) {
        testlib::writeReferenceSite(sets.path() + "/" + title, title);
        ImportOptions o;
        o.source = sets.path() + "/" + title;
        o.dataRoot = root;
        importer::run(o);
    }
    window.reset();
    sampleProgram = std::make_unique<Program>(root, keys::load(root));
    window = windowdriver::openOnTechnologyCenter(*sampleProgram, dialogs, launcher);

    // 搜索 in the technology center finds the names that hold the text as it finds titles.
    click(ctl::listCommand);
    type("format", true);
    EXPECT_TRUE(rows(list()).contains("str.format — Py Reference")) << rows(list()).join(" | ").toStdString();

    window->tabs().selectGroup(2);
    window->tabs().clickTab(2);

    // A qualified part finds the name; the shorter name first; the same name in two
    // sets says its set (in the order of the sets' titles).
    type("gather");
    EXPECT_EQ(nameRows(list()),
              (QStringList{"asyncio.gather — Other Reference", "asyncio.gather — Py Reference",
                           "curses.Textbox.gather — Other Reference", "curses.Textbox.gather — Py Reference"}));
    // The name itself before the names it begins; titles and names ranked together.
    type("str.format");
    EXPECT_EQ(nameRows(list()).first(), "str.format — Other Reference");
    type("create index");
    EXPECT_EQ(nameRows(list()), (QStringList{"CREATE INDEX — Other Reference", "CREATE INDEX — Py Reference"}));
    type("types.gr");
    EXPECT_EQ(nameRows(list()).first(), "types.größe — Other Reference");
    type("ｇａｔｈｅｒ");  // any width
    EXPECT_EQ(nameRows(list()).size(), 4);
    type("gatherz");
    EXPECT_EQ(list()->count(), 0);  // no name, no page
    EXPECT_FALSE(list()->emptyLine().isEmpty());

    // A name's row opens its page where the name is explained, deep in the page.
    type("asyncio.g");
    window->state().singleClickOpens = true;
    clickRow(list(), 0);
    windowdriver::settle();
    auto* view = window->findChild<DocumentView*>(ctl::pageView.name());
    ASSERT_TRUE(view->toPlainText().contains("Runs awaitables concurrently."));
    const int place = view->verticalScrollBar()->value();
    EXPECT_GT(place, view->verticalScrollBar()->maximum() / 4);
    const QTextCursor at = view->cursorForPosition(QPoint(4, 4));
    EXPECT_TRUE(at.block().text().contains("gather") || at.block().next().text().contains("gather"))
        << at.block().text().toStdString();

    // Under the names, the pages whose text holds the words typed, each saying its set
    // and the line around them; a page row opens its page at the words, marked.
    view->verticalScrollBar()->setValue(0);
    type("awaitables concurrently");
    QStringList shown;
    for (int waited = 0; waited < 500 && !rows(list()).contains("—— 页面中出现“awaitables concurrently” ——"); ++waited)
        QTest::qWait(20);  // read aside: the names do not wait for them
    shown = rows(list());
    const qsizetype line = shown.indexOf("—— 页面中出现“awaitables concurrently” ——");
    ASSERT_GE(line, 0) << shown.join(" | ").toStdString();
    ASSERT_GT(shown.size(), line + 1);
    EXPECT_TRUE(shown.at(line + 1).contains("（Py Reference）") || shown.at(line + 1).contains("（Other Reference）"))
        << shown.at(line + 1).toStdString();
    // Two lines: the title and set, then the passage, in a row taller than a name's.
    EXPECT_TRUE(shown.at(line + 1).section('\n', 1).contains("awaitables concurrently"))
        << shown.at(line + 1).toStdString();
    EXPECT_GT(list()->rowRect(int(line + 1)).height(), list()->rowRect(int(line)).height() * 3 / 2);
    clickRow(list(), int(line));  // the line itself opens nothing
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    clickRow(list(), int(line + 1));
    windowdriver::settle();
    ASSERT_TRUE(view->toPlainText().contains("Runs awaitables concurrently."));
    EXPECT_GT(view->verticalScrollBar()->value(), 0);
    const QTextCursor word = view->document()->find("awaitables");
    ASSERT_FALSE(word.isNull());
    QTextCursor inside(view->document());
    inside.setPosition(word.selectionStart() + 1);
    EXPECT_TRUE(inside.charFormat().background().style() != Qt::NoBrush);  // marked as the find marks

    // A set's word and a colon alone: the sets so named, to search in.
    type("py:");
    for (int waited = 0; waited < 500 && !rows(list()).contains("Py Reference"); ++waited)
        QTest::qWait(20);
    EXPECT_TRUE(rows(list()).contains("Py Reference")) << rows(list()).join(" | ").toStdString();
    EXPECT_FALSE(rows(list()).contains("Other Reference"));
}

TEST_F(Search, TitlesMatchWhateverWidthAndCaseTheReaderTypes)
{
    auto content = Database::open(fx.root() + datafiles::content().path, fx.lib.keys().main);
    content->executeMany("insert into jszx (xxbh, name, link, eee) values (?,?,?,1)",
                         {{"101210100010", QString::fromUtf8("ＳＱＬ 全角标题"), "1012100001"},
                          {"101210100011", QString::fromUtf8("Éclair 概览"), "1012100001"}});
    content->execute("insert into slzx (xxbh, name, link, eee) values (?,?,?,1)",
                     {"101221110002", QString::fromUtf8("Ｖｅｃｔｏｒ 全角"), "1012210001"});
    content.reset();

    click(ctl::listCommand);
    const QStringList sql = {"SQL Group 分组", "sql and group", QString::fromUtf8("ＳＱＬ 全角标题")};
    for (const char* typed : {"sql", "ＳＱＬ", "ｓｑｌ"}) {
        type(QString::fromUtf8(typed), true);
        EXPECT_EQ(rows(list()), sql) << typed;
    }
    for (const char* typed : {"éclair", "ÉCLAIR"}) {
        type(QString::fromUtf8(typed), true);
        EXPECT_EQ(rows(list()), QStringList{QString::fromUtf8("Éclair 概览")}) << typed;
    }

    // The type-ahead of the search view: titles beginning with the folded text, in title order.
    window->tabs().selectGroup(2);
    window->tabs().clickTab(2);
    const QStringList vector = {"Vector 范例", "vector sort", QString::fromUtf8("Ｖｅｃｔｏｒ 全角")};
    for (const char* typed : {"v", "ｖｅ", "VEC"}) {
        type(QString::fromUtf8(typed));
        EXPECT_EQ(rows(list()), vector) << typed;
    }
}

TEST_F(Search, SuggestionsFromTheTitleIndex)
{
    click(ctl::listCommand);
    auto* suggestions = child<RowList>(ctl::suggestionList);
    type("vec");
    EXPECT_FALSE(suggestions->isVisible());  // suggestions are off
    click(ctl::advancedCommand);             // the advanced menu holds the switch
    click(ctl::suggestCheck);
    click(ctl::advancedMenuClose);
    EXPECT_TRUE(window->state().titleIndexSuggestions);
    type("vect");
    EXPECT_TRUE(suggestions->isVisible());
    // The letter's file first, then the entries a full-width letter begins.
    const QStringList vect = {"vector", "Vector 范例", "vectorize", QString::fromUtf8("Ｖｅｃｔｏｒ 全角")};
    EXPECT_EQ(rows(suggestions), vect);
    EXPECT_EQ(fx.program->mainConnection().currentFileId(), "index-other");
    type(QString::fromUtf8("ＶＥＣＴ"));  // as a Chinese input method gives it
    EXPECT_EQ(rows(suggestions), vect);

    // A quote is looked up as typed.
    type("it's");
    EXPECT_EQ(rows(suggestions), QStringList{"it's"});
    type("指针");
    EXPECT_EQ(rows(suggestions), QStringList{"指针与引用"});
    EXPECT_EQ(fx.program->mainConnection().currentFileId(), "index-other");
    type("q");  // no index file for q: the list keeps what it had
    EXPECT_EQ(rows(suggestions), QStringList{"指针与引用"});
    type("  ");
    EXPECT_FALSE(suggestions->isVisible());

    // Down moves into the suggestions; Enter there searches the chosen entry (after
    // the connection was left on an index file).
    type("vect");
    userinput::key(window.get(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), suggestions);
    userinput::key(window.get(), Qt::Key_Return);
    EXPECT_EQ(box()->currentText(), "vector");
    EXPECT_FALSE(suggestions->isVisible());
    EXPECT_EQ(window->state().lastKeyword, "vector");
    EXPECT_EQ(rows(list()), QStringList{});  // no record of the view is titled "vector"

    // A double click on a suggestion does the same.
    type("vect");
    doubleClickRow(suggestions, 2);
    EXPECT_EQ(window->state().lastKeyword, "vectorize");

    // A title beginning with a letter that upper-cases into A to Z but is none of them
    // ("ı" is I, "ſ" is S) takes the file for other texts, which exists.
    type(QString::fromUtf8("ıf"));
    EXPECT_EQ(fx.program->mainConnection().currentFileId(), "index-other");
}

TEST_F(Search, SearchWithinTheResultsNarrowsTheTreeOrTheList)
{
    auto* tree = window->tree();
    auto treeKeys = [tree] {
        QStringList keys;
        for (int n = 1; n <= tree->count(); ++n)
            keys << tree->key(n);
        return keys;
    };
    // The directory of the technology center, narrowed by titles. (The search row, and
    // with it "高级", shows in the list; the menu stays open over the tree.)
    click(ctl::listCommand);
    click(ctl::advancedCommand);
    EXPECT_TRUE(child<QPushButton>(ctl::searchWithinCommand)->isEnabled());
    click(ctl::treeCommand);
    click(ctl::searchFieldOptions[0]);  // 标题字段
    dialogs.queueInput("group");
    click(ctl::searchWithinCommand);
    EXPECT_EQ(dialogs.lastShown(), "请输入要查询的内容");
    EXPECT_EQ(treeKeys(), (QStringList{"a10121010", "a101210100008", "a101210100009", "a10121015"}));
    EXPECT_TRUE(tree->isExpanded(1));
    EXPECT_EQ(tree->selected(), 1);
    EXPECT_EQ(window->state().lastKeyword, "group");
    EXPECT_EQ(child<QLabel>(ctl::advancedMenuCount)->text(), "共找到  2 条记录");
    // Narrowed again: within the narrowed tree.
    dialogs.queueInput("AND");
    click(ctl::searchWithinCommand);
    EXPECT_EQ(treeKeys(), (QStringList{"a10121010", "a101210100009", "a10121015"}));
    dialogs.queueInput("zzz");  // only the headings stay
    click(ctl::searchWithinCommand);
    EXPECT_EQ(child<QLabel>(ctl::advancedMenuCount)->text(), " 很抱歉,没有找到记录 !!!");
    click(ctl::advancedMenuClose);

    // The directory of a tab, narrowed through the advanced menu.
    auto narrowDirectory = [&](int tab, const char* keyword) {
        userinput::click(child<QWidget>(ctl::tabs[tab]));
        click(ctl::listCommand);
        click(ctl::advancedCommand);
        click(ctl::treeCommand);
        dialogs.queueInput(keyword);
        click(ctl::searchWithinCommand);
    };
    // A match four levels deep below a record keeps the records above it.
    narrowDirectory(1, "having");
    EXPECT_EQ(treeKeys(),
              (QStringList{"a10121010", "a101210100001", "a1012101000010001", "a10121010000100010002", "a10121015"}));
    EXPECT_EQ(tree->parent(tree->byKey("a10121010000100010002")), tree->byKey("a1012101000010001"));
    EXPECT_TRUE(tree->isVisible());
    EXPECT_EQ(child<QLabel>(ctl::advancedMenuCount)->text(), "共找到  1 条记录");
    click(ctl::advancedMenuClose);

    // In the examples center a narrowing that keeps one node selects nothing.
    narrowDirectory(3, "nothing of this");
    EXPECT_EQ(treeKeys(), QStringList{"a10122111"});
    EXPECT_EQ(tree->selected(), 0);
    click(ctl::advancedMenuClose);

    // The list of a search, narrowed; all fields match titles and contents.
    userinput::click(child<QWidget>(ctl::tabs[1]));
    click(ctl::listCommand);
    type("group", true);
    ASSERT_EQ(list()->count(), 2);
    click(ctl::advancedCommand);
    click(ctl::searchFieldOptions[1]);  // 所有字段
    dialogs.queueInput("and");
    click(ctl::searchWithinCommand);
    EXPECT_EQ(rows(list()), QStringList{"sql and group"});
    EXPECT_EQ(child<QLabel>(ctl::advancedMenuCount)->text(), "共找到  1 条记录");
    click(ctl::allDataCommand);  // 全部数据: the list stays, the menu closes
    EXPECT_EQ(rows(list()), QStringList{"sql and group"});
    EXPECT_FALSE(child<QWidget>(ctl::advancedMenuFrames[0])->isVisible());
}

TEST_F(Search, TheMultiKeywordPanelCombinesThreeKeywords)
{
    const auto cond = multikeyword::combine({"a", "", "c%"}, {true, false}, false);
    EXPECT_EQ(cond.sql, "(fname like ? or fname like ? escape '\\')");  // the empty box is left out
    EXPECT_EQ(cond.params, (QVariantList{"%a%", "%c\\%%"}));
    EXPECT_EQ(multikeyword::combine({"", "", ""}, {true, true}, true).sql, "");

    window->tabs().selectGroup(2);
    userinput::click(child<QWidget>(ctl::tabs[1]));  // the query center
    ASSERT_TRUE(child<QWidget>(ctl::multiKeywordPanel)->isVisible());
    auto setText = [&](ctl::Control box, const QString& text) {
        auto* edit = child<QLineEdit>(box);
        userinput::click(edit);
        edit->selectAll();
        userinput::key(window.get(), Qt::Key_Delete);
        if (!text.isEmpty())
            userinput::type(window.get(), text);
    };
    setText(ctl::multiKeyword1, "group");  // 与
    setText(ctl::multiKeyword2, "sql");
    click(ctl::multiKeywordSearch);
    EXPECT_EQ(child<QLabel>(ctl::multiKeywordCount)->text(), "共找到  2 条记录");
    EXPECT_FALSE(window->tree()->isVisible());
    click(ctl::multiKeywordResults);  // 查看结果: in the tree, the directory panel command being selected
    EXPECT_TRUE(window->tree()->isVisible());
    EXPECT_NE(window->tree()->byKey("a101210100008"), 0);
    EXPECT_FALSE(child<QWidget>(ctl::multiKeywordPanel)->isVisible());
    EXPECT_TRUE(child<QWidget>(ctl::backToSearchCommand)->isVisible());
    click(ctl::backToSearchCommand);  // 返回查询界面
    EXPECT_TRUE(child<QWidget>(ctl::multiKeywordPanel)->isVisible());
    EXPECT_FALSE(window->tree()->isVisible());

    click(ctl::multiKeywordJoins[1]);  // 或
    setText(ctl::multiKeyword1, "pointer");
    setText(ctl::multiKeyword2, "50%");
    click(ctl::multiKeywordSearch);
    EXPECT_EQ(child<QLabel>(ctl::multiKeywordCount)->text(), "共找到  2 条记录");
    click(ctl::multiKeywordJoins[0]);  // 与: nothing has both
    click(ctl::multiKeywordSearch);
    EXPECT_EQ(child<QLabel>(ctl::multiKeywordCount)->text(), " 很抱歉,没有找到记录 !!!");

    // A match below a record: found, with the way down to it.
    setText(ctl::multiKeyword1, "having");
    setText(ctl::multiKeyword2, "");
    click(ctl::multiKeywordSearch);
    EXPECT_EQ(child<QLabel>(ctl::multiKeywordCount)->text(), "共找到  1 条记录");
    click(ctl::multiKeywordResults);
    auto* tree = window->tree();
    const auto deep = tree->byKey("a10121010000100010002");
    ASSERT_NE(deep, 0);
    EXPECT_EQ(tree->key(tree->parent(deep)), "a1012101000010001");
    EXPECT_EQ(tree->key(tree->parent(tree->parent(deep))), "a101210100001");
}

TEST_F(Search, DirectoryAndListCommands)
{
    click(ctl::listCommand);
    type("pointer", true);
    click(ctl::listCommand);  // a second click does not query again
    EXPECT_EQ(rows(list()), QStringList{"it's a pointer"});
    EXPECT_FALSE(window->board().isVisible(ctl::tree));
    EXPECT_TRUE(window->board().isVisible(ctl::resultScroller));
    EXPECT_EQ(window->board().backColor(ctl::listCommand), SearchPanel::selectedColour());

    // Scrolled sideways, the list starts at its left edge again in the next view.
    QWidget* scroller = child(ctl::resultScroller);
    for (int i = 0; i < 3; ++i)
        userinput::click(scroller, QPoint(scroller->width() - 4, scroller->height() / 2));
    ASSERT_GT(window->board().value(ctl::resultScroller), 0);
    ASSERT_LT(window->board().left(ctl::resultList), 0);
    window->tabs().clickTab(3);  // 实例中心
    click(ctl::listCommand);
    EXPECT_EQ(window->board().value(ctl::resultScroller), 0);
    EXPECT_EQ(window->board().left(ctl::resultList), 0);
    window->tabs().clickTab(1);

    click(ctl::treeCommand);
    EXPECT_EQ(window->state().leftPane, LeftPane::Tree);
    EXPECT_TRUE(window->board().isVisible(ctl::tree));
    EXPECT_FALSE(window->board().isVisible(ctl::searchBox));
    EXPECT_FALSE(window->board().isVisible(ctl::resultList));
    EXPECT_EQ(window->board().backColor(ctl::treeCommand), SearchPanel::selectedColour());

    click(ctl::listCommand);  // after the directory the view is listed again
    auto content = Database::open(fx.root() + datafiles::content().path, fx.lib.keys().main);
    EXPECT_EQ(list()->count(), content->query("select count(*) from jszx").rows[0][0].toInt());
}

TEST_F(Search, OpeningRowsByClickAndDoubleClick)
{
    click(ctl::listCommand);
    type("pointer", true);
    const int before = window->opener().history().newestRow();
    // Before any tree click a single click opens once and asks for a double click.
    clickRow(list(), 0);
    EXPECT_EQ(window->opener().history().newestRow(), before + 1);
    EXPECT_EQ(list()->toolTip(), "双击列表选项,查看选定内容");

    // A click on the row of the record shown is no further step of back and forward.
    window->state().singleClickOpens = true;  // as after a click in the tree
    clickRow(list(), 0);
    EXPECT_EQ(window->opener().history().newestRow(), before + 1);
    EXPECT_EQ(list()->toolTip(), "it's a pointer");
    EXPECT_EQ(window->state().selectedRecordTitle, "it's a pointer");
    EXPECT_EQ(child<QLineEdit>(ctl::keywordFolderName)->text(), "it's a pointer");

    // An interface-center row is looked up in slzx, finds nothing, and opens once.
    window->state().results[0].code = "220121110001";
    clickRow(list(), 0);
    EXPECT_EQ(window->opener().history().newestRow(), before + 2);
    EXPECT_TRUE(window->state().shownDocumentPath.endsWith("220121110001.jpg"));

    // A double click is one step too: its first click has opened the record.
    doubleClickRow(list(), 0);
    EXPECT_EQ(window->state().selectedRecordCode, "220121110001");
    EXPECT_EQ(window->opener().history().newestRow(), before + 2);
}

TEST_F(Search, EachRowCarriesItsRecordAndNoMore)
{
    auto db = fx.lib.create(datafiles::favorites());
    db->execute("create table t (name text, xxbh text)");
    for (int i = 0; i < 10; ++i)
        db->execute("insert into t values (?, ?)", {QString("row %1").arg(i), QString("code%1").arg(i)});
    WindowState state;
    Recordset rs;
    ListRows rows(list());
    rs.open(fx.program->mainConnection(),
            Statement("select name, xxbh from t order by name").on(datafiles::favorites()));
    resultlist::showResultRows(state, rs, rows);
    ASSERT_EQ(state.results.size(), 10u);
    EXPECT_EQ(state.results[4].title, "row 4");
    EXPECT_EQ(state.results[4].code, "code4");
    rs.open(fx.program->mainConnection(),
            Statement("select name, xxbh from t order by name limit 3").on(datafiles::favorites()));
    resultlist::showResultRows(state, rs, rows);
    EXPECT_EQ(state.results.size(), 3u);
    EXPECT_EQ(list()->count(), 3);
    // Nothing of the longer list stays behind the shorter one.
    EXPECT_EQ(resultrecords::at(state.results, 3).code, "");
    EXPECT_EQ(resultrecords::at(state.results, -1).code, "");
}

TEST_F(Search, ListSettingsAreStoredAndReadAgain)
{
    const QString file = ListSettings::defaultPath();
    auto* scopeTechnologyOption = child<QRadioButton>(ctl::scopeTechnologyOption);
    auto* titleFieldOption = child<QRadioButton>(ctl::searchFieldOptions[0]);
    EXPECT_TRUE(child<QRadioButton>(ctl::scopeAllOption)->isChecked());  // no file: the design's choices
    EXPECT_TRUE(child<QRadioButton>(ctl::showLocationOption)->isChecked());
    EXPECT_TRUE(child<QRadioButton>(ctl::searchFieldOptions[1])->isChecked());
    // ... and the choices in effect are those shown.
    EXPECT_EQ(window->state().scopeSetting, "a");
    EXPECT_EQ(window->state().locationSetting, "v");

    titleFieldOption->setChecked(true);  // the first change stores every current choice
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "1\r\n0\r\n0\r\n0\r\n");
    f.close();
    EXPECT_EQ(window->state().fieldSetting, "m");
    EXPECT_TRUE(child<QCheckBox>(ctl::leftSearchChecks[1])->isChecked());  // the mirror box
    scopeTechnologyOption->setChecked(true);
    child<QCheckBox>(ctl::rightSearchChecks[1])->setChecked(true);
    child<QCheckBox>(ctl::rightSearchChecks[1])->setChecked(false);  // the mirror chooses "不显示位置"
    EXPECT_TRUE(child<QRadioButton>(ctl::hideLocationOption)->isChecked());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "0\r\n1\r\n0\r\n0\r\n");
    f.close();

    // A new window reads them back.
    window.reset();
    openWindow();
    EXPECT_TRUE(child<QRadioButton>(ctl::scopeTechnologyOption)->isChecked());
    EXPECT_TRUE(child<QRadioButton>(ctl::hideLocationOption)->isChecked());
    EXPECT_TRUE(child<QRadioButton>(ctl::searchFieldOptions[0])->isChecked());
    EXPECT_EQ(window->state().scopeSetting, "s");
    EXPECT_EQ(window->state().locationSetting, "n");

    // Relevance order: a fifth line while it is chosen, read back by a new window.
    child<QCheckBox>(ctl::relevanceCheck)->setChecked(true);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "0\r\n1\r\n0\r\n0\r\n1\r\n");
    f.close();
    window.reset();
    openWindow();
    EXPECT_TRUE(child<QCheckBox>(ctl::relevanceCheck)->isChecked());
    EXPECT_TRUE(window->state().relevanceOrder);
    child<QCheckBox>(ctl::relevanceCheck)->setChecked(false);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "0\r\n1\r\n0\r\n0\r\n");
    f.close();
    EXPECT_FALSE(window->state().relevanceOrder);

    // Lines "1", "0", "0": all centers, show location, title field.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1\r\n0\r\n0\r\n");
    f.close();
    window.reset();
    openWindow();
    EXPECT_TRUE(child<QRadioButton>(ctl::scopeAllOption)->isChecked());
    EXPECT_TRUE(child<QRadioButton>(ctl::showLocationOption)->isChecked());
    EXPECT_TRUE(child<QCheckBox>(ctl::rightSearchChecks[1])->isChecked());
    EXPECT_TRUE(child<QRadioButton>(ctl::searchFieldOptions[0])->isChecked());

    // "技术词典" cannot be cleared.
    auto* technology = child<QCheckBox>(ctl::scopeChecks[0]);
    technology->click();
    EXPECT_TRUE(technology->isChecked());

    // A file that ends early (here after its first line) keeps the choices it lacks
    // when an option is stored, so that the next start reads them as they were.
    for (const QByteArray& shortFile : {QByteArray(), QByteArray("1\r\n")}) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(shortFile);
        f.close();
        window.reset();
        openWindow();
        const bool showLocation = child<QRadioButton>(ctl::showLocationOption)->isChecked();
        child<QRadioButton>(ctl::searchFieldOptions[0])->setChecked(true);
        window.reset();
        openWindow();
        EXPECT_EQ(child<QRadioButton>(ctl::showLocationOption)->isChecked(), showLocation) << shortFile.toStdString();
        EXPECT_TRUE(child<QRadioButton>(ctl::searchFieldOptions[0])->isChecked());
        EXPECT_TRUE(child<QRadioButton>(ctl::scopeAllOption)->isChecked());
    }
}

TEST_F(Search, HistoryRowsFilterAndSearchAgain)
{
    EXPECT_EQ(searchhistory::row("abcdefghij", 5, "2026-12-01", true),
              "abcdefghij" + QString(12, ' ') + "0005   2026-12-01");
    const QString twelve = QString::fromUtf8("一二三四五六七八九十百千");
    EXPECT_EQ(searchhistory::row(twelve, 3, "d", true), QString::fromUtf8("一二三四五六七八九") + "   0003   d");
    EXPECT_EQ(searchhistory::row(twelve, 3, "d", false), QString::fromUtf8("一二三四五六七八九") + "   0003    d");
    EXPECT_EQ(searchhistory::row("x", 0, "d", true).mid(22, 4), "0001");
    EXPECT_EQ(searchhistory::row("x", QVariant(), "d", true).mid(22, 4), "0001");

    click(ctl::historyCommand);
    auto* history = child<RowList>(ctl::historyList);
    EXPECT_TRUE(history->isVisible());
    EXPECT_TRUE(child<QWidget>(ctl::historyFilterBar)->isVisible());
    ASSERT_EQ(history->count(), 6);
    EXPECT_EQ(history->text(0), searchhistory::header());
    EXPECT_TRUE(history->text(1).startsWith("sort") || history->text(1).startsWith("string"));
    EXPECT_TRUE(history->text(4).startsWith(QString::fromUtf8("指针")));
    EXPECT_TRUE(history->text(5).startsWith("group by"));

    EXPECT_EQ(window->board().backColor(ctl::historyCommand),
              SearchPanel::selectedColour());  // the advanced search reads it
    click(ctl::historyOrders[0]);              // by count
    EXPECT_TRUE(history->text(1).startsWith(QString::fromUtf8("指针")));
    userinput::typeInto(child<QComboBox>(ctl::historyFilterBox), "st");
    EXPECT_EQ(history->count(), 2);
    EXPECT_TRUE(history->text(1).startsWith("string"));
    userinput::type(window.get(), "zz");  // nothing: the list stays
    EXPECT_EQ(history->count(), 2);

    doubleClickRow(history, 0);
    EXPECT_TRUE(history->isVisible());  // the header does nothing
    doubleClickRow(history, 1);
    EXPECT_FALSE(history->isVisible());
    EXPECT_EQ(box()->currentText(), "string");
    EXPECT_EQ(window->state().leftPane, LeftPane::List);
    EXPECT_FALSE(child<QWidget>(ctl::historyFilterBar)->isVisible());
    EXPECT_TRUE(list()->isVisible());
    EXPECT_TRUE(child<QWidget>(ctl::resultScroller)->isVisible());  // the scroller goes with the list

    // A text of several words, and one cut in its row, are searched again whole and
    // counted on their own rows; the suggestions the text calls up do not cover the
    // results.
    {
        auto letterG = fx.lib.create(datafiles::titleIndex('g'));
        letterG->execute("create table suoyin (sy text)");
        letterG->executeMany("insert into suoyin values (?)", {{"group by"}, {"group by 子句"}});
    }
    click(ctl::advancedCommand);
    click(ctl::suggestCheck);
    click(ctl::advancedMenuClose);
    for (const QString& whole : {QString("group by"), QString::fromUtf8("指针与引用的区别在哪里呢")}) {
        click(ctl::historyCommand);
        userinput::click(child<QComboBox>(ctl::historyFilterBox));
        userinput::key(window.get(), Qt::Key_A, Qt::ControlModifier);
        userinput::type(window.get(), whole.left(3));
        int row = 0;
        for (int i = 1; i < history->count() && !row; ++i)
            if (history->text(i).startsWith(whole.left(3)))
                row = i;
        ASSERT_NE(row, 0) << whole.toStdString();
        doubleClickRow(history, row);
        EXPECT_EQ(box()->currentText(), whole);
        EXPECT_EQ(window->state().lastKeyword, whole);
        EXPECT_FALSE(child<QWidget>(ctl::suggestionList)->isVisible());
    }
    QStringList names;
    for (const QVariantList& r : historyRows()) {
        names << r[0].toString();
        if (r[0].toString() == "group by") {
            EXPECT_EQ(r[1].toInt(), 4);
        }
        if (r[0].toString() == QString::fromUtf8("指针与引用的区别在哪里呢")) {
            EXPECT_EQ(r[1].toInt(), 10);
        }
    }
    EXPECT_FALSE(names.contains("group"));

    // Every row shows whole, its date included, at the window's size, in a font no
    // smaller than it has to be.
    click(ctl::historyCommand);
    EXPECT_GE(QFontInfo(history->font()).pixelSize(), 10);
    for (int i = 0; i < history->count(); ++i)
        EXPECT_LE(QFontMetrics(history->font()).horizontalAdvance(history->text(i)), history->viewport()->width())
            << history->text(i).toStdString();

    // The columns of the history line up: the list's font draws a Chinese character
    // exactly as wide as two Latin letters.
    const QFontMetrics metrics(history->font());
    EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf8("指")), 2 * metrics.horizontalAdvance("0"));
    EXPECT_EQ(metrics.horizontalAdvance("abcd"), 4 * metrics.horizontalAdvance("0"));
}

// With the names of imported sets the first screenful ranks the first titles read in
// title order; the titles that are the text itself come first all the same, however
// many titles in capitals sort before them.
TEST(TypeAhead, TitlesThatAreTheTextComeFirstInTheFirstScreenfulToo)
{
    testlib::MiniRoot lib;
    auto db = lib.create(datafiles::content());
    int code = 0;
    const auto next = [&code] { return QString("1012%1").arg(++code, 8, 10, QLatin1Char('0')); };
    for (const char* table : {"jszx", "slzx", "xmzx", "fazx", "spzx", "jmzx"}) {
        std::vector<QVariantList> rows;
        if (QString(table) == "jszx") {
            for (int i = 0; i < 700; ++i)
                rows.push_back({next(), QString(i % 2 ? "STRING %1" : "Strings %1").arg(i), "x", 1});
            rows.push_back({next(), "str", "x", 1});
            rows.push_back({next(), "strcat", "x", 1});
        }
        rows.push_back({next(), "sTr", "x", 1});
        lib.addCenter(*db, table, rows);
        db->execute(QString("create index %1_title on %1 (name, xxbh)").arg(table));
        foldedcolumns::createCenterIndexes(*db, "main", table);
    }
    nameindex::create(*db);
    {
        nameindex::Writer set(*db, "10121031");
        set.addTerm("strlen", "101200000001", QString(), 0);
    }
    SharedConnection conn(lib.root(), lib.keys());
    for (const QString& text : {QString("str"), QString("STR")}) {
        const QStringList whole = resultrecords::titles(typeahead::allRows(conn, text));
        const auto first = typeahead::firstRows(conn, text, 10);
        ASSERT_TRUE(first.has_value());
        const QStringList firstTitles = resultrecords::titles(*first);
        ASSERT_GE(firstTitles.size(), 7);
        EXPECT_EQ(firstTitles.mid(0, 7), whole.mid(0, 7)) << text.toStdString();
        EXPECT_EQ(firstTitles.mid(0, 7).count("str") + firstTitles.mid(0, 7).count("sTr"), 7);
    }
}

// Titles beginning with a text: the first screenful read by ranges of the title
// index is the head of the whole list, in case variants, with like's own
// characters and with characters past U+FFFF.
TEST(TypeAhead, TheFirstScreenfulIsTheHeadOfTheWholeList)
{
    testlib::MiniRoot lib;
    auto db = lib.create(datafiles::content());
    // Full-width and accented titles are found by their folded beginnings too.
    const QStringList stems = {"VE",
                               "Ve",
                               "vE",
                               "ve",
                               "vex",
                               "V",
                               "w",
                               "ve%x",
                               "ve_x",
                               QString::fromUtf8("ve\U0001D49C"),
                               QString::fromUtf8("ve\uFF21"),
                               QString::fromUtf8("ve范"),
                               QString::fromUtf8("ＶＥ"),
                               QString::fromUtf8("Ｖe"),
                               QString::fromUtf8("ÉVE"),
                               QString::fromUtf8("évé"),
                               QString::fromUtf8("vecto："),
                               QString::fromUtf8("VECTOR："),
                               QString::fromUtf8("vectＯ")};
    int code = 0;
    for (const char* table : {"jszx", "slzx", "xmzx", "fazx", "spzx", "jmzx"}) {
        std::vector<QVariantList> rows;
        for (int i = 0; i < 40; ++i) {
            const QString title = stems[(i + code) % stems.size()] + QString(" %1").arg(i % 7);
            rows.push_back({QString("1012%1").arg(++code, 8, 10, QLatin1Char('0')), title, "x", 1});
        }
        rows.push_back({QString("1012%1").arg(++code, 8, 10, QLatin1Char('0')), "VE 0", "x", 1});  // a title twice
        lib.addCenter(*db, table, rows);
        db->execute(QString("create index %1_title on %1 (name, xxbh)").arg(table));
        foldedcolumns::createCenterIndexes(*db, "main", table);
    }
    SharedConnection conn(lib.root(), lib.keys());
    for (const QString& text :
         {QString("v"), QString("ve"), QString("VE"), QString("ve%"), QString("ve_"), QString(""),
          QString::fromUtf8("ve\U0001D49C"), QString::fromUtf8("ve范"), QString("vz"), QString::fromUtf8("ｖｅ"),
          QString::fromUtf8("É"), QString::fromUtf8("évé"), QString("vecto"), QString::fromUtf8("ｖｅｃｔｏ"),
          QString("vector:"), QString::fromUtf8("VECTO：")}) {
        const typeahead::Rows whole = typeahead::ordered(conn.query(typeahead::wholeList(text)));
        for (int limit : {1, 10, 64, 1000}) {
            const auto first = typeahead::firstRows(conn, text, limit);
            ASSERT_TRUE(first.has_value()) << text.toStdString();
            const ResultRecords wholeFirst(whole.begin(), whole.begin() + std::min(size_t(limit), whole.size()));
            EXPECT_TRUE(*first == wholeFirst) << text.toStdString() << " " << limit;
        }
    }
    // Without the title indexes there is no first screenful, only the whole list.
    db->execute("drop index jmzx_title");
    EXPECT_FALSE(typeahead::firstRows(conn, "ve", 10).has_value());

    // The reader gives the whole list of its latest request; an earlier one is dropped.
    TypeAheadReader reader(lib.root() + datafiles::content().path, lib.keys().main);
    const int early = reader.request("v");
    const int late = reader.request("ve");
    const auto rows = reader.take(late);
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(resultrecords::titles(*rows),
              resultrecords::titles(typeahead::ordered(conn.query(typeahead::wholeList("ve")))));
    EXPECT_FALSE(reader.take(early).has_value());
}

}  // namespace
