/*
 * Builds the favorites panel: a blue frame, sized in twips, that holds the list of names and three
 * buttons, each child named after its control. The panel is built hidden.
 */
#include "collections/FavoritesPanel.h"

#include "common/Controls.h"
#include "common/RowList.h"
#include "common/Twips.h"
#include "state/Controls.h"

#include <QPushButton>

FavoritesPanel::FavoritesPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(ctl::favoritesPanel.name());
    resize(twips::toPx(3600), twips::toPx(5460));
    setAutoFillBackground(true);
    // The ID selector confines the blue background to this frame, so the list and the buttons
    // inside it keep their own look.
    setStyleSheet(QStringLiteral("#%1 { background: rgb(52, 95, 191); }").arg(ctl::favoritesPanel.name()));
    controls::listBox(this, ctl::favoritesList.name(), {0, 0, 3555, 4920})->setAccessibleName(QStringLiteral("收藏"));
    controls::button(this, ctl::favoritesAdd.name(), QStringLiteral("添加新收藏"), {60, 5010, 1250, 360});
    // Deletion starts disabled because nothing is chosen yet in the newly built list.
    controls::button(this, ctl::favoritesDelete.name(), QStringLiteral("删除收藏"), {1360, 5010, 1100, 360})
        ->setEnabled(false);
    controls::button(this, ctl::favoritesClose.name(), QStringLiteral("关闭"), {2510, 5010, 1000, 360});
    hide();
}
