/*
 * Shows a fixed-size, centred splash picture with a status label and a red, read-only line of
 * dots. The first time it is shown, it emits `activated` from the event loop. After that,
 * `startTicks` drives a 200 ms timer: the first tick emits `loadMainWindow`, and the second emits
 * `showMainWindow` and closes the splash.
 */
#include "startup/SplashWindow.h"

#include <algorithm>

#include "common/Fonts.h"
#include "common/Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTimer>

SplashWindow::SplashWindow(const QPixmap& picture, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), picture_(picture)
{
    setObjectName(QStringLiteral("Form3"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(twips::toPx(7785), twips::toPx(4500));

    statusLabel_ = new QLabel(QStringLiteral("正在导入数据"), this);
    statusLabel_->setObjectName(QStringLiteral("Label1"));
    statusLabel_->setGeometry(twips::rect(4050, 2775, 1290, 255));
    statusLabel_->setAttribute(Qt::WA_TranslucentBackground);
    statusLabel_->setFont(fonts::song(10.5));

    multiKeyword1_ = new QLineEdit(this);
    multiKeyword1_->setObjectName(QStringLiteral("Text1"));
    multiKeyword1_->setGeometry(twips::rect(5310, 2700, 1575, 270));
    multiKeyword1_->setFrame(false);
    multiKeyword1_->setReadOnly(true);
    multiKeyword1_->setEnabled(false);
    QFont dots = fonts::song(15.75);
    dots.setBold(true);
    multiKeyword1_->setFont(dots);
    multiKeyword1_->setStyleSheet(QStringLiteral("QLineEdit { color: red; background: transparent; border: none; }"));

    selectionTimer_ = new QTimer(this);
    selectionTimer_->setObjectName(QStringLiteral("Timer1"));
    connect(selectionTimer_, &QTimer::timeout, this, &SplashWindow::tick);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (activatedOnce_)
        return;
    // The flag stops a later re-show from running the start-up again, and the zero-delay single
    // shot lets the window paint before `activated`'s receivers work.
    activatedOnce_ = true;
    // Run the start-up once the window is on screen.
    QTimer::singleShot(0, this, &SplashWindow::activated);
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(rect(), picture_);
}

void SplashWindow::startTicks()
{
    sinceStart_.start();
    selectionTimer_->start(200);
}

void SplashWindow::stopTicks()
{
    selectionTimer_->stop();
}

void SplashWindow::tick()
{
    ++ticks_;
    // Two dots are added per tick, and once the text would pass 8 characters it restarts empty: 2,
    // 4, 6, 8, then empty.
    QString dots = multiKeyword1_->text() + QStringLiteral("..");
    if (dots.size() > 8)
        dots.clear();
    multiKeyword1_->setText(dots);
    if (ticks_ == 1) {
        emit loadMainWindow();
        // A first tick held up by work (the main window being made) is not followed
        // by a whole further wait: the second tick comes at the time it was due.
        const qint64 due = 2 * 200 - sinceStart_.elapsed();
        // For example, if the first tick fires at 200 ms and `loadMainWindow` takes 150 ms,
        // elapsed is 350, so the next tick waits 50 ms; work taking 200 ms or more gives 0.
        selectionTimer_->start(int(std::clamp<qint64>(due, 0, 200)));
    } else if (ticks_ == 2) {
        emit showMainWindow();
        selectionTimer_->stop();
        close();
    }
}
