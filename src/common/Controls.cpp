/*
 * Builds the window's controls: each factory creates a Qt widget owned by `parent`, passes it
 * through `place` for its object name and geometry, then sets what that kind of control needs. The
 * design's twips rectangle stays on the widget as the "twipsGeometry" property beside the
 * converted geometry. cssColour turns the design's colour numbers into CSS colour names.
 */
#include "common/Controls.h"

#include "common/Twips.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include "common/RowList.h"
#include <QPushButton>
#include <QRadioButton>

namespace controls {

namespace {
template <typename W> W* place(W* w, const QString& name, Place at)
{
    w->setObjectName(name);
    w->setGeometry(twips::rect(at.left, at.top, at.width, at.height));
    w->setProperty("twipsGeometry", QRect(at.left, at.top, at.width, at.height));
    return w;
}
}  // namespace

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, Place at, const QString& tooltip)
{
    auto* b = place(new QPushButton(caption, parent), name, at);
    if (!tooltip.isEmpty())
        b->setToolTip(tooltip);
    // Tab reaches the button, but a click does not move the focus to it.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption, Place at)
{
    return place(new QLabel(caption, parent), name, at);
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption, Place at)
{
    return place(new QCheckBox(caption, parent), name, at);
}

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption, Place at)
{
    auto* r = place(new QRadioButton(caption, parent), name, at);
    // Radio buttons with the same parent act as one group: checking one unchecks the others.
    r->setAutoExclusive(true);
    return r;
}

QLineEdit* textBox(QWidget* parent, const QString& name, Place at)
{
    return place(new QLineEdit(parent), name, at);
}

QComboBox* comboBox(QWidget* parent, const QString& name, Place at)
{
    auto* c = place(new QComboBox(parent), name, at);
    // Text can be typed, yet NoInsert keeps Enter from adding it to the list of items.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

RowList* listBox(QWidget* parent, const QString& name, Place at)
{
    return place(new RowList(parent), name, at);
}

QFrame* frame(QWidget* parent, const QString& name, Place at)
{
    auto* f = place(new QFrame(parent), name, at);
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

QGroupBox* groupFrame(QWidget* parent, const QString& name, const QString& caption, Place at)
{
    return place(new QGroupBox(caption, parent), name, at);
}

QColor buttonFace()
{
    return QColor(0xe9, 0xee, 0xf6);
}

QString cssColour(unsigned bgr)
{
    // The lowest byte is red, the next green, the next blue: 0x00BF9534 gives red 0x34, green
    // 0x95, blue 0xBF, that is "#3495bf".
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)).name();
}

}  // namespace controls
