#pragma once

#include <QColor>
#include <QString>
#include <initializer_list>

// The window's controls by the names the program's design gives them
// ("Command4", "Check2(0)", "Frame8(0)"): what the view and layout code sets on
// them. Positions and sizes are in twips. The window implements it over its
// widgets; a control that does not exist is ignored (and reads as hidden, disabled,
// empty and 0). The window itself is "frmmain"; its width and height are those of
// the whole window, frame included, as the layout formulas expect.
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
};
