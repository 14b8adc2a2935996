#pragma once

#include <QString>
#include <array>
#include <functional>

// The back/forward history of opened records: 31 rows, oldest first. Row `histtop`
// holds the newest code; `histpos` is the row shown by the last back or forward
// step (0: not browsing). While back or forward opens a record (`histnav` "ok") the
// open is not pushed.
class NavigationHistory {
public:
    static constexpr int rows = 31;
    using Open = std::function<void(const QString& code)>;

    void push(const QString& code);
    void back(const Open& open);
    void forward(const Open& open);

    bool navigating() const { return histnav_ == QLatin1String("ok"); }
    const QString& row(int i) const { return history_[size_t(i)]; }
    int histtop() const { return histtop_; }
    int histpos() const { return histpos_; }

private:
    std::array<QString, rows> history_;
    int histtop_ = 0;
    int histpos_ = 0;
    QString histnav_;
};
