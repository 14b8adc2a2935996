/*
 * Implements the control board over real widgets. Each control is found by object name under the
 * root and the result cached. Setters map caption, tag, colours, picture, value and twips geometry
 * onto whichever Qt class the widget is, and do nothing when the control is missing or of another
 * class; getters then return empty or zero values. Twips geometry is kept in a "twipsGeometry"
 * property so that exact values survive rounding to pixels. The root's width and height are read
 * and written as outer sizes, frame included.
 */
#include "shell/WidgetControlBoard.h"

#include "common/Twips.h"
#include "common/ResourcePictures.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVariant>

QWidget* WidgetControlBoard::widget(ctl::Control control) const
{
    const QString name = control.name();
    auto it = cache_.find(name);
    // A control array element that was unloaded gives its name to a new one at once.
    if (it != cache_.end() && *it && (*it)->objectName() == name)
        return *it;
    // The root is compared first because findChild searches only below it. A name that no widget
    // bears is not cached, so a control created later is still found.
    QWidget* w = root_->objectName() == name ? root_ : root_->findChild<QWidget*>(name);
    if (w)
        cache_.insert(name, w);
    return w;
}

void WidgetControlBoard::setVisible(ctl::Control control, bool visible)
{
    if (QWidget* w = widget(control))
        w->setVisible(visible);
}

bool WidgetControlBoard::isVisible(ctl::Control control) const
{
    // The control's own setting, as the design reads it, whatever its parents show.
    const QWidget* w = widget(control);
    return w && !w->isHidden();
}

void WidgetControlBoard::setEnabled(ctl::Control control, bool enabled)
{
    if (QWidget* w = widget(control))
        w->setEnabled(enabled);
}

bool WidgetControlBoard::isEnabled(ctl::Control control) const
{
    const QWidget* w = widget(control);
    // isEnabledTo against the parent reads the control's own flag, not whether a disabled parent
    // greys it; the root, lacking a parent, is checked against itself.
    return w && w->isEnabledTo(w->parentWidget() ? w->parentWidget() : w);
}

void WidgetControlBoard::setCaption(ctl::Control control, const QString& caption)
{
    QWidget* w = widget(control);
    // Only the classes tested here carry a caption; any other widget, or none, ignores the call
    // and caption() returns an empty string.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(caption);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(caption);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(caption);
        // A text given by the program shows from its beginning; one the reader is typing
        // keeps the cursor where it is.
        if (!e->hasFocus())
            e->setCursorPosition(0);
    } else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(caption);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setEditText(caption);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        t->setPlainText(caption);
}

QString WidgetControlBoard::caption(ctl::Control control) const
{
    QWidget* w = widget(control);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->toPlainText();
    return {};
}

void WidgetControlBoard::setTag(ctl::Control control, const QString& tag)
{
    if (QWidget* w = widget(control))
        w->setProperty("tag", tag);
}

QString WidgetControlBoard::tag(ctl::Control control) const
{
    const QWidget* w = widget(control);
    // A tag that was never set reads as an empty string.
    return w ? w->property("tag").toString() : QString();
}

void WidgetControlBoard::setBackColor(ctl::Control control, const QColor& colour)
{
    QWidget* w = widget(control);
    if (!w)
        return;
    // Kept so backColor returns exactly the colour set, whichever way it is painted.
    w->setProperty("backColor", colour);
    // Buttons are drawn by the style: a style sheet gives them the colour.
    if (qobject_cast<QAbstractButton*>(w)) {
        w->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name()));
    } else {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, colour);
        pal.setColor(QPalette::Base, colour);
        w->setPalette(pal);
        // Without auto-fill the palette's Window colour would not be painted behind the widget.
        w->setAutoFillBackground(true);
    }
}

QColor WidgetControlBoard::backColor(ctl::Control control) const
{
    const QWidget* w = widget(control);
    if (!w)
        return {};
    const QVariant set = w->property("backColor");
    // When no colour was set, the palette's Button colour is returned.
    return set.isValid() ? set.value<QColor>() : w->palette().color(QPalette::Button);
}

void WidgetControlBoard::setForeColor(ctl::Control control, const QColor& colour)
{
    QWidget* w = widget(control);
    // An unset property gives an invalid QColor, which differs from any valid colour passed, so
    // the first call with one goes through.
    if (!w || w->property("foreColor").value<QColor>() == colour)
        return;  // a style sheet set again costs a repolish, also for the same colour
    w->setProperty("foreColor", colour);
    // Captions are coloured by style sheets; the control's own rule replaces them.
    w->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

QColor WidgetControlBoard::foreColor(ctl::Control control) const
{
    const QWidget* w = widget(control);
    if (!w)
        return {};
    const QVariant set = w->property("foreColor");
    return set.isValid() ? set.value<QColor>() : w->palette().color(QPalette::WindowText);
}

void WidgetControlBoard::setChecked(ctl::Control control, bool checked)
{
    if (auto* b = qobject_cast<QAbstractButton*>(widget(control)))
        b->setChecked(checked);
}

bool WidgetControlBoard::isChecked(ctl::Control control) const
{
    auto* b = qobject_cast<QAbstractButton*>(widget(control));
    return b && b->isChecked();
}

void WidgetControlBoard::setPicture(ctl::Control control, int number)
{
    QWidget* w = widget(control);
    if (!w)
        return;
    // The property is set before update, so a picture button repaints with the new number; a label
    // takes the pixmap directly.
    w->setProperty("picture", number);
    const QPixmap pm = ResourcePictures::picture(number);
    if (auto* l = qobject_cast<QLabel*>(w))
        l->setPixmap(pm);
    else
        w->update();  // picture buttons paint the picture named by their property
}

int WidgetControlBoard::picture(ctl::Control control) const
{
    const QWidget* w = widget(control);
    // 0 when the control is missing or no picture was set.
    return w ? w->property("picture").toInt() : 0;
}

void WidgetControlBoard::setValue(ctl::Control control, int v)
{
    if (auto* bar = qobject_cast<QAbstractSlider*>(widget(control)))
        bar->setValue(v);
}

int WidgetControlBoard::value(ctl::Control control) const
{
    auto* bar = qobject_cast<QAbstractSlider*>(widget(control));
    return bar ? bar->value() : 0;
}

void WidgetControlBoard::setRange(ctl::Control control, int maximum, int smallStep, int largeStep)
{
    if (auto* bar = qobject_cast<QAbstractSlider*>(widget(control))) {
        // The minimum is always 0; only the maximum and the two steps come from the caller.
        bar->setRange(0, maximum);
        bar->setSingleStep(smallStep);
        bar->setPageStep(largeStep);
    }
}

namespace {

// Twips do not map one to one onto pixels; the twips last set are kept beside the
// widget and read back as long as the widget still stands where they put it.
QRect twipsGeometry(const QWidget* w)
{
    // Each coordinate is checked on its own. Say 1095 twips are kept and the widget still stands
    // at toPx(1095) pixels: x reads 1095. If a layout has since moved it, fromPx of the pixel x is
    // returned instead.
    const QRect px = w->geometry();
    const QRect kept = w->property("twipsGeometry").toRect();
    QRect t(twips::fromPx(px.x()), twips::fromPx(px.y()), twips::fromPx(px.width()), twips::fromPx(px.height()));
    if (w->property("twipsGeometry").isValid()) {
        if (twips::toPx(kept.x()) == px.x())
            t.moveLeft(kept.x());
        if (twips::toPx(kept.y()) == px.y())
            t.moveTop(kept.y());
        // The max(0, ...) mirrors the clamp in setTwipsGeometry, so a negative width stored there
        // still reads back while the widget is 0 px wide.
        if (std::max(0, twips::toPx(kept.width())) == px.width())
            t.setWidth(kept.width());
        if (std::max(0, twips::toPx(kept.height())) == px.height())
            t.setHeight(kept.height());
    }
    return t;
}

void setTwipsGeometry(QWidget* w, const QRect& t)
{
    w->setProperty("twipsGeometry", t);
    w->setGeometry(twips::toPx(t.x()), twips::toPx(t.y()), std::max(0, twips::toPx(t.width())),
                   std::max(0, twips::toPx(t.height())));
}

}  // namespace

int WidgetControlBoard::left(ctl::Control control) const
{
    const QWidget* w = widget(control);
    return w ? twipsGeometry(w).x() : 0;
}

int WidgetControlBoard::top(ctl::Control control) const
{
    const QWidget* w = widget(control);
    return w ? twipsGeometry(w).y() : 0;
}

int WidgetControlBoard::width(ctl::Control control) const
{
    const QWidget* w = widget(control);
    if (w == root_) {
        const int kept = w->property("twipsWidth").toInt();
        // The kept width includes the frame. setWidth(root, 9000) resizes the client area to
        // toPx(8880), and width() returns 9000 until something else resizes it. A kept 0 means
        // never set; then the client width plus frameWidth is returned.
        return twips::toPx(kept - frameWidth) == w->width() && kept ? kept : twips::fromPx(w->width()) + frameWidth;
    }
    return w ? twipsGeometry(w).width() : 0;
}

int WidgetControlBoard::height(ctl::Control control) const
{
    const QWidget* w = widget(control);
    if (w == root_) {
        const int kept = w->property("twipsHeight").toInt();
        return twips::toPx(kept - frameHeight) == w->height() && kept ? kept : twips::fromPx(w->height()) + frameHeight;
    }
    return w ? twipsGeometry(w).height() : 0;
}

void WidgetControlBoard::setLeft(ctl::Control control, int t)
{
    if (QWidget* w = widget(control)) {
        // Read-modify-write of the twips rectangle keeps the other three kept values instead of
        // converting them again from pixels.
        QRect g = twipsGeometry(w);
        g.moveLeft(t);
        setTwipsGeometry(w, g);
    }
}

void WidgetControlBoard::setTop(ctl::Control control, int t)
{
    if (QWidget* w = widget(control)) {
        QRect g = twipsGeometry(w);
        g.moveTop(t);
        setTwipsGeometry(w, g);
    }
}

void WidgetControlBoard::setWidth(ctl::Control control, int t)
{
    if (QWidget* w = widget(control); w == root_) {
        // The root's width is its outer width, so the frame is subtracted before the client area
        // is resized; its height is left alone.
        w->setProperty("twipsWidth", t);
        w->resize(twips::toPx(t - frameWidth), w->height());
    } else if (w) {
        QRect g = twipsGeometry(w);
        // QRect::setWidth keeps the left edge where it is.
        g.setWidth(t);
        setTwipsGeometry(w, g);
    }
}

void WidgetControlBoard::setHeight(ctl::Control control, int t)
{
    if (QWidget* w = widget(control); w == root_) {
        w->setProperty("twipsHeight", t);
        w->resize(w->width(), twips::toPx(t - frameHeight));
    } else if (w) {
        QRect g = twipsGeometry(w);
        g.setHeight(t);
        setTwipsGeometry(w, g);
    }
}
