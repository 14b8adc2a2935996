#pragma once

#include "common/AccessibleControls.h"

#include <QList>
#include <QObject>

class QLabel;
class QWidget;

// The top band of the main window, as children of the window's client area: the
// logo `ctl::logo` with its group areas `ctl::groupAreas`, the banner `ctl::banner` and its
// filler `ctl::bannerFiller`, the tab areas `ctl::tabs`(0..7)` and the tab highlight `ctl::tabHighlight`.
class TopBand : public QObject {
    Q_OBJECT
public:
    explicit TopBand(QWidget* form);

signals:
    void tabClicked(int index);
    void tabHovered(int index);
    // A point of the group areas, in twips within `ctl::groupAreas`, and the area's height.
    void groupAreaPressed(int x, int y, int height);
    void groupAreaHovered(int x, int y, int height);
    void logoUpperHovered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<accessible::Area> groupAreas() const;
    void nameTabs();

    QLabel* banner_;
    QList<QLabel*> tabs_;
    QLabel* logo_;
    QLabel* areas_;
};
