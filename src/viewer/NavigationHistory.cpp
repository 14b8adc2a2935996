#include "viewer/NavigationHistory.h"

void NavigationHistory::push(const QString& code)
{
    if (histtop_ == rows - 1) {
        // Full: the oldest code leaves, every other moves down one row.
        for (int i = 1; i < rows; ++i)
            history_[size_t(i - 1)] = history_[size_t(i)];
    } else {
        ++histtop_;
    }
    history_[size_t(histtop_)] = code;
}

namespace {
// histnav is "ok" while a step opens its record, and "no" after, also when the open fails.
struct Navigating {
    QString& flag;
    explicit Navigating(QString& f) : flag(f) { flag = QStringLiteral("ok"); }
    ~Navigating() { flag = QStringLiteral("no"); }
};
}  // namespace

void NavigationHistory::back(const Open& open)
{
    Navigating guard(histnav_);
    if (histpos_ != 0) {
        histpos_ = std::max(0, histpos_ - 1);
        open(history_[size_t(histpos_)]);
    } else if (histtop_ > 1) {
        histpos_ = histtop_ - 1;
        open(history_[size_t(histpos_)]);
    }
}

void NavigationHistory::forward(const Open& open)
{
    Navigating guard(histnav_);
    if (histpos_ >= 1 && histpos_ < histtop_) {
        ++histpos_;
        open(history_[size_t(histpos_)]);
    }
}
