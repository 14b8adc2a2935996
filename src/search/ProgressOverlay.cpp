/*
 * Builds a grey strip holding a read-only text box and, over it, a red gradient bar carrying the
 * same caption. The frame filters events of itself, the bar and the caption: it turns clicks into
 * `cancelRequested` or `barDoubleClicked`, and reports the bar's width as an accessible
 * percentage. The `progress` functions drive the strip through a `ControlBoard`: `show` places it
 * and resets the bar, `advance` grows the bar between calls to `yield`, `hide` hides it, and
 * `setWorkAreaLocked` disables or re-enables the controls around it.
 */
#include "search/ProgressOverlay.h"

#include "common/AccessibleControls.h"
#include "common/Controls.h"
#include "common/Twips.h"
#include "state/ControlBoard.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

const QString& ProgressOverlay::text()
{
    // Built once on the first call; the text box and the bar's caption both read it, so they show
    // the same words.
    static const QString t = QStringLiteral("请等候,正在查询!!!  取消本次操作,请双击进度条");
    return t;
}

ProgressOverlay::ProgressOverlay(QWidget* form) : QFrame(form)
{
    setObjectName(ctl::progressOverlay.name());
    const QRect design(0, 0, 10200, 675);
    setGeometry(twips::rect(design.x(), design.y(), design.width(), design.height()));
    // The design rectangle, in twips, is kept beside the pixel geometry worked out from it.
    setProperty("twipsGeometry", design);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(
        QStringLiteral("#%1 { background: %2; }").arg(ctl::progressOverlay.name(), controls::cssColour(0xE0E0E0)));
    setAttribute(Qt::WA_StyledBackground);

    auto* beside = controls::textBox(this, ctl::progressTexts[1].name(), {30, 30, 10140, 615});
    beside->setText(text());
    beside->setAccessibleName(QStringLiteral("查询状态"));
    beside->setFrame(false);
    beside->setReadOnly(true);
    beside->setEnabled(false);
    // The bar, made later at the same place, covers the box's left part; right alignment keeps the
    // box's text visible past the bar's end.
    beside->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    beside->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; color: black; }").arg(controls::cssColour(0xE0E0E0)));

    auto* bar = controls::frame(this, ctl::progressBar.name(), {30, 30, 6870, 615});
    bar->setStyleSheet(QStringLiteral("#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ff5a4a, "
                                      "stop:0.5 #e00000, stop:1 #a00000); }")
                           .arg(ctl::progressBar.name()));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setCursor(Qt::PointingHandCursor);
    auto* label = new QLabel(text(), bar);
    label->setObjectName(ctl::progressCaption.name());
    label->setStyleSheet(QStringLiteral("color: white;"));
    label->adjustSize();
    label->move(6, (bar->height() - label->height()) / 2);
    // All three are filtered so that a click on the caption or on the bare frame reaches
    // `eventFilter` too.
    for (QObject* o : {static_cast<QObject*>(this), static_cast<QObject*>(bar), static_cast<QObject*>(label)})
        o->installEventFilter(this);
    // A click on the bar cancels: the reader hears the bar, its progress and how to stop it.
    accessible::asButton(bar, QStringLiteral("查询进度"), QAccessible::ProgressBar);
    bar->setAccessibleDescription(QStringLiteral("请等候,正在查询。按下进度条取消本次操作"));
    accessible::setValue(bar, 0, 100);
    hide();
}

bool ProgressOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched->objectName() == ctl::progressBar.name()) {
        // The bar's share of the strip it grows along, in percent.
        auto* bar = static_cast<QWidget*>(watched);
        // The strip's width less the bar's margin on each side, never 0, so the division holds;
        // with a width of 700 and x 2 the track is 696, and a bar 348 wide reports 50.
        const int track = std::max(1, width() - 2 * bar->x());
        accessible::setValue(bar, std::min(100, bar->width() * 100 / track), 100);
    }
    const bool onBar =
        watched->objectName() == ctl::progressBar.name() || watched->objectName() == ctl::progressCaption.name();
    // A single left click on the bar or its caption cancels and is consumed.
    if (event->type() == QEvent::MouseButtonRelease && onBar
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit cancelRequested();
        return true;
    }
    // Every double click on a filtered object is consumed: on the bar it is passed on, and on the
    // frame elsewhere it cancels.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (onBar)
            emit barDoubleClicked();
        else if (watched == this)
            emit cancelRequested();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

namespace progress {

namespace {
constexpr ctl::Control overlay = ctl::progressOverlay;
constexpr ctl::Control bar = ctl::progressBar;
}  // namespace

void show(ControlBoard& b)
{
    b.show(overlay);
    b.setTop(overlay, b.height(ctl::mainWindow) / 2);
    b.setLeft(overlay, b.left(ctl::leftPane) + b.width(ctl::leftPane) / 2);
    b.setWidth(overlay, b.width(ctl::documentPane) - 500);
    // The text box keeps the strip's two 30-twip margins; the bar starts again at 100.
    b.setWidth(ctl::progressTexts[1], b.width(overlay) - 60);
    b.setWidth(bar, 100);
}

void advance(ControlBoard& b, int step, const std::function<void()>& yield)
{
    yield();
    // Growth stops once the width reaches `barLimit`, but a last step may pass it: at 95 with a
    // limit of 100, a step of 10 gives 105.
    if (b.width(bar) < barLimit)
        b.setWidth(bar, b.width(bar) + step);
    yield();
}

void hide(ControlBoard& b)
{
    b.hide(overlay);
}

void setWorkAreaLocked(ControlBoard& b, bool locked)
{
    const bool enable = !locked;
    b.setEnabled(ctl::workArea, enable);
    b.setEnabled(ctl::auxiliaryBarHeading, enable);
    for (const ctl::ControlArray array : {ctl::tabs, ctl::auxiliaryEntries})
        for (int i = 0; b.exists(array[i]); ++i)
            b.setEnabled(array[i], enable);
}

}  // namespace progress
