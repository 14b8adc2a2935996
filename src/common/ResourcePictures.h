#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStringList>

// The program's pictures by number, drawn by our own code instead of bitmap
// resources. One style: navy bands, white captions, an amber accent for what is lit.
//  801, 802, 803   banners of tab groups "0", "1", "2" with their eight tab captions
//  811, 812, 813   logo with the three group areas, area 1, 2 or 3 lit
//  920+i, 820+i, 950+i  highlight of tab i in group "0", "1", "2"
//  101, 102        search-panel command under the pointer / normal
//  1011, 1012      fold / unfold of the reference panel; 1016, 1017 the same under the pointer
namespace ResourcePictures {

QPixmap picture(int number);

// The splash picture, 519 x 300 pixels, with room for the "正在导入数据" line.
QImage splash();

// Captions of the logo's group areas 1, 2 and 3.
const QStringList& groupAreaCaptions();
// Tab captions of a group ("0", "1", "2").
const QStringList& tabCaptions(int group);
// Left edge of tab i in twips, within the window.
int tabLeft(int i);
// Top of the tab buttons (and of the highlight) in twips: 445 in group "0", else 180.
int tabTop(int group);
constexpr int tabWidth = 1260;
constexpr int tabHeight = 780;

// The application icon: an open book on a navy rounded square, drawn at exactly
// size x size pixels (transparent outside the square); detail drops away below 32.
QImage appIcon(int size);
// The sizes installed into the icon theme (hicolor), smallest first.
inline constexpr int appIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// appIcon at every installed size, for the window and the task bar.
QIcon appIconSet();

}  // namespace ResourcePictures
