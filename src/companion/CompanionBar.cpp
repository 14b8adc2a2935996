/*
 * Builds the six companion buttons from a design table in twips and re-emits each button's click
 * as clicked(index); only the first button starts enabled. Each button keeps its tag in a "tag"
 * property, and setTag ties the button's enabled state to that tag.
 */
#include "companion/CompanionBar.h"

#include "common/Twips.h"
#include "state/Controls.h"

namespace {
struct Design {
    const char* caption;
    int left, top, width, height;
    bool enabled;
};
const Design designs[CompanionBar::buttons] = {
    {"显示文档", 75, 45, 1050, 330, true},
    {"显示文档中的源代码", 1140, 45, 1785, 330, false},
    {"打开源代码文件夹", 2940, 45, 1650, 330, false},
    {"观看学习视频", 4605, 45, 1260, 330, false},
    {"边看边听", 5880, 45, 1035, 330, false},
    {"学习论坛", 6930, 45, 1035, 330, false},
};
}  // namespace

CompanionBar::CompanionBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(ctl::companionBar.name());
    // 435 twips is 29 pixels.
    setFixedHeight(twips::toPx(435));
    setAutoFillBackground(true);
    setStyleSheet(
        QStringLiteral(
            "#%1 { background: #f3f5f9; border-top: 1px solid #c9d2e0; }"
            "#%1 QPushButton { background: #E0E0E0; border: 1px solid #a8b0bc; border-radius: 3px; padding: 0 4px; }"
            "#%1 QPushButton:hover { background: #eef3fb; }"
            "#%1 QPushButton:disabled { color: #9aa0a8; background: #ececec; border-color: #cfd3d9; }")
            .arg(ctl::companionBar.name()));
    for (int i = 0; i < buttons; ++i) {
        const Design& d = designs[i];
        auto* b = new QPushButton(QString::fromUtf8(d.caption), this);
        b->setObjectName(ctl::companionButtons[i].name());
        // For example, the first button at 75, 45, 1050, 330 twips lands at 5, 3, 70, 22 pixels;
        // integer division drops any remainder.
        b->setGeometry(twips::rect(d.left, d.top, d.width, d.height));
        b->setEnabled(d.enabled);
        b->setFocusPolicy(Qt::TabFocus);  // a click leaves the focus where it was
        connect(b, &QPushButton::clicked, this, [this, i] { emit clicked(i); });
        buttons_[size_t(i)] = b;
    }
}

QString CompanionBar::tag(int index) const
{
    // A button that was never tagged has no such property, which reads as an empty string.
    return buttons_[size_t(index)]->property("tag").toString();
}

void CompanionBar::setTag(int index, const QString& tag)
{
    QPushButton* b = buttons_[size_t(index)];
    b->setProperty("tag", tag);
    b->setEnabled(!tag.isEmpty());
}

void CompanionBar::setCaptions(const QStringList& captions)
{
    // Captions beyond the sixth are ignored, and buttons without a caption in the list keep their
    // design captions.
    for (int i = 0; i < captions.size() && i < buttons; ++i)
        buttons_[size_t(i)]->setText(captions.at(i));
}
