/*
 * Drives the main window from tests through the input a reader would give. A window is built,
 * shown at a fixed size and switched to group 0, and tree nodes are found by key or by record code
 * and then clicked in the tree's viewport. settle() runs pending events between steps so that each
 * step sees what the one before it caused.
 */
#include "support/WindowDriver.h"

#include "shell/MainWindow.h"
#include "shell/TabActions.h"
#include "support/UserInput.h"
#include "tree/DirectoryTree.h"

#include <QCoreApplication>

namespace windowdriver {

void settle()
{
    // Several rounds, so that events posted while one round is handled also run before the caller
    // goes on.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

std::unique_ptr<MainWindow> openOnTechnologyCenter(Program& program, Dialogs& dialogs, ProgramLauncher& launcher)
{
    auto window = std::make_unique<MainWindow>(program, dialogs, launcher);
    window->resize(1200, 800);
    window->show();
    settle();
    window->tabs().selectGroup(0);
    settle();
    return window;
}

bool clickNode(DirectoryTree* tree, const QString& key)
{
    const TreeNodes::Node n = tree->byKey(key);
    if (n == 0)
        return false;
    // Every ancestor is expanded first, so nodeRect() gives a row that is shown and the click
    // lands on it.
    for (TreeNodes::Node p = tree->parent(n); p; p = tree->parent(p))
        tree->setExpanded(p, true);  // the reader unfolds the way to it
    userinput::click(tree->viewport(), tree->nodeRect(n).center());
    return true;
}

TreeNodes::Node recordNode(const DirectoryTree* tree, const QString& code)
{
    // Nodes are numbered from 1 through count(). The key's first character is skipped, so a key
    // with any leading letter matches the bare code.
    for (TreeNodes::Node n = 1; n <= tree->count(); ++n)
        if (tree->key(n).mid(1) == code)
            return n;
    return 0;
}

bool clickRecord(DirectoryTree* tree, const QString& code)
{
    const TreeNodes::Node n = recordNode(tree, code);
    if (n == 0)
        return false;
    const bool clicked = clickNode(tree, tree->key(n));
    // Only clickRecord settles after the click; clickNode leaves that to its caller.
    settle();
    return clicked;
}

}  // namespace windowdriver
