/*
 * Builds the top band's labels on the form at twips positions and turns mouse events on the group
 * areas, the logo and the tabs into signals. One event filter does this and never consumes an
 * event. The banner's "picture" property stands for the current group: the filter watches it, and
 * nameTabs gives each tab that group's caption and shown area. The group areas get accessible
 * rectangles worked out from the same slanted bands that tabgroups::areaAt uses.
 */
#include "shell/TopBand.h"

#include "common/AccessibleControls.h"
#include "common/ResourcePictures.h"
#include "common/Twips.h"
#include "state/Controls.h"
#include "shell/TabGroups.h"

#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {
QLabel* picture(QWidget* parent, ctl::Control control, QRect twipsRect)
{
    auto* l = new QLabel(parent);
    l->setObjectName(control.name());
    l->setGeometry(twips::rect(twipsRect.x(), twipsRect.y(), twipsRect.width(), twipsRect.height()));
    // The twips are kept beside the widget. WidgetControlBoard reads them back while the pixel
    // geometry still matches, so rounding to pixels does not make them drift.
    l->setProperty("twipsGeometry", twipsRect);
    return l;
}
}  // namespace

TopBand::TopBand(QWidget* form) : QObject(form)
{
    banner_ = picture(form, ctl::banner, {1095, 15, 13920, 1380});
    banner_->setPixmap(ResourcePictures::picture(802));
    // Set before the filter is installed, so the first naming comes from the explicit nameTabs
    // call below.
    banner_->setProperty("picture", 802);
    // The tabs are named by the captions the banner shows.
    banner_->installEventFilter(this);
    auto* filler = picture(form, ctl::bannerFiller, {15000, 15, 210, 1380});
    filler->setScaledContents(true);
    // The last 8-pixel column strip of banner 802, stretched across the filler, continues the
    // banner's right edge.
    filler->setPixmap(ResourcePictures::picture(802).copy(ResourcePictures::picture(802).width() - 8, 0, 8,
                                                          ResourcePictures::picture(802).height()));

    auto* highlight =
        picture(form, ctl::tabHighlight,
                {ResourcePictures::tabLeft(0), 180, ResourcePictures::tabWidth, ResourcePictures::tabHeight});
    highlight->hide();

    for (int i = 0; i < 8; ++i) {
        auto* tab = picture(form, ctl::tabs[i], {ResourcePictures::tabLeft(i), 180, ResourcePictures::tabWidth, 1100});
        tab->setAttribute(Qt::WA_TranslucentBackground);
        tab->setCursor(Qt::PointingHandCursor);
        // Mouse tracking delivers moves with no button held, which the hover signals need.
        tab->setMouseTracking(true);
        tab->installEventFilter(this);
        accessible::asButton(tab, {}, QAccessible::PageTab);
        tabs_.append(tab);
    }
    // Needs tabs_ filled and the banner's "picture" already set.
    nameTabs();

    logo_ = picture(form, ctl::logo, {15, 0, 2565, 1395});
    logo_->setPixmap(ResourcePictures::picture(812));
    logo_->setProperty("picture", 812);
    logo_->setMouseTracking(true);
    logo_->installEventFilter(this);
    // Created after the logo, so it lies above the logo's lower part; the logo itself gets moves
    // only over its top 420 twips.
    areas_ = picture(form, ctl::groupAreas, {15, 420, 2535, 975});
    areas_->setAttribute(Qt::WA_TranslucentBackground);
    areas_->setCursor(Qt::PointingHandCursor);
    areas_->setMouseTracking(true);
    areas_->installEventFilter(this);
    areas_->setToolTip(QStringLiteral("课堂 · 中心 · 工具：单击切换标签组"));
    // Needs the geometry of areas_, which groupAreas measures.
    accessible::setAreas(areas_, QStringLiteral("标签组"), groupAreas());
}

QList<accessible::Area> TopBand::groupAreas() const
{
    // Each area as far as it reaches along the middle line, where a click lands in it
    // whichever way the bands slant.
    QList<accessible::Area> out;
    const int h = twips::fromPx(areas_->height()), y = areas_->height() / 2;
    int from = 0, area = 0;
    // Walks the middle row pixel by pixel and closes a run whenever the area changes. The extra
    // step at x == width counts as area 0 and closes the last run. With h = 975 twips, the middle
    // row lies about 282 twips right of the bottom, so runs end near 482, 1282 and 2182 twips.
    for (int x = 0; x <= areas_->width(); ++x) {
        const int here = x < areas_->width() ? tabgroups::areaAt(twips::fromPx(x), twips::fromPx(y), h) : 0;
        if (here == area)
            continue;
        if (area >= 1 && area <= 3)
            out.append(
                {ResourcePictures::groupAreaCaptions().at(area - 1), QRect(from, 0, x - from, areas_->height())});
        from = x;
        area = here;
    }
    return out;
}

void TopBand::nameTabs()
{
    const int group = banner_->property("picture").toInt() - 801;  // banners 801, 802, 803: groups "0", "1", "2"
    for (int i = 0; i < tabs_.size(); ++i) {
        QLabel* tab = tabs_.at(i);
        tab->setAccessibleName(ResourcePictures::tabCaptions(group).at(i));
        // The group's banner draws its tabs at a height of its own within the click areas.
        const int top = twips::toPx(ResourcePictures::tabTop(group)) - tab->y();
        // The top is clamped to 0, so a banner that draws its tab above the label shows it from
        // the label's top.
        accessible::setShownArea(tab,
                                 QRect(0, std::max(0, top), tab->width(), twips::toPx(ResourcePictures::tabHeight)));
    }
}

bool TopBand::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == banner_) {
        if (event->type() == QEvent::DynamicPropertyChange
            && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "picture")
            nameTabs();
        // The banner only renames the tabs; its events go on unchanged.
        return QObject::eventFilter(watched, event);
    }
    const QString name = watched->objectName();
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool press = event->type() == QEvent::MouseButtonPress;
        if (watched == areas_) {
            const QPoint p = mouse->position().toPoint();
            const int x = twips::fromPx(p.x()), y = twips::fromPx(p.y()), h = twips::fromPx(areas_->height());
            // Only a left press emits a press. A press with another button emits nothing, while
            // any move, with or without a button held, reports a hover.
            if (press && mouse->button() == Qt::LeftButton)
                emit groupAreaPressed(x, y, h);
            else if (!press)
                emit groupAreaHovered(x, y, h);
        } else if (watched == logo_) {
            if (!press)
                emit logoUpperHovered();
        } else if (ctl::tabs.holds(name)) {
            // The index is the single character at position 7 of the object name, one digit.
            const int index = name.mid(7, 1).toInt();
            if (!press)
                emit tabHovered(index);
        }
    } else if (event->type() == QEvent::MouseButtonRelease && ctl::tabs.holds(name)) {
        // Tabs report a click on the left button's release, not on the press.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            emit tabClicked(name.mid(7, 1).toInt());
    }
    // Events are passed on, never eaten, so the labels still receive them.
    return QObject::eventFilter(watched, event);
}
