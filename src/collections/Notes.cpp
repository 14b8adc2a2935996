/*
 * Runs the notes panel: the list of records that carry a note, viewing, adding and deleting a
 * note, and an option checkbox saved in a file of its own. The list box and codes_ are kept
 * parallel, so entry i of the box is the record whose code is codes_[i], and every step that adds
 * or removes an entry changes both at the same index. Notes are read from and written to the
 * records' rows through mainConnection. A failed read is logged, while a failed write goes to
 * writeFailures and leaves the list unchanged.
 */
#include "collections/Notes.h"

#include "common/AtomicFile.h"
#include "common/Dialogs.h"
#include "common/ErrorLog.h"
#include "common/WriteProblem.h"
#include "data/Catalogue.h"
#include "data/CenterRecords.h"
#include "data/Database.h"
#include "data/SharedConnection.h"
#include "data/Statement.h"
#include "state/ControlBoard.h"
#include "state/WindowState.h"
#include "state/TreeNodes.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include <algorithm>

// The list box is found once by its object name, so the panel must already hold it when Notes is
// constructed.
Notes::Notes(Controls c) : c_(std::move(c)), notesBox_(c_.panel->findChild<QComboBox*>(ctl::notesBox.name()))
{
    const auto button = [this](ctl::Control c) { return c_.panel->findChild<QAbstractButton*>(c.name()); };
    connect(button(ctl::noteAdd), &QAbstractButton::clicked, this, &Notes::add);
    connect(button(ctl::noteDelete), &QAbstractButton::clicked, this, &Notes::remove);
    connect(button(ctl::notesClose), &QAbstractButton::clicked, this, &Notes::close);
    connect(button(ctl::noteButtonOption), &QAbstractButton::clicked, this, &Notes::optionClicked);
    // activated fires only when the reader picks an entry, not when code changes the index, so
    // filling or clearing the box never opens a record.
    connect(notesBox_, &QComboBox::activated, this, &Notes::view);
    // Enter in the list: ready for a new note.
    notesBox_->installEventFilter(this);
    // A first line of "1", trimmed of the "\r\n" that optionClicked writes, checks the box.
    // setChecked does not emit clicked, so loading the option never rewrites the file, and a
    // missing file leaves the box as it was built.
    QFile option(c_.optionFile);
    if (option.open(QIODevice::ReadOnly))
        button(ctl::noteButtonOption)->setChecked(option.readLine().trimmed() == "1");
}

bool Notes::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == notesBox_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto* note = c_.panel->findChild<QPlainTextEdit*>(ctl::noteText.name());
            note->clear();
            note->setFocus();
            // Returning true keeps the box from acting on Enter itself.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void Notes::fillIfEmpty()
{
    // The list is read only once; a box that already has entries, including ones that add
    // appended, is left alone.
    if (notesBox_->count() > 0)
        return;
    QStringList titles;
    codes_.clear();
    // Each table is queried separately, so a failing table is logged and skipped while the others
    // are still listed. Each row adds its title and its code together, which keeps titles and
    // codes_ in step.
    for (const QString& table : catalogue::noteListTables()) {
        try {
            const QueryResult r = c_.mainConnection.query(centerrecords::withNotes(table));
            for (const QVariantList& row : r.rows) {
                titles << row.value(0).toString();
                codes_ << centerrecords::decodeNote(row.value(1).toString()).code;
            }
        } catch (const DatabaseError& e) {
            errorlog::report(QStringLiteral("心得列表"), e.message());
        }
    }
    // Signals are blocked during the fill, and index -1 leaves no entry chosen.
    const QSignalBlocker quiet(notesBox_);
    notesBox_->addItems(titles);
    notesBox_->setCurrentIndex(-1);
}

void Notes::view(int entry)
{
    if (entry < 0 || entry >= codes_.size())
        return;
    const QString code = codes_.at(entry);
    const Center* center = catalogue::centerOf(code);
    QueryResult r;
    // A code with no center, or a failed query, leaves r empty and so falls into the same "not
    // found" message as a row whose code column is blank.
    if (center) {
        try {
            r = c_.mainConnection.query(centerrecords::note(center->table, code));
        } catch (const DatabaseError& e) {
            errorlog::report(QStringLiteral("查看心得"), e.message());
        }
    }
    if (r.rows.empty() || r.rows.front().value(1).toString().isEmpty()) {
        c_.dialogs.inform(QStringLiteral("心得不存在,请重新设置心得!!!"));
        return;
    }
    // Column 0 is the title, column 1 is the code to open and column 2 is the stored note. The
    // record opens only after both captions are set.
    const QVariantList& row = r.rows.front();
    c_.board.setCaption(ctl::noteText, centerrecords::decodeNote(row.value(2).toString()).text);
    c_.board.setCaption(ctl::noteTitle, row.value(0).toString());
    c_.open(row.value(1).toString());
}

void Notes::add()
{
    const QString note = c_.panel->findChild<QPlainTextEdit*>(ctl::noteText.name())->toPlainText();
    // Length is counted in UTF-16 code units: 9 to 220 pass, 8 fails the first check and 221 fails
    // the second.
    if (note.size() < shortest) {
        c_.dialogs.inform(QStringLiteral("请输入心得,心得至少要8个字符以上,220个字符以内!!"));
        return;
    }
    if (note.size() > longest) {
        c_.dialogs.inform(QStringLiteral("输入心得不能超过220个字符!!"));
        return;
    }
    c_.clearPageSelection();
    const TreeNodes::Node selected = c_.tree.selected();
    // The first character of the tree node's key is dropped; with no node chosen the code is
    // cleared.
    c_.state.treeRecordCode = selected ? c_.tree.key(selected).mid(1) : QString();
    // The note is on the record shown, however it was opened (the tree, the result list,
    // a favorite, the strip), as a favorite is.
    const QString code = c_.state.shownRecordCode;
    const QString page = c_.pageText();
    // A page with no line break counts as no record shown.
    if (code.isEmpty() || !page.contains(QLatin1Char('\n'))) {
        c_.dialogs.inform(QStringLiteral("请选择要收藏的内容!!"));
        return;
    }
    const Center* center = catalogue::centerOf(code);
    if (!center) {
        c_.dialogs.inform(QStringLiteral("请选择编写心得的记录"));
        return;
    }
    try {
        const QueryResult r = c_.mainConnection.query(centerrecords::title(center->table, code));
        const QString title = r.rows.empty() ? QString() : r.rows.front().value(0).toString().trimmed();
        // The page shown must be this record's own: it begins with the title (under the
        // note of a page shown simplified).
        const QStringList firstLines = page.left(4096).split(QLatin1Char('\n')).mid(0, 3);
        const bool own = std::any_of(firstLines.begin(), firstLines.end(),
                                     [&](const QString& line) { return line.trimmed() == title; });
        if (title.isEmpty() || !own) {
            c_.dialogs.inform(QStringLiteral("请选择编写心得的记录"));
            return;
        }
        // The note is stored before the list changes, so if execute throws, the list, codes_ and
        // the editor all stay as they were.
        c_.mainConnection.execute(centerrecords::setNote(center->table, code, centerrecords::encodeNote(note, code)));
        c_.board.setCaption(ctl::noteTitle, title);
        codes_ << code;
        notesBox_->addItem(title);
    } catch (const DatabaseError& e) {
        c_.writeFailures.tell(QStringLiteral("心得未能保存"), e.writeProblem());
        return;
    }
    c_.dialogs.inform(QStringLiteral("已添加成功!!"));
    // The editor is cleared only after the note has been saved.
    c_.board.setCaption(ctl::noteText, QString());
}

void Notes::remove()
{
    const int entry = notesBox_->currentIndex();
    if (entry < 0 || entry >= codes_.size()) {
        c_.dialogs.inform(QStringLiteral("请选择要删除的心得!"));
        return;
    }
    if (!c_.dialogs.askOkCancel(QStringLiteral("确实要删除心得吗 “%1” ?").arg(notesBox_->itemText(entry))))
        return;
    // The record's row is found by its code: two records may share a title.
    const QString code = codes_.at(entry);
    const Center* center = catalogue::centerOf(code);
    if (!center)
        return;
    try {
        // Zero changed rows means the note was not cleared, so the entry stays, just as it does
        // when the code has no center.
        if (c_.mainConnection.execute(centerrecords::clearNote(center->table, code)) == 0)
            return;
    } catch (const DatabaseError& e) {
        // The note is still stored: its entry stays.
        c_.writeFailures.tell(QStringLiteral("心得未能删除"), e.writeProblem());
        return;
    }
    // Removing at the same index from both lists keeps them parallel; the captions are then
    // blanked because no note is shown.
    codes_.removeAt(entry);
    notesBox_->removeItem(entry);
    notesBox_->setCurrentIndex(-1);
    c_.board.setCaption(ctl::noteText, QString());
    c_.board.setCaption(ctl::noteTitle, QString());
}

void Notes::close()
{
    c_.board.hide(ctl::notesPanel);
}

void Notes::optionClicked(bool set)
{
    WriteProblem problem;
    // The option is written atomically as "1\r\n" or "0\r\n" with mode 0644, the form the
    // constructor reads back. A failed write is reported and the checkbox is left as the reader
    // set it.
    if (!atomicfile::write(c_.optionFile, set ? QByteArrayLiteral("1\r\n") : QByteArrayLiteral("0\r\n"), 0644,
                           &problem))
        c_.writeFailures.tell(QStringLiteral("心得选项未能保存"), problem);
}
