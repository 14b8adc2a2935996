#pragma once

#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTimer;

// The splash window (the design's Form3, still its object name). Once shown it runs
// the start-up (through the `activated` signal's receiver) and then, on 200 ms
// ticks, grows a row of dots; the first tick asks for the main window to be loaded,
// the second for it to be shown, and the splash closes.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(const QPixmap& picture, QWidget* parent = nullptr);

    // Starts `ctl::selectionTimer` (200 ms); called when the start-up has opened the data.
    void startTicks();
    // Stops `ctl::selectionTimer`; called when the start-up failed.
    void stopTicks();
    int ticks() const { return ticks_; }

signals:
    void activated();
    void loadMainWindow();
    void showMainWindow();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();

    QPixmap picture_;
    QLabel* statusLabel_;
    QLineEdit* multiKeyword1_;
    QTimer* selectionTimer_;
    qint16 ticks_ = 0;
    QElapsedTimer sinceStart_;
    bool activatedOnce_ = false;
};
