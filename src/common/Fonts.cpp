/*
 * Each font lists several families that Qt tries in order, so the first one installed is used;
 * each list is built once. fixedSong also hints a typewriter style, so a fixed-width font is
 * chosen when none of its families exists.
 */
#include "common/Fonts.h"

#include <QStringList>

namespace fonts {

QFont song(double pointSize)
{
    QFont f;
    static const QStringList families = {QString::fromUtf8("SimSun"), QString::fromUtf8("宋体"),
                                         QString::fromUtf8("WenQuanYi Micro Hei"),
                                         QString::fromUtf8("Noto Sans CJK SC"), QString::fromUtf8("Sans Serif")};
    f.setFamilies(families);
    f.setPointSizeF(pointSize);
    return f;
}

QFont fixedSong(double pointSize)
{
    QFont f;
    static const QStringList families = {QString::fromUtf8("NSimSun"), QString::fromUtf8("新宋体"),
                                         QString::fromUtf8("WenQuanYi Zen Hei Mono"), QString::fromUtf8("Monospace")};
    f.setFamilies(families);
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(pointSize);
    return f;
}

}  // namespace fonts
