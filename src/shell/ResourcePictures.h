#pragma once

#include <QImage>

// The program's pictures, drawn by our own code instead of bitmap resources.
namespace ResourcePictures {

// The splash picture, 519 x 300 pixels, with room for the "正在导入数据" line.
QImage splash();

}  // namespace ResourcePictures
