/*
 * Drives the keyword maintenance panel. The constructor wires its buttons and edits to the slots,
 * and each slot reads the panel's texts through the ControlBoard, calls linkstore on the link or
 * main connection, and refreshes the keyword combo box or the linked-titles RowList. The shared
 * WindowState's keywordPanelMode decides the behaviour: the two family modes work on that family's
 * links, while TitleRename disables most controls and makes save rename the record's title. Writes
 * go through written, which tells writeFailures about a DatabaseError and gives false, and reads
 * go through guarded, which logs it.
 */
#include "links/KeywordMaintenance.h"

#include "common/Dialogs.h"
#include "common/ErrorLog.h"
#include "common/RowList.h"
#include "common/WriteProblem.h"
#include "data/Catalogue.h"
#include "data/Database.h"
#include "data/SharedConnection.h"
#include "links/KeywordPanel.h"
#include "state/ControlBoard.h"
#include "state/WindowState.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

constexpr ctl::Control frame = ctl::keywordPanel;
constexpr ctl::Control saveButton = ctl::keywordSave;
constexpr ctl::Control importButton = ctl::keywordImport;

// What mode 3 disables: everything but the display name, save and hide.
constexpr ctl::Control titleRenameLocks[] = {
    ctl::keywordFilter,          ctl::keywordLocked,       ctl::keywordTechnology, ctl::keywordExample,
    ctl::keywordMainCheck,       ctl::keywordList,         ctl::keywordImportBox,  ctl::keywordImport,
    ctl::keywordDeleteLinks,     ctl::keywordRename,       ctl::keywordFold,       ctl::keywordDelete,
    ctl::technologyKeywordsOpen, ctl::exampleKeywordsOpen, ctl::keywordFolderOpen};

// Runs a command; a data file that cannot be read ends it with a line in the log (the
// file itself is told to the reader once by the connection's failure handler).
template <typename F> void guarded(const QString& what, F&& f)
{
    // Only DatabaseError is caught; any other exception passes on to the caller.
    try {
        f();
    } catch (const DatabaseError& e) {
        errorlog::report(what, e.message());
    }
}

}  // namespace

KeywordMaintenance::KeywordMaintenance(Controls c)
    : c_(std::move(c)), keywordList_(c_.panel->findChild<QComboBox*>(ctl::keywordList.name())),
      keywordImportBox_(c_.panel->findChild<QComboBox*>(ctl::keywordImportBox.name())),
      keywordTitles_(c_.panel->findChild<RowList*>(ctl::keywordTitles.name()))
{
    // Controls are found by object name under the panel. The three members are cached because the
    // slots use them directly, and the rest are fetched only to be connected.
    const auto button = [this](ctl::Control c) { return c_.panel->findChild<QAbstractButton*>(c.name()); };
    const auto edit = [this](ctl::Control c) { return c_.panel->findChild<QLineEdit*>(c.name()); };
    connect(button(ctl::keywordSave), &QAbstractButton::clicked, this, &KeywordMaintenance::save);
    connect(button(ctl::keywordHide), &QAbstractButton::clicked, this, &KeywordMaintenance::hidePanel);
    connect(button(ctl::keywordFold), &QAbstractButton::clicked, this, &KeywordMaintenance::fold);
    connect(button(ctl::keywordImport), &QAbstractButton::clicked, this, &KeywordMaintenance::importKeyword);
    connect(button(ctl::keywordDeleteLinks), &QAbstractButton::clicked, this, &KeywordMaintenance::removeLink);
    connect(button(ctl::keywordRename), &QAbstractButton::clicked, this, &KeywordMaintenance::renameKeyword);
    connect(button(ctl::keywordDelete), &QAbstractButton::clicked, this, &KeywordMaintenance::deleteKeyword);
    connect(button(ctl::keywordMainCheck), &QAbstractButton::clicked, this, &KeywordMaintenance::mainKeywordClicked);
    connect(button(ctl::keywordPanelTechnology), &QAbstractButton::clicked, this,
            [this] { openFamily(LinkFamily::Technology); });
    connect(button(ctl::keywordPanelExamples), &QAbstractButton::clicked, this,
            [this] { openFamily(LinkFamily::Example); });
    connect(edit(ctl::keywordFolderName), &QLineEdit::textChanged, this, &KeywordMaintenance::titleChanged);
    connect(edit(ctl::keywordFilter), &QLineEdit::textChanged, this, &KeywordMaintenance::filterChanged);
    connect(edit(ctl::keywordLocked), &QLineEdit::textChanged, this, &KeywordMaintenance::lockedKeywordChanged);
    connect(edit(ctl::keywordTechnology), &QLineEdit::textChanged, this, &KeywordMaintenance::familyKeywordChanged);
    connect(edit(ctl::keywordExample), &QLineEdit::textChanged, this, &KeywordMaintenance::familyKeywordChanged);
    // Both typing into and picking from the keyword list show that keyword's links and store it as
    // the one to unlink.
    connect(keywordList_, &QComboBox::editTextChanged, this, &KeywordMaintenance::keywordChosen);
    // An entry picked from the list enables the import too, also the one already shown.
    connect(keywordImportBox_, &QComboBox::editTextChanged, this, [this] { c_.board.enable(importButton); });
    connect(keywordImportBox_, &QComboBox::activated, this, [this] { c_.board.enable(importButton); });

    // "保存成功" speaks of the last save: the next edit, or another record, takes it away.
    const auto hideSaved = [this] { c_.board.hide(ctl::keywordSaved); };
    // textEdited fires only on user edits, not on setCaption, so the panel's own fills of these
    // fields keep the message.
    for (const ctl::Control name :
         {ctl::keywordLocked, ctl::keywordTechnology, ctl::keywordExample, ctl::keywordDisplayName})
        connect(edit(name), &QLineEdit::textEdited, this, hideSaved);
    if (keywordList_->lineEdit())
        connect(keywordList_->lineEdit(), &QLineEdit::textEdited, this, hideSaved);
    connect(button(ctl::keywordMainCheck), &QAbstractButton::clicked, this, hideSaved);
    // keywordNumber is filled by code, so textChanged is used here. An empty text, as save sets
    // just before showing the message, does not hide it.
    connect(edit(ctl::keywordNumber), &QLineEdit::textChanged, this, [hideSaved](const QString& code) {
        if (!code.isEmpty())
            hideSaved();
    });
}

// Gives true only when write returned without a DatabaseError. The reason of the failure goes to
// writeFailures along with notDone.
template <typename F> bool KeywordMaintenance::written(const QString& notDone, F&& write)
{
    try {
        write();
        return true;
    } catch (const DatabaseError& e) {
        c_.writeFailures.tell(notDone, e.writeProblem());
        return false;
    }
}

bool KeywordMaintenance::tooLong(const QString& text, const QString& what)
{
    // The size is measured as passed, so callers trim first where blanks must not count. A length
    // equal to longest passes.
    if (text.size() <= linkstore::longest)
        return false;
    c_.dialogs.inform(QStringLiteral("%1不能超过%2个字符!!").arg(what).arg(linkstore::longest));
    return true;
}

bool KeywordMaintenance::familyMode() const
{
    return c_.state.keywordPanelMode == KeywordPanelMode::TechnologyKeywords
        || c_.state.keywordPanelMode == KeywordPanelMode::ExampleKeywords;
}

LinkFamily KeywordMaintenance::family() const
{
    // Any mode other than TechnologyKeywords gives Example, TitleRename included, so the slots
    // check familyMode first where that matters.
    return c_.state.keywordPanelMode == KeywordPanelMode::TechnologyKeywords ? LinkFamily::Technology
                                                                             : LinkFamily::Example;
}

const Center* KeywordMaintenance::viewCenter() const
{
    // The center is taken from the search panel title's caption, and every store call in this
    // class receives whatever this gives.
    return catalogue::centerOfLabel(c_.board.caption(ctl::searchPanelTitle));
}

QString KeywordMaintenance::text(ctl::Control control) const
{
    return c_.board.caption(control);
}

void KeywordMaintenance::setRows(const std::vector<LinkRow>& rows)
{
    QStringList names;
    // Rows with an empty name are left out of the list.
    for (const LinkRow& r : rows)
        if (!r.name.isEmpty())
            names << r.name;
    keywordTitles_->setRows(names);
}

void KeywordMaintenance::placePanel()
{
    // Over the right part of the document area, under the reading toolbar: the page's
    // left part stays readable beside it.
    ControlBoard& b = c_.board;
    constexpr ctl::Control pane = ctl::documentPane;
    // Aligns the panel's right edge 400 to the left of the pane's right edge, clamped at 0. For a
    // pane at left 100 and width 1500 and a panel 600 wide, the left is 100+1500-600-400 = 600.
    b.setLeft(frame, std::max(0, b.left(pane) + b.width(pane) - b.width(frame) - 400));
    b.setTop(frame, b.top(pane) + 700);
    c_.panel->raise();
}

void KeywordMaintenance::openFamily(LinkFamily family)
{
    c_.board.hide(ctl::keywordSaved);
    // This runs before the mode is set, because leaveTitleRename re-enables the locked controls
    // but leaves the mode as it is.
    if (c_.state.keywordPanelMode == KeywordPanelMode::TitleRename)
        leaveTitleRename();  // the panel's own family entries lead out of the rename mode
    ControlBoard& b = c_.board;
    const bool technology = family == LinkFamily::Technology;
    c_.state.keywordPanelMode = technology ? KeywordPanelMode::TechnologyKeywords : KeywordPanelMode::ExampleKeywords;
    // The keyword list is filled after the mode is set, because listFamilyKeywords returns early
    // unless the mode is a family one.
    guarded(QStringLiteral("关键字列表"), [this] { listFamilyKeywords(); });
    b.setCaption(ctl::keywordDisplayNameCaption,
                 technology ? QStringLiteral("关联技术名称") : QStringLiteral("关联实例名称"));
    b.setCaption(frame,
                 technology ? QStringLiteral("技术关键字参数设置说明") : QStringLiteral("实例关键字参数设置说明"));
    placePanel();
    b.show(frame);
    // The two open buttons stay disabled until hidePanel re-enables them.
    b.setEnabled({ctl::technologyKeywordsOpen, ctl::exampleKeywordsOpen}, false);
}

void KeywordMaintenance::openTitleRename()
{
    ControlBoard& b = c_.board;
    placePanel();
    b.show(frame);
    // titleRenameLocks includes the two family open buttons, so only leaveTitleRename turns them
    // back on. The mode is set last.
    for (const ctl::Control control : titleRenameLocks)
        b.disable(control);
    b.enable(ctl::keywordDisplayName);
    c_.state.keywordPanelMode = KeywordPanelMode::TitleRename;
}

void KeywordMaintenance::leaveTitleRename()
{
    // This enables exactly the controls that openTitleRename disabled. The mode is changed only by
    // the next open.
    for (const ctl::Control control : titleRenameLocks)
        c_.board.enable(control);
    c_.board.enable(ctl::keywordDisplayName);
}

void KeywordMaintenance::hidePanel()
{
    c_.board.hide(frame);
    // In rename mode the open buttons are among the locks, so leaveTitleRename re-enables them
    // instead.
    if (c_.state.keywordPanelMode != KeywordPanelMode::TitleRename)
        c_.board.setEnabled({ctl::technologyKeywordsOpen, ctl::exampleKeywordsOpen}, true);
    else
        leaveTitleRename();
}

void KeywordMaintenance::fold()
{
    ControlBoard& b = c_.board;
    constexpr ctl::Control button = ctl::keywordFold;
    // The state is read from the button's caption: only that caption unfolds, and any other
    // caption counts as unfolded and folds.
    if (b.caption(button) == QStringLiteral("展开")) {
        b.setCaption(button, QStringLiteral("关闭"));
        b.setHeight(frame, KeywordPanel::unfoldedHeight);
    } else {
        b.setCaption(button, QStringLiteral("展开"));
        b.setHeight(frame, KeywordPanel::foldedHeight);
    }
}

void KeywordMaintenance::save()
{
    ControlBoard& b = c_.board;
    if (c_.state.keywordPanelMode == KeywordPanelMode::TitleRename) {
        const QString title = text(ctl::keywordDisplayName).trimmed();
        // An empty or too long title returns before the save button is touched.
        if (title.isEmpty() || tooLong(title, QStringLiteral("标题")))
            return;
        // The button is disabled only for the write and is enabled again whether or not the write
        // failed.
        b.disable(saveButton);
        written(QStringLiteral("标题未能修改"), [&] {
            const Center* center = viewCenter();
            const QString code = text(ctl::keywordNumber);
            if (linkstore::findRecord(c_.mainConnection, center, code))
                linkstore::setRecordField(c_.mainConnection, center, code, QStringLiteral("name"), title);
            else
                c_.dialogs.inform(QStringLiteral("没有检索到数据!!"));
        });
        b.enable(saveButton);
        return;
    }
    // Save stays disabled while the fields are cleared below, so the textChanged of
    // keywordFolderName reaches titleChanged, which returns early and copies no empty text into
    // the display name or the locked keyword.
    b.disable(saveButton);
    bool saved = false;
    written(QStringLiteral("关键字未能保存"), [&] { saved = addKeywordLink(family()); });
    // The fields and the main check are cleared whether or not the link was added. keywordLocked
    // is kept, so findLinkedRecords below still lists that keyword's links.
    for (const ctl::Control name : {ctl::keywordNumber, ctl::keywordFolderName, ctl::keywordDisplayName})
        b.setCaption(name, QString());
    b.setChecked(ctl::keywordMainCheck, false);
    b.enable(saveButton);
    if (saved)
        b.show(ctl::keywordSaved);
    guarded(QStringLiteral("关键字关联"), [this] { findLinkedRecords(); });
}

void KeywordMaintenance::mainKeywordClicked()
{
    ControlBoard& b = c_.board;
    // The folder name is copied into the locked keyword only when the check ends up ticked and
    // save is enabled. Unticking leaves the locked keyword as it is.
    if (b.isEnabled(saveButton) && b.isChecked(ctl::keywordMainCheck))
        b.setCaption(ctl::keywordLocked, text(ctl::keywordFolderName));
}

void KeywordMaintenance::titleChanged()
{
    ControlBoard& b = c_.board;
    // This is ignored while save is disabled, for example during a save's clearing of the fields.
    if (!b.isEnabled(saveButton))
        return;
    b.setCaption(ctl::keywordDisplayName, text(ctl::keywordFolderName));
    if (b.isChecked(ctl::keywordMainCheck))
        b.setCaption(ctl::keywordLocked, text(ctl::keywordFolderName));
}

void KeywordMaintenance::lockedKeywordChanged()
{
    // A locked keyword change refreshes the linked titles only while it follows the folder name,
    // that is, while the main check is ticked.
    if (c_.board.isChecked(ctl::keywordMainCheck))
        guarded(QStringLiteral("关键字关联"), [this] { findLinkedRecords(); });
}

void KeywordMaintenance::keywordChosen(const QString& typed)
{
    guarded(QStringLiteral("关键字关联"), [&] { showLinksOf(typed); });
    c_.state.keywordToUnlink = typed;
    // Setting the import box's text fires its editTextChanged, which enables the import button.
    keywordImportBox_->setEditText(typed);
}

void KeywordMaintenance::familyKeywordChanged(const QString& typed)
{
    c_.state.keywordToUnlink = typed;
    guarded(QStringLiteral("关键字关联"), [&] { showLinksOf(typed); });
}

void KeywordMaintenance::filterChanged()
{
    // A case-insensitive prefix match on trimmed entries, in which an empty filter matches every
    // entry.
    const QString f = text(ctl::keywordFilter).trimmed().toLower();
    QStringList matches;
    for (int i = 0; i < keywordList_->count(); ++i) {
        const QString entry = keywordList_->itemText(i);
        if (entry.trimmed().toLower().startsWith(f))
            matches << entry;
    }
    {
        // Signals are blocked while the box is refilled, so the editTextChanged connection does
        // not enable import. Import then stays off until an entry is picked or typed.
        const QSignalBlocker quiet(keywordImportBox_);
        keywordImportBox_->clear();
        keywordImportBox_->addItems(matches);
    }
    c_.board.disable(importButton);
}

void KeywordMaintenance::importKeyword()
{
    ControlBoard& b = c_.board;
    // The trimmed keyword is what gets written into the record's column for the family. The import
    // button ends disabled on every path.
    const QString keyword = keywordImportBox_->currentText().trimmed();
    if (keyword.isEmpty()) {
        c_.dialogs.inform(QStringLiteral("weikong "));
        b.disable(importButton);
        return;
    }
    if (tooLong(keyword, QStringLiteral("关键字"))) {
        b.disable(importButton);
        return;
    }
    written(QStringLiteral("关键字未能导入"), [&] {
        const Center* center = viewCenter();
        const QString code = text(ctl::keywordNumber);
        if (linkstore::findRecord(c_.mainConnection, center, code)) {
            linkstore::setRecordField(c_.mainConnection, center, code, linkstore::recordColumn(family()), keyword);
            b.setCaption(c_.state.keywordPanelMode == KeywordPanelMode::TechnologyKeywords ? ctl::keywordTechnology
                                                                                           : ctl::keywordExample,
                         keywordImportBox_->currentText());
        } else {
            c_.dialogs.inform(QStringLiteral("没有检索到数据,不能导入关键字!!"));
        }
    });
    b.disable(importButton);
}

void KeywordMaintenance::removeLink()
{
    // This check comes before the mode check, so the message appears in any mode.
    if (c_.state.keywordToUnlink.isEmpty()) {
        c_.dialogs.inform(QStringLiteral("请输入关键字或删除标题"));
        return;
    }
    if (!familyMode())
        return;
    const QString keyword = c_.state.keywordToUnlink.toLower();
    const int row = keywordTitles_->currentRow();
    // With no selected row, or an empty name, nothing is unlinked, but the linked titles are still
    // refreshed. A failed unlink returns without refreshing.
    const QString name = row >= 0 ? keywordTitles_->text(row) : QString();
    if (!name.isEmpty() && !written(QStringLiteral("关联未能删除"), [&] {
            linkstore::unlink(c_.linkConnection, family(), keyword, name);
        }))
        return;
    guarded(QStringLiteral("关键字关联"), [&] {
        findLinkedRecords();
        showLinksOf(keyword);
    });
}

void KeywordMaintenance::renameKeyword()
{
    if (!familyMode())
        return;
    // The old keyword is passed as the list shows it, untrimmed, while the new one is trimmed.
    const QString from = keywordList_->currentText();
    const auto answer = c_.dialogs.inputText(QStringLiteral("请修改关键字"), QStringLiteral("关键字修改"), from);
    // An answer of blanks only is taken as no answer: a keyword cannot be renamed to nothing.
    if (!answer || answer->trimmed().isEmpty())
        return;
    const QString to = answer->trimmed();
    if (tooLong(to, QStringLiteral("关键字")))
        return;
    // NoRows is only the starting value and is replaced by rename's result when the write
    // succeeds.
    linkstore::RenameResult result = linkstore::RenameResult::NoRows;
    if (!written(QStringLiteral("关键字未能修改"),
                 [&] { result = linkstore::rename(c_.linkConnection, family(), from, to, viewCenter()); }))
        return;
    // When the new name already exists, a message is shown and the list is not refreshed.
    if (result == linkstore::RenameResult::TargetExists) {
        c_.dialogs.inform(QStringLiteral("关键词已存在,请先删除在修改!!"));
        return;
    }
    guarded(QStringLiteral("关键字列表"), [this] { listFamilyKeywords(); });
}

void KeywordMaintenance::deleteKeyword()
{
    if (!familyMode())
        return;
    const QString keyword = keywordList_->currentText();
    // A keyword of blanks only counts as empty, but a non-empty keyword is passed untrimmed.
    if (keyword.trimmed().isEmpty()) {
        c_.dialogs.inform(QStringLiteral("关键字选择为空,请重新输入关键字!!"));
        return;
    }
    if (written(QStringLiteral("关键字未能删除"),
                [&] { linkstore::remove(c_.linkConnection, family(), keyword, viewCenter()); }))
        guarded(QStringLiteral("关键字列表"), [this] { listFamilyKeywords(); });
}

void KeywordMaintenance::listFamilyKeywords()
{
    if (!familyMode())
        return;
    const QStringList keywords = linkstore::keywords(c_.linkConnection, family());
    // Signals are blocked so that clearing and refilling do not fire keywordChosen for each
    // change. The edit text is left empty afterwards.
    const QSignalBlocker quiet(keywordList_);
    keywordList_->clear();
    keywordList_->addItems(keywords);
    keywordList_->setEditText(QString());
}

void KeywordMaintenance::findLinkedRecords()
{
    if (!familyMode())
        return;
    QString keyword = text(ctl::keywordLocked).trimmed().toLower();
    // The family field is used only when the locked text is empty as written. A locked text of
    // blanks only is used trimmed.
    if (text(ctl::keywordLocked).isEmpty())
        keyword = text(c_.state.keywordPanelMode == KeywordPanelMode::TechnologyKeywords ? ctl::keywordTechnology
                                                                                         : ctl::keywordExample)
                      .trimmed()
                      .toLower();
    const std::vector<LinkRow> rows = linkstore::rows(c_.linkConnection, family(), keyword);
    // More than ten rows shows the message, but the rows are still listed. An empty result leaves
    // the previous rows in place.
    if (rows.size() > 10)
        c_.dialogs.inform(QStringLiteral("关键词关联已足够！！"));
    if (!rows.empty())
        setRows(rows);
}

void KeywordMaintenance::showLinksOf(const QString& keyword)
{
    if (!familyMode())
        return;
    // Unlike findLinkedRecords, an empty result here clears the list.
    setRows(linkstore::rows(c_.linkConnection, family(), keyword));
}

bool KeywordMaintenance::addKeywordLink(LinkFamily linkFamily)
{
    ControlBoard& b = c_.board;
    for (const ctl::Control name :
         {ctl::keywordNumber, ctl::keywordDisplayName, ctl::keywordLocked, ctl::keywordFolderName}) {
        // Each required field is checked untrimmed, and the first empty one ends the save with a
        // message.
        if (text(name).isEmpty()) {
            c_.dialogs.inform(QStringLiteral("weikong "));
            b.enable(saveButton);
            return false;
        }
    }
    if (tooLong(text(ctl::keywordLocked).trimmed(), QStringLiteral("关键字"))
        || tooLong(text(ctl::keywordDisplayName).trimmed(), QStringLiteral("名称"))) {
        b.enable(saveButton);
        return false;
    }
    const LinkRow row{text(ctl::keywordLocked).trimmed(), text(ctl::keywordDisplayName).trimmed(),
                      text(ctl::keywordFolderName).trimmed(), text(ctl::keywordNumber).trimmed()};
    const Center* own = nullptr;
    // Only a ticked main check makes the record the keyword's own. It then requires the record to
    // exist in the view's center on the main connection, and otherwise own stays nullptr.
    if (b.isChecked(ctl::keywordMainCheck)) {
        own = viewCenter();
        if (!linkstore::findRecord(c_.mainConnection, own, text(ctl::keywordNumber))) {
            c_.dialogs.inform(QStringLiteral("没有检索到数据!!"));
            b.enable(saveButton);
            return false;
        }
    }
    // The record's own keyword and the link row are written together.
    linkstore::add(c_.linkConnection, linkFamily, row, own);
    // Giving true makes save show its saved message.
    return true;
}
