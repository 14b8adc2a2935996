/*
 * Builds the search panel's widgets at fixed positions on a panel 3465 units wide. Each widget
 * gets its ctl name, so SearchController and ControlBoard can find it with findChild. Many widgets
 * start hidden, and the handlers switch which set is visible. The three list boxes are wrapped in
 * ListRows for the handlers. eventFilter turns a release on the title label into
 * searchPanelTitleClicked, and shows or hides the horizontal scroller along with the result list.
 */
#include "search/SearchPanel.h"

#include "common/EventHook.h"

#include "common/AccessibleControls.h"
#include "common/Controls.h"
#include "common/Fonts.h"
#include "common/Twips.h"
#include "state/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include "common/RowList.h"
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using controls::Place;

namespace {
// Set on the panel, this style cascades to every QPushButton inside it, including those in the
// advanced menu and the history bar.
const QString panelCommandStyle =
    QStringLiteral("QPushButton { border: 1px solid #8fa3c0; border-radius: 3px; background: #e9eef6; padding: 0 2px; }"
                   "QPushButton:hover { border-color: #2a5aa8; }"
                   "QPushButton:disabled { color: #9aa3b0; }");
}

QColor SearchPanel::selectedColour()
{
    return QColor(0x34, 0x95, 0xBF);
}

SearchPanel::SearchPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(ctl::searchPanel.name());
    setProperty("caption", QStringLiteral("学习中心"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xdf, 0xe6, 0xf0));
    setPalette(pal);
    setStyleSheet(panelCommandStyle);
    // The panel width that the right-aligned controls below are measured from.
    const int w = 3465;

    // The label gets the event filter so a mouse release can emit searchPanelTitleClicked. It is
    // also exposed to accessibility as a button.
    searchPanelTitle_ = controls::label(this, ctl::searchPanelTitle.name(), QStringLiteral("从零开始"), {0, 0, w, 200});
    QFont title = fonts::song(9);
    title.setBold(true);
    searchPanelTitle_->setFont(title);
    searchPanelTitle_->setAlignment(Qt::AlignCenter);
    searchPanelTitle_->setStyleSheet(QStringLiteral("QLabel { color: white; background: #1f3a68; }"));
    searchPanelTitle_->setCursor(Qt::PointingHandCursor);
    searchPanelTitle_->setToolTip(QStringLiteral("单击在技术中心中查找搜索框里的内容"));
    searchPanelTitle_->installEventFilter(this);
    accessible::asButton(searchPanelTitle_);

    const QString autoRunTip = QStringLiteral("按技术的字母顺序对技术进行列表显示，适合快速检索");
    controls::button(this, ctl::treeCommand.name(), QStringLiteral("目录"), {30, 200, 720, 330},
                     QStringLiteral("根据技术分类，形成循序渐进的技术目录树，适合学习和查询定位"));
    controls::button(this, ctl::listCommand.name(), QStringLiteral("查询"), {780, 200, 720, 330},
                     QStringLiteral("根据技术分类，形成循序渐进的技术列表，适合学习和查询"));
    // The history command reuses autoRunTip as its tooltip.
    controls::button(this, ctl::historyCommand.name(), QStringLiteral("历史"), {1530, 200, 720, 330}, autoRunTip);
    auto* settingsCommand =
        controls::button(this, ctl::settingsCommand.name(), QStringLiteral("设置"), {2280, 200, 1050, 330},
                         QStringLiteral("由技术专家对开发技术中的关键技术进行专题讲座,很精彩"));
    // The settings command is created but stays hidden.
    settingsCommand->hide();
    // The run button sits with the tree's options under the tree, at the right.
    auto* autoRunCommand = controls::button(this, ctl::autoRunCommand.name(), QStringLiteral("自动执行"),
                                            {w - 765, 7400, 735, 300}, autoRunTip);
    autoRunCommand->setFont(fonts::song(8));
    connect(autoRunCommand, &QPushButton::clicked, this, &SearchPanel::autoRunCommandClicked);

    // The search row spans the width. The box ends at w-1270, the search button runs from w-1230
    // to w-630, and the advanced button runs from w-630 to w-30.
    searchBox_ = controls::comboBox(this, ctl::searchBox.name(), {30, 570, w - 1300, 300});
    // Three items go into the drop-down, then the edit text is cleared so the box starts blank.
    searchBox_->addItems({QStringLiteral("sin"), QStringLiteral("cos"), QStringLiteral("ado")});
    searchBox_->setEditText(QString());
    searchBox_->setToolTip(QStringLiteral("在输入框输入查询内容，回车或单击“搜索”按纽，即可进行查询。"));
    searchBox_->setStyleSheet(QStringLiteral("QComboBox { background: %1; }").arg(controls::cssColour(0xFFC0C0)));
    searchBox_->setAccessibleName(QStringLiteral("查询内容"));
    searchBox_->hide();
    controls::button(
        this, ctl::searchCommand.name(), QStringLiteral("搜索"), {w - 1230, 570, 600, 300},
        QStringLiteral("能进行3个关键字以内查询，用空格分隔关键字，如查询关键字“sql”和“group”，在输入框输入sql "
                       "group，回车或单击“搜索”按纽，即可进行查询。"));
    controls::button(this, ctl::advancedCommand.name(), QStringLiteral("高级"), {w - 630, 570, 600, 300},
                     QStringLiteral("显示高级查询菜单"));

    resultList_ = controls::listBox(this, ctl::resultList.name(), {20, 890, w - 5, 6000});
    resultList_->setAccessibleName(QStringLiteral("查询结果"));
    resultList_->hide();
    // Titles wider than the list are reached with the scroller under it (`ctl::resultScroller`).
    resultList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroller is sized with twips::rect and given a range of 0 to 1000, a page step of 200
    // and a single step of 100.
    resultScroller_ = new QScrollBar(Qt::Horizontal, this);
    resultScroller_->setObjectName(ctl::resultScroller.name());
    resultScroller_->setGeometry(twips::rect(0, 6880, w, 255));
    resultScroller_->setRange(0, 1000);
    resultScroller_->setPageStep(200);
    resultScroller_->setSingleStep(100);
    resultScroller_->setAccessibleName(QStringLiteral("查询结果横向滚动"));
    resultScroller_->hide();
    // The scroller is shown exactly while the list is.
    resultList_->installEventFilter(this);
    // Same top as the result list but 300 shorter, since the two take turns in the same place.
    auto* history = controls::listBox(this, ctl::historyList.name(), {20, 890, w - 5, 5700});
    history->setFont(fonts::fixedSong(9));  // its rows are laid out in columns
    history->setAccessibleName(QStringLiteral("查询历史"));
    history->hide();
    // Its rows are 39 columns wide: the font is made smaller where 9 points would cut
    // the date off, in even pixel sizes, where a Chinese character stays exactly two
    // columns wide.
    new EventHook(history->viewport(), QEvent::Resize, [history](QEvent*) {
        constexpr int columns = 39;
        const int room = history->viewport()->width() - 6;
        QFont font = fonts::fixedSong(9);
        const int largest = QFontInfo(font).pixelSize();
        for (int px = largest - largest % 2; px >= 8; px -= 2) {
            font.setPixelSize(px);
            if (QFontMetrics(font).horizontalAdvance(QString(columns, QLatin1Char('0'))) <= room)
                break;
        }
        if (QFontInfo(history->font()).pixelSize() != QFontInfo(font).pixelSize())
            history->setFont(font);
    });

    // The options under the tree share one row with the run button: a smaller font lets
    // the longest captions ("显示记录位置") show whole beside it.
    auto* singleClickCheck =
        controls::checkBox(this, ctl::leftSearchChecks[0].name(), QStringLiteral("单击执行 "), {30, 7400, 1260, 255});
    // The two visible checks are for display only. The first is always checked, and neither can be
    // changed.
    singleClickCheck->setChecked(true);
    singleClickCheck->setEnabled(false);
    auto* manualExpandCheck = controls::checkBox(this, ctl::rightSearchChecks[0].name(), QStringLiteral("手动展开 "),
                                                 {1300, 7400, 1380, 255});
    manualExpandCheck->setEnabled(false);
    // The hidden mirror boxes lie at the same places as the visible checks. SearchController maps
    // their toggles onto the menu's options.
    controls::checkBox(this, ctl::leftSearchChecks[1].name(), QStringLiteral("只查询标题 "), {30, 7400, 1260, 255})
        ->hide();
    controls::checkBox(this, ctl::rightSearchChecks[1].name(), QStringLiteral("显示记录位置"), {1300, 7400, 1380, 255})
        ->hide();
    for (const ctl::Control name :
         {ctl::leftSearchChecks[0], ctl::rightSearchChecks[0], ctl::leftSearchChecks[1], ctl::rightSearchChecks[1]})
        findChild<QWidget*>(name.name())->setFont(fonts::song(8));

    // Lies just under the search box, with the same left edge and width, over the top of the
    // result list.
    auto* suggestionList = controls::listBox(this, ctl::suggestionList.name(), {30, 870, w - 1300, 2400});
    suggestionList->setStyleSheet(QStringLiteral("QListView { background: %1; }").arg(controls::cssColour(0xFFC0C0)));
    suggestionList->setAccessibleName(QStringLiteral("联想提示"));
    suggestionList->hide();

    buildAdvancedMenu();
    buildHistoryBar();
    // The ListRows wrappers are made last, once all three list boxes exist.
    resultRows_ = std::make_unique<ListRows>(resultList_);
    suggestionRows_ = std::make_unique<ListRows>(suggestionList);
    historyRows_ = std::make_unique<ListRows>(history);
}

void SearchPanel::buildAdvancedMenu()
{
    // The menu frame starts at 480, over the search row and the tree, and is hidden until opened.
    auto* menu = controls::frame(this, ctl::advancedMenuFrames[0].name(), {0, 480, 3465, 3300});
    menu->setAutoFillBackground(true);
    menu->hide();
    // Each pair of radio buttons has its own group frame as parent, so Qt's auto-exclusivity works
    // within each pair only.
    auto* scope = controls::groupFrame(menu, ctl::advancedMenuFrames[1].name(), QStringLiteral("设置范围选择"),
                                       {30, 0, 3435, 600});
    auto* scopeTechnologyOption =
        controls::option(scope, ctl::scopeTechnologyOption.name(), QStringLiteral("技术中心"), {120, 270, 1500, 255});
    auto* scopeAllOption =
        controls::option(scope, ctl::scopeAllOption.name(), QStringLiteral("所有中心"), {1700, 270, 1500, 255});
    scopeTechnologyOption->setToolTip(QStringLiteral("查询结果包含记录来源位置"));
    scopeAllOption->setToolTip(QStringLiteral("查询结果中不显示记录来源位置"));
    // The defaults are all centres, show location and all fields.
    scopeAllOption->setChecked(true);
    auto* location = controls::groupFrame(menu, ctl::advancedMenuFrames[3].name(),
                                          QStringLiteral("查询结果包含关键字设置"), {30, 650, 3435, 600});
    auto* showLocationOption =
        controls::option(location, ctl::showLocationOption.name(), QStringLiteral("显示位置"), {120, 270, 1500, 255});
    auto* hideLocationOption = controls::option(location, ctl::hideLocationOption.name(), QStringLiteral("不显示位置"),
                                                {1700, 270, 1500, 255});
    showLocationOption->setToolTip(QStringLiteral("查询结果包含记录来源位置"));
    hideLocationOption->setToolTip(QStringLiteral("查询结果中不显示记录来源位置"));
    showLocationOption->setChecked(true);
    auto* field = controls::groupFrame(menu, ctl::advancedMenuFrames[2].name(), QStringLiteral("设置查询字段"),
                                       {30, 1300, 3435, 600});
    const QString fieldTip = QStringLiteral("查询结果包含其中一个关键字，如查询sql where,查询结果只需包含sql或where");
    controls::option(field, ctl::searchFieldOptions[0].name(), QStringLiteral("标题字段"), {120, 270, 1500, 255})
        ->setToolTip(fieldTip);
    auto* all =
        controls::option(field, ctl::searchFieldOptions[1].name(), QStringLiteral("所有字段"), {1700, 270, 1500, 255});
    all->setToolTip(fieldTip);
    all->setChecked(true);
    auto* suggest =
        controls::checkBox(menu, ctl::suggestCheck.name(), QStringLiteral("输入时联想提示 "), {120, 1950, 3200, 255});
    suggest->setToolTip(QStringLiteral("在查询列表中输入时，下拉显示以输入内容开头的标题索引"));
    auto* relevance = controls::checkBox(menu, ctl::relevanceCheck.name(), QStringLiteral("按相关度排列结果"),
                                         {120, 2250, 3200, 255});
    relevance->setToolTip(QStringLiteral("多关键字查询与在结果中查询的列表：标题含关键字的在前，其余按正文的相关度"));
    auto* within = controls::button(menu, ctl::searchWithinCommand.name(), QStringLiteral("在结果中查询"),
                                    {30, 2600, 1300, 330}, QStringLiteral("对查询结果中继续查询,但只能查询一个关键字"));
    // "在结果中查询" starts hidden and disabled. "全部数据" and "关闭" also start hidden.
    within->hide();
    within->setEnabled(false);
    controls::button(menu, ctl::allDataCommand.name(), QStringLiteral("全部数据"), {1360, 2600, 1000, 330},
                     QStringLiteral("显示所有数据"))
        ->hide();
    controls::button(menu, ctl::advancedMenuClose.name(), QStringLiteral("关闭"), {2390, 2600, 1000, 330},
                     QStringLiteral("关闭高级查询菜单"))
        ->hide();
    // What a search within the results found.
    controls::label(menu, ctl::advancedMenuCount.name(), QString(), {60, 2980, 3350, 255});
}

void SearchPanel::buildHistoryBar()
{
    // The history bar takes the search row's place while the history is shown.
    auto* bar = controls::frame(this, ctl::historyFilterBar.name(), {0, 550, 3445, 340});
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, Qt::white);
    bar->setPalette(pal);
    bar->hide();
    auto* filter = controls::comboBox(bar, ctl::historyFilterBox.name(), {30, 30, 1700, 300});
    filter->setToolTip(QStringLiteral("在输入框输入查询内容，回车或单击“搜索”按纽，即可进行查询。"));
    filter->setStyleSheet(QStringLiteral("QComboBox { background: %1; }").arg(controls::cssColour(0xFFC0C0)));
    filter->setAccessibleName(QStringLiteral("筛选查询历史"));
    controls::option(bar, ctl::historyOrders[0].name(), QStringLiteral("次数"), {1830, 45, 700, 255});
    // The date order starts checked, matching fill's byCount false when the history is opened.
    controls::option(bar, ctl::historyOrders[1].name(), QStringLiteral("日期"), {2630, 45, 700, 255})->setChecked(true);
}

// Events are never consumed; the base filter still runs for every event. ShowToParent and
// HideToParent come only from explicit show and hide calls on the list.
bool SearchPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == searchPanelTitle_ && event->type() == QEvent::MouseButtonRelease)
        emit searchPanelTitleClicked();
    else if (watched == resultList_ && event->type() == QEvent::ShowToParent)
        resultScroller_->show();
    else if (watched == resultList_ && event->type() == QEvent::HideToParent)
        resultScroller_->hide();
    return QFrame::eventFilter(watched, event);
}
