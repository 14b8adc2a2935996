#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

// Positions and sizes are given in twips; 15 twips make one device-independent pixel.
namespace twips {
constexpr int perPixel = 15;

constexpr int toPx(int twips)
{
    return twips / perPixel;
}
constexpr int fromPx(int px)
{
    return px * perPixel;
}
inline QRect rect(int left, int top, int width, int height)
{
    return QRect(toPx(left), toPx(top), toPx(width), toPx(height));
}
}  // namespace twips
