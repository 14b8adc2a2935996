#pragma once

#include <QString>
#include <string_view>

// The main window's controls as typed constants, from the one table in
// state/ControlTable.h: `ctl::keywordSave` is "Command17", `ctl::referenceLinks[3]`
// is "Label32(3)". The design names stay the widgets' object names.
namespace ctl {

enum class Kind {
    Window,
    Pane,
    Frame,
    Button,
    Label,
    Picture,
    CheckBox,
    Option,
    TextBox,
    TextArea,
    Combo,
    List,
    Tree,
    View,
    ScrollBar,
    Timer
};

// One control: a design name, and for an element of a control array its index.
class Control {
public:
    constexpr explicit Control(const char* designName, int index = -1) : design_(designName), index_(index) { }

    constexpr const char* designName() const { return design_; }
    constexpr int index() const { return index_; }
    constexpr bool isElement() const { return index_ >= 0; }
    // The object name: "Command17", "Label32(3)".
    QString name() const
    {
        return index_ < 0 ? QString::fromLatin1(design_)
                          : QStringLiteral("%1(%2)").arg(QLatin1String(design_)).arg(index_);
    }
    friend constexpr bool operator==(const Control& a, const Control& b)
    {
        return a.index_ == b.index_ && std::string_view(a.design_) == std::string_view(b.design_);
    }

private:
    const char* design_;
    int index_;
};

// A control array: its elements by index.
class ControlArray {
public:
    constexpr explicit ControlArray(const char* designName) : design_(designName) { }
    constexpr const char* designName() const { return design_; }
    constexpr Control operator[](int i) const { return Control(design_, i); }
    constexpr Control operator()(int i) const { return Control(design_, i); }
    // Whether an object name is one of this array's ("Label2(3)" of Label2).
    bool holds(const QString& objectName) const
    {
        return objectName.startsWith(QLatin1String(design_) + QLatin1Char('('));
    }

private:
    const char* design_;
};

#define ORLUNE_CONTROL(cpp, design, kind, what) inline constexpr Control cpp{design};
#define ORLUNE_CONTROL_ARRAY(cpp, design, kind, what) inline constexpr ControlArray cpp{design};
#include "state/ControlTable.h"
#undef ORLUNE_CONTROL
#undef ORLUNE_CONTROL_ARRAY

// The query center's commands in the search panel: 数据智能查询, 自动批量数据检索,
// 自动提取关键数据; they are shown, hidden and sized together. The design's lists of
// them also name Command17, which in this window is the keyword panel's 保存.
inline constexpr Control queryCenterCommands[] = {intelligentReportCommand, batchCommand, keyDataReportCommand};

// Every line of the table, for tests and tools.
struct Entry {
    const char* cppName;
    const char* designName;
    Kind kind;
    bool array;
    const char* purpose;
};

inline constexpr Entry table[] = {
#define ORLUNE_CONTROL(cpp, design, kind, what) Entry{#cpp, design, Kind::kind, false, what},
#define ORLUNE_CONTROL_ARRAY(cpp, design, kind, what) Entry{#cpp, design, Kind::kind, true, what},
#include "state/ControlTable.h"
#undef ORLUNE_CONTROL
#undef ORLUNE_CONTROL_ARRAY
};

}  // namespace ctl
