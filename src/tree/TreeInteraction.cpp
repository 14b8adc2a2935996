#include "tree/TreeInteraction.h"

#include "state/ControlBoard.h"
#include "state/WindowState.h"
#include "viewer/RecordOpener.h"

TreeInteraction::TreeInteraction(WindowState& state, TreeNodes& tree, RecordOpener& opener, ControlBoard& board,
                                 Effects effects)
    : state_(state), tree_(tree), opener_(opener), board_(board), effects_(std::move(effects))
{
}

void TreeInteraction::mouseDown()
{
    state_.documentOpen = false;
    run(effects_.removeRelatedLinks);
}

void TreeInteraction::nodeClick(TreeNodes::Node node)
{
    if (!state_.singleClickOpens)
        state_.singleClickOpens = true;
    run(effects_.stopStepTimer);
    state_.autoScrollStep = 0;
    tree_.setExpanded(node, !tree_.isExpanded(node));
    if (*state_.singleClickOpens) {
        board_.hide(ctl::searchRowCover);
        const QString key = tree_.key(node);
        state_.selectedRecordCode = key;
        const QChar letter = key.isEmpty() ? QChar() : key.at(0);
        if (letter == QLatin1Char('l') || letter == QLatin1Char('m') || letter == QLatin1Char('n')) {
            state_.selectedRecordTitle = tree_.text(node);
            state_.treeRecordCode = key.mid(1);
            opener_.openRecord(state_.treeRecordCode);
            board_.hide(ctl::thumbnailsRestore);
            if (effects_.quickMarking && effects_.quickMarking())
                board_.show(ctl::pageView);
            return;
        }
    }
    state_.documentOpen = false;
    run(effects_.removeRelatedLinks);
}

void TreeInteraction::click()
{
    state_.markingAllowed = true;
    run(effects_.stopStepTimer);
    if (board_.isChecked(ctl::autoScrollCheck)) {
        // The page the node-click has just opened scrolls from the start (the timer
        // that opening started was stopped above: the click comes after it).
        state_.stepWalksTree = false;
        run(effects_.startStepTimer);
    }
    board_.setCaption(ctl::autoRunCommand, QStringLiteral("自动执行"));
    board_.hide(ctl::sourceText);
    board_.show(ctl::pageView);  // the page comes back in the source text's place
    const TreeNodes::Node selected = tree_.selected();
    if (selected == 0) {
        board_.disable(ctl::thumbnailsCommand);
        return;
    }
    state_.selectedRecordCode = tree_.key(selected);
    run(effects_.resetHover);
    state_.documentOpen = false;
    // "缩略图显示" shows the records of the node chosen: it is for a node with records.
    board_.setEnabled(ctl::thumbnailsCommand, tree_.childCount(selected) > 0);
}
