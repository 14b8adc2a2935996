#pragma once

#include <QString>
#include <array>
#include <functional>

// The back/forward history of opened records: 31 rows, oldest first. Row `newestRow`
// holds the newest code; `shownRow` is the row shown by the last back or forward
// step (0: not browsing). While back or forward opens a record (`navigating()`) the
// open is not pushed.
class NavigationHistory {
public:
    static constexpr int rows = 31;
    using Open = std::function<void(const QString& code)>;

    void push(const QString& code);
    void back(const Open& open);
    void forward(const Open& open);

    bool navigating() const { return navigating_; }
    const QString& row(int i) const { return history_[size_t(i)]; }
    int newestRow() const { return newestRow_; }
    int shownRow() const { return shownRow_; }

private:
    std::array<QString, rows> history_;
    int newestRow_ = 0;
    int shownRow_ = 0;
    bool navigating_ = false;
};
