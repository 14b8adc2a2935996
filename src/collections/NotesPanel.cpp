/*
 * Builds the notes panel: a blue frame, sized in twips and laid out vertically, holding a heading,
 * a read-only title row, a caption and note editor, the list of records with notes, an option
 * checkbox and a row of three buttons. Every child that Notes works with gets its control's object
 * name, which is how Notes finds it. The editor and the title field are also kept for the
 * accessors.
 */
#include "collections/NotesPanel.h"

#include "common/Twips.h"
#include "state/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

NotesPanel::NotesPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(ctl::notesPanel.name());
    resize(twips::toPx(5850), twips::toPx(5565));
    setAutoFillBackground(true);
    // The ID selector confines the blue background to this frame and the white text to the labels
    // and checkboxes inside it.
    setStyleSheet(QStringLiteral("#%1 { background: rgb(52, 95, 191); } #%1 QLabel, #%1 QCheckBox { color: white; }")
                      .arg(ctl::notesPanel.name()));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("心得管理"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto* titleRow = new QHBoxLayout;
    auto* titleCaption = new QLabel(QStringLiteral("心得标题:"), this);
    titleRow->addWidget(titleCaption);
    noteTitle_ = new QLineEdit(this);
    noteTitle_->setObjectName(ctl::noteTitle.name());
    titleCaption->setBuddy(noteTitle_);  // a screen reader names the field by its caption
    // The title field only shows what Notes puts in it.
    noteTitle_->setReadOnly(true);
    titleRow->addWidget(noteTitle_, 1);
    layout->addLayout(titleRow);

    auto* caption = new QLabel(QStringLiteral("这里只管理纯文本的心得（9 到 220 个字）"), this);
    caption->setObjectName(ctl::noteCaption.name());
    layout->addWidget(caption);
    noteText_ = new QPlainTextEdit(this);
    noteText_->setObjectName(ctl::noteText.name());
    noteText_->setAccessibleName(QStringLiteral("心得内容"));
    // The caption also serves as the editor's accessible description, so a screen reader states
    // the same 9 to 220 limit that Notes enforces.
    noteText_->setAccessibleDescription(caption->text());
    noteText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(noteText_, 1);

    auto* viewRow = new QHBoxLayout;
    auto* notesCaption = new QLabel(QStringLiteral("查看心得:"), this);
    viewRow->addWidget(notesCaption);
    auto* notes = new QComboBox(this);
    notes->setObjectName(ctl::notesBox.name());
    notesCaption->setBuddy(notes);
    viewRow->addWidget(notes, 1);
    layout->addLayout(viewRow);

    auto* option = new QCheckBox(QStringLiteral("查询时是否显示心得查看按钮"), this);
    option->setObjectName(ctl::noteButtonOption.name());
    layout->addWidget(option);

    auto* buttons = new QHBoxLayout;
    // The captions are plain UTF-8 char literals, so each is converted with fromUtf8; each
    // button's object name is the one Notes uses to connect it.
    for (const auto& [control, caption] :
         {std::pair{ctl::noteAdd, "添加开发心得"}, {ctl::noteDelete, "删除"}, {ctl::notesClose, "关闭"}}) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(control.name());
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // The panel is built hidden.
    hide();
}
