#include "tree/AutoRun.h"

#include "common/ErrorLog.h"
#include "data/Database.h"
#include "state/ControlBoard.h"
#include "state/WindowState.h"
#include "viewer/RecordOpener.h"

AutoRun::AutoRun(WindowState& state, TreeNodes& tree, RecordOpener& opener, ControlBoard& board, Timer timer)
    : state_(state), tree_(tree), opener_(opener), board_(board), timer_(std::move(timer))
{
}

void AutoRun::autoRunCommandClick()
{
    constexpr ctl::Control button = ctl::autoRunCommand;
    if (timer_.isActive()) {
        timer_.stop();
        if (board_.isChecked(ctl::autoScrollCheck))
            state_.stepWalksTree = false;
        board_.setCaption(button, QStringLiteral("自动执行"));
        return;
    }
    // A run needs a node to start from; an empty tree has none.
    if (tree_.count() < 1)
        return;
    timer_.start();
    state_.stepWalksTree = true;
    board_.setCaption(button, QStringLiteral("停止运行"));
    if (tree_.selected() == 0)
        tree_.select(1);
}

void AutoRun::step()
{
    const TreeNodes::Node current = tree_.selected();
    if (current == 0)
        return;
    const TreeNodes::Node next =
        tree_.childCount(current) == 0 ? tree_.nextSibling(current) : tree_.firstChild(current);
    if (next != 0) {
        tree_.select(next);
        try {
            opener_.openRecord(tree_.key(next).mid(1));
            return;
        } catch (const DatabaseError& e) {
            // A step that fails climbs, as the last child does.
            errorlog::report(QStringLiteral("自动执行"), e.message());
        }
    }
    climb(tree_.selected());
}

void AutoRun::climb(TreeNodes::Node from)
{
    // To the next sibling of the nearest ancestor that has one (up to the 8th
    // ancestor). Nothing is opened in this step.
    TreeNodes::Node ancestor = from;
    for (int k = 0; k < 8; ++k) {
        ancestor = tree_.parent(ancestor);
        if (ancestor == 0)
            return;  // the end of the tree: the selection stays, the run keeps trying
        if (const TreeNodes::Node sibling = tree_.nextSibling(ancestor)) {
            tree_.select(sibling);
            return;
        }
    }
}
