#include "shell/TabActions.h"

#include "common/Controls.h"
#include "common/ErrorLog.h"
#include "common/ResourcePictures.h"
#include "data/Catalogue.h"
#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/SharedConnection.h"
#include "search/ResultList.h"
#include "search/SearchPanel.h"
#include "state/ControlBoard.h"
#include "shell/TabGroups.h"
#include "shell/WindowLayout.h"
#include "state/WindowState.h"
#include "tree/TreeBuilders.h"

namespace {

const QString frmmain = QStringLiteral("frmmain");
const QString tree = QStringLiteral("TreeView1");
const QString welcome = QStringLiteral("/orlune/1999282828/001.jpg");
const QString mediaWelcome = QStringLiteral("/orlune/1999282828/0000001.jpg");
const QString startPage = QStringLiteral("/9098787891/main.htm");


}  // namespace

QString TabActions::picture(const QString& name) const
{
    return c_.dataRoot + name;
}

void TabActions::startform()
{
    windowlayout::startform(c_.board, c_.state);
}

void TabActions::selectGroup(const QString& group)
{
    ControlBoard& b = c_.board;
    b.setPicture(QStringLiteral("Imagebar"), tabgroups::bannerOf(group));
    b.setTop(QStringLiteral("Image3"), ResourcePictures::tabTop(group.toInt()));
    b.hide(QStringLiteral("Image3"));
    c_.state.bargroup = group;
    c_.state.hottab = QStringLiteral("0");
    label1Click(group == QLatin1String("0") ? 1 : 0);
}

void TabActions::label1Click(int index)
{
    const QString group = c_.state.bargroup;
    // The highlight comes back to the tab shown, not to the group's first tab.
    c_.state.hottab = QString::number(index);
    try {
        commonStage(index);
        groupStage(group);
        tabAction(group, index);
        closingStage(group, index);
        showKeywordEntries();
    } catch (const DatabaseError& e) {
        errorlog::report(QStringLiteral("标签 %1").arg(index), e.message());
        c_.board.enable(frmmain);  // a failed statement must not leave the window locked
    } catch (const TreeError& e) {
        errorlog::report(QStringLiteral("标签 %1").arg(index), QString::fromStdString(e.what()));
        c_.board.enable(frmmain);
    }
}

void TabActions::showKeywordEntries()
{
    // The keyword panel edits records of the center the view shows: its entries are
    // offered in the center views, where it finds them.
    ControlBoard& b = c_.board;
    const bool centerView = c_.state.bargroup == QLatin1String("0") &&
                            catalogue::centerOfLabel(b.caption(QStringLiteral("Label5"))) != nullptr;
    b.setVisible({"Command16", "Command56", "Command57"}, centerView);
}

void TabActions::commonStage(int index)
{
    ControlBoard& b = c_.board;
    c_.state.markallowed = QStringLiteral("yes");
    b.setEnabled({"Command3", "Command11"}, true);
    c_.state.curtab = index;
    b.setVisible({"Command4", "Command8", "Command9", "Command91"}, true);
    windowlayout::placeDocumentPane(b, c_.state);
    b.setVisible({"image1", "Picture2"}, true);
    c_.stopStepTimer();
    if (b.isChecked(QStringLiteral("Check6")))
        c_.state.walkmode = 0;
    b.setCaption(QStringLiteral("Command91"), QStringLiteral("自动执行"));
}

void TabActions::groupStage(const QString& group)
{
    ControlBoard& b = c_.board;
    const bool g0 = group == QLatin1String("0");
    const bool g1 = group == QLatin1String("1");
    const bool g2 = !g0 && !g1;

    b.setVisible({"Check2(0)", "Check3(0)"}, true);
    b.setVisible({"Check2(1)", "Check3(1)"}, false);
    if (g0)
        b.setEnabled({"Command3", "Command11"}, true);
    if (g1)
        b.setEnabled({"Command91", "Command10"}, true);
    b.setVisible({"Frame8(0)", "List5"}, false);
    c_.state.fieldchoice.clear();
    c_.state.panelmode = 1;
    // The history bar goes, and with it the history list that lies over the next view.
    b.setVisible({"Command48", "Command49", "Command50", "Command51", "Frame99", "dataList6"}, false);
    if (c_.leavePage)
        c_.leavePage();
    if (!g2)
        b.disable(frmmain);
    c_.yield();
    b.setVisible({"Text2"}, true);
    b.setVisible({"Frame13"}, false);
    b.setVisible({"image1"}, true);
    if (!g2)
        b.setTop({"Command4", "Command8", "Command9", "Command10"}, 200);
    b.hide(QStringLiteral("Frame20"));
    b.setTop(tree, b.top(QStringLiteral("Command8")) + b.height(QStringLiteral("Command8")) + 40);
    b.setHeight(tree, b.height(QStringLiteral("Picture2")) - 950);
    if (!g2) {
        b.setTop(QStringLiteral("datalist2"), b.top(QStringLiteral("Combo2")) + b.height(QStringLiteral("Combo2")) + 20);
        b.setTop(QStringLiteral("dataList6"), b.top(QStringLiteral("datalist2")));
        b.setHeight(QStringLiteral("dataList6"), b.height(tree) - 300);
        b.setTop({"Check2(0)", "Check3(0)", "Command91"}, b.top(tree) + b.height(tree) + 30);
    }
    b.setTop(QStringLiteral("Check2(1)"), b.top(QStringLiteral("Check2(0)")));
    b.setTop(QStringLiteral("Check3(1)"), b.top(QStringLiteral("Check3(0)")));
    b.enable(QStringLiteral("Label2(7)"));
    b.hide(QStringLiteral("Frame19"));
    // The query center's panels go whatever group comes next: left over, they lie across
    // the next view's list.
    b.setVisible({"Frame18", "Frame9", "Frame10", "Frame15"}, false);
    if (!g2)
        b.setEnabled({"Command4", "Command8"}, true);
    if (g0)
        b.enable(QStringLiteral("Command9"));
    if (g1)
        b.disable(QStringLiteral("Command9"));
    b.setVisible({"Command14", "Command15", "Command27", "Command28", "Command13", "Command18", "Command19"}, false);
    b.disable(QStringLiteral("Command13"));
    b.show(QStringLiteral("Picture1"));
    if (g2)
        b.setVisible({"Command2", "Command11", "Combo2"}, false);
    b.show(QStringLiteral("Frame5"));
    c_.state.advmenuopen = QStringLiteral("000");
    b.hide(QStringLiteral("Command25"));
    c_.state.lastkeyword.clear();
}

void TabActions::fillTree(const std::function<void(Recordset&)>& build, bool startformBeforeTree)
{
    ControlBoard& b = c_.board;
    Recordset& rs = c_.state.mainrs;
    rs.close();
    rs.open(c_.mainconn, c_.state.cursql);
    if (rs.recordCount() < 1) {
        c_.tree.clear();
        rs.close();
        return;
    }
    b.hide(tree);
    build(rs);
    showFilledTree(startformBeforeTree);
}

void TabActions::directoryFill(bool startformBeforeTree)
{
    // The rows go from the statement straight into the tree: a directory of 100 000
    // records is not held in `mainrs` as well.
    c_.state.mainrs.close();
    if (treebuilders::tree_changeres(c_.tree, c_.mainconn, c_.state.cursql) < 1)
        return;  // the tree is left empty
    c_.board.hide(tree);
    c_.state.startpage = picture(startPage);
    showFilledTree(startformBeforeTree);
}

void TabActions::showFilledTree(bool startformBeforeTree)
{
    if (startformBeforeTree)
        startform();
    c_.board.show(tree);
    c_.board.setVisible({"datalist2", "HScroll1"}, false);
}

void TabActions::prefixFill(const QString& prefix, const QString& pictureFile)
{
    c_.loadDocument(picture(pictureFile));
    fillTree([this, prefix](Recordset& rs) {
        treebuilders::tree_changenew(c_.tree, c_.mainconn, rs, c_.state.curtable, prefix);
    });
}

// The tabs that show one table as a directory: the view's statements and what
// the document view shows meanwhile.
struct TabActions::TableTab {
    const char* caption;
    const char* table;     // table expression; empty for the technology center's reference
    const char* head;      // "select name,xxbh,link ... from "
    const char* order;     // ordering of the directory statement
    const char* listTail;  // after the list statement
    const char* sortedOrder;
    const char* picture;   // shown in the document view first, or null
};

void TabActions::tableTab(const TableTab& t, bool startformBeforeTree)
{
    WindowState& s = c_.state;
    c_.board.setCaption(QStringLiteral("Label5"), QString::fromUtf8(t.caption));
    s.curtable = *t.table ? QString::fromLatin1(t.table) : catalogue::centerOfTable(QStringLiteral("jszx"))->tableExpr;
    s.thumbtable = s.curtable;
    const QString head = QString::fromLatin1(t.head);
    // The technology center's directory statement has a head of its own.
    s.cursql = {(*t.table ? head : QStringLiteral("select  name  ,xxbh,link  from ")) + s.curtable +
                QString::fromLatin1(t.order)};
    s.listsql = {head + s.curtable + QString::fromLatin1(t.listTail)};
    s.listsqlsorted = {head + s.curtable + QString::fromLatin1(t.sortedOrder)};
    s.innersql = {QStringLiteral("select * from ") + s.curtable};  // what a narrowing narrows
    s.innerlistsql = s.innersql;
    if (t.picture)
        c_.loadDocument(picture(QString::fromLatin1(t.picture)));
    directoryFill(startformBeforeTree);
    if (!startformBeforeTree)
        startform();
}

void TabActions::tabAction(const QString& group, int index)
{
    ControlBoard& b = c_.board;
    WindowState& s = c_.state;

    static const char* three = "select name,xxbh,link   from ";
    static const char* two = "select name,xxbh,link  from ";
    static const TableTab centers[7] = {
        {},
        {"技术中心", "", two, "  order by xxbh ", "", " order by name", "/orlune/1999282828/001.jpg"},
        {"视频中心", " spzx", three, "  order by xxbh", " ", "  order by name", "/orlune/1999282828/0000001.jpg"},
        {"实例中心", " slzx", three, "  order by xxbh", "", "  order by name", nullptr},
        {"项目中心", " xmzx", three, "  order by xxbh", "", " order by name", nullptr},
        {"方案中心", " fazx", three, " order by xxbh", "", " order by link", nullptr},
        {"界面中心", " jmzx", two, "   order by xxbh", "", "  order by name", "/orlune/1999282828/0000001.jpg"},
    };
    if (group == QLatin1String("0")) {
        if (index == 0) {
            b.setCaption(QStringLiteral("Label5"), QStringLiteral("个人资源管理"));
        } else if (index >= 1 && index <= 6) {
            if (index == 6) {
                // The thumbnail button takes the place of "设置".
                b.setTop(QStringLiteral("Command48"), b.top(QStringLiteral("Command10")));
                b.setLeft(QStringLiteral("Command48"), b.left(QStringLiteral("Command10")));
                b.show(QStringLiteral("Command48"));
            }
            tableTab(centers[index]);
        }
        return;
    }

    if (group == QLatin1String("1")) {
        static const char* captions[8] = {"编程课堂", "实践训练", "编程驿站", "过关斩将", "项目实战", "英才计划", "编程规划", "面试指南"};
        b.setCaption(QStringLiteral("Label5"), QString::fromUtf8(captions[std::clamp(index, 0, 7)]));
        if (index > 1)
            return;
        const QString table = index == 0 ? QStringLiteral("study") : QStringLiteral("works");
        const QString level1 = index == 0 ? QStringLiteral("20510111") : QStringLiteral("20610111");
        s.curtable = table;
        s.thumbtable = table;
        s.cursql = {QStringLiteral("select  name  ,xxbh,link  from ") + s.curtable +
                        QStringLiteral(" where xxbh like ? order by xxbh "),
                    {level1}};
        s.listsql = {QStringLiteral("select name,xxbh,link  from ") + s.curtable + QStringLiteral(" where xxbh like ?"),
                     {level1}};
        s.listsqlsorted = {s.listsql.sql + QStringLiteral(" order by xxbh "), {level1}};
        s.innersql = {QStringLiteral("select * from ") + s.curtable + QStringLiteral(" where xxbh like ?"),
                      {(index == 0 ? QStringLiteral("205101") : QStringLiteral("206101")) + QLatin1Char('%')}};
        s.innerlistsql = s.innersql;
        prefixFill(index == 0 ? QStringLiteral("205101") : QStringLiteral("206101"),
                   index == 0 ? mediaWelcome : welcome);
        return;
    }

    // Group "2"
    switch (index) {
    case 0: {
        b.setCaption(QStringLiteral("Label5"), QStringLiteral(" 目录 "));
        s.cursql = {QStringLiteral("select name,xxbh,link from jszx order by xxbh union "
                                   "select name,xxbh,link from  slzx  order by xxbh union "
                                   "select name,xxbh,link from  xmzx order by xxbh union "
                                   "select name,xxbh,link from  fazx  order by xxbh")};
        s.innersql = {QStringLiteral("select * from jszx union all select * from slzx union all "
                                     "select * from xmzx union all select * from fazx")};
        s.innerlistsql = s.innersql;
        b.hide(QStringLiteral("datalist2"));
        s.mainrs.close();
        b.hide(tree);
        if (treebuilders::tree_changeres(c_.tree, c_.mainconn, s.cursql) >= 1) {
            s.startpage = picture(startPage);
            c_.loadDocument(picture(welcome));
            startform();
            b.setEnabled({"Command4", "Command8", "Command9"}, false);
            b.setEnabled({"Command10", "Command91"}, true);
            b.setVisible({"Command3", "Command11", "HScroll1"}, false);
        }
        b.setTop(tree, b.top(QStringLiteral("Command8")) + b.height(QStringLiteral("Command8")) + 40);
        b.show(tree);
        break;
    }
    case 1:
        b.setCaption(QStringLiteral("Label5"), QStringLiteral("查询中心"));
        b.disable(QStringLiteral("Label2(7)"));
        b.setTop(QStringLiteral("Frame15"), 200);
        b.setLeft(QStringLiteral("Frame15"), -80);
        b.show(QStringLiteral("Frame15"));
        b.setTop(QStringLiteral("Frame9"), b.top(QStringLiteral("Frame15")) + b.height(QStringLiteral("Frame15")));
        b.setLeft(QStringLiteral("Frame9"), -30);
        b.show(QStringLiteral("Frame9"));
        b.setVisible({"Command27", "Command14", "Command15"}, true);
        b.setVisible({"datalist2", "TreeView1", "HScroll1", "Command4", "Command8", "Command9", "Command10", "Command91"}, false);
        b.disable(QStringLiteral("Command9"));
        b.show(QStringLiteral("Frame10"));
        startform();
        s.startpage = picture(startPage);
        b.show(QStringLiteral("WebBrowser1"));
        c_.loadDocument(picture(welcome));
        break;
    case 2: {
        b.setCaption(QStringLiteral("Label5"), QStringLiteral(" 检索 "));
        s.cursql = {QStringLiteral("select name,xxbh from jszx order by name union "
                                   "select name,xxbh from  slzx  order by name union "
                                   "select name,xxbh from  xmzx order by name union "
                                   "select name,xxbh from  fazx  order by name union "
                                   "select name,xxbh from  spzx order by name union "
                                   "select name,xxbh from  jmzx order by name")};
        s.innerlistsql = {QStringLiteral("select * from jszx union all select * from slzx union all select * from xmzx "
                                         "union all select * from fazx union all select * from spzx union all "
                                         "select * from jmzx")};
        b.hide(tree);
        Recordset& rs = s.mainrs;
        rs.close();
        rs.open(c_.mainconn, s.cursql);
        if (rs.recordCount() < 1) {
            rs.close();
            return;
        }
        resultlist::fillresultlist(s, rs, c_.list);
        rs.close();
        s.startpage = picture(startPage);
        c_.loadDocument(picture(welcome));
        startform();
        b.setVisible({"datalist2", "Combo2", "Command3", "Command11", "HScroll1"}, true);
        b.setEnabled({"Command4", "Command8", "Command9", "Command10", "Command91", "Command3", "Command11"}, false);
        break;
    }
    case 3:
        tableTab({"源码管理", " ymzx", three, " order by xxbh", "", " order by link", nullptr}, true);
        break;
    case 6:
        tableTab({"工具管理", " gjzx", three, " order by xxbh", "", " order by link", nullptr}, true);
        break;
    case 7:
        startform();
        break;
    default:
        break;
    }
}

void TabActions::closingStage(const QString& group, int index)
{
    ControlBoard& b = c_.board;
    static const QStringList documents = {"显示文档", "显现文档中的源程序", "打开源代码文件夹", "观看学习视频", "学习论坛"};
    if (group == QLatin1String("0")) {
        if (b.caption(QStringLiteral("Label5")) != QStringLiteral("查询中心"))
            b.setCaption(QStringLiteral("Option8"), b.caption(QStringLiteral("Label5")));
        b.setTag(QStringLiteral("Command4"), QStringLiteral("1"));
        b.setCaption(QStringLiteral("Command4"), QStringLiteral("目录"));
        b.setBackColor(QStringLiteral("Command4"), SearchPanel::selectedColour());
        for (const char* c : {"Command8", "Command9", "Command10"})
            b.setBackColor(QString::fromLatin1(c), controls::buttonFace());
        b.enable(frmmain);
        QStringList captions;
        int mode = 0;
        if (index == 1 || index == 3 || index == 4 || index == 5) {
            captions = documents;
            mode = 1;
        } else if (index == 2) {
            captions = {"视频简介", "观看视频对应文档", "打开源代码文件夹", "最新升级视频", "视频论坛"};
            mode = 2;
        } else if (index == 6) {
            captions = {"下载界面", "查看对应PSD文件", "界面设计视频学习", "在线学习设计", "界面论坛"};
            mode = 3;
        }
        for (int i = 0; i < captions.size(); ++i)
            b.setCaption(QStringLiteral("Command6(%1)").arg(i), captions.at(i));
        if (mode)
            c_.state.companionmode = mode;
        b.setCaption(QStringLiteral("Command9"), QStringLiteral("历史"));
        return;
    }
    if (group == QLatin1String("1")) {
        for (int i = 0; i < documents.size(); ++i)
            b.setCaption(QStringLiteral("Command6(%1)").arg(i), documents.at(i));
        b.setEnabled({"Command8", "Command9"}, false);
        b.enable(frmmain);
        return;
    }
    if (b.isVisible(tree)) {
        b.setVisible({"Check2(1)", "Check3(1)"}, true);
    } else {
        b.setVisible({"Check2(0)", "Check2(1)", "Check3(0)", "Check3(1)"}, false);
    }
    b.enable(frmmain);
}
