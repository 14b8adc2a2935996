/*
 * Draws the program's pictures with QPainter instead of loading bitmaps, at sizes given in twips
 * and turned into pixels by twips::toPx. make maps a picture number to a banner, a tab highlight,
 * a logo, a command button or a fold button, and picture keeps each result in a static hash, so
 * each number is drawn at most once. Banners and highlights both go through tabButton, tabCaptions
 * and the shared tab size, so a lit highlight laid over a banner tab differs from it only in
 * colour. splash and appIcon draw into QImages instead; appIcon scales a 256-pixel design and
 * drops detail below 32 pixels.
 */
#include "common/ResourcePictures.h"

#include "common/Canvas.h"
#include "common/Fonts.h"
#include "common/Twips.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace ResourcePictures {

namespace {

// The shared palette: navy ends every band gradient, and accent marks whatever is lit, the bands'
// bottom rule and the splash mark.
const QColor navy(18, 42, 82);
const QColor deepBlue(36, 95, 191);
const QColor accent(255, 170, 40);

// Left edges of the eight tabs in twips, in window coordinates; banner subtracts bannerLeft to
// place them inside its own picture, so tab 0 lands 2580 - 1095 = 1485 twips from the banner's
// left edge.
const int tabLefts[8] = {2580, 3915, 5310, 6660, 7995, 9315, 10680, 12030};
constexpr int bannerLeft = 1095;
constexpr int bannerWidth = 13920;
constexpr int bannerHeight = 1380;
constexpr int logoWidth = 2565;
constexpr int logoHeight = 1395;
// The logo's group areas take its bottom 975 twips, so they begin 1395 - 975 = 420 twips down; the
// mark is drawn in the strip above.
constexpr int groupAreaTop = logoHeight - 975;

// Returns the painter so a call can be chained; every picture here turns on antialiasing for both
// shapes and text through this.
QPainter& prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    return p;
}

QFont boldFont(double pt)
{
    QFont f = fonts::song(pt);
    f.setBold(true);
    return f;
}

// The gradient runs top to bottom, lighter blue to navy, and a 3-pixel accent rule covers the last
// three rows, r.bottom() - 2 through r.bottom().
void bandBackground(QPainter& p, const QRect& r)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(24, 54, 104));
    g.setColorAt(1, navy);
    p.fillRect(r, g);
    p.fillRect(QRect(r.left(), r.bottom() - 2, r.width(), 3), accent);
}

// One tab button: a rounded face with its caption; lit for the highlight.
void tabButton(QPainter& p, const QRectF& r, const QString& caption, bool lit)
{
    QPainterPath path;
    // Inset by one pixel so that the one-pixel outline drawn along the path stays inside r and is
    // not clipped at the picture's edge.
    path.addRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    if (lit) {
        g.setColorAt(0, QColor(255, 214, 120));
        g.setColorAt(1, accent);
    } else {
        g.setColorAt(0, QColor(58, 104, 176));
        g.setColorAt(1, QColor(34, 72, 138));
    }
    p.fillPath(path, g);
    p.setPen(QPen(lit ? QColor(200, 120, 10) : QColor(90, 130, 200), 1));
    p.drawPath(path);
    p.setFont(boldFont(11));
    p.setPen(lit ? QColor(40, 26, 4) : Qt::white);
    p.drawText(r, Qt::AlignCenter, caption);
}

// Draws a whole group's band with all eight tabs unlit; the highlight for the current tab is a
// separate picture drawn over it.
QPixmap banner(int group)
{
    const QSize size(twips::toPx(bannerWidth), twips::toPx(bannerHeight));
    QPixmap pm = canvas::make(size);
    QPainter p(&pm);
    prepare(p);
    bandBackground(p, QRect(QPoint(0, 0), size));
    // The tab row starts 15 twips above tabTop(group), in pixels from the banner's top.
    const int top = twips::toPx(tabTop(group) - 15);
    for (int i = 0; i < 8; ++i) {
        // Each tab is tabWidth x tabHeight twips, the same size highlight uses, so a highlight
        // covers its tab exactly; tabCaptions(group) must hold eight entries for at(i).
        const QRectF r(twips::toPx(tabLefts[i] - bannerLeft), top, twips::toPx(tabWidth), twips::toPx(tabHeight));
        tabButton(p, r, tabCaptions(group).at(i), false);
    }
    p.setFont(fonts::song(9));
    p.setPen(QColor(180, 200, 235));
    const QString line = group == 0 ? QStringLiteral("资料中心 · 技术、视频、实例、项目、方案与界面")
        : group == 1                ? QStringLiteral("学习路线 · 从编程课堂到项目实战，循序渐进")
                                    : QStringLiteral("工具与检索 · 目录、查询、检索与源码管理");
    // In group 0 the tabs sit low (tabTop 445), so the line goes at the top; in the others it goes
    // 3 pixels under the tabs, at toPx(180 + 780) + 3 pixels.
    const int textTop = group == 0 ? 4 : twips::toPx(tabTop(group) + tabHeight) + 3;
    p.drawText(QRect(twips::toPx(tabLefts[0] - bannerLeft), textTop, size.width() - 120, 22),
               Qt::AlignLeft | Qt::AlignVCenter, line);
    return pm;
}

// A transparent picture of one lit tab; tab must be 0 to 7, since it indexes the eight captions
// with at().
QPixmap highlight(int group, int tab)
{
    QPixmap pm = canvas::make(twips::toPx(tabWidth), twips::toPx(tabHeight));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    prepare(p);
    // The button fills the pixmap's logical size, so it keeps its size in layout whatever device
    // pixel ratio the pixmap has.
    tabButton(p, QRectF(QPointF(0, 0), pm.deviceIndependentSize()), tabCaptions(group).at(tab), true);
    return pm;
}

// The logo: the product mark above, three slanted group areas below; `lit` is 1, 2 or 3.
QPixmap logo(int lit)
{
    // Draws the logo band with three slanted group areas below the mark; lit is 1-based, and a
    // value outside 1 to 3 lights none of them.
    const QSize size(twips::toPx(logoWidth), twips::toPx(logoHeight));
    QPixmap pm = canvas::make(size);
    QPainter p(&pm);
    prepare(p);
    bandBackground(p, QRect(QPoint(0, 0), size));
    p.setFont(boldFont(13));
    p.setPen(Qt::white);
    p.drawText(QRect(8, 2, size.width() - 10, twips::toPx(groupAreaTop) - 2), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("{ } Orlune"));

    // The bands b(c) = (h - y) / tan(60°) + c, in twips within the area.
    const double h = 975;
    // x(c, y) is the pixel x of a band edge that meets the area's bottom at c twips, at height y
    // twips within the area; at the bottom (y = h) it is c itself and at the top it lies h / t,
    // about 563 twips, further right, which slants every edge.
    const double t = std::tan(60 * 3.14 / 180);
    auto x = [&](double c, double y) { return twips::toPx(15) + ((h - y) / t + c) / twips::perPixel; };
    // y maps a height in twips within the area to a pixel row below groupAreaTop.
    auto y = [&](double yy) { return twips::toPx(groupAreaTop) + yy / twips::perPixel; };
    // The right edges of the three bands at the area's bottom, in twips; band i runs from edges[i
    // - 1] to edges[i].
    const double edges[3] = {200, 1000, 1900};
    for (int area = 0; area < 3; ++area) {
        // Area 1 begins at the logo's left edge, the others at the band before them.
        const double leftBottom = area == 0 ? twips::toPx(15) : x(edges[area - 1], h) + 2;
        const double leftTop = area == 0 ? twips::toPx(15) : x(edges[area - 1], 0) + 2;
        QPainterPath band;
        band.moveTo(leftBottom, y(h) - 3);
        band.lineTo(x(edges[area], h) - 2, y(h) - 3);
        band.lineTo(x(edges[area], 0) - 2, y(0) + 4);
        band.lineTo(leftTop, y(0) + 4);
        band.closeSubpath();
        // area counts from 0 and lit from 1, hence the + 1.
        const bool on = area + 1 == lit;
        QLinearGradient g(0, y(0), 0, y(h));
        g.setColorAt(0, on ? QColor(255, 214, 120) : QColor(64, 110, 186));
        g.setColorAt(1, on ? accent : QColor(40, 80, 150));
        p.fillPath(band, g);
        p.setPen(QPen(on ? QColor(200, 120, 10) : QColor(110, 150, 215), 1));
        p.drawPath(band);
        p.setFont(boldFont(10));
        p.setPen(on ? QColor(40, 26, 4) : Qt::white);
        // Captions sit in the upper part, where the bands are widest on the left.
        const double cy = h * 0.32;
        // The caption's centre is halfway between the band's left and right edges at height cy,
        // and its text is centred in a 60 x 20 pixel box around that point.
        const double left = area == 0 ? twips::toPx(15) : x(edges[area - 1], cy);
        const QPointF centre((left + x(edges[area], cy)) / 2, y(cy));
        p.drawText(QRectF(centre.x() - 30, centre.y() - 10, 60, 20), Qt::AlignCenter, groupAreaCaptions().at(area));
    }
    return pm;
}

// A fixed 240 x 24 pixel rounded face, without any twips conversion, lit in accent when hover is
// true.
QPixmap commandButton(bool hover)
{
    QPixmap pm = canvas::make(240, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    prepare(p);
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, 0.5, 239, 23), 4, 4);
    QLinearGradient g(0, 0, 0, 24);
    g.setColorAt(0, hover ? QColor(255, 214, 120) : QColor(236, 241, 249));
    g.setColorAt(1, hover ? accent : QColor(205, 216, 234));
    p.fillPath(path, g);
    p.setPen(hover ? QColor(200, 120, 10) : QColor(150, 165, 190));
    p.drawPath(path);
    return pm;
}

// A 19 x 19 pixel rounded button with a chevron that points up when up is true and down otherwise.
QPixmap fold(bool up, bool hover)
{
    QPixmap pm = canvas::make(19, 19);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    prepare(p);
    p.setBrush(hover ? accent : QColor(230, 236, 246));
    p.setPen(QPen(hover ? QColor(200, 120, 10) : QColor(120, 140, 170), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, 18, 18), 4, 4);
    p.setPen(QPen(hover ? QColor(40, 26, 4) : navy, 2));
    if (up)
        p.drawPolyline(QPolygonF({QPointF(5, 12), QPointF(9.5, 7), QPointF(14, 12)}));
    else
        p.drawPolyline(QPolygonF({QPointF(5, 7), QPointF(9.5, 12), QPointF(14, 7)}));
    return pm;
}

// Maps the numbers listed in the header to pictures; for example 923 gives highlight(0, 3) and 825
// gives highlight(1, 5), and any other number gives a null QPixmap.
QPixmap make(int number)
{
    switch (number) {
    case 801:
        return banner(0);
    case 802:
        return banner(1);
    case 803:
        return banner(2);
    case 811:
        return logo(1);
    case 812:
        return logo(2);
    case 813:
        return logo(3);
    case 101:
        return commandButton(true);
    case 102:
        return commandButton(false);
    case 1011:
        return fold(true, false);
    case 1012:
        return fold(false, false);
    case 1016:
        return fold(true, true);
    case 1017:
        return fold(false, true);
    default:
        break;
    }
    if (number >= 920 && number <= 927)
        return highlight(0, number - 920);
    if (number >= 820 && number <= 827)
        return highlight(1, number - 820);
    if (number >= 950 && number <= 957)
        return highlight(2, number - 950);
    return QPixmap();
}

}  // namespace

const QStringList& groupAreaCaptions()
{
    // Built once on first use, and the reference stays valid for the program's life.
    static const QStringList captions = {"课堂", "中心", "工具"};
    return captions;
}

const QStringList& tabCaptions(int group)
{
    static const QStringList captions[3] = {
        {"我的代码", "技术中心", "视频中心", "实例中心", "项目中心", "方案中心", "界面中心", "图书中心"},
        {"编程课堂", "实战训练", "编程驿站", "过关斩将", "项目实战", "英才计划", "编程规划", "面试指南"},
        {"目录", "查询", "检索", "源码管理", "英语辞典", "辅助词典", "工具集管理", "百宝箱"},
    };
    // A group outside 0 to 2 is clamped, so -1 reads group 0's captions and 5 reads group 2's,
    // never past the array.
    return captions[std::clamp(group, 0, 2)];
}

int tabLeft(int i)
{
    // Clamped like tabCaptions, so any i gives one of the eight edges.
    return tabLefts[std::clamp(i, 0, 7)];
}

int tabTop(int group)
{
    return group == 0 ? 445 : 180;
}

QPixmap picture(int number)
{
    // Each distinct number is drawn once and kept for the program's life; an unknown number caches
    // its null pixmap too.
    static QHash<int, QPixmap> cache;
    auto it = cache.find(number);
    if (it == cache.end())
        it = cache.insert(number, make(number));
    return *it;
}

QImage splash()
{
    // The image is allocated at physical size and given the device pixel ratio, so all the
    // coordinates below stay in the logical 519 x 300 frame.
    const qreal ratio = canvas::ratio();  // sharp on a scaled desktop
    QImage img(QSize(519, 300) * ratio, QImage::Format_RGB32);
    img.setDevicePixelRatio(ratio);
    QPainter p(&img);
    prepare(p);

    // The upper 170 rows hold the navy-to-blue gradient and the lower 130 the light area; the
    // 3-row accent rule at row 168 overlaps the seam.
    QLinearGradient sky(0, 0, 519, 170);
    sky.setColorAt(0, navy);
    sky.setColorAt(1, deepBlue);
    p.fillRect(0, 0, 519, 170, sky);
    p.fillRect(0, 170, 519, 130, QColor(246, 248, 252));
    p.fillRect(0, 168, 519, 3, accent);

    // A pair of braces as the mark.
    p.setFont(boldFont(44));
    p.setPen(accent);
    p.drawText(QRect(28, 36, 90, 90), Qt::AlignCenter, QStringLiteral("{ }"));

    p.setFont(boldFont(30));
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
    // Baselines start at row 190 and step 18, giving 190, 208, 226 and 244 for the four lines.
    int y = 190;
    for (const char* line : lines) {
        p.drawText(28, y, QString::fromLatin1(line));
        y += 18;
    }
    p.setPen(QColor(120, 130, 150));
    // Right-aligned to x = 505, which leaves a 14-pixel margin from the 519-pixel edge.
    p.drawText(QRect(0, 272, 505, 20), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Kodrith 系列"));
    p.end();
    return img;
}

}  // namespace ResourcePictures

namespace ResourcePictures {

namespace {

// One page of the open book, from the spine outwards (side -1 left, +1 right). Its top
// and bottom edges dip towards the spine; `curved` bends them as paper does.
QPainterPath bookPage(double spine, int side, double width, double top, double bottom, double dip, bool curved)
{
    // The page's outer edge is at spine + side * width, left of the spine for side -1 and right of
    // it for +1. The top edge starts dip below top at the spine and rises to top at the outer
    // edge; the bottom edge falls back from bottom to bottom + dip. When curved, the control
    // points at 30% and 70% of the width lift each edge slightly above the straight line.
    const double outer = spine + side * width;
    QPainterPath page(QPointF(spine, top + dip));
    if (curved)
        page.cubicTo(spine + side * width * 0.3, top - dip * 0.15, spine + side * width * 0.7, top - dip * 0.1, outer,
                     top);
    else
        page.lineTo(outer, top);
    page.lineTo(outer, bottom);
    if (curved)
        page.cubicTo(spine + side * width * 0.7, bottom - dip * 0.1, spine + side * width * 0.3, bottom - dip * 0.15,
                     spine, bottom + dip);
    else
        page.lineTo(spine, bottom + dip);
    page.closeSubpath();
    return page;
}

}  // namespace

QImage appIcon(int size)
{
    // Premultiplied ARGB cleared to transparent, so the corners outside the rounded square stay
    // see-through.
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    prepare(p);
    p.setPen(Qt::NoPen);
    const double s = size;
    const bool small = size < 32;
    // Measures in a 256-pixel design, rounded to whole pixels so that the small icons stay sharp.
    auto at = [&](double design) { return std::max(1.0, std::round(design * s / 256)); };

    const double margin = at(8);
    const QRectF square(margin, margin, s - 2 * margin, s - 2 * margin);
    QPainterPath face;
    face.addRoundedRect(square, square.width() * 0.2, square.width() * 0.2);
    QLinearGradient sky(0, square.top(), 0, square.bottom());
    sky.setColorAt(0, QColor(44, 90, 160));
    sky.setColorAt(1, navy);
    p.fillPath(face, sky);

    const double spine = s / 2;
    // Small icons use the rounded design measures; larger ones use plain fractions of the size,
    // such as a page width of 0.3 * 256 = 76.8 at 256.
    const double width = small ? at(76) : s * 0.3;
    const double top = small ? at(68) : s * 0.29;
    const double bottom = small ? at(176) : s * 0.71;
    const double dip = small ? at(28) : s * 0.055;
    const double cover = small ? at(14) : s * 0.035;
    const bool curved = !small;

    // The amber cover shows below and beside the pages; larger, a page block between.
    for (int side : {-1, 1}) {
        p.setBrush(accent);
        p.drawPath(bookPage(spine, side, width + cover, top + cover, bottom + cover, dip, curved));
        if (!small) {
            p.setBrush(QColor(200, 212, 232));
            p.drawPath(
                bookPage(spine, side, width + cover * 0.45, top + cover * 0.45, bottom + cover * 0.45, dip, curved));
        }
        // The left page a shade darker, so that even the smallest icon shows the fold.
        p.setBrush(side < 0 ? QColor(226, 233, 245) : Qt::white);
        p.drawPath(bookPage(spine, side, width, top, bottom, dip, curved));
    }

    // Lines of text on the left page and indented code on the right, from 32 pixels up.
    if (!small) {
        // The stroke is 1 pixel at 32, 48 and 64 (64 / 48 rounds to 1), 3 at 128 and 5 at 256.
        const double stroke = std::max(1.0, std::round(s / 48));
        const double inset = s * 0.045;
        // Five rows from 64 pixels up, three at 32 and 48.
        const int rows = size >= 64 ? 5 : 3;
        const double first = top + dip + s * 0.06;
        // The rows are spread evenly from first down to the bottom of the page, less a margin of
        // 0.03 * s.
        const double step = (bottom - first - s * 0.03) / rows;
        // Code: an opening line, an indented body, the closing brace.
        const double indents[5] = {0, 0.2, 0.2, 0.2, 0};
        const double lengths[5] = {0.75, 0.6, 0.4, 0.55, 0.22};
        for (int i = 0; i < rows; ++i) {
            // Whole-pixel rows keep thin lines crisp.
            const double y = std::round(first + i * step) + (int(stroke) % 2 ? 0.5 : 0);
            const double full = width - 2 * inset;
            p.setPen(QPen(QColor(150, 170, 205), stroke, Qt::SolidLine, Qt::FlatCap));
            // Every left-page line spans the full text width except the last, which is 40%
            // shorter, like the end of a paragraph.
            p.drawLine(QPointF(spine - width + inset, y), QPointF(spine - inset - (i == rows - 1 ? full * 0.4 : 0), y));
            const int r = rows == 5 ? i : (i == 0 ? 0 : i == 1 ? 1 : 4);
            p.setPen(QPen(r == 0 || r == 4 ? deepBlue : QColor(120, 150, 200), stroke, Qt::SolidLine, Qt::FlatCap));
            const double from = spine + inset + full * indents[r];
            p.drawLine(QPointF(from, y), QPointF(from + full * lengths[r], y));
        }
    }
    p.end();
    return img;
}

// One pixmap per installed size, so the platform can pick the closest one instead of scaling a
// single image.
QIcon appIconSet()
{
    QIcon icon;
    for (int size : appIconSizes)
        icon.addPixmap(QPixmap::fromImage(appIcon(size)));
    return icon;
}

}  // namespace ResourcePictures
