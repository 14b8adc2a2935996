#pragma once

#include <QFrame>

class QLineEdit;
class QPlainTextEdit;

// The notes panel `Frame24`: the title of a note's record (`Text10`), the note
// (`Text9`), the list of records with notes (`Combo7`), the option `option7`, and
// "添加开发心得" (`Command44`), "删除" (`Command43`), "关闭" (`Command42`).
class NotesPanel : public QFrame {
    Q_OBJECT
public:
    explicit NotesPanel(QWidget* parent = nullptr);

    QPlainTextEdit* noteText() const { return noteText_; }
    QLineEdit* noteTitle() const { return noteTitle_; }

private:
    QPlainTextEdit* noteText_;
    QLineEdit* noteTitle_;
};
