#pragma once

#include <QFrame>

class QLineEdit;
class QPlainTextEdit;

// The notes panel `ctl::notesPanel`: the title of a note's record (`ctl::noteTitle`), the note
// (`ctl::noteText`), the list of records with notes (`ctl::notesBox`), the option `ctl::noteButtonOption`, and
// "添加开发心得" (`ctl::noteAdd`), "删除" (`ctl::noteDelete`), "关闭" (`ctl::notesClose`).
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
