/*
 * Draws the tree's 16×16 pictures with QPainter on first request and keeps them for the rest of
 * the run. `picture` checks the index against `count`, draws it through `make` when its cache slot
 * is still null, and returns the cached pixmap. `icon` wraps that pixmap in a QIcon, cached the
 * same way. `make` turns an index into one of four shapes (search badge, page, diamond, folder),
 * each with a fixed colour; every shape starts from the same transparent canvas.
 */
#include "tree/TreeImages.h"

#include "common/Canvas.h"
#include <QPainter>
#include <QPainterPath>
#include <array>

namespace treeimages {

namespace {

const int size = 16;

// Every shape is drawn onto this transparent canvas, so the parts left unpainted stay see-through
// against the tree's background.
QPixmap blank()
{
    QPixmap pm = canvas::make(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

// A page with a folded corner; the lines carry the level's colour.
QPixmap page(const QColor& accent)
{
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    // The half-pixel coordinates put the 1-pixel outline on pixel centres, so antialiasing keeps
    // it sharp.
    sheet.moveTo(3.5, 1.5);
    sheet.lineTo(10, 1.5);
    sheet.lineTo(13.5, 5);
    sheet.lineTo(13.5, 14.5);
    sheet.lineTo(3.5, 14.5);
    sheet.closeSubpath();
    p.fillPath(sheet, Qt::white);
    p.setPen(QPen(accent.darker(130), 1));
    p.drawPath(sheet);
    // These two strokes mark the fold of the corner cut between (10, 1.5) and (13.5, 5).
    p.drawLine(QPointF(10, 1.5), QPointF(10, 5));
    p.drawLine(QPointF(10, 5), QPointF(13.5, 5));
    p.setPen(QPen(accent, 1.2));
    // Four text lines at y 7, 9, 11 and 13; the last ends at 9.5 instead of 11.5, like the short
    // last line of a paragraph.
    for (int y : {7, 9, 11, 13})
        p.drawLine(QPointF(5.5, y), QPointF(y == 13 ? 9.5 : 11.5, y));
    return pm;
}

// A closed folder in the level's shade.
QPixmap folder(const QColor& fill)
{
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tab;
    // The darker tab (y 3 to 6) is painted first, so the body, which starts at y 4.5, covers its
    // lower half.
    tab.addRoundedRect(QRectF(1.5, 3, 6, 3), 1, 1);
    p.fillPath(tab, fill.darker(115));
    QPainterPath body;
    body.addRoundedRect(QRectF(1.5, 4.5, 13, 9.5), 1.5, 1.5);
    p.fillPath(body, fill);
    p.setPen(QPen(fill.darker(150), 1));
    p.drawPath(body);
    p.setPen(QPen(fill.lighter(130), 1));
    p.drawLine(QPointF(2.5, 6.5), QPointF(13.5, 6.5));
    return pm;
}

// A search hit: a rounded badge with a lens.
QPixmap hit(const QColor& fill)
{
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath badge;
    badge.addRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    p.fillPath(badge, fill);
    p.setPen(QPen(Qt::white, 1.6));
    // A lens of radius 3.2 centred at (7, 7) with a diagonal handle from (9.4, 9.4) to (12.5,
    // 12.5).
    p.drawEllipse(QPointF(7, 7), 3.2, 3.2);
    p.drawLine(QPointF(9.4, 9.4), QPointF(12.5, 12.5));
    return pm;
}

// The search-tree pictures of tab group "2": a diamond.
QPixmap diamond(const QColor& fill)
{
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath d;
    d.moveTo(8, 1);
    d.lineTo(15, 8);
    d.lineTo(8, 15);
    d.lineTo(1, 8);
    d.closeSubpath();
    p.fillPath(d, fill);
    p.setPen(QPen(fill.darker(140), 1));
    p.drawPath(d);
    // A 3×3 white square centred on the diamond's middle point (8, 8).
    p.fillRect(QRectF(6.5, 6.5, 3, 3), Qt::white);
    return pm;
}

QPixmap make(int index)
{
    // Indices 1 to 5 are badges in lighter and lighter blues, 6 to 9 pages, 10 and 15 diamonds, 11
    // to 14 folders; 0 and any other index get the blank canvas.
    switch (index) {
    case 1:
        return hit(QColor(31, 78, 154));
    case 2:
        return hit(QColor(52, 110, 196));
    case 3:
        return hit(QColor(74, 140, 214));
    case 4:
        return hit(QColor(98, 162, 226));
    case 5:
        return hit(QColor(126, 182, 234));
    case 6:
        return page(QColor(31, 78, 154));
    case 7:
        return page(QColor(22, 140, 138));
    case 8:
        return page(QColor(46, 150, 70));
    case 9:
        return page(QColor(214, 120, 30));
    case 10:
        return diamond(QColor(40, 160, 90));
    case 11:
        return folder(QColor(236, 176, 48));
    case 12:
        return folder(QColor(242, 196, 84));
    case 13:
        return folder(QColor(226, 150, 70));
    case 14:
        return folder(QColor(210, 130, 90));
    case 15:
        return diamond(QColor(120, 196, 110));
    default:
        return blank();
    }
}

}  // namespace

QPixmap picture(int index)
{
    // A null slot means not yet drawn. Even the blank picture is a non-null pixmap, so each index
    // is drawn once. An out-of-range index gets a null pixmap and touches no slot.
    static std::array<QPixmap, count> cache;
    if (index < 0 || index >= count)
        return QPixmap();
    if (cache[size_t(index)].isNull())
        cache[size_t(index)] = make(index);
    return cache[size_t(index)];
}

QIcon icon(int index)
{
    // Caching the QIcon lets every node with the same picture share one icon instead of wrapping
    // the pixmap again for each node.
    static std::array<QIcon, count> cache;
    if (index < 0 || index >= count)
        return QIcon();
    if (cache[size_t(index)].isNull())
        cache[size_t(index)] = QIcon(picture(index));
    return cache[size_t(index)];
}

}  // namespace treeimages
