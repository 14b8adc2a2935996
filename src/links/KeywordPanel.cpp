#include "links/KeywordPanel.h"

#include "common/PictureButton.h"
#include "common/Twips.h"

#include <QLabel>
#include <QLineEdit>

namespace {
QLineEdit* field(QWidget* parent, const char* name, const char* label, int left, int top, int width, int height)
{
    auto* caption = new QLabel(QString::fromUtf8(label), parent);
    caption->setGeometry(twips::rect(left - 1000, top + 30, 1000, height));
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(twips::rect(left, top, width, height));
    edit->setReadOnly(true);
    edit->setEnabled(false);
    return edit;
}
}  // namespace

KeywordPanel::KeywordPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame11"));
    setWindowTitle(QStringLiteral("目录参数设置"));
    resize(twips::toPx(7815), twips::toPx(6645));
    setFrameShape(QFrame::Box);
    text16_ = field(this, "Text16", "序号：", 1155, 300, 2895, 300);
    text17_ = field(this, "Text17", "目录名称：", 1155, 675, 2895, 300);
    text21_ = field(this, "Text21", "实例关键字：", 5295, 720, 2340, 330);
    auto* save = new PictureButton(QStringLiteral("保存"), 102, this);
    save->setObjectName(QStringLiteral("Command17"));
    save->setGeometry(twips::rect(4590, 2235, 1185, 390));
    hide();
}
