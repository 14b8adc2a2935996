#include "shell/MainWindow.h"

#include "common/Dialogs.h"
#include "common/Twips.h"
#include "data/Program.h"

#include <QTimer>

MainWindow::MainWindow(Program& program, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), program_(program), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("frmmain"));
    setWindowTitle(title());
    resize(twips::toPx(15240), twips::toPx(11010));
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("usekz"));
    central->setAutoFillBackground(true);
    QPalette pal = central->palette();
    pal.setColor(QPalette::Window, Qt::white);
    central->setPalette(pal);
    setCentralWidget(central);
}

QString MainWindow::title()
{
    return QStringLiteral("Orlune C++ 编程学习参考系统");
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!readySent_) {
        readySent_ = true;
        QTimer::singleShot(0, this, &MainWindow::ready);
    }
}
