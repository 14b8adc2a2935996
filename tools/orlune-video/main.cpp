// The stand-in for the library's lesson videos: a small player window that shows
// the lesson's title. The title lies beside the program as "<name>.txt".

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The title comes from the path the program was started under, so a copy under another name
    // reads the .txt beside that name. Started as lesson3, it looks for lesson3.txt in the same
    // folder and shows "lesson3" when that file is missing.
    const QFileInfo self(QString::fromLocal8Bit(argv[0]));
    QString title = self.completeBaseName();
    QFile sidecar(self.absolutePath() + QLatin1Char('/') + self.completeBaseName() + QStringLiteral(".txt"));
    if (sidecar.open(QIODevice::ReadOnly))
        title = QString::fromUtf8(sidecar.readAll()).trimmed();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Orlune 视频 - ") + title);
    window.resize(520, 320);
    // The label, progress bar and button are laid out in the window and owned by it through the
    // layout.
    auto* layout = new QVBoxLayout(&window);
    auto* screen = new QLabel(title);
    screen->setAlignment(Qt::AlignCenter);
    screen->setWordWrap(true);
    screen->setStyleSheet(QStringLiteral("background: #14213d; color: white; font-size: 20px; padding: 24px;"));
    layout->addWidget(screen, 1);
    auto* progress = new QProgressBar;
    progress->setRange(0, 100);
    layout->addWidget(progress);
    auto* close = new QPushButton(QStringLiteral("关闭"));
    layout->addWidget(close, 0, Qt::AlignRight);
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);

    QTimer timer;
    // Steps the bar one percent every 200 ms and wraps from 100 back to 0, so one pass takes about
    // 20 s and it never stops on its own.
    QObject::connect(&timer, &QTimer::timeout, [&] { progress->setValue((progress->value() + 1) % 101); });
    timer.start(200);
    window.show();
    return app.exec();
}
