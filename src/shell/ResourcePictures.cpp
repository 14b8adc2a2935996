/*
 * Draws the splash picture in code, with no bitmap. A blue gradient band fills the top 170 rows
 * and a light band fills the 130 rows below it. An accent stripe covers the seam, and the mark,
 * the title lines, faint sample code and a right-aligned footer are drawn over them.
 */
#include "shell/ResourcePictures.h"

#include "common/Fonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ResourcePictures {

namespace {
const QColor navy(18, 42, 82);
const QColor deepBlue(36, 95, 191);
const QColor accent(255, 170, 40);
}  // namespace

QImage splash()
{
    // A new `QImage` is not cleared, but the two fills cover all 300 rows, 0–169 and 170–299,
    // across the full 519-pixel width.
    QImage img(519, 300, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, 519, 170);
    sky.setColorAt(0, navy);
    sky.setColorAt(1, deepBlue);
    p.fillRect(0, 0, 519, 170, sky);
    p.fillRect(0, 170, 519, 130, QColor(246, 248, 252));
    // The stripe covers rows 168 to 170, so it lies over the seam between the bands. It is drawn
    // after both fills so they do not cover it.
    p.fillRect(0, 168, 519, 3, accent);

    // A pair of braces as the mark.
    QFont mark = fonts::song(44);
    mark.setBold(true);
    p.setFont(mark);
    p.setPen(accent);
    p.drawText(QRect(28, 36, 90, 90), Qt::AlignCenter, QStringLiteral("{ }"));

    QFont title = fonts::song(30);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(130, 34, 370, 52), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Orlune"));
    p.setFont(fonts::song(14));
    p.setPen(QColor(220, 232, 250));
    p.drawText(QRect(132, 88, 370, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("C++ 编程学习参考系统"));
    p.setFont(fonts::song(9));
    p.setPen(QColor(170, 190, 225));
    p.drawText(QRect(132, 122, 370, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("技术 · 实例 · 项目 · 方案 · 界面 · 视频 · 课堂"));

    // Faint code lines on the light part, left of the loading line.
    p.setFont(fonts::song(9));
    p.setPen(QColor(150, 160, 180));
    const char* lines[] = {"#include <iostream>", "int main() {", "    std::cout << \"hello\";", "}"};
    // The four lines have baselines at 190, 208, 226 and 244, 18 pixels apart.
    int y = 190;
    for (const char* line : lines) {
        p.drawText(28, y, QString::fromLatin1(line));
        y += 18;
    }
    p.setPen(QColor(120, 130, 150));
    // The rectangle ends at x 505, so the right-aligned text stops 14 pixels short of the right
    // edge.
    p.drawText(QRect(0, 272, 505, 20), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Kodrith 系列"));
    // Painting is ended before the image is returned.
    p.end();
    return img;
}

}  // namespace ResourcePictures
