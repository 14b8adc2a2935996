/*
 * Paints the sample library's pictures into fixed-size QImages with QPainter. interfaceDesign
 * draws a window frame and then picks one of five layouts from keywords in the record's title or
 * the first eight characters of its code, coloured from the code. welcome and mediaWelcome share
 * one gradient poster, drawn by welcomeWith. The small helpers draw onto the caller's painter and
 * leave its pen and font changed, so each step sets the pen it needs before drawing text.
 */
#include "library/LibraryPictures.h"

#include "common/Fonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace librarypictures {

namespace {

QColor hueOf(const QString& code, int saturation, int value)
{
    // Hashes the code's UTF-16 units as h * 31 + unit with unsigned wraparound, and uses the hash
    // modulo 360 as the hue, so a given code always gets the same colour; for the code "1" the
    // hash is 49 and the hue is 49.
    uint h = 0;
    for (QChar c : code)
        h = h * 31 + c.unicode();
    return QColor::fromHsv(int(h % 360), saturation, value);
}

void roundedPanel(QPainter& p, const QRectF& r, const QColor& fill, const QColor& border, qreal radius = 6)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    // Fills first and strokes the outline afterwards, so the 1-pixel border stays on top of the
    // fill; the painter keeps the border pen afterwards.
    p.fillPath(path, fill);
    p.setPen(QPen(border, 1));
    p.drawPath(path);
}

void button(QPainter& p, const QRectF& r, const QString& text, const QColor& fill, const QColor& fg)
{
    // The border is the fill darkened by a factor of 1.3, and the text is centred in the whole
    // rectangle.
    roundedPanel(p, r, fill, fill.darker(130), 5);
    p.setPen(fg);
    p.drawText(r, Qt::AlignCenter, text);
}

void textField(QPainter& p, const QRectF& r, const QString& hint)
{
    roundedPanel(p, r, Qt::white, QColor(170, 180, 195), 4);
    p.setPen(QColor(150, 155, 165));
    // The hint is drawn in grey, 10 pixels in from the left edge; an empty hint leaves a blank
    // field.
    p.drawText(r.adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, hint);
}

// The window frame shared by every mock-up; returns the client area.
QRectF windowFrame(QPainter& p, const QRectF& r, const QString& title, const QColor& accent, bool dark)
{
    // The dark flag only changes the body colour behind the client area; the title bar always uses
    // the accent.
    roundedPanel(p, r, dark ? QColor(40, 44, 52) : QColor(248, 249, 251), QColor(120, 128, 140), 8);
    const QRectF bar(r.left(), r.top(), r.width(), 34);
    QPainterPath barPath;
    barPath.addRoundedRect(bar, 8, 8);
    p.fillPath(barPath, accent);
    // The bar is filled as a rounded rectangle, then its bottom 8 pixels are filled again as a
    // plain rectangle, so only the top corners stay round.
    p.fillRect(QRectF(bar.left(), bar.bottom() - 8, bar.width(), 8), accent);
    p.setPen(Qt::white);
    QFont f = fonts::song(11);
    f.setBold(true);
    p.setFont(f);
    // The title's rectangle stops 80 pixels short of the right edge, which leaves room for the
    // three circles drawn at 20-pixel steps from the right.
    p.drawText(bar.adjusted(14, 0, -80, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(bar.right() - 20 - i * 20, bar.center().y()), 5, 5);
    // Leaves the 10-point font set for the layout functions that draw into the client area.
    p.setFont(fonts::song(10));
    // The client area starts under the 34-pixel bar and is inset 1 pixel at the sides and bottom
    // so the border stays visible; for the frame (20, 20, 600, 380) it is (21, 54, 598, 345).
    return QRectF(r.left() + 1, bar.bottom(), r.width() - 2, r.height() - bar.height() - 1);
}

void drawLogin(QPainter& p, const QRectF& c, const QColor& accent)
{
    // A 300-pixel column centred horizontally, 40 pixels below the client top; the heading, the
    // two fields, the checkbox and the button sit at offsets 0, 60, 110, 160 and 190 within it.
    const QRectF box(c.center().x() - 150, c.top() + 40, 300, 250);
    p.setPen(QColor(60, 60, 70));
    QFont f = fonts::song(16);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(box.left(), box.top(), box.width(), 40), Qt::AlignCenter, QStringLiteral("用户登录"));
    p.setFont(fonts::song(10));
    textField(p, QRectF(box.left() + 20, box.top() + 60, 260, 34), QStringLiteral("用户名"));
    textField(p, QRectF(box.left() + 20, box.top() + 110, 260, 34), QStringLiteral("密码"));
    p.setPen(QColor(90, 90, 100));
    p.drawRect(QRectF(box.left() + 22, box.top() + 160, 12, 12));
    p.drawText(QPointF(box.left() + 42, box.top() + 171), QStringLiteral("记住我"));
    button(p, QRectF(box.left() + 20, box.top() + 190, 260, 38), QStringLiteral("登 录"), accent, Qt::white);
}

void drawDialog(QPainter& p, const QRectF& c, const QColor& accent)
{
    const QStringList pages = {QStringLiteral("常规"), QStringLiteral("外观"), QStringLiteral("编辑器"),
                               QStringLiteral("快捷键"), QStringLiteral("高级")};
    // A 140-pixel page list on the left; the entry at index 1 is always drawn as the selected one.
    p.fillRect(QRectF(c.left(), c.top(), 140, c.height()), QColor(232, 236, 242));
    for (int i = 0; i < pages.size(); ++i) {
        const QRectF item(c.left() + 8, c.top() + 14 + i * 38, 124, 30);
        if (i == 1)
            roundedPanel(p, item, accent.lighter(170), accent, 4);
        p.setPen(QColor(50, 55, 65));
        p.drawText(item.adjusted(12, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, pages.at(i));
    }
    const qreal x = c.left() + 165;
    const QStringList labels = {QStringLiteral("主题"), QStringLiteral("字体"), QStringLiteral("字号"),
                                QStringLiteral("行距")};
    for (int i = 0; i < labels.size(); ++i) {
        p.setPen(QColor(60, 60, 70));
        p.drawText(QPointF(x, c.top() + 40 + i * 50), labels.at(i));
        // Only the first field shows a sample value; the other fields get an empty hint.
        textField(p, QRectF(x + 60, c.top() + 20 + i * 50, 220, 30), i == 0 ? QStringLiteral("浅色") : QString());
    }
    // Both buttons are placed from the client's bottom-right corner, so they follow the client
    // size.
    button(p, QRectF(c.right() - 200, c.bottom() - 50, 85, 34), QStringLiteral("确定"), accent, Qt::white);
    button(p, QRectF(c.right() - 105, c.bottom() - 50, 85, 34), QStringLiteral("取消"), QColor(225, 228, 234),
           QColor(40, 40, 50));
}

void drawMainLayout(QPainter& p, const QRectF& c, const QColor& accent)
{
    // A 40-pixel toolbar with six blank tool buttons, then a 150-pixel dark file tree under it and
    // an editor panel filling the rest with 10-pixel margins.
    p.fillRect(QRectF(c.left(), c.top(), c.width(), 40), QColor(236, 239, 244));
    for (int i = 0; i < 6; ++i)
        roundedPanel(p, QRectF(c.left() + 10 + i * 40, c.top() + 6, 30, 28), Qt::white, QColor(190, 196, 206), 4);
    p.fillRect(QRectF(c.left(), c.top() + 40, 150, c.height() - 40), QColor(44, 62, 92));
    p.setPen(QColor(220, 228, 240));
    const QStringList items = {QStringLiteral("项目"),         QStringLiteral("  src"),
                               QStringLiteral("    main.cpp"), QStringLiteral("    util.h"),
                               QStringLiteral("  tests"),      QStringLiteral("  CMakeLists.txt")};
    for (int i = 0; i < items.size(); ++i)
        p.drawText(QPointF(c.left() + 14, c.top() + 68 + i * 24), items.at(i));
    const QRectF editor(c.left() + 160, c.top() + 50, c.width() - 170, c.height() - 60);
    roundedPanel(p, editor, Qt::white, QColor(200, 205, 215), 4);
    p.setPen(accent.darker(120));
    const QStringList code = {QStringLiteral("#include <vector>"), QStringLiteral("int main() {"),
                              QStringLiteral("    std::vector<int> v{3, 1, 2};"), QStringLiteral("    return 0;"),
                              QStringLiteral("}")};
    for (int i = 0; i < code.size(); ++i)
        p.drawText(QPointF(editor.left() + 16, editor.top() + 28 + i * 22), code.at(i));
}

void drawIcons(QPainter& p, const QRectF& c, const QColor& accent)
{
    const QStringList captions = {QStringLiteral("正常"), QStringLiteral("悬停"), QStringLiteral("按下"),
                                  QStringLiteral("禁用")};
    for (int i = 0; i < 4; ++i) {
        // One button per state: the accent unchanged, lighter, darker, and for the last a fixed
        // grey with grey text.
        QColor fill = accent;
        if (i == 1)
            fill = accent.lighter(125);
        if (i == 2)
            fill = accent.darker(130);
        if (i == 3)
            fill = QColor(200, 204, 210);
        const QRectF b(c.left() + 30 + i * 135, c.top() + 40, 115, 42);
        button(p, b, QStringLiteral("按钮"), fill, i == 3 ? QColor(140, 140, 150) : Qt::white);
        p.setPen(QColor(80, 80, 90));
        p.drawText(QRectF(b.left(), b.bottom() + 6, b.width(), 20), Qt::AlignCenter, captions.at(i));
    }
    for (int i = 0; i < 8; ++i) {
        // Eight icons in two rows of four at the same 135-pixel spacing as the buttons; i % 4
        // gives the column and i / 4 the row.
        const QRectF icon(c.left() + 30 + (i % 4) * 135, c.top() + 150 + (i / 4) * 110, 64, 64);
        // The icon colours come from hueOf on fixed strings, so they are the same for every
        // record, unlike the accent.
        roundedPanel(p, icon, hueOf(QString::number(i * 7), 120, 230), QColor(120, 120, 130), 14);
        p.setPen(Qt::white);
        QFont f = fonts::song(20);
        f.setBold(true);
        p.setFont(f);
        // Each icon shows one character whose code point is i above a fixed base.
        p.drawText(icon, Qt::AlignCenter, QString(QChar(0x2460 + i)));
        p.setFont(fonts::song(10));
    }
}

void drawColors(QPainter& p, const QRectF& c, const QColor& accent)
{
    for (int i = 0; i < 6; ++i) {
        // Six swatches whose hue steps 24 degrees from the accent's and whose value falls by 18
        // each time, from 230 down to 140.
        QColor col = QColor::fromHsv((accent.hue() + i * 24) % 360, 150, 230 - i * 18);
        const QRectF sw(c.left() + 24 + i * 92, c.top() + 30, 80, 120);
        roundedPanel(p, sw, col, col.darker(120), 6);
        p.setPen(QColor(60, 60, 70));
        // Each swatch is labelled with its colour as an upper-case #RRGGBB name.
        p.drawText(QRectF(sw.left(), sw.bottom() + 6, sw.width(), 20), Qt::AlignCenter, col.name().toUpper());
    }
    // A dark panel under the swatches shows sample text in a lightened accent.
    roundedPanel(p, QRectF(c.left() + 24, c.top() + 200, c.width() - 48, 110), QColor(34, 38, 46), QColor(20, 20, 20),
                 6);
    p.setPen(accent.lighter(150));
    p.drawText(QRectF(c.left() + 40, c.top() + 210, c.width() - 80, 90), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("深色背景上的文字与强调色\n对比度不低于 4.5 : 1"));
}

}  // namespace

QImage interfaceDesign(const QString& code, const QString& title)
{
    QImage img(640, 460, QImage::Format_RGB32);
    img.fill(QColor(226, 230, 236));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Saturation 150 and value 190 give the accent for the bar and buttons; the same code always
    // yields the same accent.
    const QColor accent = hueOf(code, 150, 190);
    const bool dark = title.contains(QStringLiteral("深色"));
    // The frame shows the trimmed title, while the keyword tests below use the title as given.
    const QRectF client = windowFrame(p, QRectF(20, 20, 600, 380), title.trimmed(), accent, dark);
    const QString family = code.left(8);
    // The tests run in order and the first match wins: a login keyword in the title beats
    // everything, then the two code families, then the colour and dialog keywords; any other
    // record gets the main-window layout.
    if (title.contains(QStringLiteral("登录")))
        drawLogin(p, client, accent);
    else if (family == QLatin1String("22012161"))
        drawIcons(p, client, accent);
    else if (family == QLatin1String("22012181") || title.contains(QStringLiteral("配色")))
        drawColors(p, client, accent);
    else if (title.contains(QStringLiteral("对话框")) || title.contains(QStringLiteral("设置")))
        drawDialog(p, client, accent);
    else
        drawMainLayout(p, client, accent);
    p.setPen(QColor(90, 96, 108));
    p.setFont(fonts::song(10));
    // The caption strip below the frame shows the record's code.
    p.drawText(QRectF(20, 410, 600, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("界面设计图 %1 · Orlune 界面中心").arg(code));
    // Ends painting before the image is returned, so the caller gets a finished picture.
    p.end();
    return img;
}

namespace {
QImage welcomeWith(const QString& heading, const QStringList& lines, const QColor& top, const QColor& bottom)
{
    QImage img(900, 600, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A vertical gradient over the full 600-pixel height, from the top colour to the bottom
    // colour.
    QLinearGradient g(0, 0, 0, 600);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(img.rect(), g);
    // Braces in white at alpha 40 form a faint watermark in the lower right.
    p.setPen(QColor(255, 255, 255, 40));
    QFont big = fonts::song(120);
    big.setBold(true);
    p.setFont(big);
    p.drawText(QRect(480, 260, 420, 320), Qt::AlignCenter, QStringLiteral("{ }"));
    QFont h = fonts::song(28);
    h.setBold(true);
    p.setFont(h);
    p.setPen(Qt::white);
    p.drawText(QRect(60, 90, 780, 60), Qt::AlignLeft | Qt::AlignVCenter, heading);
    // An orange rule under the heading, at the heading's left margin.
    p.fillRect(60, 160, 120, 4, QColor(255, 170, 40));
    p.setFont(fonts::song(14));
    p.setPen(QColor(225, 234, 248));
    // Lines start at y 200 and step 40 pixels, so the fourth line of welcome ends at y 354.
    int y = 200;
    for (const QString& line : lines) {
        p.drawText(QRect(60, y, 780, 34), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += 40;
    }
    p.end();
    return img;
}
}  // namespace

QImage welcome()
{
    // Four usage lines on a blue gradient.
    return welcomeWith(QStringLiteral("欢迎使用 Orlune C++ 编程学习参考"),
                       {QStringLiteral("· 在左侧目录中单击一个条目，右侧即显示它的文档"),
                        QStringLiteral("· 在搜索框输入关键字（如 vector、select），回车即可查询标题"),
                        QStringLiteral("· 阅读工具栏：后退、前进、复制、页内搜索、页首、书签"),
                        QStringLiteral("· “自动执行”会按目录顺序依次打开每一篇文档")},
                       QColor(24, 52, 100), QColor(46, 110, 190));
}

QImage mediaWelcome()
{
    // Three lines on a purple gradient, through the same drawing as welcome.
    return welcomeWith(QStringLiteral("Orlune 多媒体学习中心"),
                       {QStringLiteral("· 视频中心：安装配置、入门学习与数据库录像"),
                        QStringLiteral("· 界面中心：窗口、对话框、图标与配色设计图"),
                        QStringLiteral("· 编程课堂与实践训练：循序渐进的课程和练习")},
                       QColor(40, 30, 80), QColor(110, 70, 160));
}

}  // namespace librarypictures
