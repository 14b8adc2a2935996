#include "collections/NotesPanel.h"

#include "common/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

NotesPanel::NotesPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame24"));
    resize(twips::toPx(5850), twips::toPx(5565));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#Frame24 { background: rgb(52, 149, 191); } #Frame24 QLabel { color: white; }"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("心得管理"), this));
    layout->addWidget(new QLabel(QStringLiteral("心得标题:"), this));
    text10_ = new QLineEdit(this);
    text10_->setObjectName(QStringLiteral("Text10"));
    text10_->setReadOnly(true);
    layout->addWidget(text10_);
    text9_ = new QPlainTextEdit(this);
    text9_->setObjectName(QStringLiteral("Text9"));
    layout->addWidget(text9_, 1);
    hide();
}
