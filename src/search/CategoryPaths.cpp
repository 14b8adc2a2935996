/*
 * Maps a record's code to its place in the content catalogue, and lays out a result row so that
 * the place starts in a fixed column. `of` looks up the code's first eight characters in a fixed
 * table. Only when that misses does it ask `byTwelve`, which builds a control path from a
 * twelve-character prefix. `rowWithPlace` measures the title in CP936 bytes with
 * `textcodec::gbkWidth`, then pads or cuts it so that every place begins at byte 28.
 */
#include "search/CategoryPaths.h"

#include "common/TextCodec.h"

#include <QHash>

namespace categorypaths {

namespace {

// The table is a function-local static: it is built on the first call, and every later lookup
// shares it.
const QHash<QString, QString>& byEight()
{
    static const QHash<QString, QString> table = {
        {"10121010", "技术\\程序设计入门参考"},     {"10121015", "技术\\程序设计进阶参考"},
        {"10121021", "技术\\数据库系统开发入门"},   {"10121025", "技术\\数据库系统开发进阶"},
        {"10121030", "技术\\函数参考手册"},         {"10121051", "技术\\开发技术核心参考"},
        {"10121081", "技术\\数据库开发技术实例"},   {"10125111", "方案\\基础技术方案"},
        {"10125131", "方案\\数据库系统开发方案"},   {"22012111", "界面\\界面设计方案库"},
        {"22012131", "界面\\界面设计项目库"},       {"22012161", "界面\\图标与按钮库"},
        {"22012181", "界面\\颜色参考例库"},         {"10122111", "实例技巧\\实用范例参考"},
        {"10122131", "实例技巧\\经验技巧参考"},     {"10122141", "实例技巧\\数据库开发范例"},
        {"10122191", "实例技巧\\编程开发实例参考"}, {"10121615", "视频\\环境安装配置录像"},
        {"10121623", "视频\\程序入门学习录像"},     {"10123111", "项目\\实用项目开发参考"},
        {"10123121", "项目\\项目开发完整过程"},     {"10123131", "项目\\项目开发基础"},
    };
    return table;
}

// The controls of the function reference, "1012103500" + two digits.
const char* const controlNames[] = {
    "Data",       "CheckBox",      "ComboBox",     "CommanButton",  "CommonDialog",   "CoolBar",    "DataCombo",
    "DataGrid",   "DataList",      "DataRepeater", "Data",          "DateTimePicker", "DBCombo",    "DBList",
    "DirListBox", "DriverListBox", "FileListBox",  "FlatScrollBar", "Frame",          "HScrollBar", "ImageCombo",
    "ImageList",  "Image",         "Label",        "Line",          "ListBox",        "ListView",   "MaskEdBox",
    "MMControl",  "MonthView",     "MSChart",      "MSComm",        "MSHFlexGrid",    "MSRDC",      "OptionButton",
    "PictureBox", "PictureClip",   "ProgressBar",  "RichTextBox",   "Shape",          "Slider",     "SSTab",
    "StatusBar",  "SysInfo",       "TabStrip",     "TextBox",       "Timer",          "Toolbar",    "TreeView",
    "UpDown",     "VScrollBar",    "WebBrowser",   "Winsock"};

// A prefix "1012103500" plus two digits picks a control by its 1-based index into controlNames.
// For example, "101210350002" gives n = 2 and so "CheckBox". Any other prefix, including one
// shorter than 12 characters, gives an empty string.
QString byTwelve(const QString& prefix)
{
    if (prefix.size() != 12 || !prefix.startsWith(QLatin1String("1012103500")))
        return {};
    bool ok = false;
    const int n = prefix.mid(10).toInt(&ok);
    // An index of 0, or one above the array's size (53 names), gives an empty string rather than
    // reading outside the array.
    if (!ok || n < 1 || n > int(std::size(controlNames)))
        return {};
    return QStringLiteral("技术\\控件\\") + QString::fromLatin1(controlNames[n - 1]);
}

}  // namespace

QString of(const QString& code)
{
    // Every key in the table has eight characters, so a code shorter than eight cannot match. If
    // such a code is also shorter than 12, byTwelve rejects it too and the result is empty.
    const auto it = byEight().find(code.left(8));
    return it != byEight().end() ? *it : byTwelve(code.left(12));
}

QString rowWithPlace(const QString& title, const QString& place)
{
    constexpr int column = 28;  // where every place begins, in CP936 bytes
    const int w = textcodec::gbkWidth(title);
    // A short title is padded up to the column. For example, a title 10 bytes wide gets 18 blanks,
    // and its place starts at byte 28.
    if (w <= 25)
        return title + QString(column - w, QLatin1Char(' ')) + place;
    // A longer title is cut, with ".." and at least three blanks before its place; the
    // place still begins at the column (cut to 25 and three blanks, it would stand
    // two columns right of the others).
    QString cut = title.left(23);
    // left(23) counts characters, and with double-byte characters these can be up to 46 bytes.
    // Characters are therefore dropped one at a time until at most 23 bytes remain. For example, a
    // cut 22 bytes wide gets "..", then 28 - 2 - 22 = 4 blanks.
    while (textcodec::gbkWidth(cut) > 23)
        cut.chop(1);
    return cut + QStringLiteral("..") + QString(column - 2 - textcodec::gbkWidth(cut), QLatin1Char(' ')) + place;
}

}  // namespace categorypaths
