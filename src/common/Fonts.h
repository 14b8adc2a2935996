#pragma once

#include <QFont>

namespace fonts {

// The program's text font, 宋体, with CJK fallbacks for systems that lack it.
QFont song(double pointSize);
// Fixed width, a Chinese character exactly twice a Latin letter: for rows laid out by the
// byte widths of code page 936.
QFont fixedSong(double pointSize);

}  // namespace fonts
