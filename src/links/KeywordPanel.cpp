/*
 * Builds the keyword maintenance panel as a fixed layout of child controls, each placed by a
 * rectangle in twips and named after its `ctl` entry, so that other code can find it by object
 * name. Three edit boxes are kept as members for the header's accessors; every other control is
 * reached by its name. The caption is drawn by the panel's style sheet over its top border, and
 * the panel starts hidden.
 */
#include "links/KeywordPanel.h"

#include "common/Controls.h"
#include "common/Fonts.h"
#include "common/PictureButton.h"
#include "common/RowList.h"
#include "common/Twips.h"
#include "state/Controls.h"
#include "links/LinkStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A field with its caption right-aligned in front of it.
QLineEdit* field(QWidget* parent, ctl::Control control, const char* caption, controls::Place at, bool locked)
{
    // The caption fills the 1300 twips to the left of the box, ends 20 twips short of it and sits
    // 20 twips lower. For the box at left 5295 it spans 3995 to 5275.
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setGeometry(twips::rect(at.left - 1300, at.top + 20, 1280, at.height));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* edit = controls::textBox(parent, control.name(), at);
    // A locked box is both read-only and disabled, so it shows values set by code but takes
    // neither typing nor focus.
    if (locked) {
        edit->setReadOnly(true);
        edit->setEnabled(false);
    }
    return edit;
}

}  // namespace

KeywordPanel::KeywordPanel(QWidget* parent) : QGroupBox(QStringLiteral("目录参数设置"), parent)
{
    setObjectName(ctl::keywordPanel.name());
    // The size is 7815 by 6645 twips, converted to pixels; the header's unfoldedHeight and
    // foldedHeight are not used here.
    resize(twips::toPx(7815), twips::toPx(6645));
    setAutoFillBackground(true);
    // The caption sits on the panel's own background, over its top edge: in a margin
    // above the panel it would be drawn over the page's heading.
    setStyleSheet(QStringLiteral("#%1 { background: #f4f6fa; border: 1px solid #8a98b0; }"
                                 "#%1::title { color: red; background: #f4f6fa; subcontrol-origin: border; "
                                 "subcontrol-position: top left; left: 8px; padding: 0 3px; }")
                      .arg(ctl::keywordPanel.name()));

    // The number and folder-name boxes are kept as members because the header's accessors hand
    // them out.
    keywordNumber_ = field(this, ctl::keywordNumber, "序号：", {1155, 300, 2895, 300}, true);
    keywordFolderName_ = field(this, ctl::keywordFolderName, "目录名称：", {1155, 675, 2895, 300}, true);
    // Its caption changes with the panel's mode ("关联技术名称："): room for the longest, and
    // a gap before the box.
    auto* keywordDisplayNameCaption = controls::label(this, ctl::keywordDisplayNameCaption.name(),
                                                      QStringLiteral("关联显示名称："), {30, 1100, 1500, 300});
    keywordDisplayNameCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The boxes whose text is saved take no more than the store compares.
    controls::textBox(this, ctl::keywordDisplayName.name(), {1590, 1080, 2430, 300})->setMaxLength(linkstore::longest);
    // The technology keyword box is locked like the others but not kept as a member, so it can
    // only be found by its name.
    field(this, ctl::keywordTechnology, "导航关键字：", {5295, 300, 2340, 330}, true);
    keywordExample_ = field(this, ctl::keywordExample, "实例关键字：", {5295, 720, 2340, 330}, true);
    controls::checkBox(this, ctl::keywordMainCheck.name(), QStringLiteral("主关键字"), {4635, 1350, 1500, 255});

    auto* heading =
        controls::label(this, ctl::keywordAddHeading.name(), QStringLiteral("新关键字添加"), {165, 1450, 1600, 255});
    heading->setStyleSheet(QStringLiteral("color: red;"));
    // A 30-twip horizontal rule separates the opened record's fields from the section for adding a
    // keyword.
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setGeometry(twips::rect(60, 1680, 7695, 30));
    // This is the only unlocked field, capped at linkstore::longest like the display name box.
    field(this, ctl::keywordLocked, "锁定关键词：", {1305, 1815, 2790, 300}, false)->setMaxLength(linkstore::longest);
    auto* saved =
        controls::label(this, ctl::keywordSaved.name(), QStringLiteral("保存成功！！！！"), {4485, 1815, 3000, 330});
    QFont bold = fonts::song(12);
    bold.setBold(true);
    saved->setFont(bold);
    saved->setStyleSheet(QStringLiteral("color: red;"));
    // The success label is hidden at construction, and nothing in the constructor shows it.
    saved->hide();

    // The save command is a picture button built with its own picture number, so it is named and
    // placed by hand rather than through controls::button.
    auto* save = new PictureButton(QStringLiteral("保存"), 102, this);
    save->setObjectName(ctl::keywordSave.name());
    save->setGeometry(twips::rect(4590, 2235, 1185, 390));
    controls::button(this, ctl::keywordHide.name(), QStringLiteral("隐藏"), {5805, 2235, 1185, 390});
    controls::button(this, ctl::keywordFold.name(), QStringLiteral("关闭"), {7005, 2235, 615, 390});

    auto* keywords = controls::comboBox(this, ctl::keywordList.name(), {210, 2790, 4200, 300});
    // The list is editable so that a keyword can be typed, and NoInsert keeps typed text from
    // being added to the list as a new entry.
    keywords->setEditable(true);
    keywords->lineEdit()->setPlaceholderText(QStringLiteral("已添加的关键词"));
    keywords->setInsertPolicy(QComboBox::NoInsert);
    controls::button(this, ctl::keywordRename.name(), QStringLiteral("修改关键字"), {4755, 2760, 1395, 330});
    controls::button(this, ctl::keywordDelete.name(), QStringLiteral("删除关键字"), {6195, 2760, 1395, 330});
    controls::textBox(this, ctl::keywordFilter.name(), {195, 3210, 1635, 300})
        ->setPlaceholderText(QStringLiteral("筛选"));
    auto* import = controls::comboBox(this, ctl::keywordImportBox.name(), {1950, 3225, 3840, 300});
    import->setEditable(true);
    import->setInsertPolicy(QComboBox::NoInsert);
    // The import command starts disabled.
    controls::button(this, ctl::keywordImport.name(), QStringLiteral("导入关键字"), {5865, 3225, 1725, 315})
        ->setEnabled(false);
    controls::label(this, ctl::keywordTitlesCaption.name(), QStringLiteral("关联标题列表"), {195, 3620, 3000, 255});
    controls::listBox(this, ctl::keywordTitles.name(), {195, 3900, 6030, 2400});
    controls::button(this, ctl::keywordDeleteLinks.name(), QStringLiteral("删除关键字的\n关联内容"),
                     {6300, 3885, 1290, 660});
    // The opening commands of the two keyword families also sit in the panel, so that
    // a reader switches family without closing it.
    controls::button(this, ctl::keywordPanelTechnology.name(), QStringLiteral("导航技术关键字"),
                     {6300, 4800, 1400, 330});
    controls::button(this, ctl::keywordPanelExamples.name(), QStringLiteral("导航实例关键字"), {6300, 5200, 1400, 330});
    // The whole panel is built hidden.
    hide();
}
