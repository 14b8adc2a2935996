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

    label1_ = new QLabel(QStringLiteral("正在导入数据"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(twips::rect(4050, 2775, 1290, 255));
    label1_->setAttribute(Qt::WA_TranslucentBackground);
    label1_->setFont(fonts::song(10.5));

    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(twips::rect(5310, 2700, 1575, 270));
    text1_->setFrame(false);
    text1_->setReadOnly(true);
    text1_->setEnabled(false);
    QFont dots = fonts::song(15.75);
    dots.setBold(true);
    text1_->setFont(dots);
    text1_->setStyleSheet(QStringLiteral("QLineEdit { color: red; background: transparent; border: none; }"));

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    connect(timer1_, &QTimer::timeout, this, &SplashWindow::tick);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (activatedOnce_)
        return;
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
    timer1_->start(200);
}

void SplashWindow::stopTicks()
{
    timer1_->stop();
}

void SplashWindow::tick()
{
    ++ticks_;
    QString dots = text1_->text() + QStringLiteral("..");
    if (dots.size() > 8)
        dots.clear();
    text1_->setText(dots);
    if (ticks_ == 1) {
        emit loadMainWindow();
        // A first tick held up by work (the main window being made) is not followed
        // by a whole further wait: the second tick comes at the time it was due.
        const qint64 due = 2 * 200 - sinceStart_.elapsed();
        timer1_->start(int(std::clamp<qint64>(due, 0, 200)));
    } else if (ticks_ == 2) {
        emit showMainWindow();
        timer1_->stop();
        close();
    }
}
