#pragma once

struct SearchContext;

// The advanced menu `Frame8`(0) of the search panel: "高级" opens it under the panel
// commands, "关闭" closes it, "全部数据" lists the view and closes it.
namespace advancedmenu {

void open(SearchContext& c);
void close(SearchContext& c);
void allData(SearchContext& c);

}  // namespace advancedmenu
