/*
 * Paints the ticker line from a cached pixmap of one laid-out text. setText lays the text out
 * again only when the new text is not a suffix of the laid-out one; otherwise it just works out
 * how far left to draw the pixmap. paintEvent redraws the pixmap only when it is missing or the
 * pixel ratio or height has changed. A font change lays the current text out afresh from its
 * start.
 */
#include "shell/TickerLine.h"

#include <QEvent>
#include <QPainter>
#include <QtMath>

namespace {
const QColor background(0x1f, 0x3a, 0x68);
const QColor foreground(0xff, 0xd2, 0x7a);
}  // namespace

TickerLine::TickerLine(QWidget* parent) : QWidget(parent)
{
    // Painted whole each time: nothing behind it needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void TickerLine::layOut(const QString& text)
{
    laidOut_ = text;
    layout_.setText(text);
    layout_.setFont(font());
    layout_.beginLayout();
    QTextLine line = layout_.createLine();
    if (line.isValid())
        line.setNumColumns(int(text.size()));
    layout_.endLayout();
    picture_ = QPixmap();  // drawn at the next paint, at the screen's pixel ratio
}

void TickerLine::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    // A tick drops the first character, so the new text is a suffix of the laid-out one and no
    // layout work happens.
    if (laidOut_.isEmpty() || !laidOut_.endsWith(text))
        layOut(text);
    const QTextLine line = layout_.lineAt(0);
    // The x offset of the first shown character: with three characters dropped, the width of those
    // three.
    shift_ = line.isValid() ? line.cursorToX(int(laidOut_.size() - text.size())) : 0;
    update();
}

void TickerLine::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        layOut(text_);
        shift_ = 0;
        update();
    }
}

void TickerLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), background);
    const QTextLine line = layout_.lineAt(0);
    if (!line.isValid())
        return;
    const qreal ratio = devicePixelRatioF();
    if (picture_.isNull() || picture_.devicePixelRatioF() != ratio || picture_.height() != qRound(height() * ratio)) {
        // Natural width plus 4 px, scaled by the ratio so the pixmap stays sharp on high-density
        // screens.
        picture_ = QPixmap(QSize(qCeil(line.naturalTextWidth()) + 4, height()) * ratio);
        picture_.setDevicePixelRatio(ratio);
        picture_.fill(background);
        QPainter onPicture(&picture_);
        onPicture.setPen(foreground);
        layout_.draw(&onPicture, QPointF(0, (height() - line.height()) / 2));
    }
    // Drawn 2 px in from the left edge, less the width of the characters already scrolled off.
    p.drawPixmap(QPointF(2 - shift_, 0), picture_);
}
