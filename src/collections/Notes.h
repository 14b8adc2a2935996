#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class ControlBoard;
class Dialogs;
class QComboBox;
class SharedConnection;
class TreeNodes;
class WriteFailures;
struct WindowState;

// The reader's notes: one short plain-text note per record, kept in the record's own
// row (see centerrecords::StoredNote). The panel
// `ctl::notesPanel` lists the records that carry one (`ctl::notesBox`, codes beside it in
// `codes_`), shows a note and opens its record, adds a note to the record chosen in
// the tree and deletes one.
class Notes : public QObject {
    Q_OBJECT
public:
    struct Controls {
        WindowState& state;
        ControlBoard& board;
        Dialogs& dialogs;
        WriteFailures& writeFailures;
        SharedConnection& mainConnection;
        TreeNodes& tree;
        QWidget* panel;
        std::function<QString()> pageText;  // the body text of the page shown
        std::function<void()> clearPageSelection;
        std::function<void(const QString& code)> open;  // openRecord
        QString optionFile;                             // the `ctl::noteButtonOption` file
    };

    static constexpr int shortest = 9;
    static constexpr int longest = 220;

    explicit Notes(Controls c);

    void fillIfEmpty();
    void view(int entry);
    void add();
    void remove();
    void close();
    void optionClicked(bool set);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Controls c_;
    QComboBox* notesBox_;
    QStringList codes_;
};
