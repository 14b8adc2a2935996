#include "collections/NotesPanel.h"

#include "common/Twips.h"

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
    setObjectName(QStringLiteral("Frame24"));
    resize(twips::toPx(5850), twips::toPx(5565));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#Frame24 { background: rgb(52, 95, 191); } #Frame24 QLabel, #Frame24 QCheckBox { color: white; }"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("心得管理"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto* titleRow = new QHBoxLayout;
    auto* titleCaption = new QLabel(QStringLiteral("心得标题:"), this);
    titleRow->addWidget(titleCaption);
    text10_ = new QLineEdit(this);
    text10_->setObjectName(QStringLiteral("Text10"));
    titleCaption->setBuddy(text10_);  // a screen reader names the field by its caption
    text10_->setReadOnly(true);
    titleRow->addWidget(text10_, 1);
    layout->addLayout(titleRow);

    auto* caption = new QLabel(QStringLiteral("这里只管理纯文本的心得（9 到 220 个字）"), this);
    caption->setObjectName(QStringLiteral("Label23"));
    layout->addWidget(caption);
    text9_ = new QPlainTextEdit(this);
    text9_->setObjectName(QStringLiteral("Text9"));
    text9_->setAccessibleName(QStringLiteral("心得内容"));
    text9_->setAccessibleDescription(caption->text());
    text9_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(text9_, 1);

    auto* viewRow = new QHBoxLayout;
    auto* notesCaption = new QLabel(QStringLiteral("查看心得:"), this);
    viewRow->addWidget(notesCaption);
    auto* notes = new QComboBox(this);
    notes->setObjectName(QStringLiteral("Combo7"));
    notesCaption->setBuddy(notes);
    viewRow->addWidget(notes, 1);
    layout->addLayout(viewRow);

    auto* option = new QCheckBox(QStringLiteral("查询时是否显示心得查看按钮"), this);
    option->setObjectName(QStringLiteral("option7"));
    layout->addWidget(option);

    auto* buttons = new QHBoxLayout;
    for (const auto& [name, caption] : {std::pair{"Command44", "添加开发心得"}, {"Command43", "删除"}, {"Command42", "关闭"}}) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    hide();
}
