#pragma once

#include <QGuiApplication>
#include <QPixmap>
#include <QSize>

namespace canvas {

// A picture of `size` device-independent pixels with as many pixels as the screen
// shows there, so that a picture drawn by code stays sharp on a scaled desktop. Draw
// on it in device-independent pixels; its deviceIndependentSize() is `size`.
// The screen's pixels per device-independent pixel (2 at QT_SCALE_FACTOR=2).
inline qreal ratio()
{
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

inline QPixmap make(QSize size)
{
    const qreal ratio = canvas::ratio();
    QPixmap pm(size * ratio);
    pm.setDevicePixelRatio(ratio);
    return pm;
}

inline QPixmap make(int width, int height)
{
    return make(QSize(width, height));
}

}  // namespace canvas
