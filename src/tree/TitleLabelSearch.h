#pragma once

#include "tree/TreeBuilders.h"

#include <QString>
#include <functional>

class SharedConnection;
struct WindowState;

namespace treebuilders {

// What the title-label search does to the window besides the tree.
struct TitleLabelSearchEffects {
    std::function<void(const QString&)> setCaption;
    std::function<void(const QString&)> loadDocument;
    std::function<void()> layOutPanes;  // lays the panes out again
};

// A click on the view's title label `ctl::searchPanelTitle`: the technology table searched for
// `text` in titles and contents, shown as a search tree with the headings that keep
// the matches' parents. Every step goes on when one fails.
void searchPanelTitleClick(WindowState& state, SharedConnection& conn, TreeNodes& tree, SearchRows& rows,
                           const QString& text, const QString& dataRoot, const TitleLabelSearchEffects& effects);

}  // namespace treebuilders
