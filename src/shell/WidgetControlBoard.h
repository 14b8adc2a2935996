/*
 * Declares the ControlBoard that resolves each ctl::Control to the widget bearing its object name
 * under one root widget, caching the lookups. Positions and sizes go in and come out in twips. For
 * the root itself, width and height are the outer size: the client area plus the frame constants.
 */
#pragma once

#include "state/ControlBoard.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

// The controls of a window, found by object name below its root widget.
class WidgetControlBoard : public ControlBoard {
public:
    // The board keeps only this pointer and every lookup dereferences it, so the root has to
    // outlive the board.
    explicit WidgetControlBoard(QWidget* root) : root_(root) { }

    // What a window's frame adds to its client area, in twips (border and caption).
    static constexpr int frameWidth = 120;
    // width(root) and height(root) add these to the client area: a client 8880 twips wide reads as
    // 9000 wide.
    static constexpr int frameHeight = 465;

    // Null when no widget under the root bears the control's name; the setters then do nothing and
    // the getters return empty or zero values.
    QWidget* widget(ctl::Control control) const;

    // The lists of several controls at once, which the overrides below would hide.
    using ControlBoard::setEnabled;
    using ControlBoard::setTop;
    using ControlBoard::setVisible;

    // A lookup like any other, so a widget found here is cached.
    bool exists(ctl::Control control) const override { return widget(control) != nullptr; }
    void setVisible(ctl::Control control, bool visible) override;
    bool isVisible(ctl::Control control) const override;
    void setEnabled(ctl::Control control, bool enabled) override;
    bool isEnabled(ctl::Control control) const override;
    void setCaption(ctl::Control control, const QString& caption) override;
    QString caption(ctl::Control control) const override;
    void setTag(ctl::Control control, const QString& tag) override;
    QString tag(ctl::Control control) const override;
    void setBackColor(ctl::Control control, const QColor& colour) override;
    QColor backColor(ctl::Control control) const override;
    void setForeColor(ctl::Control control, const QColor& colour) override;
    QColor foreColor(ctl::Control control) const override;
    void setChecked(ctl::Control control, bool checked) override;
    bool isChecked(ctl::Control control) const override;
    void setPicture(ctl::Control control, int number) override;
    int picture(ctl::Control control) const override;
    void setValue(ctl::Control control, int value) override;
    int value(ctl::Control control) const override;
    void setRange(ctl::Control control, int maximum, int smallStep, int largeStep) override;
    int left(ctl::Control control) const override;
    int top(ctl::Control control) const override;
    int width(ctl::Control control) const override;
    int height(ctl::Control control) const override;
    void setLeft(ctl::Control control, int twips) override;
    void setTop(ctl::Control control, int twips) override;
    void setWidth(ctl::Control control, int twips) override;
    void setHeight(ctl::Control control, int twips) override;

private:
    QWidget* root_;
    // Mutable because the const getters fill it. A QPointer becomes null when its widget is
    // destroyed, so a dead entry is never returned.
    mutable QHash<QString, QPointer<QWidget>> cache_;
};
