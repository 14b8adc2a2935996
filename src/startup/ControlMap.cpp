/*
 * Lists where the window's controls sit on screen and keeps a file up to date with that list. The
 * text comes from every named, visible widget and from the tree's visible nodes. A 200 ms timer
 * rewrites the file only when the text has changed since the last successful write.
 */
#include "startup/ControlMap.h"

#include "state/Controls.h"

#include "common/AtomicFile.h"
#include "tree/DirectoryTree.h"

#include <QTimer>
#include <QWidget>

ControlMap::ControlMap(QWidget* window, DirectoryTree* tree, QString file)
    : window_(window), tree_(tree), file_(std::move(file)), timer_(new QTimer(this))
{
    connect(timer_, &QTimer::timeout, this, &ControlMap::refresh);
    timer_->start(200);
    // Writes at once, so the file exists before the first timer tick.
    refresh();
}

QString ControlMap::text() const
{
    QString out;
    auto line = [&out](const QString& name, const QRect& r) {
        out += QStringLiteral("%1\t%2\t%3\t%4\t%5\n").arg(name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QList<QWidget*> widgets = window_->findChildren<QWidget*>();
    // The window itself comes first, so its line leads the list.
    widgets.prepend(window_);
    for (QWidget* w : widgets) {
        if (w->objectName().isEmpty() || !w->isVisible())
            continue;
        // The widget's top-left corner, mapped to global coordinates, gives its screen position.
        line(w->objectName(), QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    }
    if (tree_ && tree_->isVisible()) {
        QWidget* viewport = tree_->viewport();
        for (const TreeNodes::Node n : tree_->nodesInSight()) {
            // Node rectangles are in viewport coordinates, so they are mapped through the viewport
            // and not through the tree widget.
            const QRect r = tree_->nodeRect(n);
            line(ctl::tree.name() + QLatin1Char('/') + tree_->key(n),
                 QRect(viewport->mapToGlobal(r.topLeft()), r.size()));
        }
    }
    return out;
}

void ControlMap::refresh()
{
    const QString now = text();
    // `written_` changes only after a successful write, so a failed write is tried again on the
    // next tick.
    if (now != written_ && atomicfile::write(file_, now.toUtf8()))
        written_ = now;
}
