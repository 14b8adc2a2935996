#pragma once

#include "data/Database.h"
#include "search/ReportStore.h"

#include <QString>
#include <functional>

class ControlBoard;
class Dialogs;
class SharedConnection;
class TreeNodes;
struct Center;
struct WindowState;

// The intelligent search report: a keyword is searched in the titles and the contents
// of the checked report centers (their search databases), the hits become a two-level
// tree, a walk on `ctl::reportTimer` opens every hit and collects the passages around the
// keyword, and the report page gathers them under a red heading. Saved reports are
// kept in the store.
class IntelligentReport {
public:
    struct Hooks {
        std::function<void(const QString&)> loadDocument;
        std::function<void()> showPlaceholder;                 // `ctl::sourceView` over the document view, with 001.jpg
        std::function<void()> buildPage;                       // the report builder on `ctl::pageView`'s page
        std::function<void(const QString&)> openRecord;        // opens a record
        std::function<QString(const QString& path)> pageText;  // a page file's text as the view shows it
        std::function<void()> startWalk;
        std::function<void()> stopWalk;
        std::function<void()> yield;           // let pending events run
        std::function<void()> setListEntries;  // `ctl::reportHistoryList` from the store's keywords
    };

    IntelligentReport(WindowState& state, ControlBoard& board, SharedConnection& mainConnection, TreeNodes& tree,
                      Dialogs& dialogs, QString dataRoot, Hooks hooks);

    // "自动提取关键数据": the report panel with its keyword box.
    void open();
    // "继续查询" (or Enter in the keyword box) with the box's text.
    void command(const QString& keyword);
    // One tick of the walk.
    void step();
    // The center queries of a fresh run: the tree anew from the keyword's hits in the
    // checked report centers; `between` runs after each center. Throws what a search
    // database throws, with the center's label.
    void queryCenters(const QString& keyword, const std::function<void()>& between);
    // "返回查询中心".
    void returnToQueryCenter();
    // A click on the bar: the run ends where it is; nothing is built or kept.
    void cancel(bool showDocument = true);
    // A run is under way: its centers are being queried or its tree walked.
    bool running() const { return querying_ || walking_; }

    // The keyword panel `ctl::keywordReportPanel`: "数据智能查询" opens it, "数据智能检索" runs the report
    // for its keyword, "返回查询中心" closes it.
    void openKeywordPanel();
    void keywordPanelSearch(const QString& keyword);
    void keywordPanelReturn();

    // Saved reports: "保存当前数据", a click on entry k of `ctl::reportHistoryList`, "当前查询".
    void save();
    void showSaved(int index);
    void showCurrent();

    // How far one walk step widens the bar: the room left on the overlay shared by the
    // nodes (rounded down), or 1 when there is none.
    static int progressStepFor(int overlayWidth, int barWidth, int nodes);

    const ReportData& report() const { return report_; }
    const ReportStore& store() const { return store_; }
    bool walking() const { return walking_; }
    int progressStep() const { return progressStep_; }

private:
    struct CenterError {
        QString label;
        DatabaseError error;
    };
    void gatherCenter(const Center& c);
    void addLine(const QString& line);
    void finish();
    void restore(int index);

    WindowState& state_;
    ControlBoard& board_;
    SharedConnection& mainConnection_;
    TreeNodes& tree_;
    Dialogs& dialogs_;
    QString dataRoot_;
    Hooks hooks_;
    ReportData report_;
    ReportStore store_;
    int reportlinecount_ = 0;
    int nextNode_ = 0;
    int progressStep_ = 1;
    bool walking_ = false;
    bool querying_ = false;
    // Counts cancels: work that let events run checks it was not cancelled meanwhile.
    quint64 cancels_ = 0;
    QString restoredFrom_;  // the tag of "当前查询": the entry the current report came from
};
