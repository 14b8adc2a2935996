#pragma once

#include "state/Controls.h"

#include <QColor>
#include <QString>
#include <initializer_list>

// The window's controls by the names the program's design gives them
// ("Command4", "Check2(0)", "Frame8(0)"): what the view and layout code sets on
// them. Positions and sizes are in twips. The window implements it over its
// widgets; a control that does not exist is ignored (and reads as hidden, disabled,
// empty and 0). The window itself is "frmmain"; its width and height are those of
// the whole window, frame included, as the layout formulas expect.
// Code names controls by the constants of state/Controls.h; the overloads taking a
// ctl::Control pass its object name on.
class ControlBoard {
public:
    virtual ~ControlBoard() = default;

    virtual bool exists(const QString& name) const = 0;

    virtual void setVisible(const QString& name, bool visible) = 0;
    virtual bool isVisible(const QString& name) const = 0;
    virtual void setEnabled(const QString& name, bool enabled) = 0;
    virtual bool isEnabled(const QString& name) const = 0;

    virtual void setCaption(const QString& name, const QString& caption) = 0;
    virtual QString caption(const QString& name) const = 0;
    virtual void setTag(const QString& name, const QString& tag) = 0;
    virtual QString tag(const QString& name) const = 0;
    virtual void setBackColor(const QString& name, const QColor& colour) = 0;
    virtual QColor backColor(const QString& name) const = 0;
    // The colour of a control's text.
    virtual void setForeColor(const QString& name, const QColor& colour) = 0;
    virtual QColor foreColor(const QString& name) const = 0;
    virtual void setChecked(const QString& name, bool checked) = 0;
    virtual bool isChecked(const QString& name) const = 0;
    // A picture control shows the program picture of that number (ResourcePictures).
    virtual void setPicture(const QString& name, int number) = 0;
    virtual int picture(const QString& name) const = 0;
    // Scroll bars.
    virtual void setValue(const QString& name, int value) = 0;
    virtual int value(const QString& name) const = 0;
    virtual void setRange(const QString& name, int maximum, int smallStep, int largeStep) = 0;

    virtual int left(const QString& name) const = 0;
    virtual int top(const QString& name) const = 0;
    virtual int width(const QString& name) const = 0;
    virtual int height(const QString& name) const = 0;
    virtual void setLeft(const QString& name, int twips) = 0;
    virtual void setTop(const QString& name, int twips) = 0;
    virtual void setWidth(const QString& name, int twips) = 0;
    virtual void setHeight(const QString& name, int twips) = 0;

    void show(const QString& name) { setVisible(name, true); }
    void hide(const QString& name) { setVisible(name, false); }
    void enable(const QString& name) { setEnabled(name, true); }
    void disable(const QString& name) { setEnabled(name, false); }

    // The same for several controls at once.
    void setVisible(std::initializer_list<const char*> names, bool visible)
    {
        for (const char* n : names)
            setVisible(QString::fromLatin1(n), visible);
    }
    void setEnabled(std::initializer_list<const char*> names, bool enabled)
    {
        for (const char* n : names)
            setEnabled(QString::fromLatin1(n), enabled);
    }
    void setTop(std::initializer_list<const char*> names, int twips)
    {
        for (const char* n : names)
            setTop(QString::fromLatin1(n), twips);
    }

    // By the table's constants.
    bool exists(ctl::Control c) const { return exists(c.name()); }
    void setVisible(ctl::Control c, bool visible) { setVisible(c.name(), visible); }
    bool isVisible(ctl::Control c) const { return isVisible(c.name()); }
    void setEnabled(ctl::Control c, bool enabled) { setEnabled(c.name(), enabled); }
    bool isEnabled(ctl::Control c) const { return isEnabled(c.name()); }
    void setCaption(ctl::Control c, const QString& caption) { setCaption(c.name(), caption); }
    QString caption(ctl::Control c) const { return caption(c.name()); }
    void setTag(ctl::Control c, const QString& tag) { setTag(c.name(), tag); }
    QString tag(ctl::Control c) const { return tag(c.name()); }
    void setBackColor(ctl::Control c, const QColor& colour) { setBackColor(c.name(), colour); }
    QColor backColor(ctl::Control c) const { return backColor(c.name()); }
    void setForeColor(ctl::Control c, const QColor& colour) { setForeColor(c.name(), colour); }
    QColor foreColor(ctl::Control c) const { return foreColor(c.name()); }
    void setChecked(ctl::Control c, bool checked) { setChecked(c.name(), checked); }
    bool isChecked(ctl::Control c) const { return isChecked(c.name()); }
    void setPicture(ctl::Control c, int number) { setPicture(c.name(), number); }
    int picture(ctl::Control c) const { return picture(c.name()); }
    void setValue(ctl::Control c, int value) { setValue(c.name(), value); }
    int value(ctl::Control c) const { return value(c.name()); }
    void setRange(ctl::Control c, int maximum, int smallStep, int largeStep) { setRange(c.name(), maximum, smallStep, largeStep); }
    int left(ctl::Control c) const { return left(c.name()); }
    int top(ctl::Control c) const { return top(c.name()); }
    int width(ctl::Control c) const { return width(c.name()); }
    int height(ctl::Control c) const { return height(c.name()); }
    void setLeft(ctl::Control c, int twips) { setLeft(c.name(), twips); }
    void setTop(ctl::Control c, int twips) { setTop(c.name(), twips); }
    void setWidth(ctl::Control c, int twips) { setWidth(c.name(), twips); }
    void setHeight(ctl::Control c, int twips) { setHeight(c.name(), twips); }
    void show(ctl::Control c) { setVisible(c.name(), true); }
    void hide(ctl::Control c) { setVisible(c.name(), false); }
    void enable(ctl::Control c) { setEnabled(c.name(), true); }
    void disable(ctl::Control c) { setEnabled(c.name(), false); }
    void setVisible(std::initializer_list<ctl::Control> controls, bool visible)
    {
        for (const ctl::Control& c : controls)
            setVisible(c.name(), visible);
    }
    void setEnabled(std::initializer_list<ctl::Control> controls, bool enabled)
    {
        for (const ctl::Control& c : controls)
            setEnabled(c.name(), enabled);
    }
    void setTop(std::initializer_list<ctl::Control> controls, int twips)
    {
        for (const ctl::Control& c : controls)
            setTop(c.name(), twips);
    }
};
