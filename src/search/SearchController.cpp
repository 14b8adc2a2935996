/*
 * Connects the search panel's buttons, search box, suggestion, result and history lists, and
 * advanced-menu options to the free-function handlers of titlesearch, searchhistory, advancedmenu,
 * multikeyword and resultselection. Every handler gets the one SearchContext the controller owns.
 * The constructor first binds that context's text accessors to the search box, so handlers read
 * and set the box only through the context. Enter and Down keys are caught in eventFilter on the
 * search box and the suggestion list. Option changes are written through ListSettings, and any
 * write problem goes to writeFailures. The aside readers are made on request, and their ready
 * signals lead back into titlesearch.
 */
#include "search/SearchController.h"

#include "search/TypeAhead.h"

#include "common/WriteProblem.h"
#include "search/AdvancedMenu.h"
#include "search/MultiKeyword.h"
#include "search/ResultSelection.h"
#include "search/SearchHistory.h"
#include "search/SearchPanel.h"
#include "search/PageSearch.h"
#include "search/TitleSearch.h"
#include "state/ControlBoard.h"
#include "state/WindowState.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include "common/RowList.h"
#include <QPushButton>
#include <QRadioButton>

// Every control except the panel's own search box and result list is looked up by its ctl name
// under `area`, so the panel must be built before the controller.
SearchController::SearchController(SearchPanel* panel, QWidget* area, SearchContext context, QString settingsPath)
    : QObject(panel), panel_(panel), area_(area), searchBox_(panel->searchBox()),
      suggestionList_(area->findChild<RowList*>(ctl::suggestionList.name())), resultList_(panel->resultList()),
      history_(area->findChild<RowList*>(ctl::historyList.name())), context_(std::move(context)),
      settings_(std::move(settingsPath))
{
    // For an editable combo box, currentText is its edit text. setEditText emits editTextChanged,
    // so setSearchText also runs titlesearch::textChanged through the connection below.
    context_.searchText = [this] { return searchBox_->currentText(); };
    context_.setSearchText = [this](const QString& t) { searchBox_->setEditText(t); };

    // Looks up a push button under `area` by its control name.
    auto button = [area](ctl::Control c) { return area->findChild<QPushButton*>(c.name()); };
    connect(button(ctl::searchCommand), &QPushButton::clicked, this, [this] { titlesearch::search(context_); });
    connect(button(ctl::treeCommand), &QPushButton::clicked, this, [this] { titlesearch::directoryCommand(context_); });
    connect(button(ctl::listCommand), &QPushButton::clicked, this, [this] { titlesearch::listCommand(context_); });
    connect(button(ctl::historyCommand), &QPushButton::clicked, this, [this] { searchhistory::open(context_); });
    connect(button(ctl::advancedCommand), &QPushButton::clicked, this, [this] { advancedmenu::open(context_); });
    connect(button(ctl::allDataCommand), &QPushButton::clicked, this, [this] { advancedmenu::allData(context_); });
    connect(button(ctl::advancedMenuClose), &QPushButton::clicked, this, [this] { advancedmenu::close(context_); });
    connect(button(ctl::searchWithinCommand), &QPushButton::clicked, this,
            [this] { advancedmenu::searchWithin(context_); });
    connect(button(ctl::multiKeywordSearch), &QPushButton::clicked, this, [this] { multikeyword::query(context_); });
    connect(button(ctl::multiKeywordResults), &QPushButton::clicked, this,
            [this] { multikeyword::showResults(context_); });
    connect(button(ctl::backToSearchCommand), &QPushButton::clicked, this,
            [this] { multikeyword::backToForm(context_); });

    // This fires on every edit, including edits made through context_.setSearchText.
    connect(searchBox_, &QComboBox::editTextChanged, this, [this] { titlesearch::textChanged(context_); });
    // The editable box keeps the focus and hands keys to its line edit directly, past
    // that line edit's filters: the keys are taken at the box.
    searchBox_->installEventFilter(this);
    // Only Enter is taken here; see eventFilter.
    suggestionList_->installEventFilter(this);
    // A double click hides the suggestions before the search; Enter hides them after it.
    connect(suggestionList_, &RowList::rowDoubleClicked, this, [this] { chooseSuggestion(true); });

    // finishTypeAhead runs before the row handler on both single and double clicks. An empty tip
    // means the tooltip stays as it is.
    connect(resultList_, &RowList::rowClicked, this, [this](int row) {
        titlesearch::finishTypeAhead(context_);
        const QString tip = resultselection::rowClicked(context_, row, resultList_->text(row));
        if (!tip.isEmpty())
            resultList_->setToolTip(tip);
    });
    connect(resultList_, &RowList::rowDoubleClicked, this, [this](int row) {
        titlesearch::finishTypeAhead(context_);
        resultselection::rowDoubleClicked(context_, row, resultList_->text(row), resultList_->count());
    });

    // Typing in the filter and clicking either order button all refill the list. The order is read
    // from whether the first button ("次数") is checked.
    auto* filter = area->findChild<QComboBox*>(ctl::historyFilterBox.name());
    auto* byCount = area->findChild<QRadioButton*>(ctl::historyOrders[0].name());
    auto refill = [this, filter, byCount] {
        searchhistory::fill(context_, filter->currentText(), byCount->isChecked());
    };
    connect(filter, &QComboBox::editTextChanged, this, refill);
    connect(byCount, &QRadioButton::clicked, this, refill);
    connect(area->findChild<QRadioButton*>(ctl::historyOrders[1].name()), &QRadioButton::clicked, this, refill);
    connect(history_, &RowList::rowDoubleClicked, this,
            [this](int row) { searchhistory::searchAgain(context_, row, history_->text(row)); });

    // "技术词典" cannot be cleared.
    if (auto* technology = area->findChild<QCheckBox*>(ctl::scopeChecks[0].name()))
        connect(technology, &QCheckBox::clicked, technology, [technology] { technology->setChecked(true); });
    // The option wiring is kept apart so the list settings see only the reader's choices.
    wireOptions();
}

SearchController::~SearchController() = default;

// Each radio button emits toggled twice in a switch, once for the button turned off and once for
// the one turned on. Only the "on" call is passed on, so each choice is written once. The
// control's name is copied into the lambda as a QString.
void SearchController::wireOptions()
{
    for (const ctl::Control name : {ctl::scopeTechnologyOption, ctl::scopeAllOption, ctl::showLocationOption,
                                    ctl::hideLocationOption, ctl::searchFieldOptions[0], ctl::searchFieldOptions[1]}) {
        auto* option = area_->findChild<QRadioButton*>(name.name());
        const QString n = name.name();
        connect(option, &QRadioButton::toggled, this, [this, n](bool on) {
            if (on)
                tellSettingsProblem(settings_.optionChosen(n, context_.state, context_.board));
        });
    }
    // The hidden mirror boxes choose the options they mirror.
    auto mirror = [this](ctl::Control box, ctl::Control onOption, ctl::Control offOption) {
        // A hidden mirror check box picks one of a pair of options through the board. Checked
        // picks `onOption` and unchecked picks `offOption`; the board is asked to set the chosen
        // option to true.
        auto* check = area_->findChild<QCheckBox*>(box.name());
        connect(check, &QCheckBox::toggled, this,
                [this, onOption, offOption](bool on) { context_.board.setChecked(on ? onOption : offOption, true); });
    };
    // Checked means the title field. The second mirror below maps checked to showing the location.
    mirror(ctl::leftSearchChecks[1], ctl::searchFieldOptions[0], ctl::searchFieldOptions[1]);
    mirror(ctl::rightSearchChecks[1], ctl::showLocationOption, ctl::hideLocationOption);
    // The two menu check boxes go straight to the settings, on both turning on and turning off.
    connect(area_->findChild<QCheckBox*>(ctl::suggestCheck.name()), &QCheckBox::toggled, this,
            [this](bool on) { tellSettingsProblem(settings_.suggestionsToggled(on, context_.state, context_.board)); });
    connect(area_->findChild<QCheckBox*>(ctl::relevanceCheck.name()), &QCheckBox::toggled, this,
            [this](bool on) { tellSettingsProblem(settings_.relevanceToggled(on, context_.state, context_.board)); });
}

// An empty optional means the choice was written, and nothing is reported.
void SearchController::tellSettingsProblem(const std::optional<WriteProblem>& problem)
{
    // The reader chose the option: the file that keeps the choice is told each time.
    if (problem)
        context_.writeFailures.tell(QStringLiteral("列表设置未能保存"), *problem);
}

// The reader is a child of the controller and is deleted with it. Its pointer sits in the context
// so titlesearch can reach it. The request number sent with ready lets typeAheadRead match the
// result against the pending request.
void SearchController::readTypeAheadAside(const QString& contentPath, const QString& key)
{
    auto* reader = new TypeAheadReader(contentPath, key, this);
    context_.typeAheadReader = reader;
    connect(reader, &TypeAheadReader::ready, this,
            [this](int request) { titlesearch::typeAheadRead(context_, request); });
}

// The reader gets its own connection and a page-row count of 30. It reports back through pagesRead
// with the request number, in the same way as the type-ahead reader.
void SearchController::readPagesAside(const QString& dataRoot, const Keys& keys)
{
    constexpr int pageRows = 30;
    auto* reader = new PageSearchReader(dataRoot, keys, pageRows, this);
    context_.pageSearchReader = reader;
    connect(reader, &PageSearchReader::ready, this, [this](int request) { titlesearch::pagesRead(context_, request); });
}

// The flag is cleared only while settings_.load sets the controls, so code that checks it during
// that time sees the load still running.
void SearchController::loadSettings()
{
    context_.state.listSettingsLoaded = false;
    settings_.load(context_.state, context_.board);
    context_.state.listSettingsLoaded = true;
}

// Does nothing when no row is current. The entry is read before the text is set, because setting
// the text runs textChanged.
void SearchController::chooseSuggestion(bool hideFirst)
{
    const int row = suggestionList_->currentRow();
    if (row < 0)
        return;
    const QString entry = suggestionList_->text(row);
    // With hideFirst false, the hide comes after the search, so any suggestions that the search or
    // the new text showed are hidden too.
    if (hideFirst)
        suggestionList_->hide();
    searchBox_->setEditText(entry);
    titlesearch::search(context_);
    if (!hideFirst)
        suggestionList_->hide();
}

// Only key presses are looked at; everything else passes to QObject.
bool SearchController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == searchBox_) {
            // The event is consumed so the editable combo box does not also act on Enter, for
            // example by adding the text as an item.
            if (enter) {
                titlesearch::search(context_);
                return true;
            }
            // Down goes into the suggestions when they show, else into the results.
            RowList* below = suggestionList_->isVisible() ? suggestionList_
                : resultList_->isVisible()                ? resultList_
                                                          : nullptr;
            // Focus moves only into a list that has rows, and row 0 is made current when none is.
            // In every other case the key goes on to the box.
            if (key == Qt::Key_Down && below && below->count() > 0) {
                below->setFocus(Qt::TabFocusReason);
                if (below->currentRow() < 0)
                    below->setCurrentRow(0);
                return true;
            }
        } else if (watched == suggestionList_ && enter) {
            // Enter in the suggestions searches for the current row, and the list is hidden
            // afterwards.
            chooseSuggestion(false);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
