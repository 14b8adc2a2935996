#pragma once

#include <QFrame>

class QLineEdit;
class QPlainTextEdit;

// The notes panel `Frame24`: the note of the record shown last (`Text9`) and its
// title (`Text10`).
class NotesPanel : public QFrame {
    Q_OBJECT
public:
    explicit NotesPanel(QWidget* parent = nullptr);

    QPlainTextEdit* text9() const { return text9_; }
    QLineEdit* text10() const { return text10_; }

private:
    QPlainTextEdit* text9_;
    QLineEdit* text10_;
};
