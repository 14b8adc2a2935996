/*
 * Creates the query center's panels and controls: the search panel gets the multi-keyword group,
 * the scope frame and the command buttons, and the left pane gets the report, keyword-report and
 * batch panels. Positions are {left, top, width, height} rectangles. The controls helpers take
 * them as given, and twips::rect converts them where a widget is built directly. Every top-level
 * panel and command is hidden as soon as it is made, so nothing built here shows until other code
 * shows it through the object names taken from `ctl`.
 */
#include "search/QueryCenterPanels.h"

#include "common/Controls.h"
#include "common/PictureButton.h"
#include "common/Twips.h"
#include "state/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>
#include "common/RowList.h"
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace querycenter {

namespace {

// Shared tooltip: used by the intelligent-report command and by most buttons of the three
// left-pane panels (continue, back, save, run).
const QString reportTip = QStringLiteral("首先查询关键词的含义、讲解，然后给出相应应用");

// Gives the widget its own opaque background. Qt paints the palette's Window role only when
// autoFillBackground is on, so without that call the colour set below would never appear.
void fill(QWidget* w, unsigned bgr)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(controls::cssColour(bgr)));
    w->setPalette(pal);
}

// Builds two group frames of check boxes laid out in two columns: column i % 2 and row i / 2. For
// example, i = 5 lands at x = 120 + 1650 = 1770 and y = 270 + 2 * 300 = 870. In the second group,
// i = 8 is alone in its row at y = 1470.
void scopeBoxes(QWidget* scopeFrame)
{
    auto* range = controls::groupFrame(scopeFrame, ctl::scopeGroups[0].name(), QStringLiteral("选择查询范围"),
                                       {30, 0, 3400, 1250});
    // `index` picks the entry of ctl::scopeChecks, so a box's name follows `index` and not its
    // place in the list.
    struct Box {
        int index;
        const char* caption;
        bool checked;
        bool enabled;
    };
    // The six boxes of the first group all start checked.
    const Box centers[] = {{0, "技术词典", true, true}, {1, "实例词典", true, true}, {2, "项目词典", true, true},
                           {3, "方案词典", true, true}, {4, "界面词典", true, true}, {5, "视频词典", true, true}};
    // The bound 6 must match the number of entries in `centers`. The bound 9 below must likewise
    // match `others`.
    for (int i = 0; i < 6; ++i) {
        const Box& b = centers[i];
        auto* box = controls::checkBox(range, ctl::scopeChecks[b.index].name(), QString::fromUtf8(b.caption),
                                       {120 + (i % 2) * 1650, 270 + (i / 2) * 300, 1550, 255});
        box->setChecked(b.checked);
    }
    auto* kinds = controls::groupFrame(scopeFrame, ctl::scopeGroups[1].name(), QStringLiteral("选择内容所属类型"),
                                       {30, 1300, 3400, 1850});
    // Only the first box of this group (scopeChecks[8]) starts checked and enabled. The other
    // eight start unchecked and disabled. Their indexes (6, 7, 91 … 141) are not in list order.
    const Box others[] = {
        {8, "本词典", true, true},      {6, "个人资源", false, false},   {7, "辅助词典", false, false},
        {91, "英语词典", false, false}, {101, "白宝箱", false, false},   {111, "工具集", false, false},
        {121, "源码", false, false},    {131, "入门训练", false, false}, {141, "入门学习", false, false}};
    for (int i = 0; i < 9; ++i) {
        const Box& b = others[i];
        auto* box = controls::checkBox(kinds, ctl::scopeChecks[b.index].name(), QString::fromUtf8(b.caption),
                                       {120 + (i % 2) * 1650, 270 + (i / 2) * 300, 1550, 255});
        box->setChecked(b.checked);
        box->setEnabled(b.enabled);
    }
}

}  // namespace

// The first keyword box starts with the text "group". In each and/or pair the first choice starts
// checked. The second pair sits in its own frame, so its choices form a group separate from the
// first pair's.
void buildIntoSearchPanel(QWidget* searchPanel)
{
    auto* multi = controls::groupFrame(searchPanel, ctl::multiKeywordPanel.name(), QStringLiteral(" 多关键字查询"),
                                       {-50, 200, 3665, 2300});
    fill(multi, 0xFFFFFF);
    multi->hide();
    controls::textBox(multi, ctl::multiKeyword1.name(), {150, 300, 2300, 300})->setText(QStringLiteral("group"));
    controls::option(multi, ctl::multiKeywordJoins[0].name(), QStringLiteral("与"), {150, 650, 700, 255})
        ->setChecked(true);
    controls::option(multi, ctl::multiKeywordJoins[1].name(), QStringLiteral("或"), {900, 650, 700, 255});
    controls::textBox(multi, ctl::multiKeyword2.name(), {150, 950, 2300, 300});
    auto* multiKeywordSecondJoin = controls::frame(multi, ctl::multiKeywordSecondJoin.name(), {150, 1300, 1600, 255});
    controls::option(multiKeywordSecondJoin, ctl::multiKeywordJoins[2].name(), QStringLiteral("与"), {0, 0, 700, 255})
        ->setChecked(true);
    controls::option(multiKeywordSecondJoin, ctl::multiKeywordJoins[3].name(), QStringLiteral("或"),
                     {750, 0, 700, 255});
    controls::textBox(multi, ctl::multiKeyword3.name(), {150, 1600, 2300, 300});
    controls::button(multi, ctl::multiKeywordSearch.name(), QStringLiteral("查询"), {2550, 300, 900, 330});
    controls::button(multi, ctl::multiKeywordResults.name(), QStringLiteral("查看结果"), {2550, 950, 900, 330});
    // What the query found.
    controls::label(multi, ctl::multiKeywordCount.name(), QString(), {150, 1970, 3300, 255});

    // The frame's top of 2250 lies above the multi-keyword panel's bottom (200 + 2300 = 2500), so
    // the two overlap if both are shown.
    auto* scopeFrame = controls::frame(searchPanel, ctl::scopeFrame.name(), {-30, 2250, 3665, 3200});
    scopeFrame->hide();
    scopeBoxes(scopeFrame);

    // These two frames are only created and hidden here.
    controls::frame(searchPanel, ctl::queryCenterRule.name(), {0, 5500, 3665, 100})->hide();
    controls::frame(searchPanel, ctl::searchRowCover.name(), {0, 570, 3465, 600})->hide();

    // Each command is a PictureButton at left 30, 3395 wide and 330 high, with tops 370 apart
    // (5550, 5920, 6290).
    const struct {
        ctl::Control control;
        const char* caption;
        int top;
        QString tip;
    } commands[] = {
        {ctl::intelligentReportCommand, "数据智能查询", 5550, reportTip},
        {ctl::batchCommand, "自动批量数据检索", 5920,
         QStringLiteral("设置好10个以内关键字，计算机将查找包含这些关键字的信息，按关键字输入顺序显示查询结果")},
        {ctl::keyDataReportCommand, "自动提取关键数据", 6290,
         QStringLiteral(
             "查询结果很多时，浏览这些文档要浪费很多宝贵时间，使用本功能，可以将查询关键字的关键内容形成报表，"
             "快速找到所需内容")},
    };
    for (const auto& c : commands) {
        // PictureButton is not made through the controls helpers, so the object name, the pixel
        // geometry converted from twips and the "twipsGeometry" property holding the twips
        // rectangle are all set here by hand.
        auto* b = new PictureButton(QString::fromUtf8(c.caption), 102, searchPanel);
        b->setObjectName(c.control.name());
        b->setGeometry(twips::rect(30, c.top, 3395, 330));
        b->setProperty("twipsGeometry", QRect(30, c.top, 3395, 330));
        b->setToolTip(c.tip);
        b->hide();
    }
    // Two hidden 100 × 100 spare buttons at the panel's origin.
    controls::button(searchPanel, ctl::spareCommand28.name(), QString(), {0, 0, 100, 100})->hide();
    controls::button(searchPanel, ctl::spareCommand2.name(), QString(), {0, 0, 100, 100})->hide();
    controls::button(searchPanel, ctl::backToSearchCommand.name(), QStringLiteral("返回查询界面"), {30, 200, 3395, 330})
        ->hide();
}

// All three panels start at (10, 90) and are 3465 wide, so they cover one another. Each has its
// own background colour and starts hidden.
void buildIntoLeftPane(QWidget* leftPane)
{
    auto* report = controls::frame(leftPane, ctl::reportPanel.name(), {10, 90, 3465, 4640});
    fill(report, 0xFFFFFF);
    report->hide();
    controls::label(report, ctl::reportHeading.name(), QStringLiteral("自动提取关键字"), {60, 30, 3300, 255});
    controls::textBox(report, ctl::reportKeywordBox.name(), {60, 300, 3300, 300});
    controls::button(report, ctl::reportContinue.name(), QStringLiteral("继续查询"), {60, 680, 1600, 330}, reportTip);
    controls::button(report, ctl::reportBack.name(), QStringLiteral("返回查询中心"), {1700, 680, 1660, 330}, reportTip);
    auto* inner = controls::button(report, ctl::reportSearchInner.name(), QStringLiteral("内部结果中查询"),
                                   {60, 1040, 3300, 330}, QStringLiteral("内部查询"));
    // The inner-search button starts disabled.
    inner->setEnabled(false);
    controls::label(report, ctl::reportHistoryCaption.name(), QStringLiteral("请选择历史查询"), {60, 1440, 2000, 255});
    controls::option(report, ctl::reportCurrentOption.name(), QStringLiteral("当前查询"), {2150, 1440, 1250, 255});
    controls::listBox(report, ctl::reportHistoryList.name(), {60, 1720, 3300, 1300});
    auto* help = new QPlainTextEdit(report);
    help->setObjectName(ctl::reportHelp.name());
    // One paragraph, wrapped where the panel's width ends (lines broken for another
    // font broke a word in two here).
    help->setGeometry(twips::rect(60, 3060, 3300, 1160));
    help->setFrameShape(QFrame::NoFrame);
    help->document()->setDocumentMargin(2);
    help->setReadOnly(true);
    // With no vertical scroll bar, any text past the 1160-twip height is cut off rather than
    // scrolled to.
    help->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    help->setPlainText(QStringLiteral(
        "单击“保存当前数据”按钮，可以将查询报表临时保存起来，想用时单击相应列表项即可。省去查询的等待时间。"));
    // The save button ends at 4240 + 330 = 4570, inside the panel's height of 4640.
    controls::button(report, ctl::reportSave.name(), QStringLiteral("保存当前数据"), {60, 4240, 3300, 330}, reportTip);

    auto* keywordReport = controls::frame(leftPane, ctl::keywordReportPanel.name(), {10, 90, 3465, 1500});
    fill(keywordReport, 0xECEED3);
    keywordReport->hide();
    controls::label(keywordReport, ctl::keywordReportHeading.name(), QStringLiteral("数据智能检索"),
                    {60, 30, 3300, 255});
    controls::comboBox(keywordReport, ctl::keywordReportBox.name(), {60, 330, 3300, 300});
    controls::button(keywordReport, ctl::keywordReportRun.name(), QStringLiteral("数据智能检索"), {60, 750, 1600, 330},
                     reportTip);
    controls::button(keywordReport, ctl::keywordReportBack.name(), QStringLiteral("返回查询中心"),
                     {1760, 750, 1600, 330}, reportTip);

    auto* batch = controls::frame(leftPane, ctl::batchPanel.name(), {10, 90, 3465, 1000});
    fill(batch, 0xFFC0C0);
    batch->hide();
    controls::label(batch, ctl::batchHeading.name(), QStringLiteral("自动批量检索"), {60, 30, 3300, 255});
    // The keywords of a batch, up to ten, and the command that runs it.
    controls::textBox(batch, ctl::batchKeywords.name(), {60, 330, 3300, 300})
        ->setPlaceholderText(QStringLiteral("最多十个关键字，以空格或逗号分开"));
    controls::button(batch, ctl::batchStart.name(), QStringLiteral("开始检索"), {60, 700, 1600, 330});
    // A hidden option with an empty caption, the first entry of batchKeywordOptions.
    controls::option(batch, ctl::batchKeywordOptions[0].name(), QString(), {60, 1100, 1600, 255})->hide();
    controls::button(batch, ctl::batchBack.name(), QStringLiteral("返回查询中心"), {1760, 1300, 1600, 330}, reportTip);
}

}  // namespace querycenter
