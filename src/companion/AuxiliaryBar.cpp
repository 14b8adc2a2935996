/*
 * Builds the auxiliary bar from a fixed table of twelve entries. Each caption label gets hooks
 * that relight the captions when the pointer moves and open the entry's companion item on mouse
 * release. Colours are set through the ControlBoard rather than on the labels, and open checks the
 * board's enabled state before asking CompanionItems to run the item. The bar starts hidden.
 */
#include "companion/AuxiliaryBar.h"

#include "common/AccessibleControls.h"
#include "common/Controls.h"
#include "common/EventHook.h"
#include "common/Fonts.h"
#include "common/Twips.h"
#include "companion/CompanionItems.h"
#include "state/ControlBoard.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>

namespace {

// One row of the design table; its index in `design` is the entry number used by hover, open,
// itemCode and itemKey.
struct Entry {
    const char* caption;
    int left, top;     // the design's place (only the top is kept)
    const char* code;  // companion item
    const char* key;
};

// The dictionaries and references open the companion pages; the tools start their
// programs.
constexpr Entry design[AuxiliaryBar::entries] = {
    {"SQL 词典", 450, 270, "97910011", "y"},    {"UML 词典", 450, 705, "97910011", "y"},
    {"术语词典", 450, 1140, "97910011", "y"},   {"英语词典", 450, 1590, "97910011", "y"},
    {"工程词典", 450, 2040, "97910011", "y"},   {"SQL Server   词  典", 435, 2355, "97910011", "y"},
    {"软件测试", 450, 2865, "85200002", "f"},   {"编码规范", 450, 3315, "99110002", "f"},
    {"Orlune讲堂", 465, 3750, "97910001", "y"}, {"开发心得", 435, 4200, "97910001", "y"},
    {"资源管理", 450, 4605, "85200001", "f"},   {"实用工具", 480, 5040, "99110001", "f"},
};

}  // namespace

AuxiliaryBar::AuxiliaryBar(QWidget* parent, ControlBoard& board, CompanionItems& items)
    : QFrame(parent), board_(board), items_(items)
{
    setObjectName(ctl::auxiliaryBar.name());
    // The bar is 1455 by 6000 twips, which toPx turns into 97 by 400 pixels.
    setGeometry(twips::rect(0, 0, width, 6000));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#%1 { background: #1f3a68; }").arg(ctl::auxiliaryBar.name()));
    auto* strip =
        controls::label(this, ctl::auxiliaryBarHeading.name(), QStringLiteral(" 辅助词典"), {0, 0, width, 240});
    strip->setStyleSheet(QStringLiteral("background: #34569a; color: white;"));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(twips::rect(240, 510, width - 240, 30));
    line->setStyleSheet(QStringLiteral("color: #8aa0c8;"));
    const QColor highlighted = QApplication::palette().color(QPalette::HighlightedText);
    for (int i = 0; i < entries; ++i) {
        const Entry& e = design[i];
        // Entry 5 has the one caption meant to take two lines, so it gets a taller label that
        // wraps and keeps the default font.
        const bool tall = i == 5;
        // The design's captions start about 450 twips in and are 945 wide; the program's
        // fonts are wider, so every caption starts at 200 and may use the bar's width.
        auto* l = controls::label(this, ctl::auxiliaryEntries[i].name(), QString::fromUtf8(e.caption),
                                  {200, e.top, width - 220, tall ? 460 : 255});
        if (!tall)
            l->setFont(fonts::song(10.5));
        l->setWordWrap(tall);
        l->setCursor(Qt::PointingHandCursor);
        l->setMouseTracking(true);
        // The last entry is built and hooked like the others but is never made visible.
        l->setVisible(i != entries - 1);
        new EventHook(l, QEvent::MouseMove, [this, i](QEvent*) { hover(i); });
        new EventHook(
            l, QEvent::MouseButtonRelease, [this, i](QEvent*) { open(i); }, EventHook::Consume);
        accessible::asButton(l);
        // At rest the first caption is white and the others take the palette's highlighted-text
        // colour. The first pointer movement over any caption turns them all white except the one
        // under the pointer.
        board_.setForeColor(ctl::auxiliaryEntries[i], i == 0 ? QColor(Qt::white) : highlighted);
    }
    hide();
}

void AuxiliaryBar::hover(int element)
{
    // Every caption is reset first, so only the entry under the pointer stays red.
    for (int i = 0; i < entries; ++i)
        board_.setForeColor(ctl::auxiliaryEntries[i], QColor(Qt::white));
    board_.setForeColor(ctl::auxiliaryEntries[element], QColor(255, 0, 0));
}

QString AuxiliaryBar::itemCode(int element)
{
    // An index out of range gives an empty text instead of reading past the table.
    return element >= 0 && element < entries ? QString::fromLatin1(design[element].code) : QString();
}

QString AuxiliaryBar::itemKey(int element)
{
    return element >= 0 && element < entries ? QString::fromLatin1(design[element].key) : QString();
}

void AuxiliaryBar::open(int element)
{
    // A disabled entry ignores the click. runCompanionItem chooses the companion table from the
    // code's prefix.
    if (board_.isEnabled(ctl::auxiliaryEntries[element]))
        items_.runCompanionItem(itemCode(element), itemKey(element));
}
