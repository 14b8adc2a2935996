#pragma once

#include <QPushButton>

// A graphical command button: its program picture (property "picture", see
// ResourcePictures) stretched under its caption.
class PictureButton : public QPushButton {
    Q_OBJECT
public:
    PictureButton(const QString& caption, int picture, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
