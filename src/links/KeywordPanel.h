#pragma once

#include <QGroupBox>

class QLineEdit;

// The keyword maintenance panel `Frame11`: the record opened last (code `Text16`,
// title `Text17`, its keywords `Text20`/`Text21`), a new link (display name `Text22`,
// keyword `Text19`, main keyword `Check5`, save `Command17`), the keyword list
// `Combo8` with rename and delete, the import from `Combo10` filtered by `Text18`,
// and the titles linked to a keyword in `List7`. Its caption names the mode.
class KeywordPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit KeywordPanel(QWidget* parent = nullptr);

    QLineEdit* text16() const { return text16_; }
    QLineEdit* text17() const { return text17_; }
    QLineEdit* text21() const { return text21_; }

    static constexpr int unfoldedHeight = 6585;
    static constexpr int foldedHeight = 2760;

private:
    QLineEdit* text16_;
    QLineEdit* text17_;
    QLineEdit* text21_;
};
