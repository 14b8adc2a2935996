#pragma once

#include <QHash>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

// What laying out one page may cost the reader. A page is first prepared and laid out
// by a helper process (the program started with `measureOption`), which has a deadline
// and a memory limit of its own; a page it cannot lay out within them (it is killed, or
// it fails for want of memory) is shown in its simpler form instead of freezing the
// window. The cost of a layout depends on shapes no count of elements covers (spanned
// grids, style rules, large pictures, long lines), so it is the cost itself that is
// bounded: the processor time it takes, which a machine busy with other work (a
// compiler) does not change. Verdicts are kept between runs. The helper is spoken to
// from a thread of its own, so that the window can wait for an answer or go on while
// one comes.
class LayoutBudget {
public:
    // A page is measured while the window goes on: its preparation and layout in the
    // helper may take `deadlineMs` of processor time together (and `wallDeadlineMs` of
    // waiting, on a machine too busy to give it that); it fits when its layout took at
    // most `layoutMs`, which is then about what the window waits for its own.
    static constexpr int deadlineMs = 1800;
    static constexpr int wallDeadlineMs = 8000;
    static constexpr int layoutMs = 700;
    // The helper's data (heap) in all: a page needing more does not fit.
    static constexpr long long helperDataBytes = 320LL * 1024 * 1024;
    static constexpr const char* measureOption = "--measure-page-layouts";

    enum class Verdict { Fits, TooCostly, Unknown };
    struct Result {
        Verdict verdict = Verdict::Unknown;
        QString html;  // the page as prepared by the helper, when asked for and it fits
    };

    // `helper` is the program to start with `measureOption`; without one (empty, or a
    // helper that will not start) every verdict is Unknown. Verdicts are kept in
    // `verdictsFile` (none: for this run only).
    explicit LayoutBudget(QString helper, QString verdictsFile = {});
    ~LayoutBudget();
    LayoutBudget(const LayoutBudget&) = delete;
    LayoutBudget& operator=(const LayoutBudget&) = delete;

    // The orlune program beside the running one (ORLUNE_PAGE_LAYOUT_HELPER names
    // another), or empty.
    static QString helperBesideProgram();
    // Where the window keeps its verdicts: the user's cache folder.
    static QString defaultVerdictsFile();

    // Whether pages are measured: a helper is named and has not been given up.
    bool measures() const { return !program_.isEmpty() && !givenUp_; }
    // The verdict kept for the page file (Unknown when it has not been measured).
    Verdict known(const QString& path) const;
    // Measures the page at `path`, read below `servedRoot` and prepared as the view
    // prepares it, laid out at `width` pixels and text scale `scale`; with `wantPage`
    // the answer brings the helper's prepared page along.
    std::shared_future<Result> measure(const QString& path, const QString& servedRoot, int width, double scale,
                                       bool wantPage);

    // Starts the helper now (it takes a moment to start) instead of at the first page.
    void startHelper();
    // Waits until the helper is ready (benchmarks, so that its start is not measured).
    void warmUp();
    // Verdicts kept so far are forgotten (a benchmark measures each run anew).
    void forget();
    // A verdict learnt aside is kept as `check` keeps its own.
    void remember(const QString& path, Verdict verdict);

private:
    struct Request;
    class Helper;
    std::shared_future<Result> enqueue(const QString& path, const QString& servedRoot, int width, double scale,
                                       bool wantPage);
    void serveRequests();
    static QString keyOf(const QString& path);
    void readVerdicts();
    void writeVerdicts() const;

    QString program_;
    QString verdictsFile_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Request>> queue_;
    bool stopping_ = false;
    bool startWanted_ = false;
    std::atomic<bool> givenUp_{false};
    QHash<QString, Verdict> verdicts_;  // by the page file's path and size
    std::thread thread_;
};

// The helper's side: reads requests on standard input, prepares and lays each page out
// as the view would (and paints its first screen, where pictures are read), and
// answers once it is done. Runs until its input ends.
namespace layoutmeasure {

int serve(int argc, char** argv);

}  // namespace layoutmeasure
