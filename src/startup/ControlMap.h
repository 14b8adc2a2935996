#pragma once

#include <QObject>
#include <QString>

class QTimer;
class DirectoryTree;
class QWidget;

// For driving the running program from outside, as the smoke run does with xdotool:
// a file that lists, one per line, "name<TAB>x<TAB>y<TAB>width<TAB>height" in screen
// pixels for every named control that is shown, and "TreeView1/<key>" for each node
// of the directory tree in sight. It is rewritten (atomically) whenever it changes.
class ControlMap : public QObject {
    Q_OBJECT
public:
    ControlMap(QWidget* window, DirectoryTree* tree, QString file);

    QString text() const;

private:
    void refresh();

    QWidget* window_;
    DirectoryTree* tree_;
    QString file_;
    QString written_;
    QTimer* timer_;
};
