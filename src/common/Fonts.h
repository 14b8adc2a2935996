#pragma once

#include <QFont>

namespace fonts {

// The program's text font, 宋体, with CJK fallbacks for systems that lack it.
QFont song(double pointSize);

}  // namespace fonts
