#include "shell/TopBand.h"

#include "common/ResourcePictures.h"
#include "common/Twips.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {
QLabel* picture(QWidget* parent, const char* name, QRect twipsRect)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(twips::rect(twipsRect.x(), twipsRect.y(), twipsRect.width(), twipsRect.height()));
    l->setProperty("twipsGeometry", twipsRect);
    return l;
}
}  // namespace

TopBand::TopBand(QWidget* form) : QObject(form)
{
    auto* banner = picture(form, "Imagebar", {1095, 15, 13920, 1380});
    banner->setPixmap(ResourcePictures::picture(802));
    banner->setProperty("picture", 802);
    auto* filler = picture(form, "Imagebar1", {15000, 15, 210, 1380});
    filler->setScaledContents(true);
    filler->setPixmap(ResourcePictures::picture(802).copy(ResourcePictures::picture(802).width() - 8, 0, 8,
                                                         ResourcePictures::picture(802).height()));

    auto* highlight = picture(form, "Image3", {ResourcePictures::tabLeft(0), 180, ResourcePictures::tabWidth,
                                               ResourcePictures::tabHeight});
    highlight->hide();

    for (int i = 0; i < 8; ++i) {
        auto* tab = picture(form, QStringLiteral("Label1(%1)").arg(i).toLatin1().constData(),
                            {ResourcePictures::tabLeft(i), 180, ResourcePictures::tabWidth, 1100});
        tab->setAttribute(Qt::WA_TranslucentBackground);
        tab->setCursor(Qt::PointingHandCursor);
        tab->setMouseTracking(true);
        tab->installEventFilter(this);
    }

    logo_ = picture(form, "Picture13", {15, 0, 2565, 1395});
    logo_->setPixmap(ResourcePictures::picture(812));
    logo_->setProperty("picture", 812);
    logo_->setMouseTracking(true);
    logo_->installEventFilter(this);
    areas_ = picture(form, "Label45", {15, 420, 2535, 975});
    areas_->setAttribute(Qt::WA_TranslucentBackground);
    areas_->setCursor(Qt::PointingHandCursor);
    areas_->setMouseTracking(true);
    areas_->installEventFilter(this);
    areas_->setToolTip(QStringLiteral("课堂 · 中心 · 工具：单击切换标签组"));
}

bool TopBand::eventFilter(QObject* watched, QEvent* event)
{
    const QString name = watched->objectName();
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool press = event->type() == QEvent::MouseButtonPress;
        if (watched == areas_) {
            const QPoint p = mouse->position().toPoint();
            const int x = twips::fromPx(p.x()), y = twips::fromPx(p.y()), h = twips::fromPx(areas_->height());
            if (press && mouse->button() == Qt::LeftButton)
                emit groupAreaPressed(x, y, h);
            else if (!press)
                emit groupAreaHovered(x, y, h);
        } else if (watched == logo_) {
            if (!press)
                emit logoUpperHovered();
        } else if (name.startsWith(QLatin1String("Label1("))) {
            const int index = name.mid(7, 1).toInt();
            if (!press)
                emit tabHovered(index);
        }
    } else if (event->type() == QEvent::MouseButtonRelease && name.startsWith(QLatin1String("Label1("))) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            emit tabClicked(name.mid(7, 1).toInt());
    }
    return QObject::eventFilter(watched, event);
}
