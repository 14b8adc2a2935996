#pragma once

#include <QFrame>

class QLineEdit;

// The keyword maintenance panel `Frame11`. Opening a record writes its code into
// `Text16` and its example keyword into `Text21`.
class KeywordPanel : public QFrame {
    Q_OBJECT
public:
    explicit KeywordPanel(QWidget* parent = nullptr);

    QLineEdit* text16() const { return text16_; }
    QLineEdit* text17() const { return text17_; }
    QLineEdit* text21() const { return text21_; }

private:
    QLineEdit* text16_;
    QLineEdit* text17_;
    QLineEdit* text21_;
};
