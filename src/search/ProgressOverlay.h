#pragma once

#include <QFrame>
#include <QString>
#include <functional>

class ControlBoard;

// The progress overlay `ctl::progressOverlay` of long runs (the report): the red bar `ctl::progressBar`
// whose width is the progress, its text `ctl::progressCaption`, and the same text `ctl::progressTexts`(1)
// beside it. It lies on the form, outside the work area, so that it stays usable
// while the work area is locked.
class ProgressOverlay : public QFrame {
    Q_OBJECT
public:
    static const QString& text();
    explicit ProgressOverlay(QWidget* form);

signals:
    // A click on the bar or its text, a double click on the frame: the full cancel.
    void cancelRequested();
    // A double click on the bar.
    void barDoubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

namespace progress {

constexpr int barLimit = 20000;  // the bar grows only while it is narrower (twips)
constexpr int fixedStep = 50;

// Shown across the middle of the window with a bar of 100 twips.
void show(ControlBoard& board);
// The bar grows by `step` while it is below the limit; pending events run before and
// after, so that the bar is painted and a click on it is handled.
void advance(ControlBoard& board, int step, const std::function<void()>& yield);
void hide(ControlBoard& board);

// Locks or unlocks the work area, the auxiliary bar and the tabs.
void setWorkAreaLocked(ControlBoard& board, bool locked);

}  // namespace progress
