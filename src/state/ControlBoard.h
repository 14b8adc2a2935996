#pragma once

#include "state/Controls.h"

#include <QColor>
#include <QString>
#include <initializer_list>

// The window's controls, named by the constants of state/Controls.h (one table of
// every control): what the view and layout code sets on them. Positions and sizes
// are in twips. There is no way in by a name written as text, so a control the
// window does not have cannot be named. The window implements it over its widgets;
// a control missing at the moment (a panel made later, an array element not loaded)
// is ignored and reads as hidden, disabled, empty and 0. The window itself is
// ctl::mainWindow; its width and height are those of the whole window, frame
// included, as the layout formulas expect.
class ControlBoard {
public:
    virtual ~ControlBoard() = default;

    virtual bool exists(ctl::Control control) const = 0;

    virtual void setVisible(ctl::Control control, bool visible) = 0;
    virtual bool isVisible(ctl::Control control) const = 0;
    virtual void setEnabled(ctl::Control control, bool enabled) = 0;
    virtual bool isEnabled(ctl::Control control) const = 0;

    virtual void setCaption(ctl::Control control, const QString& caption) = 0;
    virtual QString caption(ctl::Control control) const = 0;
    virtual void setTag(ctl::Control control, const QString& tag) = 0;
    virtual QString tag(ctl::Control control) const = 0;
    virtual void setBackColor(ctl::Control control, const QColor& colour) = 0;
    virtual QColor backColor(ctl::Control control) const = 0;
    // The colour of a control's text.
    virtual void setForeColor(ctl::Control control, const QColor& colour) = 0;
    virtual QColor foreColor(ctl::Control control) const = 0;
    virtual void setChecked(ctl::Control control, bool checked) = 0;
    virtual bool isChecked(ctl::Control control) const = 0;
    // A picture control shows the program picture of that number (ResourcePictures).
    virtual void setPicture(ctl::Control control, int number) = 0;
    virtual int picture(ctl::Control control) const = 0;
    // Scroll bars.
    virtual void setValue(ctl::Control control, int value) = 0;
    virtual int value(ctl::Control control) const = 0;
    virtual void setRange(ctl::Control control, int maximum, int smallStep, int largeStep) = 0;

    virtual int left(ctl::Control control) const = 0;
    virtual int top(ctl::Control control) const = 0;
    virtual int width(ctl::Control control) const = 0;
    virtual int height(ctl::Control control) const = 0;
    virtual void setLeft(ctl::Control control, int twips) = 0;
    virtual void setTop(ctl::Control control, int twips) = 0;
    virtual void setWidth(ctl::Control control, int twips) = 0;
    virtual void setHeight(ctl::Control control, int twips) = 0;

    void show(ctl::Control control) { setVisible(control, true); }
    void hide(ctl::Control control) { setVisible(control, false); }
    void enable(ctl::Control control) { setEnabled(control, true); }
    void disable(ctl::Control control) { setEnabled(control, false); }

    // The same for several controls at once.
    void setVisible(std::initializer_list<ctl::Control> controls, bool visible)
    {
        for (const ctl::Control& c : controls)
            setVisible(c, visible);
    }
    void setEnabled(std::initializer_list<ctl::Control> controls, bool enabled)
    {
        for (const ctl::Control& c : controls)
            setEnabled(c, enabled);
    }
    void setTop(std::initializer_list<ctl::Control> controls, int twips)
    {
        for (const ctl::Control& c : controls)
            setTop(c, twips);
    }
    // A named group of controls (ctl::queryCenterCommands).
    template <std::size_t N> void setVisible(const ctl::Control (&controls)[N], bool visible)
    {
        for (const ctl::Control& c : controls)
            setVisible(c, visible);
    }
};
