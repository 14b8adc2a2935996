#include "tree/TreeInteraction.h"

#include "shell/WindowState.h"
#include "viewer/RecordOpener.h"

TreeInteraction::TreeInteraction(WindowState& state, TreeNodes& tree, RecordOpener& opener, Effects effects)
    : state_(state), tree_(tree), opener_(opener), effects_(std::move(effects))
{
}

void TreeInteraction::mouseDown()
{
    state_.docopen = 0;
    run(effects_.removeRelatedLinks);
}

void TreeInteraction::nodeClick(TreeNodes::Node node)
{
    if (state_.singleclickopen.isEmpty())
        state_.singleclickopen = QStringLiteral("1");
    run(effects_.stopStepTimer);
    state_.scrollstep = 0;
    tree_.setExpanded(node, !tree_.isExpanded(node));
    if (state_.singleclickopen == QLatin1String("1")) {
        run(effects_.hideFrame13);
        const QString key = tree_.key(node);
        state_.currentcode = key;
        const QChar letter = key.isEmpty() ? QChar() : key.at(0);
        if (letter == QLatin1Char('l') || letter == QLatin1Char('m') || letter == QLatin1Char('n')) {
            state_.selectedtitle = tree_.text(node);
            state_.treerecord = key.mid(1);
            opener_.gototree(state_.treerecord);
            run(effects_.hideRestoreThumbnails);
            if (effects_.quickMarking && effects_.quickMarking())
                run(effects_.showDocumentView);
            return;
        }
    }
    state_.docopen = 0;
    run(effects_.removeRelatedLinks);
}

void TreeInteraction::click()
{
    state_.markallowed = QStringLiteral("yes");
    run(effects_.stopStepTimer);
    if (const TreeNodes::Node n = tree_.selected())
        state_.currentcode = tree_.key(n);
    state_.docopen = 0;
}
