#include "search/TitleSearch.h"

#include "common/DisposeAside.h"

#include "common/Controls.h"
#include "common/Dialogs.h"
#include "common/ErrorLog.h"
#include "common/SearchText.h"
#include "common/WriteProblem.h"
#include "data/Catalogue.h"
#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/SharedConnection.h"
#include "data/TitleIndex.h"
#include "data/ViewStatements.h"
#include "search/NameSearch.h"
#include "search/ResultList.h"
#include "search/SearchContext.h"
#include "search/SearchHistory.h"
#include "search/SearchPanel.h"
#include "search/PageSearch.h"
#include "search/TypeAhead.h"
#include "state/ControlBoard.h"
#include "state/WindowState.h"

namespace titlesearch {

namespace {
const QString searchView = QStringLiteral(" 检索 ");

// The center a view's table expression reads, if any.
const Center* centerOfView(const QString& table)
{
    for (const Center& c : catalogue::centers())
        if (c.table == table || c.tableExpr == table)
            return &c;
    return nullptr;
}

}  // namespace

void markPanelCommand(SearchContext& c, ctl::Control selected)
{
    for (const ctl::Control command :
         {ctl::treeCommand, ctl::listCommand, ctl::historyCommand, ctl::settingsCommand, ctl::autoRunCommand})
        c.board.setBackColor(command, command == selected ? SearchPanel::selectedColour() : controls::buttonFace());
}

void search(SearchContext& c)
{
    WindowState& s = c.state;
    const QString typed = c.searchText();
    if (searchtext::tooLong(typed))
        c.dialogs.inform(searchtext::tooLongMessage());
    const QString text = searchtext::clean(typed);
    const sqldialect::LikePattern like = sqldialect::contains(text);
    s.lastKeyword = text;
    s.showView(viewstatements::titleSearch(s.currentTable, like));
    s.sharedRows.close();
    c.loadDocument(c.dataRoot + QStringLiteral("/orlune/1999282828/001.jpg"));
    // The reader searched; the history row is the program's own doing: told once a run.
    if (const auto problem = searchhistory::record(c.mainConnection, text))
        c.writeFailures.tellOnce(QStringLiteral("查询历史未能记录"), *problem);
    // The rows go straight into the list: a recordset of a long result costs more
    // than the statement.
    ResultRecords rows;
    try {
        rows = resultlist::read(c.mainConnection, s.viewStatement);
        // The names of the center's imported sets are found as its titles are.
        const namesearch::RunRows run = [&c](const Statement& st, const std::function<void(const RowView&)>& each) {
            c.mainConnection.forEachRow(st, each);
        };
        if (const Center* center = centerOfView(s.currentTable); center && namesearch::hasNames(run))
            rows = namesearch::withNamesHolding(run, text, center->prefix, std::move(rows));
    } catch (const DatabaseError& e) {
        errorlog::report(QStringLiteral("搜索"), e.message());
    }
    if (rows.empty()) {
        c.results.clear();
        c.dialogs.inform(QStringLiteral("标题中没有检索到您需要的数据!!"));
    } else {
        resultlist::fill(s, std::move(rows), c.results);
    }
}

namespace {

// A screenful of the result list and some more.
constexpr int screenful = 64;

QString nothingBegins(const QString& text)
{
    QString shown = searchtext::trimBlanks(text);
    if (shown.size() > 40)
        shown = shown.left(40) + QStringLiteral("…");
    return QStringLiteral("没有以“%1”开头的标题或名称").arg(shown);
}

// The list: the name and title rows, then under a line of their own the pages whose
// text holds what was typed; when there are neither, why.
void showList(SearchContext& c, const QString& text)
{
    WindowState& s = c.state;
    ResultRecords rows = c.nameRows;
    if (!c.pageRows.empty()) {
        rows.push_back({c.pagesAreSets
                            ? QStringLiteral("—— 文档集：在冒号后输入词语，只检索它们 ——")
                            : QStringLiteral("—— 页面中出现“%1” ——").arg(searchtext::trimBlanks(text).left(40)),
                        QString()});
        rows.insert(rows.end(), c.pageRows.begin(), c.pageRows.end());
    }
    c.results.setEmphasis(c.pageRows.empty() || c.pagesAreSets ? QStringList() : c.pageRows.front().words);
    const bool none = rows.empty();
    resultlist::fill(s, std::move(rows), c.results);
    s.shownListStatement = *viewstatements::typeAhead(sqldialect::startsWith(text)).shownList;
    s.startPagePicture = c.dataRoot + QStringLiteral("/9098787891/main.htm");
    c.board.show(ctl::resultList);
    if (none)
        c.results.showNothing(nothingBegins(text));
    c.listChanges = c.results.changes();
}

void showTypeAhead(SearchContext& c, const QString& text, typeahead::Rows rows)
{
    // The rows of the emptied box (every title) are let go aside, as the list's are.
    typeahead::Rows old = std::exchange(c.nameRows, std::move(rows));
    if (old.size() > 1000)
        disposeaside::dispose(std::move(old));
    if (c.listText != text) {
        c.listText = text;
        c.pageRows.clear();  // another text's pages
    }
    showList(c, text);
}

// Rows of an earlier beginning would not hold what was typed: none, and why.
void showNoTypeAhead(SearchContext& c, const QString& text)
{
    showTypeAhead(c, text, {});
}

// The pages holding what was typed are read aside; the name rows do not wait for them.
// The centers searched are those the scope boxes (选择查询范围) keep, as for the report.
void askForPages(SearchContext& c, const QString& text)
{
    c.pendingPages = {};
    if (!c.pageSearchReader || !pagesearch::parse(text).searchesPages())
        return;
    pagesearch::Options options;
    for (const Center& center : catalogue::centers())
        if (center.scopeBox < 0 || c.board.isChecked(ctl::scopeChecks[center.scopeBox]))
            options.centers << center.table;
    c.pendingPages = {c.pageSearchReader->request(text, options), text};
}

// A page's row: its title and set, and under them the passage.
ResultRecord pageRecord(const pagesearch::PageRow& page)
{
    ResultRecord r = page.record;
    r.title = page.record.title
        + (page.record.set.isEmpty() ? QString() : QStringLiteral("（%1）").arg(page.record.set))
        + (page.passage.isEmpty() ? QString() : QLatin1Char('\n') + page.passage);
    r.words = page.words;
    r.occurrence = page.occurrence;
    return r;
}

}  // namespace

void typeAhead(SearchContext& c, const QString& text)
{
    WindowState& s = c.state;
    s.viewStatement = *viewstatements::typeAhead(sqldialect::startsWith(text)).directory;
    s.sharedRows.close();
    c.pendingTypeAhead = {};
    // The union's rows, read as one "union all" and put in title order without repeats
    // here: the same rows, without the engine's sort of every keystroke. A screenful
    // comes first from the title indexes; a longer list is read aside, so that the
    // next key is taken at once.
    std::optional<typeahead::Rows> rows;
    try {
        rows = typeahead::firstRows(c.mainConnection, text, screenful);
        if ((!rows || rows->size() >= size_t(screenful)) && !c.typeAheadReader)
            rows = typeahead::allRows(c.mainConnection, text);
    } catch (const DatabaseError& e) {
        errorlog::report(QStringLiteral("检索"), e.message());
        return;
    }
    askForPages(c, text);
    if (rows && rows->empty()) {
        showNoTypeAhead(c, text);
        return;
    }
    const bool longer = !rows || rows->size() >= size_t(screenful);
    if (rows)
        showTypeAhead(c, text, std::move(*rows));
    if (c.typeAheadReader && longer)
        c.pendingTypeAhead = {c.typeAheadReader->request(text), c.results.changes(), text};
}

void pagesRead(SearchContext& c, int request)
{
    if (request == 0 || request != c.pendingPages.request)
        return;
    const QString text = c.pendingPages.text;
    std::optional<PageSearchReader::Answer> pages = c.pageSearchReader->take(request);
    if (!pages)
        return;
    if (pages->whole)
        c.pendingPages = {};
    // Shown only below the rows of the same text, in a list nothing else has changed since.
    if (text != c.listText || c.results.changes() != c.listChanges)
        return;
    c.pageRows.clear();
    c.pagesAreSets = !pages->rows.empty() && pages->rows.front().isSet;
    for (const pagesearch::PageRow& page : pages->rows)
        c.pageRows.push_back(pageRecord(page));
    const bool longListAsked = c.pendingTypeAhead.request != 0 && c.pendingTypeAhead.listChanges == c.listChanges;
    showList(c, text);
    if (longListAsked)
        c.pendingTypeAhead.listChanges = c.results.changes();  // the long list still replaces the first rows
}

void typeAheadRead(SearchContext& c, int request)
{
    SearchContext::PendingTypeAhead& pending = c.pendingTypeAhead;
    if (request == 0 || request != pending.request)
        return;
    const QString text = pending.text;
    const bool stillShown = c.results.changes() == pending.listChanges;
    pending = {};
    std::optional<typeahead::Rows> rows = c.typeAheadReader->take(request);
    if (stillShown && rows && rows->empty())
        showNoTypeAhead(c, text);
    else if (stillShown && rows)
        showTypeAhead(c, text, std::move(*rows));
    else if (rows && rows->size() > 1000)
        disposeaside::dispose(std::move(*rows));
}

void finishTypeAhead(SearchContext& c)
{
    typeAheadRead(c, c.pendingTypeAhead.request);
}

QString suggestionKey(const QString& text)
{
    // What was typed, quotes and all: the key is a bound value, so a quote needs no
    // doubling (a doubled one would look up entries nobody typed).
    return searchtext::trimBlanks(text);
}

void suggestions(SearchContext& c, const QString& text)
{
    WindowState& s = c.state;
    if (!s.titleIndexSuggestions || s.leftPane != LeftPane::List)
        return;
    constexpr ctl::Control list = ctl::suggestionList;
    const QString key = suggestionKey(searchtext::clean(text));
    if (key.isEmpty()) {
        c.board.hide(list);
        return;
    }
    // Entries lie in the file of their first letter when it is one of a to z ("ı" and
    // "ſ" upper-case to I and S, but are other texts), else in the other file; a folded
    // beginning (ｖ is v) may be either.
    const sqldialect::LikePattern like = sqldialect::startsWith(key);
    const QChar first = like.literal.isEmpty() ? QChar() : like.literal.at(0);
    std::vector<DataFile> files;
    if (first.unicode() >= u'a' && first.unicode() <= u'z')
        files.push_back(datafiles::titleIndex(first));
    files.push_back(datafiles::indexOther());
    constexpr int most = 500;
    QStringList found;
    for (const DataFile& file : files) {
        try {
            s.sharedRows.close();
            // The connection stays on the index file afterwards.
            s.sharedRows.open(c.mainConnection, titleindex::entriesLike(like, int(most - found.size())).on(file));
            const int sy = s.sharedRows.column(QStringLiteral("sy"));
            for (s.sharedRows.moveFirst(); !s.sharedRows.eof(); s.sharedRows.moveNext())
                found << s.sharedRows.value(sy).toString();
        } catch (const DatabaseError& e) {
            // No index file for this letter: no suggestions from it.
            if (e.kind() != DatabaseError::Kind::Missing)
                errorlog::report(QStringLiteral("联想提示"), e.message());
        }
        if (found.size() >= most)
            break;
    }
    if (!found.isEmpty()) {
        c.suggestions.clear();
        for (const QString& entry : found)
            c.suggestions.addRow(entry);
    }
    s.sharedRows.close();
    // A search that found nothing keeps the earlier rows; the list shows while it has any.
    c.board.setVisible(list, c.suggestions.count() > 0);
}

void textChanged(SearchContext& c)
{
    const QString text = c.searchText();
    if (c.board.caption(ctl::searchPanelTitle) == searchView)
        typeAhead(c, text);
    else
        suggestions(c, text);
}

void directoryCommand(SearchContext& c)
{
    ControlBoard& b = c.board;
    b.hide(ctl::searchBox);
    c.stopStepTimer();
    b.setVisible({ctl::leftSearchChecks[0], ctl::rightSearchChecks[0]}, true);
    b.setVisible({ctl::leftSearchChecks[1], ctl::rightSearchChecks[1]}, false);
    markPanelCommand(c, ctl::treeCommand);
    b.show(ctl::tree);
    b.setVisible({ctl::resultList, ctl::resultScroller}, false);
    // The history and the suggestions give way to the tree as well.
    b.setVisible({ctl::historyList, ctl::historyFilterBar, ctl::suggestionList}, false);
    b.show(ctl::autoRunCommand);
    c.state.leftPane = LeftPane::Tree;
}

void listCommand(SearchContext& c)
{
    ControlBoard& b = c.board;
    WindowState& s = c.state;
    b.setVisible({ctl::historyList, ctl::historyFilterBar}, false);
    b.setVisible({ctl::searchBox, ctl::searchCommand, ctl::advancedCommand}, true);
    b.enable(ctl::historyCommand);
    b.setVisible({ctl::leftSearchChecks[0], ctl::leftSearchChecks[1], ctl::rightSearchChecks[0],
                  ctl::rightSearchChecks[1], ctl::autoRunCommand},
                 false);
    c.stopStepTimer();
    if (s.leftPane != LeftPane::List) {
        s.sharedRows.close();
        try {
            const ViewStatements whole = viewstatements::wholeTable(s.thumbnailTable);
            s.sharedRows.open(c.mainConnection, *whole.directory);
            if (s.sharedRows.recordCount() >= 1)
                resultlist::showResultRows(s, s.sharedRows, c.results);
            s.shownListStatement = *whole.shownList;
        } catch (const DatabaseError& e) {
            errorlog::report(QStringLiteral("查询"), e.message());  // the list keeps its rows
        }
        s.sharedRows.close();
        b.show(ctl::resultList);
        b.hide(ctl::tree);
        markPanelCommand(c, ctl::listCommand);
    }
    b.hide(ctl::tree);
    b.setVisible({ctl::resultList, ctl::resultScroller}, true);
    s.leftPane = LeftPane::List;
}

}  // namespace titlesearch
