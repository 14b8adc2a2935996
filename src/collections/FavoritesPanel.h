#pragma once

#include <QFrame>

// The favorites panel `ctl::favoritesPanel`: the favorites' names in `ctl::favoritesList`, and under them
// "添加新收藏" (`ctl::favoritesAdd`), "删除收藏" (`ctl::favoritesDelete`) and "关闭" (`ctl::favoritesClose`).
class FavoritesPanel : public QFrame {
    Q_OBJECT
public:
    explicit FavoritesPanel(QWidget* parent = nullptr);
};
