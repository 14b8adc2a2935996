/*
 * Runs the intelligent search report over the checked report centers. `command` cleans the
 * keyword, then either restores a saved report with that keyword or calls queryCenters.
 * queryCenters, through gatherCenter, fills the tree with one group root per title or content
 * query and one child per record. `command` then lays out the panels and starts the walk. On each
 * tick, `step` selects the next node, opens its record and appends group, record and passage lines
 * to report_ through addLine. When the nodes run out, finish makes the report the store's current
 * one and builds the page. `cancel` increments `cancels_`, and every stage that yields compares
 * the counter with the value it captured, so a cancel arriving during a yield ends the run.
 */
#include "search/IntelligentReport.h"

#include "common/Dialogs.h"
#include "common/ErrorLog.h"
#include "common/SearchText.h"
#include "data/Catalogue.h"
#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "data/SharedConnection.h"
#include "data/PageTextIndex.h"
#include "search/ProgressOverlay.h"
#include "search/ReportPage.h"
#include "state/ControlBoard.h"
#include "state/WindowState.h"
#include "state/TreeNodes.h"

#include <QFileInfo>

// A report center: its scope box, table (in its search database), group keys and label.
namespace {

constexpr ctl::Control tree = ctl::tree;

// The template page sits under the data root. It is loaded again before each page build, so the
// builder always starts from a fresh page.
QString templatePage(const QString& dataRoot)
{
    return dataRoot + QStringLiteral("/orlune/5617890123/453673655535.htm");
}

}  // namespace

IntelligentReport::IntelligentReport(WindowState& state, ControlBoard& board, SharedConnection& mainConnection,
                                     TreeNodes& tree, Dialogs& dialogs, QString dataRoot, Hooks hooks)
    : state_(state), board_(board), mainConnection_(mainConnection), tree_(tree), dialogs_(dialogs),
      dataRoot_(std::move(dataRoot)), hooks_(std::move(hooks))
{
}

// Hides the search and keyword-report panels and the query-center commands, then shows the report
// panel at left 10, top 90.
void IntelligentReport::open()
{
    ControlBoard& b = board_;
    b.setVisible({ctl::searchPanel, ctl::keywordReportPanel}, false);
    b.setVisible(ctl::queryCenterCommands, false);
    b.setLeft(ctl::reportPanel, 10);
    b.setTop(ctl::reportPanel, 90);
    b.show(ctl::reportPanel);
}

void IntelligentReport::command(const QString& typed)
{
    ControlBoard& b = board_;
    // Events run between the steps of a run: a cancel meanwhile (the overlay, Escape, a
    // switch to another view) ends it there, before it touches the tree that the new
    // view has built.
    const quint64 run = cancels_;
    const auto cancelled = [this, run] { return cancels_ != run; };
    // The guard clears querying_ on every way out of command, including the early returns and any
    // exception. running() therefore stops reporting the query once command leaves.
    struct Querying {
        bool& flag;
        ~Querying() { flag = false; }
    } querying{querying_};
    querying_ = true;
    // Pending events run before anything is changed, so a cancel already queued ends the run
    // before the view is touched.
    hooks_.yield();
    if (cancelled())
        return;
    b.setVisible({ctl::examplesPanel, ctl::referenceStrip, ctl::referenceCaption}, false);
    b.show(ctl::auxiliaryView);
    hooks_.loadDocument(templatePage(dataRoot_));
    hooks_.showPlaceholder();
    state_.markingAllowed = false;  // the report page keeps its own marks

    const QString keyword = searchtext::clean(typed);
    // An empty keyword is recorded in report_ and nothing else happens: the placeholder stays over
    // the view.
    if (keyword.isEmpty()) {
        report_.keyword = keyword;
        return;
    }
    if (keyword.size() < 2) {
        // The previous report is built again, with its own keyword.
        dialogs_.inform(QStringLiteral("输入的查询内容应大于两个字节！！！"));
    } else {
        // The too-long message is only shown; the search still runs with the cleaned keyword.
        if (searchtext::tooLong(typed))
            dialogs_.inform(searchtext::tooLongMessage());
        if (cancelled())
            return;
        progress::show(b);
        b.show(tree);
        // The store is searched by the keyword with its blanks trimmed. A non-negative index is a
        // saved report: it is restored and built directly, with no query and no walk.
        const int saved = store_.find(searchtext::trimBlanks(keyword));
        if (saved >= 0) {
            restore(saved);
            hooks_.buildPage();
            progress::hide(b);
            b.hide(ctl::searchPanel);
            b.show(ctl::reportPanel);
            b.show(tree);
            return;
        }
        // A fresh run.
        walking_ = false;
        // Any walk still running is stopped before queryCenters clears the tree, so step never
        // reads a tree that is being rebuilt.
        hooks_.stopWalk();
        progress::advance(b, progress::fixedStep, hooks_.yield);
        try {
            if (!cancelled())
                queryCenters(keyword, [this] { progress::advance(board_, progress::fixedStep, hooks_.yield); });
        } catch (const CenterError& e) {
            errorlog::report(QStringLiteral("智能检索"), e.error.message());
            // A file that cannot be opened or is damaged is told once, by its name, as
            // every feature tells it; a statement's failure stops the report here.
            if (e.error.kind() == DatabaseError::Kind::Statement)
                dialogs_.inform(
                    QStringLiteral("%1的检索数据库无法读取，本次查询已停止。\n%2").arg(e.label, e.error.message()));
            // After an error, the overlay is hidden and the work area unlocked, so the window
            // stays usable even though no report is built.
            progress::hide(b);
            progress::setWorkAreaLocked(b, false);
            return;
        }
        // Clearing restoredFrom_ marks the report as a fresh run, so showCurrent builds it
        // directly instead of going through a saved entry.
        restoredFrom_.clear();
    }
    if (cancelled())
        return;

    // With no hits there is nothing to walk: only the overlay is hidden.
    if (tree_.count() == 0) {
        progress::hide(b);
        return;
    }
    // Nodes are numbered from 1. The walk starts at node 1, and the line count starts at 0 so that
    // the first line fills slot 1.
    tree_.select(1);
    nextNode_ = 1;
    reportlinecount_ = 0;
    // For example, an overlay 4000 wide, a bar 1000 wide and 30 nodes give a step of 100 per tick.
    progressStep_ = progressStepFor(b.width(ctl::progressOverlay), b.width(ctl::progressBar), tree_.count());
    hooks_.loadDocument(templatePage(dataRoot_));

    b.show(tree);
    b.hide(ctl::searchPanel);
    b.setLeft(ctl::reportPanel, 10);
    b.setTop(ctl::reportPanel, 90);
    b.show(ctl::reportPanel);
    // The tree is placed 100 below the report panel's bottom and takes the rest of the left pane,
    // less 800.
    b.setTop(tree, b.top(ctl::reportPanel) + b.height(ctl::reportPanel) + 100);
    b.setHeight(tree, b.height(ctl::leftPane) - b.top(ctl::reportPanel) - b.height(ctl::reportPanel) - 800);
    b.hide(ctl::pageView);
    b.show(ctl::sourceView);
    // The walk starts only while the overlay is showing. Otherwise the page is built at once from
    // whatever report_ holds.
    if (b.isVisible(ctl::progressOverlay)) {
        walking_ = true;
        hooks_.startWalk();
    }
    b.show(tree);
    hooks_.buildPage();
}

void IntelligentReport::queryCenters(const QString& keyword, const std::function<void()>& between)
{
    // The report is reset and the tree cleared before the first center, so hits from an earlier
    // run never mix with this one.
    report_ = ReportData();
    report_.keyword = keyword;
    tree_.clear();
    // The count is captured after the reset. A cancel during a yield, whether here or inside
    // `between`, ends the loop before the next center.
    const quint64 run = cancels_;
    hooks_.yield();
    // The centers in the order of their scope boxes; those without report keys (the
    // solutions center) are not part of the report.
    for (const Center* c : catalogue::scopeCenters()) {
        if (c->titleKey.isEmpty())
            continue;
        if (cancels_ != run)
            return;
        // Only centers whose scope box is checked are queried, but `between` runs for every center
        // that has a title key, checked or not.
        if (board_.isChecked(ctl::scopeChecks[c->scopeBox])) {
            if (c->table == QLatin1String("jszx"))
                state_.lastKeyword = keyword;
            try {
                gatherCenter(*c);
            } catch (const DatabaseError& e) {
                // The shared recordset is closed before the error is rethrown with the center's
                // label, so command can name the center in its message.
                state_.sharedRows.close();
                throw CenterError{c->label, e};
            }
        }
        if (between)
            between();
    }
}

int IntelligentReport::progressStepFor(int overlayWidth, int barWidth, int nodes)
{
    const int room = overlayWidth - barWidth;
    // With no room left on the overlay, or no nodes, the step is 1, so the bar still moves.
    return room > 0 && nodes > 0 ? room / nodes : 1;
}

// Runs two searches on one center's search table: a title search on fname and a content search on
// mark. Each search that finds rows adds a group root keyed by the center's title or content key.
// Under it goes one child per distinct record, keyed by the query's letter followed by the record
// code.
void IntelligentReport::gatherCenter(const Center& c)
{
    const QString& table = c.table;
    const QString& label = c.label;
    const QString from = datafiles::ref(datafiles::searchOf(table), table);
    // The keyword becomes a LIKE pattern that is bound as a parameter, with its escape clause
    // appended to the test.
    const sqldialect::LikePattern like = sqldialect::contains(report_.keyword);
    Recordset& rs = state_.sharedRows;

    // Titles, then contents; a row without code or title ends what is left of both.
    struct Query {
        const char* field;
        QString key;
        const char* kind;
        QChar letter;
    };
    const Query queries[] = {{"fname", c.titleKey, "标题中包含 ", QLatin1Char('n')},
                             {"mark", c.contentKey, "内容中包含 ", QLatin1Char('m')}};
    const DataFile& via = datafiles::searchOf(QStringLiteral("jszx"));
    for (const Query& q : queries) {
        const QString test = QString::fromLatin1(q.field) + QStringLiteral(" like ?") + like.escape();
        // viewStatement always holds the full-table form of the query, whichever path below is
        // used to read the rows.
        state_.viewStatement = Statement(QStringLiteral("select distinct * from ") + from + QStringLiteral("  where  ")
                                             + test + QStringLiteral(" order by xxbh"),
                                         {like.pattern})
                                   .on(via);
        rs.close();
        // The indexes of page texts and titles give the rows to test (the same rows).
        const auto rows = pagetextindex::candidates(
            mainConnection_, via, datafiles::searchOf(table), table, like.literal,
            q.letter == QLatin1Char('m') ? pagetextindex::Column::PageText : pagetextindex::Column::Title);
        if (rows) {
            pagetextindex::keepCandidates(mainConnection_, via, *rows);
            rs.open(mainConnection_,
                    Statement(QStringLiteral("select distinct * from ") + from
                                  + QStringLiteral(" where rowid in (select r from temp.orlune_candidates) and ") + test
                                  + QStringLiteral(" order by xxbh"),
                              {like.pattern})
                        .on(via));
        } else {
            rs.open(mainConnection_, state_.viewStatement);
        }
        // A query with no rows adds no group root.
        if (rs.recordCount() < 1) {
            rs.close();
            continue;
        }
        // The group's text is the label, the query kind, the keyword and the row count. The root
        // is added at level 1, and its children at level 2.
        const TreeNodes::Node group = tree_.addRoot(q.key,
                                                    label + QString::fromUtf8(q.kind) + report_.keyword
                                                        + QStringLiteral(" 条数：") + QString::number(rs.recordCount()),
                                                    1);
        const int cCode = rs.column(QStringLiteral("xxbh"));
        const int cName = rs.column(QStringLiteral("name"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QString code = searchtext::trimBlanks(rs.value(cCode).toString());
            const QString name = searchtext::trimBlanks(rs.value(cName).toString());
            if (code.isEmpty() || name.isEmpty()) {
                rs.close();
                return;
            }
            // The letter keeps a record's title hit and its content hit apart. For example, 'n' +
            // code and 'm' + code are both listed, and step drops the letter again with mid(1).
            const QString key = q.letter + code;
            if (tree_.byKey(key) == 0)  // a record listed twice in one file is shown once
                tree_.addChild(group, key, name, 2);
        }
        rs.close();
    }
}

void IntelligentReport::addLine(const QString& line)
{
    // Lines fill slots 1 to maxLines; slot 0 is never written. Once the slots are full, every
    // further line is dropped and only the cut flag is set.
    if (reportlinecount_ >= ReportData::maxLines) {
        report_.cut = true;  // the slots are full: the heading says so
        return;
    }
    report_.lines[size_t(++reportlinecount_)] = line;
}

void IntelligentReport::step()
{
    // Only a walk under way steps: after a cancel the tree is another view's.
    if (!walking_)
        return;
    // nextNode_ runs from 1 to the tree's count. The tick after the last node calls finish
    // instead.
    if (nextNode_ >= 1 && nextNode_ <= tree_.count()) {
        const TreeNodes::Node node = nextNode_++;
        tree_.select(node);
        const QString key = tree_.key(node);
        state_.selectedRecordCode = key;
        // A key shorter than 9 characters is treated as a group root and adds a heading line. A
        // longer key is taken as a record key: one letter followed by the code.
        if (key.size() < 9) {
            addLine(reportpage::groupLine(tree_.text(node)));
        } else {
            const QString code = key.mid(1);
            state_.selectedRecordCode = code;
            try {
                // A failed open is logged and the walk goes on. The record's line is still added,
                // though it will have no passages.
                hooks_.openRecord(code);
            } catch (const DatabaseError& e) {
                errorlog::report(QStringLiteral("智能检索 %1").arg(code), e.message());
            }
            addLine(reportpage::recordLine(tree_.text(node)));
            // The passages come from this record's own page, as the view shows it.
            const QString page = QFileInfo(state_.shownDocumentPath).fileName() == code + QStringLiteral(".htm")
                ? hooks_.pageText(state_.shownDocumentPath)
                : QString();
            if (!page.isEmpty()) {
                for (const QString& passage : reportpage::passages(page, report_.keyword)) {
                    addLine(reportpage::passageLine(passage));
                    ++report_.hits;
                }
            }
        }
    } else {
        finish();
    }
    // The bar advances on every tick, including the one that calls finish.
    progress::advance(board_, progressStep_, hooks_.yield);
}

void IntelligentReport::finish()
{
    // The finished report becomes the store's current one, and showCurrent returns to it later.
    store_.current = report_.saved();
    walking_ = false;
    hooks_.stopWalk();
    board_.show(ctl::pageView);
    progress::hide(board_);
    hooks_.loadDocument(templatePage(dataRoot_));
    hooks_.buildPage();
    board_.show(tree);
}

// Incrementing cancels_ makes every captured run value stale, so command and queryCenters stop at
// their next check. Nothing is stored or built.
void IntelligentReport::cancel(bool showDocument)
{
    ++cancels_;
    querying_ = false;
    walking_ = false;
    hooks_.stopWalk();
    progress::hide(board_);
    progress::setWorkAreaLocked(board_, false);
    if (showDocument) {
        board_.show(ctl::pageView);
        board_.hide(ctl::sourceView);  // the placeholder lies over the page
    }
}

void IntelligentReport::returnToQueryCenter()
{
    ControlBoard& b = board_;
    b.hide(tree);
    b.hide(ctl::reportPanel);
    b.show(ctl::searchPanel);
    b.setVisible(ctl::queryCenterCommands, true);
}

void IntelligentReport::openKeywordPanel()
{
    ControlBoard& b = board_;
    b.setVisible({ctl::multiKeywordPanel, ctl::scopeFrame, ctl::reportPanel}, false);
    b.setLeft(ctl::keywordReportPanel, 10);
    b.setTop(ctl::keywordReportPanel, 90);
    b.show(ctl::keywordReportPanel);
}

// The keyword is recorded and put in the report box before command runs. The tree is hidden while
// the query runs and shown again afterwards.
void IntelligentReport::keywordPanelSearch(const QString& keyword)
{
    board_.hide(tree);
    state_.lastKeyword = keyword;
    board_.setCaption(ctl::reportKeywordBox, keyword);
    board_.hide(ctl::keywordReportPanel);
    command(keyword);
    board_.show(tree);
}

void IntelligentReport::keywordPanelReturn()
{
    ControlBoard& b = board_;
    b.hide(ctl::keywordReportPanel);
    b.show(ctl::multiKeywordPanel);
    b.show(ctl::scopeFrame);
    b.hide(tree);
    // "修改文件夹" stays with the center views, where its panel finds the records.
    b.setVisible(ctl::queryCenterCommands, true);
    b.setCaption(ctl::keywordReportBox, QString());
}

void IntelligentReport::save()
{
    // The history list is refreshed only when the store reports that the report was saved.
    if (store_.save(report_))
        hooks_.setListEntries();
    board_.hide(ctl::reportHelp);
}

void IntelligentReport::restore(int index)
{
    // The index is kept as text so that showCurrent can go back through the same saved entry.
    restoredFrom_ = QString::number(index);
    report_ = store_.at(index);
    store_.current = report_;
}

void IntelligentReport::showSaved(int index)
{
    board_.setChecked(ctl::reportCurrentOption, false);
    // The current-report option is shown for any non-negative index, even one beyond the store. An
    // out-of-range index then returns without changing the report.
    if (index >= 0)
        board_.show(ctl::reportCurrentOption);
    if (index < 0 || index >= store_.count())
        return;
    report_ = store_.at(index);
    hooks_.loadDocument(templatePage(dataRoot_));
    const bool yes = dialogs_.askYesNo(QStringLiteral("查看该记录内容吗?"));
    board_.hide(ctl::pageView);
    // Answering No puts back the store's current report before the page is built; the page view is
    // hidden either way.
    if (!yes)
        report_ = store_.current;
    hooks_.buildPage();
}

void IntelligentReport::showCurrent()
{
    // The current report is shown while the question is asked. On No, the report that was shown
    // before comes back.
    const ReportData shown = report_;
    report_ = store_.current;
    hooks_.loadDocument(templatePage(dataRoot_));
    const bool yes = dialogs_.askYesNo(QStringLiteral("返回当前查询内容吗?"));
    board_.hide(ctl::pageView);
    if (!yes) {
        // The report that was shown comes back (the view would stay empty).
        board_.setChecked(ctl::reportCurrentOption, false);
        report_ = shown;
        hooks_.buildPage();
        return;
    }
    board_.setChecked(ctl::reportCurrentOption, true);
    // When the current report was restored from a saved entry, showSaved goes through that entry
    // again and asks its own question.
    if (!restoredFrom_.isEmpty())
        showSaved(restoredFrom_.toInt());
    else
        hooks_.buildPage();
}
