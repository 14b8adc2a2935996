#pragma once

#include "state/ControlBoard.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

// The controls of a window, found by object name below its root widget.
class WidgetControlBoard : public ControlBoard {
public:
    explicit WidgetControlBoard(QWidget* root) : root_(root) {}

    // What a window's frame adds to its client area, in twips (border and caption).
    static constexpr int frameWidth = 120;
    static constexpr int frameHeight = 465;

    QWidget* widget(const QString& name) const;
    QWidget* widget(ctl::Control c) const { return widget(c.name()); }

    // The overrides below hide the base's overloads by constant; these bring them back.
    using ControlBoard::caption;
    using ControlBoard::exists;
    using ControlBoard::height;
    using ControlBoard::isChecked;
    using ControlBoard::isEnabled;
    using ControlBoard::isVisible;
    using ControlBoard::left;
    using ControlBoard::picture;
    using ControlBoard::setBackColor;
    using ControlBoard::backColor;
    using ControlBoard::setCaption;
    using ControlBoard::setChecked;
    using ControlBoard::setEnabled;
    using ControlBoard::setForeColor;
    using ControlBoard::foreColor;
    using ControlBoard::setHeight;
    using ControlBoard::setLeft;
    using ControlBoard::setPicture;
    using ControlBoard::setRange;
    using ControlBoard::setTag;
    using ControlBoard::tag;
    using ControlBoard::setTop;
    using ControlBoard::setValue;
    using ControlBoard::value;
    using ControlBoard::setVisible;
    using ControlBoard::setWidth;
    using ControlBoard::top;
    using ControlBoard::width;

    bool exists(const QString& name) const override { return widget(name) != nullptr; }
    void setVisible(const QString& name, bool visible) override;
    bool isVisible(const QString& name) const override;
    void setEnabled(const QString& name, bool enabled) override;
    bool isEnabled(const QString& name) const override;
    void setCaption(const QString& name, const QString& caption) override;
    QString caption(const QString& name) const override;
    void setTag(const QString& name, const QString& tag) override;
    QString tag(const QString& name) const override;
    void setBackColor(const QString& name, const QColor& colour) override;
    QColor backColor(const QString& name) const override;
    void setForeColor(const QString& name, const QColor& colour) override;
    QColor foreColor(const QString& name) const override;
    void setChecked(const QString& name, bool checked) override;
    bool isChecked(const QString& name) const override;
    void setPicture(const QString& name, int number) override;
    int picture(const QString& name) const override;
    void setValue(const QString& name, int value) override;
    int value(const QString& name) const override;
    void setRange(const QString& name, int maximum, int smallStep, int largeStep) override;
    int left(const QString& name) const override;
    int top(const QString& name) const override;
    int width(const QString& name) const override;
    int height(const QString& name) const override;
    void setLeft(const QString& name, int twips) override;
    void setTop(const QString& name, int twips) override;
    void setWidth(const QString& name, int twips) override;
    void setHeight(const QString& name, int twips) override;

private:
    QWidget* root_;
    mutable QHash<QString, QPointer<QWidget>> cache_;
};
