// The Qt floor: the least a Qt 6 program does to show a main window, maximized, with a
// label in it. `bench/start-to-window` times the program's start beside it.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Qt floor"));
    window.setCentralWidget(new QLabel(QStringLiteral("Qt floor")));
    window.showMaximized();
    return app.exec();
}
