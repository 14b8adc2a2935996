#include "viewer/LayoutBudget.h"

#include "common/AtomicFile.h"
#include "common/ErrorLog.h"
#include "viewer/DocumentView.h"
#include "viewer/PageLoader.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextDocument>
#include <QUrl>

#include <libxml/xmlerror.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

constexpr int startMs = 3000;    // a helper that is starting has this long to be ready
constexpr int givenUpAfter = 3;  // helpers that would not start, before the budget gives up
constexpr int mostVerdictsKept = 5000;

// The processor time a process has taken, in milliseconds; -1 when it cannot be read.
qint64 processorMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The name in parentheses may hold blanks; the fields follow the last ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    static const long ticks = ::sysconf(_SC_CLK_TCK);
    return (fields.at(11).toLongLong() + fields.at(12).toLongLong()) * 1000 / std::max(1L, ticks);
}

// This process's processor time, in milliseconds.
qint64 ownProcessorMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

struct LayoutBudget::Request {
    QString path;
    QString root;
    int width = 0;
    double scale = 1.0;
    bool wantPage = false;
    std::promise<Result> answer;
};

// The helper process, spoken to with blocking reads from the budget's thread.
class LayoutBudget::Helper {
public:
    explicit Helper(QString program) : program_(std::move(program)) { }
    ~Helper() { stop(); }

    bool givenUp() const { return failedStarts_ >= givenUpAfter; }

    void start()
    {
        if (process_ || givenUp())
            return;
        process_ = std::make_unique<QProcess>();
        process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        ready_ = false;
        process_->start(program_, {QString::fromLatin1(measureOption)});
    }

    bool ready()
    {
        if (ready_)
            return true;
        start();
        if (!process_)
            return false;
        QElapsedTimer starting;
        starting.start();
        const QByteArray line = readLine([&] { return starting.elapsed() < startMs; });
        if (line.trimmed() == "ready") {
            ready_ = true;
            failedStarts_ = 0;
            return true;
        }
        stop();
        if (++failedStarts_ == givenUpAfter)
            errorlog::report(QStringLiteral("页面排版"),
                             QStringLiteral("the layout helper does not start: %1").arg(program_));
        return false;
    }

    Result measure(const Request& r)
    {
        if (!ready())
            return {};
        QElapsedTimer waited;
        waited.start();
        process_->write(QByteArray::number(r.width) + ' ' + QByteArray::number(r.scale, 'g', 6) + ' '
                        + (r.wantPage ? "1 " : "0 ") + QUrl::toPercentEncoding(r.root) + ' '
                        + QUrl::toPercentEncoding(r.path) + '\n');
        // The helper has its deadline in processor time: on a busy machine it is given
        // longer to take it, up to the wall deadline.
        const qint64 pid = process_->processId(), before = processorMs(pid);
        const auto inTime = [&] {
            const qint64 now = processorMs(pid);
            return waited.elapsed() < wallDeadlineMs
                && (now < 0 || before < 0 ? waited.elapsed() < deadlineMs : now - before < deadlineMs);
        };
        const QList<QByteArray> answer = readLine(inTime).trimmed().split(' ');
        Result result;
        if (answer.size() == 4 && answer.at(0) == "fits" && answer.at(2).toInt() <= layoutMs) {
            const qint64 bytes = answer.at(3).toLongLong();
            const QByteArray html = read(bytes, wallDeadlineMs - int(waited.elapsed()) + 200);
            if (html.size() == bytes) {
                result.verdict = Verdict::Fits;
                result.html = QString::fromUtf8(html);
            }
        }
        if (result.verdict != Verdict::Fits) {
            // Killed mid-layout, or it ran out of memory: a fresh one starts at once, so
            // that it is ready by the next page.
            result.verdict = Verdict::TooCostly;
            errorlog::report(QStringLiteral("页面排版"),
                             QStringLiteral("%1 is not laid out within %2 ms of processor time and %3 MB: it is "
                                            "shown simplified")
                                 .arg(r.path)
                                 .arg(layoutMs)
                                 .arg(helperDataBytes >> 20));
            stop();
            start();
        }
        return result;
    }

    void stop()
    {
        if (!process_)
            return;
        process_->kill();
        process_->waitForFinished(1000);
        process_.reset();
        ready_ = false;
    }

private:
    // A line of the helper's, waited for while `inTime` says so.
    QByteArray readLine(const std::function<bool()>& inTime)
    {
        while (!process_->canReadLine() && process_->state() != QProcess::NotRunning && inTime())
            process_->waitForReadyRead(50);
        return process_->canReadLine() ? process_->readLine() : QByteArray();
    }

    QByteArray read(qint64 bytes, int waitMs)
    {
        QByteArray out;
        QElapsedTimer waited;
        waited.start();
        while (out.size() < bytes && waited.elapsed() < waitMs) {
            out += process_->read(bytes - out.size());
            if (out.size() < bytes && !process_->waitForReadyRead(int(std::max<qint64>(1, waitMs - waited.elapsed()))))
                break;
        }
        return out;
    }

    QString program_;
    std::unique_ptr<QProcess> process_;
    bool ready_ = false;
    int failedStarts_ = 0;
};

LayoutBudget::LayoutBudget(QString helper, QString verdictsFile)
    : program_(std::move(helper)), verdictsFile_(std::move(verdictsFile))
{
    readVerdicts();
    if (!program_.isEmpty())
        thread_ = std::thread([this] { serveRequests(); });
}

LayoutBudget::~LayoutBudget()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

QString LayoutBudget::helperBesideProgram()
{
    const QString given = qEnvironmentVariable("ORLUNE_PAGE_LAYOUT_HELPER");
    if (!given.isEmpty())
        return given;
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/orlune");
    return QFileInfo(beside).isExecutable() ? beside : QString();
}

QString LayoutBudget::defaultVerdictsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/orlune/page-layouts.tsv");
}

QString LayoutBudget::keyOf(const QString& path)
{
    const QFileInfo info(path);
    return QString::number(info.size()) + QLatin1Char('\t') + info.absoluteFilePath();
}

// One line a verdict: "fits" or "costly", the page file's size and its path.
void LayoutBudget::readVerdicts()
{
    QFile file(verdictsFile_);
    if (verdictsFile_.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : file.read(4 << 20).split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        const QByteArray word = line.left(tab);
        if (tab > 0 && (word == "fits" || word == "costly") && verdicts_.size() < mostVerdictsKept)
            verdicts_.insert(QString::fromUtf8(line.mid(tab + 1)), word == "fits" ? Verdict::Fits : Verdict::TooCostly);
    }
}

void LayoutBudget::writeVerdicts() const
{
    if (verdictsFile_.isEmpty())
        return;
    QByteArray text;
    for (auto it = verdicts_.begin(); it != verdicts_.end(); ++it)
        text += (it.value() == Verdict::Fits ? "fits\t" : "costly\t") + it.key().toUtf8() + '\n';
    QDir().mkpath(QFileInfo(verdictsFile_).absolutePath());
    if (!atomicfile::write(verdictsFile_, text))
        errorlog::report(QStringLiteral("页面排版"), QStringLiteral("cannot write %1").arg(verdictsFile_));
}

void LayoutBudget::startHelper()
{
    {
        std::lock_guard lock(mutex_);
        startWanted_ = true;
    }
    wake_.notify_all();
}

void LayoutBudget::warmUp()
{
    if (program_.isEmpty())
        return;
    // An empty request: the helper has started once it is answered.
    enqueue(QString(), QString(), 0, 1.0, false).wait();
}

void LayoutBudget::forget()
{
    verdicts_.clear();
}

void LayoutBudget::remember(const QString& path, Verdict verdict)
{
    if (verdict == Verdict::Unknown)
        return;
    const QString key = keyOf(path);
    if (verdicts_.value(key, Verdict::Unknown) == verdict)
        return;
    if (verdicts_.size() >= mostVerdictsKept)
        verdicts_.clear();  // the pages read lately are measured again
    verdicts_.insert(key, verdict);
    writeVerdicts();
}

std::shared_future<LayoutBudget::Result> LayoutBudget::enqueue(const QString& path, const QString& servedRoot,
                                                               int width, double scale, bool wantPage)
{
    auto r = std::make_shared<Request>();
    r->path = path;
    r->root = servedRoot;
    r->width = width;
    r->scale = scale;
    r->wantPage = wantPage;
    std::shared_future<Result> answer = r->answer.get_future().share();
    if (program_.isEmpty()) {
        r->answer.set_value({});
        return answer;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(r));
    }
    wake_.notify_all();
    return answer;
}

LayoutBudget::Verdict LayoutBudget::known(const QString& path) const
{
    return verdicts_.value(keyOf(path), Verdict::Unknown);
}

std::shared_future<LayoutBudget::Result> LayoutBudget::measure(const QString& path, const QString& servedRoot,
                                                               int width, double scale, bool wantPage)
{
    return enqueue(path, servedRoot, width, scale, wantPage);
}

void LayoutBudget::serveRequests()
{
    Helper helper(program_);
    for (;;) {
        std::shared_ptr<Request> r;
        bool startNow = false;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || startWanted_ || !queue_.empty(); });
            if (stopping_)
                break;
            startNow = std::exchange(startWanted_, false);
            if (!queue_.empty()) {
                r = std::move(queue_.front());
                queue_.pop_front();
            }
        }
        if (startNow)
            helper.start();
        if (!r)
            continue;
        if (r->path.isEmpty()) {
            helper.ready();
            r->answer.set_value({});
        } else {
            r->answer.set_value(helper.measure(*r));
        }
        givenUp_ = helper.givenUp();
    }
    // Whoever still waits is answered.
    std::lock_guard lock(mutex_);
    for (const auto& r : queue_)
        r->answer.set_value({});
    queue_.clear();
}

namespace layoutmeasure {

namespace {
void quiet(void*, const char*, ...)
{
}
}  // namespace

int serve(int argc, char** argv)
{
    // The budget's memory: a page that needs more fails here, never in the reader. The
    // address sanitizer's shadow memory alone is more (the tests' instrumented build),
    // so there only the deadline bounds the helper.
#ifndef __SANITIZE_ADDRESS__
    const rlimit data{rlim_t(LayoutBudget::helperDataBytes), rlim_t(LayoutBudget::helperDataBytes)};
    setrlimit(RLIMIT_DATA, &data);
#endif
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A page that fails for want of memory is answered by no answer; the parser need
    // not say so on the reader's terminal.
    xmlSetGenericErrorFunc(nullptr, quiet);
    QApplication app(argc, argv);
    // Shown (on no screen), as the window's view is: its scroll bars come and go with the
    // layout, which then runs as it runs there.
    DocumentView view(QStringLiteral("measure"));
    view.setReadsAside(false);
    view.show();
    QImage screen;
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QList<QByteArray> parts = QByteArray::fromStdString(line).split(' ');
        if (parts.size() != 5)
            continue;
        const QString root = QUrl::fromPercentEncoding(parts.at(3));
        const QString path = QUrl::fromPercentEncoding(parts.at(4));
        view.resize(std::max(100, parts.at(0).toInt()), 600);
        view.setServedRoot(root);
        view.setTextScale(parts.at(1).toDouble());
        // Processor time, not the clock's: a busy machine does not change the verdict.
        qint64 since = ownProcessorMs();
        const LoadedPage page = pageloader::load(path, root);
        const qint64 prepared = ownProcessorMs() - since;
        since = ownProcessorMs();
        view.present(path, page);
        view.document()->documentLayout()->documentSize();
        // The first screen is painted too, and the last: pictures are read when they
        // are drawn, and some pages paint far slower than they lay out.
        if (screen.size() != view.viewport()->size())
            screen = QImage(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        view.viewport()->render(&screen);
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        view.viewport()->render(&screen);
        view.verticalScrollBar()->setValue(0);
        const qint64 laidOut = ownProcessorMs() - since;
        const QByteArray html = parts.at(2) == "1" ? page.html.toUtf8() : QByteArray();
        std::cout << "fits " << prepared << ' ' << laidOut << ' ' << html.size() << '\n';
        std::cout.write(html.constData(), html.size());
        std::cout.flush();
    }
    return 0;
}

}  // namespace layoutmeasure
