#pragma once

#include <QFrame>

// The favorites panel `Frame22`: the favorites' names in `List3`, and under them
// "添加新收藏" (`Command36`), "删除收藏" (`Command37`) and "关闭" (`Command38`).
class FavoritesPanel : public QFrame {
    Q_OBJECT
public:
    explicit FavoritesPanel(QWidget* parent = nullptr);
};
