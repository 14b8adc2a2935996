/*
 * The button draws itself whole: the picture named by its "picture" property, stretched over the
 * button, and the caption centred on it, greyed when the button is disabled.
 */
#include "common/PictureButton.h"

#include "common/ResourcePictures.h"

#include <QPainter>

PictureButton::PictureButton(const QString& caption, int picture, QWidget* parent) : QPushButton(caption, parent)
{
    setProperty("picture", picture);
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(rect(), ResourcePictures::picture(property("picture").toInt()));
    p.setPen(isEnabled() ? QColor(20, 36, 66) : QColor(150, 150, 160));
    p.drawText(rect(), Qt::AlignCenter, text());
}
