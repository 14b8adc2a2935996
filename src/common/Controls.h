#pragma once

#include <QString>

class QCheckBox;
class QColor;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class RowList;
class QPushButton;
class QRadioButton;
class QWidget;

// Creating the window's controls: name, caption and place in twips, as the design
// gives them.
namespace controls {

struct Place {
    int left = 0, top = 0, width = 0, height = 0;
};

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, Place at,
                    const QString& tooltip = {});
QLabel* label(QWidget* parent, const QString& name, const QString& caption, Place at);
QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption, Place at);
QRadioButton* option(QWidget* parent, const QString& name, const QString& caption, Place at);
QLineEdit* textBox(QWidget* parent, const QString& name, Place at);
QComboBox* comboBox(QWidget* parent, const QString& name, Place at);
RowList* listBox(QWidget* parent, const QString& name, Place at);
QFrame* frame(QWidget* parent, const QString& name, Place at);
QGroupBox* groupFrame(QWidget* parent, const QString& name, const QString& caption, Place at);

// "&H00BF9534&" style colours of the design: 0x00BBGGRR.
QString cssColour(unsigned bgr);

// The system button-face colour, as the program's buttons show it.
QColor buttonFace();

}  // namespace controls
