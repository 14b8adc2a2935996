#include "viewer/NavigationHistory.h"

void NavigationHistory::push(const QString& code)
{
    if (newestRow_ == rows - 1) {
        // Full: the oldest code leaves, every other moves down one row.
        for (int i = 1; i < rows; ++i)
            history_[size_t(i - 1)] = history_[size_t(i)];
    } else {
        ++newestRow_;
    }
    history_[size_t(newestRow_)] = code;
}

namespace {
// Set while a step opens its record, and cleared after, also when the open throws.
struct Navigating {
    bool& flag;
    explicit Navigating(bool& f) : flag(f) { flag = true; }
    ~Navigating() { flag = false; }
};
}  // namespace

void NavigationHistory::back(const Open& open)
{
    Navigating guard(navigating_);
    if (shownRow_ != 0) {
        shownRow_ = std::max(0, shownRow_ - 1);
        open(history_[size_t(shownRow_)]);
    } else if (newestRow_ > 1) {
        shownRow_ = newestRow_ - 1;
        open(history_[size_t(shownRow_)]);
    }
}

void NavigationHistory::forward(const Open& open)
{
    Navigating guard(navigating_);
    if (shownRow_ >= 1 && shownRow_ < newestRow_) {
        ++shownRow_;
        open(history_[size_t(shownRow_)]);
    }
}
