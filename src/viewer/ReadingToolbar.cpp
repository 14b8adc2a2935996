/*
 * Builds the reading toolbar and turns pointer activity over it into signals. A gradient
 * background widget paints each button's plain icon, and transparent labels sit over the icons as
 * click areas, along with captions, hover icons and a hover box that start hidden, the two marking
 * options and the auto-scroll box. The toolbar installs itself as event filter on the click areas,
 * captions, background, marking-option areas and auto-scroll caption. It tells them apart by
 * object name. Each icon is drawn by drawIcon into a 16 by 16 pixmap, plain or lit.
 */
#include "viewer/ReadingToolbar.h"

#include "common/Canvas.h"
#include "common/AccessibleControls.h"
#include "common/Controls.h"
#include "common/Fonts.h"
#include "common/Twips.h"
#include "state/Controls.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <cmath>

namespace {

// Left edges of the nine click areas, in the units twips::toPx converts; indexed by button number,
// so it must hold exactly ReadingToolbar::buttons entries.
const int lefts[ReadingToolbar::buttons] = {225, 765, 1320, 1860, 2385, 2940, 3480, 4035, 4545};

// The strip's background, `ctl::toolbarBackground`.
class StripBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Paints a vertical gradient, then an orange line along the bottom pixel row, then each
    // button's unlit icon 7 pixels right of its area's left edge and 3 pixels down.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(40, 74, 130));
        g.setColorAt(1, QColor(22, 46, 88));
        p.fillRect(rect(), g);
        p.setPen(QColor(255, 170, 40));
        p.drawLine(0, height() - 1, width(), height() - 1);
        for (int i = 0; i < ReadingToolbar::buttons; ++i)
            p.drawPixmap(twips::toPx(lefts[i]) + 7, 3, ReadingToolbar::icon(i, false));
    }
};

// Strokes one 16 by 16 icon with round caps and no fill; an index outside 0..8 draws nothing.
void drawIcon(QPainter& p, int index, const QColor& ink)
{
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (index) {
    case 0:  // back
        p.drawPolyline(QPolygonF({QPointF(9, 3), QPointF(4, 8), QPointF(9, 13)}));
        p.drawLine(QPointF(4, 8), QPointF(13, 8));
        break;
    case 1:  // forward
        p.drawPolyline(QPolygonF({QPointF(7, 3), QPointF(12, 8), QPointF(7, 13)}));
        p.drawLine(QPointF(3, 8), QPointF(12, 8));
        break;
    case 2:  // copy
        p.drawRect(QRectF(2.5, 2.5, 8, 9));
        p.drawRect(QRectF(5.5, 5.5, 8, 9));
        break;
    case 3: {  // favorites: a star
        QPolygonF star;
        // Ten points alternating outer radius 6.5 and inner radius 3, stepping 36 degrees from
        // straight up: k = 0 gives (8, 2), the top tip.
        for (int k = 0; k < 10; ++k) {
            const double r = k % 2 ? 3 : 6.5;
            const double a = -M_PI / 2 + k * M_PI / 5;
            star << QPointF(8 + r * std::cos(a), 8.5 + r * std::sin(a));
        }
        p.drawPolygon(star);
        break;
    }
    case 4:  // find
        p.drawEllipse(QPointF(7, 7), 4, 4);
        p.drawLine(QPointF(10, 10), QPointF(14, 14));
        break;
    case 5:  // notes: a pencil over lines
        p.drawLine(QPointF(3, 13), QPointF(12, 4));
        p.drawLine(QPointF(11, 3), QPointF(13, 5));
        p.drawLine(QPointF(2, 14.5), QPointF(14, 14.5));
        break;
    case 6:  // page top
        p.drawLine(QPointF(3, 3), QPointF(13, 3));
        p.drawPolyline(QPolygonF({QPointF(4, 10), QPointF(8, 6), QPointF(12, 10)}));
        p.drawLine(QPointF(8, 6), QPointF(8, 14));
        break;
    case 7:  // switch panes
        p.drawRect(QRectF(2.5, 3.5, 11, 9));
        p.drawLine(QPointF(6.5, 3.5), QPointF(6.5, 12.5));
        break;
    case 8: {  // bookmark ribbon
        QPainterPath path;
        path.moveTo(4, 2);
        path.lineTo(12, 2);
        path.lineTo(12, 14);
        path.lineTo(8, 10.5);
        path.lineTo(4, 14);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    default:
        break;
    }
}

}  // namespace

const QStringList& ReadingToolbar::captions()
{
    // Indexed by button number, in the same order as lefts and drawIcon's cases.
    static const QStringList c = {"后退", "前进", "复制", "收藏", "搜索", "心得", "页首", "切换", "书签"};
    return c;
}

int ReadingToolbar::buttonLeft(int index)
{
    // No range check: index must be 0..8.
    return lefts[index];
}

QPixmap ReadingToolbar::icon(int index, bool lit)
{
    // Cleared to transparent so only the strokes show over the gradient or a hover label.
    QPixmap pm = canvas::make(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    drawIcon(p, index, lit ? QColor(255, 196, 80) : QColor(225, 234, 248));
    return pm;
}

ReadingToolbar::ReadingToolbar(QWidget* parent) : QFrame(parent)
{
    setObjectName(ctl::readingToolbar.name());
    setFixedHeight(twips::toPx(570));
    background_ = new StripBackground(this);
    background_->setObjectName(ctl::toolbarBackground.name());
    // The strip tells where the pointer is, also with no button down.
    setMouseTracking(true);
    background_->setMouseTracking(true);
    background_->installEventFilter(this);

    // Shared hover box, created hidden; nothing in this file shows it.
    auto* hoverBox = controls::frame(this, ctl::toolbarHoverBox.name(), {0, 40, 450, 435});
    hoverBox->setFrameShape(QFrame::Box);
    hoverBox->setStyleSheet(QStringLiteral("#%1 { border: 1px solid #8fa3c0; }").arg(ctl::toolbarHoverBox.name()));
    hoverBox->hide();
    QFont captionFont = fonts::song(9);
    for (int i = 0; i < buttons; ++i) {
        auto* hover =
            controls::label(this, ctl::toolbarHoverIcons[i].name(), QString(), {lefts[i] + 105, 45, 240, 240});
        hover->setPixmap(icon(i, true));
        hover->hide();
        auto* caption =
            controls::label(this, ctl::toolbarCaptions[i].name(), captions().at(i), {lefts[i], 265, 450, 225});
        caption->setFont(captionFont);
        caption->setAlignment(Qt::AlignCenter);
        caption->setStyleSheet(QStringLiteral("color: white;"));
        caption->setMouseTracking(true);
        caption->installEventFilter(this);
        auto* area = controls::label(this, ctl::toolbarButtons[i].name(), QString(), {lefts[i], 30, 450, 510});
        area->setCursor(Qt::PointingHandCursor);
        area->setToolTip(captions().at(i));
        area->setMouseTracking(true);
        area->installEventFilter(this);
        accessible::asButton(area, captions().at(i));
    }
    // Replaces the copy button's tooltip after the loop; findChild finds the area by the name
    // given to it above.
    findChild<QLabel*>(ctl::toolbarButtons[2].name())->setToolTip(QStringLiteral("可以选择12行以内的数据进行复制!!"));

    const QString white = QStringLiteral("color: white;");
    for (int i = 0; i < 2; ++i) {
        const int left = i == 0 ? 5250 : 6450;
        // Neither option may be selected (no marking): the window keeps them exclusive.
        auto* option = controls::option(this, ctl::markOptions[i].name(), QString(), {left, 160, 240, 240});
        // With auto-exclusion off, Qt would let both be checked or neither, so exclusivity is left
        // to the window; the first starts checked.
        option->setAutoExclusive(false);
        option->setChecked(i == 0);
        // i is captured by value, so each option reports its own index.
        connect(option, &QRadioButton::clicked, this, [this, i] { emit markOptionClicked(i); });
        const QString caption = i == 0 ? QStringLiteral("快速描红") : QStringLiteral("逐渐描红");
        option->setAccessibleName(caption);  // its caption is a label of its own
        controls::label(this, ctl::markOptionCaptions[i].name(), caption, {left + 250, 150, 900, 270})
            ->setStyleSheet(white);
        controls::label(this, ctl::markOptionAreas[i].name(), QString(), {left, 130, 1150, 300})
            ->installEventFilter(this);
        // The option button lies over its caption's click area, as a windowed control
        // lies over a label: a click on the button itself reaches it.
        option->raise();
    }
    auto* scroll = controls::checkBox(this, ctl::autoScrollCheck.name(), QString(), {7600, 160, 210, 180});
    connect(scroll, &QCheckBox::toggled, this, &ReadingToolbar::autoScrollSwitched);
    auto* scrollCaption =
        controls::label(this, ctl::autoScrollCaption.name(), QStringLiteral("自动滚动阅读"), {7900, 150, 1200, 270});
    scroll->setAccessibleName(scrollCaption->text());
    scrollCaption->setStyleSheet(white);
    scrollCaption->installEventFilter(this);
}

void ReadingToolbar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Kept at the full frame size and below every sibling, so the painted icons stay under the
    // click areas.
    background_->setGeometry(rect());
    background_->lower();
}

bool ReadingToolbar::eventFilter(QObject* watched, QEvent* event)
{
    const QString name = watched->objectName();
    // Reads one character at the given position of the object name as a number, so it only works
    // for single-digit indices; a non-digit yields 0.
    const auto index = [&name](int at) { return name.mid(at, 1).toInt(); };
    const bool area = ctl::toolbarButtons.holds(name);
    switch (event->type()) {
    case QEvent::MouseMove:
        if (area)
            emit areaHovered(index(7));
        else if (ctl::toolbarCaptions.holds(name) || watched == background_)
            emit stripHovered();
        break;
    case QEvent::MouseButtonPress:
        if (area)
            emit areaPressed(index(7));
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        if (area) {
            // Release comes before click, so receivers see the button come up first.
            emit areaReleased(index(7));
            emit buttonClicked(index(7));
        } else if (ctl::markOptionAreas.holds(name)) {
            emit markCaptionClicked(index(8));
        } else if (name == ctl::autoScrollCaption.name()) {
            emit autoScrollCaptionClicked();
        }
        break;
    default:
        break;
    }
    // The events are never consumed here, so the watched widgets still get them, including the
    // option and check box clicks.
    return QFrame::eventFilter(watched, event);
}
